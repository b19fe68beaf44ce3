#pragma once
// The screen magnifier's window, as far as the digitising form needs it: shown from its "&Zoom"
// menu and unloaded with it.
#include "platform/Form.h"

class frmLente : public quendra::Form {
    Q_OBJECT
public:
    frmLente();
};
