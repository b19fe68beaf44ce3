#pragma once
// The patient search.
#include <QPushButton>

#include "platform/DataControl.h"
#include "platform/Form.h"

class frmCerca : public quendra::Form {
    Q_OBJECT
public:
    frmCerca();

    quendra::DataControl* Data1 = nullptr;
    QPushButton* cmdMenu = nullptr;  // "Menu"

    void onUnload(bool& cancel) override;
};
