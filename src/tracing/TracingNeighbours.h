#pragma once
// What the tracing form asks of other subsystems: the current patient, the analysis chosen, the
// report forms, the patient card, the clinical record's stored drawing and the windows the
// navigation leads to. Kept in one place so the form's own code reads as its behaviour. Every
// answer comes from another subsystem's port or core model, never from its windows; only the
// superimposition form, the tracing's own, is reached here directly.
#include <QImage>
#include <QString>

namespace quendra::tracing::neighbours {

QString patientIdText();
QString firstName();
QString surname();
// The method named by the analysis chosen ("Ricketts", "Downs", "Steiner", "McNamara"), tested
// in that order, the last ticked winning; empty when none of the four is chosen.
QString chosenMethodName();
// Shows the report of the chosen analysis on the current patient; false when none is chosen.
bool showChosenReport();
void showPatientCard();
// Positions the clinical record on the current patient.
void positionClinicalRecord();
// Shows the clinical record where it stands.
void showClinicalRecord();
// Whether the clinical record is part of the program yet (its commands are greyed until it is).
bool clinicalRecordBuilt();
void showSearch();
void showPatientList();
void showStartMenu();
void showResultsHub();
// Makes the patient with this ID the current one (the card's cursor follows).
void makeCurrent(const QString& id);
// The current patient's stored drawing (none: a null image).
QImage storedDrawing();
// Stores the picture file as the current patient's drawing; false when it is no picture.
bool storeDrawingFile(const QString& fileName);
void unloadSuperimposition();
void showSuperimposition(const QString& id, const QString& entry);
void unloadLandmarkCards();
// True while the program is ending (windows unloaded now must not show others).
bool programIsEnding();

}  // namespace quendra::tracing::neighbours
