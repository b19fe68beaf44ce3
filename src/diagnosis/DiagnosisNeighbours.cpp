/*
 * Gives the diagnosis subsystem what it needs of the current patient, the landmark record, the
 * analyses and the windows, by forwarding each call to the port of the subsystem that owns it. The
 * landmark reads and writes call loadLandmarkRecord before touching landmarkRecord(). An error
 * text is fetched only when a call failed and the caller passed a place for it.
 */
#include "diagnosis/DiagnosisNeighbours.h"

#include "analyses/core/ReportModels.h"
#include "analyses/port/AnalysesPort.h"
#include "intake/core/PuntiModel.h"
#include "intake/port/IntakePort.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "patients/port/ProgramEnd.h"
#include "tracing/core/TracingSurface.h"
#include "tracing/port/TracingPort.h"

namespace quendra::diagnosis::neighbours {

PatientHeader currentPatient()
{
    PatientHeader h;
    h.id = CurrentPatient::idText();
    h.idNumber = CurrentPatient::id();
    h.surname = CurrentPatient::surname();
    h.firstName = CurrentPatient::firstName();
    h.xrayDate = CurrentPatient::xrayDate();
    h.ageYears = CurrentPatient::ageYears();
    h.ageMonths = CurrentPatient::ageMonths();
    return h;
}

bool positionLandmarks(QString* error)
{
    const bool found = intake::positionLandmarksOn(CurrentPatient::idText());
    if (!found && error)
        *error = intake::landmarkRecordError();
    return found;
}

RecordPunti landmarks()
{
    // Called before every use of landmarkRecord() in this file, reads and writes alike.
    intake::loadLandmarkRecord();
    return intake::landmarkRecord().record();
}

void writeLandmarkSlots(const std::vector<SlotWrite>& writes)
{
    intake::loadLandmarkRecord();
    auto& model = intake::landmarkRecord();
    for (const SlotWrite& w : writes)
        model.setText(w.slot, w.text);
}

ClassFlags classFlags()
{
    ClassFlags f;
    const QList<bool> flags = intake::diagnosisFlags();
    // Copies only as many flags as both sides have: with a shorter list the remaining flags keep
    // their default, and extra entries are ignored.
    for (int i = 0; i < ClassFlagCount && i < flags.size(); ++i)
        f.set(static_cast<ClassFlag>(i), flags[i]);
    return f;
}

void setClassFlags(const ClassFlags& flags)
{
    QList<bool> ticked;
    // Always sends ClassFlagCount entries in ClassFlag order, the same order classFlags reads them
    // back in.
    for (int i = 0; i < ClassFlagCount; ++i)
        ticked << flags[static_cast<ClassFlag>(i)];
    intake::setDiagnosisFlags(ticked);
}

bool storeLandmarks(QString* error)
{
    // False without a message when the record stands on no patient.
    if (intake::storeLandmarks())
        return true;
    if (error)
        *error = intake::landmarkRecordError();
    return false;
}

QString workingFactorText()
{
    return patients::workingFactorText();
}

QColor tracingColour()
{
    // With no colour set, an invalid default QColor is returned.
    return analyses::tracingColour().colour().value_or(QColor());
}

QStringList letterhead()
{
    return tracing::letterheadShown();
}

QString tracingMethod()
{
    return tracing::tracingSurface().method();
}

void showCard()
{
    patients::showCard();
}

void showTracing()
{
    tracing::showTracing();
}

bool clinicalRecordBuilt()
{
    return patients::clinicalRecordBuilt();
}

bool showCaseHistory()
{
    // Returns false, and shows nothing, when the clinical record cannot be positioned.
    if (!patients::positionClinicalRecord())
        return false;
    patients::showClinicalRecord();
    return true;
}

void showPatientList()
{
    patients::showPatientList();
}

void showResultsHub()
{
    analyses::showResultsHub();
}

void showSearch()
{
    patients::showSearch();
}

void showStartMenu()
{
    patients::showStartMenu();
}

void showLandmarkRecord()
{
    intake::showLandmarkRecord();
}

void endProgram()
{
    unloadAllAndEnd();
}

bool programEnding()
{
    return quendra::programEnding();
}

}  // namespace quendra::diagnosis::neighbours
