#pragma once
// frmEXIF: "EXIF Data", the window that lists a picture's EXIF or IPTC tags, one per line.
#include <QPlainTextEdit>

#include "platform/Form.h"

class frmEXIF : public quendra::Form {
    Q_OBJECT
public:
    frmEXIF();

    QPlainTextEdit* txtExif = nullptr;
};
