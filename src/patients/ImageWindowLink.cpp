#include "patients/ImageWindowLink.h"

#include "intake/frmMain.h"
#include "patients/CurrentPatient.h"
#include "patients/frmInizio.h"
#include "patients/frmScheda.h"
#include "platform/Forms.h"

namespace quendra::imagewindow {

void connectImageWindow()
{
    auto& links = frmMain::links();
    if (!links.showStartMenu)
        links.showStartMenu = [] { Forms::show<frmInizio>(); };
    if (!links.showPatientCard)
        links.showPatientCard = [] { Forms::show<frmScheda>(); };
    if (!links.patientFirstName)
        links.patientFirstName = [] { return CurrentPatient::firstName(); };
    if (!links.patientSurname)
        links.patientSurname = [] { return CurrentPatient::surname(); };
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
    return w.mnupfcb_Click();
}

void show()
{
    Forms::show(window());
}

bool isShown()
{
    auto* w = Forms::ifLoaded<frmMain>();
    return w && w->isVisible();
}

}  // namespace quendra::imagewindow
