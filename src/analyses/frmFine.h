#pragma once
// The results hub, as far as the placing of the landmarks needs it: the window that opens once
// the 30 landmarks are placed, with the patient's name and a thumbnail of the radiograph.
#include <QLabel>

#include "platform/ControlArray.h"

#include "platform/Form.h"
#include "platform/PictureBox.h"

class frmFine : public quendra::Form {
    Q_OBJECT
public:
    frmFine();

    quendra::ImageBox* Image1 = nullptr;  // thumbnail of the radiograph
    QLabel* Label1 = nullptr;             // first name
    QLabel* Label2 = nullptr;             // surname
    quendra::ControlArray<QLabel> Label198;  // (1): letterhead line 1
    quendra::ControlArray<QLabel> Label55;   // (0): letterhead line 2
    quendra::ControlArray<QLabel> Label199;  // (1), (2): letterhead lines 3 and 4

    void onLoad() override;
    void onActivate() override;
    // Closing the hub ends the program.
    void onUnload(bool& cancel) override;

private:
    // The letterhead lines in the letterhead's colour.
    void showLetterhead();
};
