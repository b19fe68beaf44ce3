#include "patients/frmSetup.h"

#include <QVBoxLayout>

#include "patients/core/PatientModels.h"
#include "platform/TextBinding.h"

using namespace quendra;

frmSetup::frmSetup()
{
    setWindowTitle(QStringLiteral("Calibration"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));
    Datasetup = new DataControl(this);
    Datasetup->setRecordSource(QStringLiteral("Impost-Taratura"));
    auto* central = new QWidget(this);
    auto* col = new QVBoxLayout(central);
    TextQuestaAnalisi = new QLineEdit(central);
    TextAbituale = new QLineEdit(central);
    TextTaratura = new QLineEdit(central);
    TextCOE = new QLineEdit(central);
    for (QLineEdit* e : {TextQuestaAnalisi, TextAbituale, TextTaratura, TextCOE}) {
        e->hide();
        col->addWidget(e);
    }
    TextQuestaAnalisi->setReadOnly(true);
    TextAbituale->setReadOnly(true);
    TextTaratura->setReadOnly(true);
    TextTaratura->setEnabled(false);
    col->addStretch(1);
    setCentralWidget(central);
    Data1->bind(QStringLiteral("Taratura"), TextQuestaAnalisi);
    Datasetup->bind(QStringLiteral("Taratura"), TextAbituale);
    // The working factor is a number of the patients core; this box only shows it.
    auto& working = patients::workingCalibration();
    showText(TextTaratura, &working, &patients::CalibrationModel::changed, [&working] { return working.factorText(); });
    resize(774, 613);
}
