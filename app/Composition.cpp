#include "Composition.h"

#include <optional>

#include "analyses/AnalysesWiring.h"
#include "common/Link.h"
#include "diagnosis/DiagnosisWiring.h"
#include "imaging/ImagingWiring.h"
#include "imaging/core/EffectsMenu.h"
#include "imaging/port/ImagingPort.h"
#include "intake/IntakeWiring.h"
#include "imaging/ImagingTexts.h"
#include "imaging/core/DecoderProcess.h"
#include "intake/IntakeTexts.h"
#include "intake/frmMain.h"
#include "intake/frmProgress.h"
#include "platform/CommandWait.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/OneLineFields.h"
#include "patients/PatientsWiring.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsLinks.h"
#include "patients/port/PatientsPort.h"
#include "personal/PersonalWiring.h"
#include "tracing/TracingWiring.h"
#include "tracing/port/TracingPort.h"


namespace quendra {

namespace {

// What the image window asks of the patients and imaging subsystems.
void wireImageWindow()
{
    auto& l = frmMain::links();
    l.showStartMenu = &patients::showStartMenu;
    l.showPatientCard = &patients::showCard;
    l.patientFirstName = &CurrentPatient::firstName;
    l.patientSurname = &CurrentPatient::surname;
    l.calibration = &patients::openCalibration;
    // "Resize": the Effects menu's Resize command.
    l.resizeDialog = [](ImagingDocument& d) {
        imaging::effectsCommand(d, imaging::effects::Resize,
                                [](const ImagingError& e) { Forms::get<frmMain>().RaiseError(e); });
    };
    l.splines = &imaging::openCurveTool;
    l.sharpen = &imaging::sharpenPicture;
    l.brightContrast = [](ImagingDocument& d) {
        imaging::brightContrast(d, [](const ImagingError& e) { Forms::get<frmMain>().RaiseError(e); });
    };
    l.edgeDetect = &imaging::edgeProfile;
    l.oilPainting = &imaging::oilPainting;
    l.drawingEditor = &patients::openDrawingEditorFromImageWindow;
    l.enlargeWindows = &patients::openDrawingEditorFromImageWindow;
    l.superimposition = &patients::openSuperimposition;
}

// The box with Stop of a decode on a road where the user waits for the picture and which has no
// box of its own (imaging::decoder::UserWaits): the image window's progress box, holding the
// other windows while it stands.
void decodeProgress(int percent, const QString& text, bool& cancel)
{
    // The box this decode put up: closed by its close box meanwhile, it is a Stop.
    static FormHandle<frmProgress> shown;
    // From the box's 0 to its 100 the decode is a command's wait: nothing but the box takes input,
    // and a close box anywhere is its Stop.
    static std::optional<CommandWait> waiting;
    // The waits standing in the box: one may begin in another's turn of the event loop (a stored
    // picture a window loads meanwhile); the box goes with the last, and the end of an inner one
    // is no Stop of the one around it.
    static int standing = 0;
    if (percent <= 0) {
        ++standing;
        frmProgress& box = Forms::get<frmProgress>();
        shown = box;
        if (!waiting) {
            waiting.emplace(nullptr, [] {
                if (frmProgress* b = shown.get())
                    b->Cancelled = true;
            });
        }
        waiting->setBox(&box);
        box.setPercent(0);
        box.setWindowTitle(intake::texts::imagewin::progress);
        box.lblProgressText->setText(text);
        box.Cancelled = false;
        if (!box.isVisible())
            box.setWindowModality(Qt::ApplicationModal);
        box.show();
        box.raise();
        return;
    }
    if (percent >= 100) {
        if (standing > 0 && --standing > 0)
            return;
        if (frmProgress* box = shown.get()) {
            box->hide();
            box->setWindowModality(Qt::NonModal);
        }
        shown.reset();
        waiting.reset();
        return;
    }
    if (waiting)
        waiting->turn();
    frmProgress* box = shown.get();
    if (!box) {
        cancel = true;
        return;
    }
    box->setPercent(percent);
    if (box->Cancelled) {
        box->hide();
        box->setWindowModality(Qt::NonModal);
        cancel = true;
    }
}

// What the drawing editor asks of the tracing subsystem.
void wireDrawingEditor()
{
    patients::links::openSimulation = &tracing::openSimulation;
}

}  // namespace

void wireProgram()
{
    // Pictures from outside are decoded in a process of their own (the program starts it at once,
    // see main.cpp). A window with a progress box of its own shows it for a slow decode, and so do
    // the roads where the user waits for a picture (UserWaits: the card's "Photo"); no box is put
    // up for the others (a note's pictures, a drawing, a preview): a box that turns the event
    // loop in the middle of any command lets that command's window change under it. Every wait is
    // bounded by the process's limits. A decoder that cannot be started is told once, in a box.
    imaging::decoder::setDefaultProgress(&decodeProgress);
    // every one-line field takes no control characters or direction overrides (installed once)
    installOneLineFieldRule();
    imaging::decoder::setNotStartedNotice([](const QString& text) {
        Dialogs::msgBox(text, MsgButtons::OK, MsgIcon::Critical, imaging::texts::noDecoderTitle());
    });
    patients::wirePort();
    intake::wirePort();
    analyses::wirePort();
    diagnosis::wirePort();
    personal::wirePort();
    tracing::wirePort();
    imaging::wirePort();
    wireImageWindow();
    wireDrawingEditor();
}

QStringList unsetLinksAfterWiring()
{
    // The image window's links are made on first use of the table; make sure they are counted.
    frmMain::links();
    return unsetLinks();
}

}  // namespace quendra
