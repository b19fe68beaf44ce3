#pragma once
// What the comparative report and the diagnostic report need of other subsystems, in one place.
// Every answer comes from another subsystem's port or core model, never from its windows.
#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/AnalysisOutput.h"
#include "common/RecordPunti.h"
#include "diagnosis/core/AutomaticDiagnosis.h"

namespace quendra::diagnosis::neighbours {

// The current patient as the card shows it.
struct PatientHeader {
    QString id;
    qint64 idNumber = 0;
    QString surname;
    QString firstName;
    QString xrayDate;
    QString ageYears;
    QString ageMonths;
};
PatientHeader currentPatient();

// The landmark record on the current patient. False when the patient has no record or the record
// could not be left (a database failure; `error` then says why).
bool positionLandmarks(QString* error = nullptr);
RecordPunti landmarks();
void writeLandmarkSlots(const std::vector<SlotWrite>& writes);
// The eleven class flags of the landmark record's current patient.
ClassFlags classFlags();
void setClassFlags(const ClassFlags& flags);
// Stores the landmark record (its flags among them); false with the reason on a failure.
bool storeLandmarks(QString* error = nullptr);

// The working calibration factor as its text, the tracing colour chosen on the results hub
// (invalid when none), the four letterhead lines and the method shown on the tracing form.
QString workingFactorText();
QColor tracingColour();
QStringList letterhead();
QString tracingMethod();

// Windows of other subsystems.
void showCard();
void showTracing();
// The clinical record positioned on the current patient; false (and nothing shown) when it
// cannot be found.
bool showCaseHistory();
// Whether the clinical record is part of the program yet (its commands are greyed until it is).
bool clinicalRecordBuilt();
void showPatientList();
void showResultsHub();
void showSearch();
void showStartMenu();
// The landmark record's window positioned on the current patient.
void showLandmarkRecord();
// Unloads every window and ends the program.
void endProgram();
// True while the program is ending (an unloading window then shows nothing more).
bool programEnding();

}  // namespace quendra::diagnosis::neighbours
