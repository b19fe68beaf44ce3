#pragma once
// The letterhead settings: four lines and their colour in the settings record, and the hidden
// per-patient flag the card reads before choosing a radiograph.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/DataControl.h"
#include "platform/Form.h"

class frmInput : public quendra::Form {
    Q_OBJECT
public:
    frmInput();

    quendra::DataControl* Data2 = nullptr;  // the settings table
    quendra::DataControl* Data1 = nullptr;  // table Pazienti, never positioned
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;   // the colour number (hidden)
    QCheckBox* Check1 = nullptr;  // nomilunghi (hidden)
    QPushButton* cmdClose = nullptr;

    void onUnload(bool& cancel) override;
};
