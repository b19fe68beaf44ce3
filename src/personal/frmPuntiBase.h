#pragma once
// The landmark library of the personal analyses.
#include "platform/DataControl.h"
#include "platform/Form.h"

class frmPuntiBase : public quendra::Form {
    Q_OBJECT
public:
    frmPuntiBase();

    quendra::DataControl* DataPuntibase = nullptr;  // table Metodiche

    void onUnload(bool& cancel) override;
};
