#pragma once
// The patient list, fed by the stored query IDFirst.
#include <QLabel>
#include <QPushButton>

#include "platform/DataControl.h"
#include "platform/Form.h"

class frmElenco : public quendra::Form {
    Q_OBJECT
public:
    frmElenco();

    quendra::DataControl* Data1 = nullptr;  // the stored query IDFirst
    QLabel* Image1 = nullptr;               // the logo picture
    QPushButton* cmdMenu = nullptr;         // "Menu"

    void onUnload(bool& cancel) override;
};
