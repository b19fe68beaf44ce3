#include "tracing/TracingNeighbours.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>

#include "analyses/ReportForm.h"
#include "analyses/frmFine.h"
#include "diagnosis/frmZav.h"
#include "intake/LandmarkCards.h"
#include "intake/frmMetodica.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/ProgramEnd.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmCerca.h"
#include "patients/frmElenco.h"
#include "patients/frmInizio.h"
#include "patients/frmScheda.h"
#include "platform/DataControl.h"
#include "platform/Forms.h"
#include "tracing/core/SuperimpositionColour.h"
#include "tracing/frmSovrapp.h"

namespace quendra::tracing::neighbours {

QString patientIdText()
{
    return CurrentPatient::idText();
}

QString firstName()
{
    return CurrentPatient::firstName();
}

QString surname()
{
    return CurrentPatient::surname();
}

QString chosenMethodName()
{
    // A methodology dialog never loaded has nothing chosen.
    auto* dialog = Forms::ifLoaded<frmMetodica>();
    if (!dialog)
        return {};
    auto& m = *dialog;
    QString name;
    if (m.CheckRicketts->isChecked())
        name = QStringLiteral("Ricketts");
    if (m.CheckDowns->isChecked())
        name = QStringLiteral("Downs");
    if (m.CheckStainer->isChecked())
        name = QStringLiteral("Steiner");
    if (m.CheckMcNamara->isChecked())
        name = QStringLiteral("McNamara");
    return name;
}

bool showChosenReport()
{
    auto* dialog = Forms::ifLoaded<frmMetodica>();
    if (!dialog)
        return false;
    auto& m = *dialog;
    if (m.CheckZavro->isChecked()) {
        auto& zav = Forms::get<frmZav>();
        CurrentPatient::positionOn(*zav.Data1);
        Forms::show(zav);
        return true;
    }
    const struct {
        QCheckBox* box;
        ReportForm* (*form)();
    } reports[] = {
        {m.CheckRicketts, [] { return static_cast<ReportForm*>(&Forms::get<frmRicketts>()); }},
        {m.CheckDowns, [] { return static_cast<ReportForm*>(&Forms::get<frmDowns>()); }},
        {m.CheckStainer, [] { return static_cast<ReportForm*>(&Forms::get<frmSteiner>()); }},
        {m.CheckMcNamara, [] { return static_cast<ReportForm*>(&Forms::get<frmMcNamara>()); }}};
    for (const auto& r : reports)
        if (r.box->isChecked()) {
            r.form()->showReport();
            return true;
        }
    return false;
}

void showPatientCard()
{
    Forms::show<frmScheda>();
}

void positionClinicalRecord()
{
    CurrentPatient::positionOn(*Forms::get<frmCartellaClinica>().Data1);
}

void showClinicalRecord()
{
    Forms::show<frmCartellaClinica>();
}

void showSearch()
{
    Forms::show<frmCerca>();
}

void showPatientList()
{
    Forms::show<frmElenco>();
}

void showStartMenu()
{
    Forms::show<frmInizio>();
}

void showResultsHub()
{
    Forms::show<frmFine>();
}

void makeCurrent(const QString& id)
{
    if (id.trimmed().isEmpty())
        return;
    DataControl& cur = CurrentPatient::cursor();
    cur.setIndex(QStringLiteral("PrimaryKey"));
    cur.Seek(QStringLiteral("="), id.trimmed());
}

QImage storedDrawing()
{
    auto& record = Forms::get<frmCartellaClinica>();
    CurrentPatient::positionOn(*record.Data1);
    return record.imgDisegno1->hasPicture() ? record.imgDisegno1->image() : QImage();
}

bool storeDrawingFile(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    auto& record = Forms::get<frmCartellaClinica>();
    CurrentPatient::positionOn(*record.Data1);
    if (!record.imgDisegno1->setPictureBytes(f.readAll()))
        return false;
    if (record.Data1->hasCurrentRecord())
        record.Data1->UpdateRecord();
    return true;
}

void unloadSuperimposition()
{
    Forms::unload<frmSovrapp>();
    // Its colour goes with it.
    superimpositionColour().reset();
}

void showSuperimposition(const QString& id, const QString& entry)
{
    auto& s = Forms::get<frmSovrapp>();
    Forms::show(s);
    s.TextID->setText(id);
    s.Label2->setText(entry);
}

void unloadLandmarkCards()
{
    intake::cards::unloadAll();
}

bool programIsEnding()
{
    return programEnding();
}

}  // namespace quendra::tracing::neighbours
