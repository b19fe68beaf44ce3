#pragma once
// The superimposition form: leads the user through laying a second record's tracing over a
// frozen first one on the tracing form's plain background. It holds the record whose tracing the
// next right double click on the surface places (TextID, with its name line Label2) and the
// colour chosen for the working tracing; unloading it forgets all three.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Form.h"
#include "platform/TextLabel.h"

namespace quendra::patients {
class PatientBinding;
}

class frmSovrapp : public quendra::Form {
    Q_OBJECT
public:
    frmSovrapp();

    QPushButton* cmdColor = nullptr;       // "&Select colour"
    QPushButton* CmdCerca = nullptr;       // "&Find tracing"
    QLineEdit* TextID = nullptr;           // the record the next double click places; disabled
    QPushButton* CommandOK = nullptr;      // "Show &Tracing"
    QPushButton* CommandBlocca = nullptr;  // "Sa&ve first tracing"
    QPushButton* Command3 = nullptr;       // "C&ancel"
    quendra::TextLabel* Label2 = nullptr;  // the name line of that record
    QAction* mnuinfo = nullptr;            // "&?"

    void cmdColor_Click();
    void CmdCerca_Click();
    void CommandOK_Click();
    // "Sa&ve first tracing": the working tracing becomes the frozen first tracing.
    void BloccaTracciato();
    void Command3_Click();
    void mnuinfo_Click();

    void onLoad() override;
    void onActivate() override;
    void onUnload(bool& cancel) override;

    // The patient whose tracing the superimposition starts from (current when it was opened).
    // Another patient current, the frozen first tracing and the chosen record go and the form
    // hides: a superimposition is never laid on another patient's tracing.
    quendra::patients::PatientBinding* patientBinding = nullptr;

private:
    void enableShowTracing();
};
