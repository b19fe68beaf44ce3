#pragma once
// The results hub, as far as the placing of the landmarks needs it: the window that opens once
// the 30 landmarks are placed, with the patient's name and a thumbnail of the radiograph.
#include <QLabel>

#include "platform/Form.h"
#include "platform/PictureBox.h"

class frmFine : public quendra::Form {
    Q_OBJECT
public:
    frmFine();

    quendra::ImageBox* Image1 = nullptr;  // thumbnail of the radiograph
    QLabel* Label1 = nullptr;             // first name
    QLabel* Label2 = nullptr;             // surname

    void onLoad() override;
    void onActivate() override;
};
