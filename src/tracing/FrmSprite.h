#pragma once
// The picture-superimposition form: its three picture boxes.
#include "platform/Form.h"
#include "platform/PictureBox.h"

class FrmSprite : public quendra::Form {
    Q_OBJECT
public:
    FrmSprite();

    quendra::PictureBox* picDest = nullptr;
    quendra::PictureBox* Picture2 = nullptr;
    quendra::PictureBox* PicSource = nullptr;
};
