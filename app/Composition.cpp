#include "Composition.h"

#include "analyses/AnalysesWiring.h"
#include "common/Link.h"
#include "diagnosis/DiagnosisWiring.h"
#include "imaging/ImagingWiring.h"
#include "intake/IntakeWiring.h"
#include "imaging/frmSplines.h"
#include "intake/HandOver.h"
#include "intake/port/ImageWindowLinks.h"
#include "intake/frmMain.h"
#include "patients/frmSetup.h"
#include "platform/Forms.h"
#include "patients/ADO_Form.h"
#include "patients/PatientsWiring.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmFind.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "personal/PersonalWiring.h"
#include "tracing/TracingWiring.h"

namespace quendra {

namespace {

void wireImageWindow()
{
    auto& l = frmMain::links();
    l.showStartMenu = [] { patients::showStartMenu(); };
    l.showPatientCard = [] { patients::showCard(); };
    l.patientFirstName = [] { return CurrentPatient::firstName(); };
    l.patientSurname = [] { return CurrentPatient::surname(); };
    l.startTracing = [] { intake::handover::startTracing(Forms::get<frmMain>()); };
    l.replaceRadiograph = [] { intake::handover::replaceRadiograph(Forms::get<frmMain>()); };
    // "Calibration": the calibration form on the current patient with the image window's picture.
    l.calibration = [] {
        frmMain& w = Forms::get<frmMain>();
        Forms::hide(w);
        Forms::get<frmSetup>().openWith(w.picture());
    };
    imagewindow::links::copyPictureToCurveTool = [] {
        auto* w = Forms::ifLoaded<frmMain>();
        Forms::get<frmSplines>().picQuadro->setPicture(w ? w->picture() : QImage());
    };
    // The windows behind these commands are not built yet; their buttons stay disabled.
    for (LinkBase* notYet : std::initializer_list<LinkBase*>{
             &l.drawingEditor, &l.enlargeWindows, &l.splines, &l.brightContrast, &l.resizeDialog,
             &l.sharpen, &l.edgeDetect, &l.oilPainting, &l.imageEditing,
             // "Superimposition" lays the patient's stored drawing in the drawing editor
             &l.superimposition})
        notYet->setNotBuilt();
}

}  // namespace

void wireProgram()
{
    patients::wirePort();
    intake::wirePort();
    analyses::wirePort();
    diagnosis::wirePort();
    personal::wirePort();
    tracing::wirePort();
    imaging::wirePort();
    wireImageWindow();
}

void wireStandIns()
{
    patients::wireStandIns();
    personal::wireStandIns();
    // "Superimposition": the patient's stored drawing in the drawing editor, with the patient
    // finder for the second patient; nothing without a stored drawing.
    frmMain::links().superimposition = [] {
        auto& record = Forms::get<frmCartellaClinica>();
        CurrentPatient::positionOn(*record.Data1);
        if (!record.imgDisegno1->hasPicture())
            return;
        auto& editor = Forms::get<ADO_Form>();
        editor.DrawCanvas1->clearPicture();
        editor.DrawCanvas1->setPicture(record.imgDisegno1->image());
        Forms::hide(Forms::get<frmMain>());
        Forms::show(editor);
        Forms::show<frmFind>();
    };
}

QStringList unsetLinksAfterWiring()
{
    // The image window's links are made on first use of the table; make sure they are counted.
    frmMain::links();
    return unsetLinks();
}

}  // namespace quendra
