#pragma once
// What the start menu and the patient card ask of the image window: emptying its picture and
// showing it free (no patient) or for the current patient, with a picture or without.
#include <QImage>
#include <QString>

namespace quendra::imagewindow {

// Fills the image window's links to the patient card, the calibration form, the drawing editor
// and the hand-over to tracing (links already set are kept).
void connectImageWindow();

// The image window's "Calibration": the calibration form on the current patient with the
// image window's picture.
void openCalibration();

// The image window's "Superimposition": the patient's stored drawing in the drawing editor,
// with the patient finder for the second patient; nothing without a stored drawing.
void superimposition();

// The image window's current picture (or none) into the curve tool's picture box.
void copyPictureToCurveTool();

// Removes the image window's current picture.
void emptyPicture();

// Shows the image window on its own: "Start Tracing", "Calibration", "Superimposition" and
// "Patient Form" disabled, no patient labels.
void showFree();

// Shows the image window for a patient: "Enlarge Windows", "Calibration" and "Patient Form"
// enabled; the three patient labels shown when `labels` is set.
void showForPatient(const QString& firstName, const QString& surname, const QString& id, bool labels);

// Shows the image window and imports the clipboard's picture into it (buttons and labels left
// as they are). False when the clipboard held no picture.
bool showWithClipboardPicture();

// Shows the image window as it is.
void show();

// True while the image window is loaded and shown.
bool isShown();

}  // namespace quendra::imagewindow
