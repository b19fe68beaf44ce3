#pragma once
// The diagnostic report form.
#include "platform/Form.h"

class frmDiagnosi : public quendra::Form {
    Q_OBJECT
public:
    frmDiagnosi();
};
