#pragma once
// The blank cover shown while a personal method builds its constructed landmarks.
#include "platform/Form.h"

class FRMCOPRE : public quendra::Form {
    Q_OBJECT
public:
    FRMCOPRE();
};
