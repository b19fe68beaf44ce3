#include "patients/PatientsWiring.h"

#include "common/NumberText.h"
#include "common/Units.h"
#include "intake/port/ImageWindowPort.h"
#include "patients/ADO_Form.h"
#include "patients/ProgramClose.h"
#include "patients/core/PatientModels.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmCerca.h"
#include "patients/frmElenco.h"
#include "patients/frmFind.h"
#include "patients/frmInizio.h"
#include "patients/frmLente.h"
#include "patients/frmScheda.h"
#include "patients/frmSelez.h"
#include "patients/frmSetup.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsLinks.h"
#include "platform/Forms.h"

namespace quendra::patients {

namespace {

void chooseWorkingFactor()
{
    auto& setup = Forms::get<frmSetup>();
    CurrentPatient::positionOn(*setup.Data1);
    // The patient's own factor is bound to the patient row: filled from the usual one, it becomes
    // the patient's stored factor.
    if (setup.TextQuestaAnalisi->text().isEmpty())
        setup.TextQuestaAnalisi->setText(setup.TextAbituale->text());
    if (!setup.TextQuestaAnalisi->text().isEmpty()) {
        const QString shown = setup.TextQuestaAnalisi->text();
        if (const auto factor = parseNumber(shown))
            workingCalibration().setFactor(*factor, shown);
    }
}

}  // namespace

void wirePort()
{
    links::loadCard = [] { Forms::get<frmScheda>(); };
    links::unloadAllWindows = [] { Forms::unloadAll(); };
    links::openCalibration = [] {
        const QImage picture = imagewindow::picture();
        imagewindow::hide();
        Forms::get<frmSetup>().openWith(picture);
    };
    links::openSuperimposition = [] {
        auto& record = Forms::get<frmCartellaClinica>();
        CurrentPatient::positionOn(*record.Data1);
        if (!record.imgDisegno1->hasPicture())
            return;
        auto& editor = Forms::get<ADO_Form>();
        editor.DrawCanvas1->clearPicture();
        editor.DrawCanvas1->setPicture(record.imgDisegno1->image());
        imagewindow::hide();
        Forms::show(editor);
        Forms::show<frmFind>();
    };
    links::cardCursor = []() -> DataControl* { return Forms::get<frmScheda>().Data1; };
    links::showCard = [] { Forms::show<frmScheda>(); };
    links::hideCard = [] {
        if (auto* card = Forms::ifLoaded<frmScheda>())
            Forms::hide(*card);
    };
    links::showStartMenu = [] { Forms::show<frmInizio>(); };
    links::showPatientList = [] { Forms::show<frmElenco>(); };
    links::showSearch = [] { Forms::show<frmCerca>(); };
    links::positionClinicalRecord = [] { return CurrentPatient::positionOn(*Forms::get<frmCartellaClinica>().Data1); };
    links::showClinicalRecord = [] { Forms::show<frmCartellaClinica>(); };
    links::storedDrawing = [] {
        auto& record = Forms::get<frmCartellaClinica>();
        CurrentPatient::positionOn(*record.Data1);
        return record.imgDisegno1->hasPicture() ? record.imgDisegno1->image() : QImage();
    };
    links::storeDrawing = [](const QByteArray& bytes) {
        auto& record = Forms::get<frmCartellaClinica>();
        CurrentPatient::positionOn(*record.Data1);
        if (!record.imgDisegno1->setPictureBytes(bytes))
            return false;
        if (record.Data1->hasCurrentRecord())
            record.Data1->UpdateRecord();
        return true;
    };
    links::chooseWorkingCalibration = &chooseWorkingFactor;
    // The analyses use the working factor as the calibration form shows it (a reset of the
    // points empties it); the model holds it whether or not that form was ever loaded.
    links::workingFactorText = [] { return workingCalibration().factorText(); };
    links::showMagnifier = [] { Forms::show<frmLente>().move(twipsToPx(100), twipsToPx(1000)); };
    links::unloadMagnifier = [] { Forms::unload<frmLente>(); };
    links::parkAndEmptyPictureHolders = &parkAndEmptyPictureHolders;
    links::showTracingSearch = [] { Forms::show<frmSelez>(); };
}

}  // namespace quendra::patients
