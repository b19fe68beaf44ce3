#pragma once
// The calibration form: this tracing's factor (bound to the patient record), the usual factor
// (bound to the settings record) and the working factor every analysis multiplies its distances by.
#include <QLineEdit>

#include "platform/DataControl.h"
#include "platform/Form.h"

class frmSetup : public quendra::Form {
    Q_OBJECT
public:
    frmSetup();

    quendra::DataControl* Data1 = nullptr;      // table Pazienti, positioned on the patient
    quendra::DataControl* Datasetup = nullptr;  // the settings table, never positioned
    QLineEdit* TextQuestaAnalisi = nullptr;     // Pazienti.Taratura (hidden, locked)
    QLineEdit* TextAbituale = nullptr;          // Impost-Taratura.Taratura (hidden, locked)
    QLineEdit* TextTaratura = nullptr;          // shows the working factor (hidden, disabled, locked)
    QLineEdit* TextCOE = nullptr;               // the quick factor (hidden)
};
