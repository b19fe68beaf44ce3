/*
 * Defines the patients subsystem's links and the port's free functions. Each link is built with
 * its own variable name prefixed by "patients.", for example showCard as "patients.showCard". Each
 * port function calls the link of the same name with its arguments unchanged and returns that
 * link's result, so the port holds no state. Its behaviour is whatever the composition root
 * installs through patients::wirePort().
 */
#include "patients/port/PatientsPort.h"

#include "patients/port/PatientsLinks.h"

namespace quendra::patients {

namespace links {
// makeCurrent and saveCardEdits have no forwarder here: CurrentPatient.cpp calls these two links
// directly.
Link<bool(qint64)> makeCurrent{"patients.makeCurrent"};
Link<void()> saveCardEdits{"patients.saveCardEdits"};
Link<void()> showCard{"patients.showCard"};
Link<QIcon()> cardIcon{"patients.cardIcon"};
Link<void()> hideCard{"patients.hideCard"};
Link<void()> showStartMenu{"patients.showStartMenu"};
Link<void()> showPatientList{"patients.showPatientList"};
Link<void()> showSearch{"patients.showSearch"};
Link<bool()> positionClinicalRecord{"patients.positionClinicalRecord"};
Link<void()> showClinicalRecord{"patients.showClinicalRecord"};
Link<QImage()> storedDrawing{"patients.storedDrawing"};
Link<StoredDrawingView()> storedDrawingView{"patients.storedDrawingView"};
Link<bool()> clinicalRecordHoldsPicture{"patients.clinicalRecordHoldsPicture"};
Link<bool()> mayStoreDrawing{"patients.mayStoreDrawing"};
Link<bool(const QByteArray&)> storeDrawing{"patients.storeDrawing"};
Link<void()> chooseWorkingCalibration{"patients.chooseWorkingCalibration"};
Link<QString()> workingFactorText{"patients.workingFactorText"};
Link<void()> showMagnifier{"patients.showMagnifier"};
Link<void()> unloadMagnifier{"patients.unloadMagnifier"};
Link<void()> parkAndEmptyPictureHolders{"patients.parkAndEmptyPictureHolders"};
Link<void()> showTracingSearch{"patients.showTracingSearch"};
Link<void()> openCalibration{"patients.openCalibration"};
Link<void()> openSuperimposition{"patients.openSuperimposition"};
Link<bool(const QImage&, const QString&, const QString&)> openDrawingEditor{"patients.openDrawingEditor"};
// openSimulation takes the drawing and the patient's ID; an ID of 0 means the drawing belongs to
// nobody.
Link<void(const QImage&, qint64)> openSimulation{"patients.openSimulation"};
Link<bool(const QImage&)> openDrawingEditorFromImageWindow{"patients.openDrawingEditorFromImageWindow"};
// unloadAllWindows and tellNotEnded are called directly by ProgramEnd.cpp during the end of the
// program, not through a port function.
Link<void()> unloadAllWindows{"patients.unloadAllWindows"};
Link<void()> tellNotEnded{"patients.tellNotEnded"};
}  // namespace links

// Each one-line function stays a plain call. Any checks or window logic belong in the function
// wired into the link, so every caller of the port gets the same behaviour.
void showCard() { links::showCard(); }
QIcon cardIcon() { return links::cardIcon(); }
void hideCard() { links::hideCard(); }
void showStartMenu() { links::showStartMenu(); }
void showPatientList() { links::showPatientList(); }
void showSearch() { links::showSearch(); }
bool positionClinicalRecord() { return links::positionClinicalRecord(); }
void showClinicalRecord() { links::showClinicalRecord(); }
QImage storedDrawing() { return links::storedDrawing(); }
StoredDrawingView storedDrawingView() { return links::storedDrawingView(); }
bool clinicalRecordHoldsPicture() { return links::clinicalRecordHoldsPicture(); }
bool mayStoreDrawing() { return links::mayStoreDrawing(); }
bool storeDrawing(const QByteArray& bytes) { return links::storeDrawing(bytes); }
void chooseWorkingCalibration() { links::chooseWorkingCalibration(); }
QString workingFactorText() { return links::workingFactorText(); }
void showMagnifier() { links::showMagnifier(); }
void unloadMagnifier() { links::unloadMagnifier(); }
void parkAndEmptyPictureHolders() { links::parkAndEmptyPictureHolders(); }
void showTracingSearch() { links::showTracingSearch(); }

void openCalibration() { links::openCalibration(); }
void openSuperimposition() { links::openSuperimposition(); }
bool openDrawingEditorFromImageWindow(const QImage& picture) { return links::openDrawingEditorFromImageWindow(picture); }
// The empty-name defaults are declared in the header. This definition passes whatever names it
// receives straight to the link, so empty names reach the wired editor, which leaves its labels as
// they are.
bool openDrawingEditor(const QImage& picture, const QString& firstName, const QString& surname)
{
    return links::openDrawingEditor(picture, firstName, surname);
}

}  // namespace quendra::patients
