/*
 * Forwards the calls of the analyses module to the modules that own the data and screens: the
 * current patient, intake, diagnosis, tracing, the patients screens and program end. Almost every
 * function is a single delegating call and keeps no state of its own. Two of them do their own
 * work: the intake analysis choice is mapped onto this module's Choice, and the patient's male and
 * female flags are mapped onto Sex.
 */
#include "analyses/AnalysesNeighbours.h"

#include "diagnosis/core/DiagnosisModels.h"
#include "diagnosis/port/DiagnosisPort.h"
#include "intake/core/AnalysisChoice.h"
#include "intake/core/PuntiModel.h"
#include "intake/port/IntakePort.h"
#include "patients/core/ProgramVersion.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "patients/port/ProgramEnd.h"
#include "platform/DataControl.h"
#include "tracing/port/TracingPort.h"

namespace quendra::analyses::neighbours {

QString patientIdText()
{
    return CurrentPatient::idText();
}

qint64 patientId()
{
    return CurrentPatient::id();
}

QString firstName()
{
    return CurrentPatient::firstName();
}

QString surname()
{
    return CurrentPatient::surname();
}

QString birthDateText()
{
    return CurrentPatient::birthDate();
}

QString xrayDateText()
{
    return CurrentPatient::xrayDate();
}

// Male is tested first, so it wins if both flags are set. When neither is set the result is
// Sex::None.
Sex sex()
{
    if (CurrentPatient::male())
        return Sex::Male;
    if (CurrentPatient::female())
        return Sex::Female;
    return Sex::None;
}

// Gives seekKey's result through unchanged, so a false return means the key was not found.
bool positionOnPatient(DataControl& data, qint64 id)
{
    return data.seekKey(id);
}

Choice analysisChoice()
{
    // The methodology dialog's boxes show the choice; a dialog never loaded has nothing chosen.
    const auto chosen = intake::analysisChoice().chosen();
    if (!chosen)
        return Choice::None;
    switch (*chosen) {
    case intake::Analysis::Comparative:
        return Choice::Comparative;
    case intake::Analysis::Downs:
        return Choice::Downs;
    case intake::Analysis::McNamara:
        return Choice::McNamara;
    case intake::Analysis::Ricketts:
        return Choice::Ricketts;
    case intake::Analysis::Steiner:
        return Choice::Steiner;
    case intake::Analysis::Personal:
        return Choice::Personal;
    }
    // Reached only for a value outside the listed enumerators, which is then treated as no choice.
    return Choice::None;
}

QString workingFactorText()
{
    return patients::workingFactorText();
}

// The landmark record is first positioned on the current patient's id, so the returned record is
// that patient's. Returning it without this step would give whatever record it was last positioned
// on.
intake::PuntiModel& landmarkRecord()
{
    intake::positionLandmarksOn(CurrentPatient::idText());
    return intake::landmarkRecord();
}

void storeLandmarks()
{
    intake::storeLandmarks();
}

void writeEta(const QString& eta)
{
    intake::writeEta(eta);
}

void clearDiagnosisFlags()
{
    intake::clearDiagnosisFlags();
}

diagnosis::ComparativeRowsModel& comparativeRows()
{
    return diagnosis::comparativeRowsModel();
}

QImage radiograph()
{
    return intake::radiograph();
}

QImage restoreRadiograph()
{
    return intake::restoreRadiograph();
}

void deleteRadiograph()
{
    intake::deleteRadiograph();
}

void showTracing()
{
    tracing::showTracing();
}

void showTracingOn(qint64 patientId)
{
    tracing::showTracingOn(patientId);
}

void hideTracing()
{
    tracing::hideTracing();
}

void showPatientCard()
{
    patients::showCard();
}

void showStartMenu()
{
    patients::showStartMenu();
}

void showPatientList()
{
    patients::showPatientList();
}

void showSearch()
{
    patients::showSearch();
}

bool clinicalRecordBuilt()
{
    return patients::clinicalRecordBuilt();
}

// The clinical record is positioned before it is shown, so the screen opens on the positioned
// record.
void showClinicalRecord()
{
    patients::positionClinicalRecord();
    patients::showClinicalRecord();
}

void showMethodologyWithComparative()
{
    intake::showMethodologyWithComparative();
}

void hideDiagnosticReport()
{
    diagnosis::hideDiagnosticReport();
}

void hideSuperimposition()
{
    tracing::hideSuperimposition();
}

void unloadLandmarkCards()
{
    intake::unloadLandmarkCards();
}

void endProgram()
{
    unloadAllAndEnd();
}

QString versionText()
{
    return quendra::versionText();
}

bool programIsEnding()
{
    return programEnding();
}

}  // namespace quendra::analyses::neighbours
