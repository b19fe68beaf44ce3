/*
 * Answers the tracing form's questions by forwarding each one to the patients, intake, analyses or
 * diagnosis port, most of them in a single call. The few with logic of their own map the
 * methodology choice to a name or a report, treating no choice as Personal. They also trim the ID
 * before making a patient current, read a picture file's bytes before storing them, and clear the
 * superimposition colour when its form is unloaded.
 */
#include "tracing/TracingNeighbours.h"

#include <QFile>

#include "analyses/port/AnalysesPort.h"
#include "diagnosis/port/DiagnosisPort.h"
#include "intake/core/AnalysisChoice.h"
#include "intake/port/IntakePort.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "patients/port/ProgramEnd.h"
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

// Comparative and Personal share the empty result with no choice at all, so only the four named
// analyses give a name.
QString chosenMethodName()
{
    // The methodology dialog's boxes show the choice; a dialog never loaded has nothing chosen.
    switch (intake::analysisChoice().chosen().value_or(intake::Analysis::Personal)) {
    case intake::Analysis::Ricketts:
        return QStringLiteral("Ricketts");
    case intake::Analysis::Downs:
        return QStringLiteral("Downs");
    case intake::Analysis::Steiner:
        return QStringLiteral("Steiner");
    case intake::Analysis::McNamara:
        return QStringLiteral("McNamara");
    case intake::Analysis::Comparative:
    case intake::Analysis::Personal:
        break;
    }
    return {};
}

// Unlike chosenMethodName, Comparative counts here: it opens the diagnosis subsystem's comparative
// report and returns true. Only Personal or no choice returns false, with nothing shown.
bool showChosenReport()
{
    switch (intake::analysisChoice().chosen().value_or(intake::Analysis::Personal)) {
    case intake::Analysis::Comparative:
        diagnosis::showComparativeReport();
        return true;
    case intake::Analysis::Ricketts:
        analyses::showReport(analyses::Report::Ricketts);
        return true;
    case intake::Analysis::Downs:
        analyses::showReport(analyses::Report::Downs);
        return true;
    case intake::Analysis::Steiner:
        analyses::showReport(analyses::Report::Steiner);
        return true;
    case intake::Analysis::McNamara:
        analyses::showReport(analyses::Report::McNamara);
        return true;
    case intake::Analysis::Personal:
        break;
    }
    return false;
}

void showPatientCard()
{
    patients::showCard();
}

void positionClinicalRecord()
{
    patients::positionClinicalRecord();
}

bool clinicalRecordBuilt()
{
    return patients::clinicalRecordBuilt();
}

void showClinicalRecord()
{
    patients::showClinicalRecord();
}

void showSearch()
{
    patients::showSearch();
}

void showPatientList()
{
    patients::showPatientList();
}

void showStartMenu()
{
    patients::showStartMenu();
}

void showResultsHub()
{
    analyses::showResultsHub();
}

void makeCurrent(const QString& id)
{
    // A blank or all-space ID is ignored and the current patient stays as it was; otherwise the
    // trimmed ID is passed on, so " 42 " selects "42".
    if (id.trimmed().isEmpty())
        return;
    CurrentPatient::makeCurrent(id.trimmed());
}

QImage storedDrawing()
{
    return patients::storedDrawing();
}

bool storeDrawingFile(const QString& fileName)
{
    QFile f(fileName);
    // A file that cannot be opened returns false without reaching the patients port. An opened one
    // is read whole and its bytes are handed over unchanged, so whether they form a picture is
    // judged there.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return patients::storeDrawing(f.readAll());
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
    intake::unloadLandmarkCards();
}

bool programIsEnding()
{
    return programEnding();
}

}  // namespace quendra::tracing::neighbours
