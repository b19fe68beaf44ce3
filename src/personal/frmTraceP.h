#pragma once
// The tracing form of the personal analyses: its three pictures, its age labels and its
// letterhead lines.
#include <QLabel>

#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"

class frmTraceP : public quendra::Form {
    Q_OBJECT
public:
    frmTraceP();

    quendra::PictureBox* Picture1 = nullptr;
    quendra::PictureBox* Picture2 = nullptr;
    quendra::PictureBox* Picture3 = nullptr;
    quendra::ControlArray<QLabel> Label2;    // (1): age in whole years
    quendra::ControlArray<QLabel> Label4;    // (1): remaining months
    quendra::ControlArray<QLabel> Label198;  // (1): letterhead line 1
    quendra::ControlArray<QLabel> Label55;   // (0): letterhead line 2
    quendra::ControlArray<QLabel> Label199;  // (1), (2): letterhead lines 3 and 4

    void onActivate() override;

private:
    // The letterhead lines, without their colour.
    void showLetterhead();
};
