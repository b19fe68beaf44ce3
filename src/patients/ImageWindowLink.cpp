/*
 * Connects the image window to the other forms and shows it in its modes. connectImageWindow fills
 * each empty callback in frmMain::links() with a lambda that opens another form or reads the
 * current patient. The window() helper runs connectImageWindow before returning the window, so
 * every function here that shows or empties the window has its links filled. Calibration and
 * superimposition hide the image window before showing the form they lead to.
 */
#include "patients/ImageWindowLink.h"

#include "intake/HandOver.h"
#include "intake/frmMain.h"
#include "patients/ADO_Form.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmFind.h"
#include "patients/frmSetup.h"
#include "imaging/frmSplines.h"
#include "patients/CurrentPatient.h"
#include "patients/frmInizio.h"
#include "patients/frmScheda.h"
#include "platform/Forms.h"

namespace quendra::imagewindow {

void connectImageWindow()
{
    auto& links = frmMain::links();
    // Each link is set only while empty, so repeated calls, one per use of window(), keep any link
    // already set elsewhere.
    if (!links.showStartMenu)
        links.showStartMenu = [] { Forms::show<frmInizio>(); };
    if (!links.showPatientCard)
        links.showPatientCard = [] { Forms::show<frmScheda>(); };
    if (!links.patientFirstName)
        links.patientFirstName = [] { return CurrentPatient::firstName(); };
    if (!links.patientSurname)
        links.patientSurname = [] { return CurrentPatient::surname(); };
    // The lambda looks up frmMain when the link is called, not when it is connected.
    if (!links.startTracing)
        links.startTracing = [] { intake::handover::startTracing(Forms::get<frmMain>()); };
    if (!links.replaceRadiograph)
        links.replaceRadiograph = [] { intake::handover::replaceRadiograph(Forms::get<frmMain>()); };
    if (!links.calibration)
        links.calibration = [] { openCalibration(); };
    if (!links.superimposition)
        links.superimposition = [] { superimposition(); };
}

void openCalibration()
{
    frmMain& w = Forms::get<frmMain>();
    Forms::hide(w);
    Forms::get<frmSetup>().openWith(w.picture());
}

void copyPictureToCurveTool()
{
    // ifLoaded gives null when the image window is not loaded; the curve tool then gets an empty
    // QImage instead.
    auto* w = Forms::ifLoaded<frmMain>();
    Forms::get<frmSplines>().picQuadro->setPicture(w ? w->picture() : QImage());
}

void superimposition()
{
    auto& record = Forms::get<frmCartellaClinica>();
    // The record form's data control is moved to the current patient before imgDisegno1 is
    // checked; without a picture the function returns with every window as it was.
    CurrentPatient::positionOn(*record.Data1);
    if (!record.imgDisegno1->hasPicture())
        return;
    auto& editor = Forms::get<ADO_Form>();
    editor.DrawCanvas1->clearPicture();
    editor.DrawCanvas1->setPicture(record.imgDisegno1->image());
    Forms::hide(Forms::get<frmMain>());
    Forms::show(editor);
    Forms::show<frmFind>();
}

namespace {
frmMain& window()
{
    connectImageWindow();
    return Forms::get<frmMain>();
}
}  // namespace

void emptyPicture()
{
    window().removeCurrentImage();
}

void showFree()
{
    frmMain& w = window();
    w.setFreeMode();
    Forms::show(w);
}

void showForPatient(const QString& firstName, const QString& surname, const QString& id, bool labels)
{
    frmMain& w = window();
    if (labels) {
        w.setPatientMode(firstName, surname, id);
    } else {
        // Without labels the patient labels are not touched; only these three commands are
        // enabled.
        w.Command14->setEnabled(true);
        w.Command29tara->setEnabled(true);
        w.Command26->setEnabled(true);
    }
    Forms::show(w);
}

bool showWithClipboardPicture()
{
    frmMain& w = window();
    Forms::show(w);
    // The window is shown before the import, and it stays shown even when mnupfcb_Click returns
    // false.
    return w.mnupfcb_Click();
}

void show()
{
    Forms::show(window());
}

bool isShown()
{
    // ifLoaded avoids loading the window just to ask; a window not loaded counts as not shown.
    auto* w = Forms::ifLoaded<frmMain>();
    return w && w->isVisible();
}

}  // namespace quendra::imagewindow
