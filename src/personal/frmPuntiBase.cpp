#include "personal/frmPuntiBase.h"

#include <QVBoxLayout>

#include "patients/port/PatientsPort.h"
#include "patients/port/ProgramEnd.h"
#include "platform/Forms.h"

frmPuntiBase::frmPuntiBase()
{
    DataPuntibase = new quendra::DataControl(this);
    DataPuntibase->setRecordSource(QStringLiteral("Metodiche"));
    auto* central = new QWidget(this);
    auto* col = new QVBoxLayout(central);
    col->addStretch(1);
    col->addWidget(DataPuntibase->createNavigator(central));
    setCentralWidget(central);
    resize(640, 480);
}

void frmPuntiBase::onUnload(bool& cancel)
{
    // Closing the library goes back to the start menu.
    if (!quendra::programEnding())
        quendra::patients::showStartMenu();
}
