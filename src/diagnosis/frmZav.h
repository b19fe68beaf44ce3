#pragma once
// The comparative-analyses report form. The patient card and the methodology dialog write the
// patient's age into Label2(1) and Label4(2).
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
