#pragma once
// The comparative-analyses report form. Label2(1) and Label4(2) show the patient's age
// model, which the patient card and the methodology dialog write.
#include <QLabel>

#include "platform/ControlArray.h"
#include "platform/DataControl.h"
#include "platform/Form.h"

class frmZav : public quendra::Form {
    Q_OBJECT
public:
    frmZav();

    quendra::DataControl* Data1 = nullptr;
    quendra::ControlArray<QLabel> Label2;  // (1): age in whole years
    quendra::ControlArray<QLabel> Label4;  // (2): remaining months
};
