#pragma once
// What the start menu and the patient card ask of the image window: emptying its picture and
// showing it free (no patient) or for the current patient, with a picture or without.
// Free functions with no widget types; the composition root connects them to the windows.
#include <QImage>
#include <QString>

namespace quendra::imagewindow {

// What an import of the clipboard's picture came to.
enum class ClipboardImport { Imported, NoPicture, ClipboardBusy };

// The image window's current picture; none when the window is not loaded or shows no picture.
QImage picture();
// Hides the image window (it stays loaded).
void hide();

// Removes the image window's current picture.
void emptyPicture();
// Shows the image window on its own: "Start Tracing", "Calibration", "Superimposition" and
// "Patient Form" disabled, no patient labels.
void showFree();
// Shows the image window for a patient: "Start Tracing", "Superimposition", "Enlarge Windows",
// "Calibration" and "Patient Form" enabled, whatever patient or mode came before; the three
// patient labels shown when `labels` is set.
void showForPatient(const QString& firstName, const QString& surname, const QString& id, bool labels);
// Shows the image window empty for a patient whose stored radiograph could not be read (`cause`,
// the stored-picture words), as showForPatient with his labels, to load a sound one: storing a
// picture over that radiograph is asked in words that say it could not be read.
void showInPlaceOfUnread(const QString& firstName, const QString& surname, const QString& id, const QString& cause);
// Asked before a picture is handed in (and before the clipboard is touched for it): true when the
// image window serves the current patient and holds no picture of the user's that the new one
// would replace unasked (its patient's not stored, or nobody's edited), or the user stored or
// discarded it when asked; false (the user told why, or he kept it) and nothing may be handed in.
bool mayTakePicture();
// Shows the image window and imports the clipboard's picture into it (buttons and labels left
// as they are). False when the clipboard held no picture.
bool showWithClipboardPicture();
// The same for a picture stored with the patient of this ID (the card's radiograph): the window
// then holds it for that patient, as stored, and empties itself when another patient becomes
// current, whatever mode it shows. False when the clipboard held no picture or the window stayed
// on another patient's unsaved picture.
bool showStoredPictureFor(const QString& id);
// Imports the clipboard's picture into the shown image window as a new image, through the
// window's own clipboard import. ClipboardBusy when the clipboard could not be read, NoPicture
// when it held no picture (nothing is added then).
ClipboardImport importClipboardPicture();
// The image window set for tracing a patient: "Start Tracing", "Superimposition",
// "Calibration", "Patient Form" and "Enlarge Windows" enabled (those whose windows exist), the
// three patient labels shown with these texts.
void setForTracing(const QString& firstName, const QString& surname, const QString& id);
// Shows the image window as it is.
void show();
// The entry of the all-images filter that the image window's file dialog offers first (1-based):
// the one chosen last; 1 while the window is not loaded.
int openFilterIndex();
// Keeps `index` as the entry chosen last in the image window's file dialog.
void keepOpenFilterIndex(int index);
// True while the image window is loaded and shown.
bool isShown();
// Whose the image window's picture is: the patient the window is bound to, named as it names
// him (the names empty when it does not know them); ID 0 for nobody's picture or no window.
struct PictureOwner {
    qint64 id = 0;
    QString firstName;
    QString surname;
};
PictureOwner picturesPatient();
// True while the image window works for a patient (its "Calibration" is enabled).
bool worksForPatient();
// The texts of the image window's first-name and surname labels (they keep their visibility).
void setPatientNames(const QString& firstName, const QString& surname);

}  // namespace quendra::imagewindow
