#pragma once
// The drawing editor, as far as the patient finder needs it: the hidden box that receives the
// partner patient's ID and the canvas a stored drawing is laid over.
#include <QImage>
#include <QLineEdit>

#include "platform/BoundControl.h"
#include "platform/Form.h"

class ADO_Form : public quendra::Form {
    Q_OBJECT
public:
    ADO_Form();

    QLineEdit* Text2 = nullptr;                   // hidden: the partner patient's ID
    quendra::PictureHolder* DrawCanvas1 = nullptr;  // the canvas

    // Lays a picture over what the canvas holds. False (and nothing changes) for no picture.
    bool addPicture(const QImage& picture);
};
