#pragma once
// What other subsystems may ask of the patients subsystem (start menu, patient card, patient list,
// search, clinical record, calibration form, magnifier). Free functions with no widget types; the composition root connects them to
// the windows (patients::wirePort()). The current patient's values are in CurrentPatient.h and
// the shared models in patients/core/PatientModels.h.
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>

#include "patients/port/StoredDrawingView.h"

namespace quendra {

namespace patients {

void showCard();
// The patient card's window icon, which other windows take as theirs.
QIcon cardIcon();
// Hides the card when it is loaded.
void hideCard();
void showStartMenu();
void showPatientList();
void showSearch();
// Positions the clinical record on the current patient; true when found.
bool positionClinicalRecord();
// Shows the clinical record where it stands.
void showClinicalRecord();
// The current patient's stored drawing on the clinical record (none: a null image).
QImage storedDrawing();
// The current patient's stored drawing as the drawing editor reads it (StoredDrawingView.h).
StoredDrawingView storedDrawingView();
// Whether the current patient's clinical record holds its first picture (the card's radiograph
// picture, field imm1).
bool clinicalRecordHoldsPicture();
// Asked before a picture is chosen to be stored as the current patient's drawing: true when the
// drawing stored for him may be replaced (none, one he has seen in this run, or "Replace it?"
// answered Yes); false, and nothing may be stored, when the user said No.
bool mayStoreDrawing();
// Stores these picture bytes as the current patient's drawing, as they are; false (nothing
// stored) when they are no picture, which is told by its cause as the clinical record tells it
// (empty bytes: a file that could not be read, an invalid image). The road asked
// mayStoreDrawing() first.
bool storeDrawing(const QByteArray& bytes);

// The working calibration factor for the current patient: this tracing's factor, filled from
// the usual one when it has none (and then stored as the patient's own); both empty: the working
// factor stays.
void chooseWorkingCalibration();
// The working calibration factor as the calibration form shows it (empty when none): what every
// analysis multiplies its distances by.
QString workingFactorText();

// The screen magnifier.
void showMagnifier();
void unloadMagnifier();

// Parks the picture-holding data controls on the reserved record and empties every picture
// holder of the program (the orderly end before the windows are unloaded).
void parkAndEmptyPictureHolders();

// The tracing search ("Cerca tracciato"): its double click makes the chosen patient the
// superimposition's partner (tracing::showPartner).
void showTracingSearch();

// The image window's "Calibration": the image window hidden and the calibration form opened on
// the current patient with the image window's picture.
void openCalibration();
// The image window's "Superimposition": the current patient's stored drawing in the drawing
// editor, with the patient finder for the second patient; nothing without a stored drawing.
void openSuperimposition();
// The image window's "CAD" and "Enlarge Windows": the drawing editor shown with the image
// window's picture on its canvas; closing the editor goes back to the image window. False when
// the editor did not take the picture (the user kept the drawing it holds): the editor is then
// as it was before, hidden if it was.
bool openDrawingEditorFromImageWindow(const QImage& picture);
// The drawing editor shown with this picture on its canvas (the simulation's way back to it);
// non-empty names go into its patient labels, empty ones leave the labels as they are. False, as
// above, when the user kept the drawing the editor holds.
bool openDrawingEditor(const QImage& picture, const QString& firstName = {}, const QString& surname = {});

}  // namespace patients
}  // namespace quendra
