#pragma once
// The digitising form of the personal analyses: its radiograph and working pictures and the
// lists of clicked x and y values.
#include <QComboBox>

#include "platform/Form.h"
#include "platform/PictureBox.h"

class frmPicturaPersonal : public quendra::Form {
    Q_OBJECT
public:
    frmPicturaPersonal();

    quendra::PictureBox* Picture1 = nullptr;
    quendra::PictureBox* Picture2 = nullptr;
    QComboBox* cboX = nullptr;
    QComboBox* cboY = nullptr;
};
