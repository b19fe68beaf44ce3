#pragma once
// What the results hub, the results driver and the report windows ask of other subsystems: the
// current patient, the landmark record, the analysis choice, the working calibration factor, the
// radiograph, the comparative rows, the tracing form and the windows they lead to. Kept in one
// place so each window's own code reads as its behaviour. Every answer comes from another
// subsystem's port or core model, never from its windows.
#include <QImage>
#include <QString>
#include <optional>

#include "common/Age.h"

namespace quendra {
class DataControl;
namespace intake { class PuntiModel; }
namespace diagnosis { class ComparativeRowsModel; }
}  // namespace quendra

namespace quendra::analyses::neighbours {

// ---- the current patient, as the patient card shows it
QString patientIdText();
qint64 patientId();
QString firstName();
QString surname();
QString birthDateText();
QString xrayDateText();
Sex sex();
bool positionOnPatient(DataControl& data, qint64 id);

// ---- inputs of a run
enum class Choice { None, Comparative, Downs, McNamara, Ricketts, Steiner, Personal };
Choice analysisChoice();
QString workingFactorText();
// The landmark record of the current patient, positioned on it.
intake::PuntiModel& landmarkRecord();
// Writes the record's changed slots and Eta to the patient row now.
void storeLandmarks();
void writeEta(const QString& eta);
void clearDiagnosisFlags();
diagnosis::ComparativeRowsModel& comparativeRows();

// ---- the radiograph on the digitising form
QImage radiograph();
// The radiograph put back clean, or the blank light-box picture; returns what it shows.
QImage restoreRadiograph();
// Empties the radiograph (stored with the patient).
void deleteRadiograph();

// ---- windows of other subsystems
// Shows the tracing form as it stands (nothing repositioned or redrawn).
void showTracing();
// Positions the tracing form's header on the patient and shows it.
void showTracingOn(qint64 patientId);
void hideTracing();
void showPatientCard();
void showStartMenu();
void showPatientList();
void showSearch();
void showClinicalRecord();
// Whether the clinical record is part of the program yet (its commands are greyed until it is).
bool clinicalRecordBuilt();
void showMethodologyWithComparative();
void hideDiagnosticReport();
void hideSuperimposition();
void unloadLandmarkCards();
void endProgram();
// "5.0.0": the program's version.
QString versionText();
// True while the program is ending (windows unloaded now must not show others).
bool programIsEnding();

}  // namespace quendra::analyses::neighbours
