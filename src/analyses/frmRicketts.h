#pragma once
// The Ricketts report form: its header is bound to the patient record; its two age labels show the
// patient's age model.
#include <QLabel>

#include "platform/ControlArray.h"
#include "platform/DataControl.h"
#include "platform/Form.h"

class frmRicketts : public quendra::Form {
    Q_OBJECT
public:
    frmRicketts();

    quendra::DataControl* Data1 = nullptr;
    quendra::ControlArray<QLabel> Label2;  // (1): age in whole years
    quendra::ControlArray<QLabel> Label4;  // (2): remaining months
};
