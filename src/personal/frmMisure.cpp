#include "personal/frmMisure.h"

#include <QFormLayout>
#include <QVBoxLayout>

#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "patients/port/ProgramEnd.h"
#include "personal/PersonalTexts.h"
#include "personal/core/PointStore.h"
#include "platform/Dialogs.h"

using namespace quendra;

frmMisure::frmMisure()
{
    setWindowTitle(personal::texts::measures::Caption);
    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("Misure"));
    DataXY = new DataControl(this);
    DataXY->setRecordSource(QStringLiteral("TuttiPunti"));
    DataXY->setCaption(QStringLiteral("DataXY"));
    auto* central = new QWidget(this);
    auto* col = new QVBoxLayout(central);
    TextID = new QLineEdit(central);
    TextX = new QLineEdit(central);
    TextY = new QLineEdit(central);
    for (QLineEdit* e : {TextID, TextX, TextY}) {
        e->hide();
        col->addWidget(e);
    }
    auto* notice = new QLabel(personal::texts::measures::NotBuilt, central);
    notice->setWordWrap(true);
    col->addWidget(notice);
    lblDicitura = new QLabel(central);
    col->addWidget(lblDicitura);
    auto* grid = new QFormLayout();
    Combo1 = new QComboBox(central);
    Combo2 = new QComboBox(central);
    Combo3 = new QComboBox(central);
    Combo4 = new QComboBox(central);
    Combo8 = new QComboBox(central);
    const QString labels[] = {QStringLiteral("Point1:"), QStringLiteral("Point2:"), QStringLiteral("Point3:"),
                              QStringLiteral("Point4:"), QStringLiteral("Constructed point:")};
    QComboBox* combos[] = {Combo1, Combo2, Combo3, Combo4, Combo8};
    const QString fields[] = {QStringLiteral("Punto1"), QStringLiteral("Punto2"), QStringLiteral("Punto3"),
                              QStringLiteral("Punto4"), QStringLiteral("PuntoCostruito")};
    for (int i = 0; i < 5; ++i) {
        combos[i]->setEditable(true);
        combos[i]->setEnabled(false);
        combos[i]->setMinimumContentsLength(30);
        grid->addRow(labels[i], combos[i]);
        Data1->bind(fields[i], combos[i]);
    }
    Data1->bind(QStringLiteral("Dicitura"), lblDicitura);
    col->addLayout(grid);
    col->addStretch(1);
    col->addWidget(Data1->createNavigator(central));
    DataXY->bind(QStringLiteral("ID"), TextID);
    DataXY->bind(QStringLiteral("X"), TextX);
    DataXY->bind(QStringLiteral("Y"), TextY);
    setCentralWidget(central);
    resize(640, 480);
}

void frmMisure::onUnload(bool& cancel)
{
    if (!programEnding())
        patients::showStartMenu();
    Data1->unload();
}

void frmMisure::CANCELLAPUNTIPERSONAL()
{
    const qint64 patient = CurrentPatient::id();
    // the card's pending edits are kept before the program ends
    CurrentPatient::saveCardEdits();
    if (patient > 0) {
        // every stored point of the patient, whatever its code: the patient's whole key range
        personal::PointStore store;
        if (store.deleteAllOfPatient(patient) < 0)
            Dialogs::msgBox(store.lastError(), MsgButtons::OK, MsgIcon::Critical);
    }
    Dialogs::msgBox(personal::texts::RunAgain, MsgButtons::OK);
    patients::parkAndEmptyPictureHolders();
    unloadAllAndEnd();
}
