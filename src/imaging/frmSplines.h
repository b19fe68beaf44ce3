#pragma once
// The curve tool, as far as it is part of the program yet: its picture box, which receives the
// image window's picture whenever the patient card steps back.
#include "platform/Form.h"
#include "platform/PictureBox.h"

class frmSplines : public quendra::Form {
    Q_OBJECT
public:
    frmSplines();

    quendra::PictureBox* picQuadro = nullptr;
};
