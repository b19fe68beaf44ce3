#include "Composition.h"

#include "analyses/AnalysesWiring.h"
#include "common/Link.h"
#include "diagnosis/DiagnosisWiring.h"
#include "imaging/ImagingWiring.h"
#include "imaging/core/EffectsMenu.h"
#include "imaging/port/ImagingPort.h"
#include "intake/IntakeWiring.h"
#include "intake/frmMain.h"
#include "platform/Forms.h"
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

// What the drawing editor asks of the tracing subsystem.
void wireDrawingEditor()
{
    patients::links::openSimulation = &tracing::openSimulation;
}

}  // namespace

void wireProgram()
{
    // Pictures from outside are decoded in a process of their own (the program starts it at once,
    // see main.cpp). A window with a progress box of its own shows it for a slow decode; no box is
    // put up for the others (a photo, a note's pictures, a drawing, a preview): a box that turns
    // the event loop in the middle of any command lets that command's window change under it.
    // Their wait is bounded by the process's limits.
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
