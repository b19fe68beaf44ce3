#pragma once
// The growth and treatment simulation form: its shown and working pictures.
#include "platform/Form.h"
#include "platform/PictureBox.h"

class FrmVTO : public quendra::Form {
    Q_OBJECT
public:
    FrmVTO();

    quendra::PictureBox* PIC = nullptr;
    quendra::PictureBox* PicLoad = nullptr;
};
