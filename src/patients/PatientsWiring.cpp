#include "patients/PatientsWiring.h"

#include <functional>

#include "common/NumberText.h"
#include "common/Units.h"
#include "intake/port/ImageWindowPort.h"
#include "patients/ADO_Form.h"
#include "patients/ProgramClose.h"
#include "patients/PatientTexts.h"
#include "patients/StartPictures.h"
#include "patients/StoredDrawing.h"
#include "patients/core/CanvasDrawing.h"
#include "patients/core/PatientModels.h"
#include "patients/core/StoredCalibration.h"
#include "platform/Dialogs.h"
#include "platform/DataControl.h"
#include "platform/FieldCodec.h"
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
#include "patients/PatientTexts.h"
#include "patients/port/ProgramEnd.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

namespace quendra::patients {

namespace {

void chooseWorkingFactorForCurrent()
{
    QString error;
    if (!patients::chooseWorkingFactor(fieldcodec::key(CurrentPatient::idText()), &error))
        Dialogs::msgBox(texts::EnginePrefix + error, MsgButtons::OK);
    // A calibration form already loaded shows the stored factors again.
    if (auto* setup = Forms::ifLoaded<frmSetup>())
        setup->Data1->seekKey(CurrentPatient::idText());
}

// The drawing editor shown and made to follow (`follow`: asking first about a drawing not saved).
// Kept on its own drawing, it is put back as it was (hidden again if it was hidden) and the
// opener stops: the user stays where he was.
bool showFollowing(ADO_Form& editor, const std::function<bool()>& follow)
{
    const bool wasShown = editor.isVisible();
    Forms::show(editor);
    if (follow())
        return true;
    if (!wasShown)
        Forms::hide(editor);
    return false;
}

// An opener's picture on the canvas: what the editor held unchanged stays no unsaved work.
void takePicture(ADO_Form& editor, const QImage& picture)
{
    const bool clean = !editor.hasUnsavedDrawing();
    editor.setCanvasPicture(picture);
    if (clean)
        editor.markSaved();
}

}  // namespace

void wirePort()
{
    // every window that shows a patient's record writes only to the patient it was filled for
    DataControl::bindWindowsToOneRecord(QStringLiteral("Pazienti"));
    links::unloadAllWindows = [] { Forms::unloadAll(); };
    links::tellNotEnded = [] { Dialogs::msgBox(texts::NotEndedNotStored, MsgButtons::OK, MsgIcon::Exclamation); };
    // a window whose save fails at the program's end asks instead of staying
    Forms::setProgramEndingQuery([] { return programEnding(); });
    links::openCalibration = [] {
        const QImage picture = imagewindow::picture();
        imagewindow::hide();
        Forms::get<frmSetup>().openWith(picture);
    };
    links::openSuperimposition = [] {
        auto& record = Forms::get<frmCartellaClinica>();
        // a record that could not be moved stays on another patient, whose drawing is not this one's
        if (!record.Data1->seekKey(CurrentPatient::idText()))
            return;
        const QByteArray stored = record.imgDisegno1->storedPictureBytes();
        if (stored.isEmpty())
            return;
        auto& editor = Forms::get<ADO_Form>();
        if (!editor.followCurrentPatient())
            return;  // the editor stays with its own patient's unsaved drawing
        // the stored drawing takes the canvas's place: what the user drew there and has not
        // stored is asked about first (stored, discarded, or kept: then the editor stays as it
        // was, and the image window with it)
        if (!editor.patientBinding->settleUnsavedWork())
            return;
        // the patient's stored drawing in place of the canvas's (the user's, when he chose to
        // store it just now): one that cannot be shown whole is said so and is not taken as what
        // the editor holds
        const QByteArray shown =
            record.Data1->seekKey(CurrentPatient::idText()) ? record.imgDisegno1->storedPictureBytes() : stored;
        editor.DrawCanvas1->drawing().clear();  // (nothing to keep: room for the stored one)
        editor.openStoredDrawing(shown, false, true, true);
        imagewindow::hide();
        editor.setReturnTo(&imagewindow::show);
        Forms::show(editor);
        editor.FindDrowing();
    };
    links::openDrawingEditorFromImageWindow = [](const QImage& picture) {
        // shown, it follows the patient whose picture it is given (asking first about a drawing
        // not saved): the current one, or the one the image window is bound to while none is
        // current; an editor kept on its own patient's drawing (or on nobody's) takes no picture
        // of another's
        const imagewindow::PictureOwner owner = imagewindow::picturesPatient();
        auto& editor = Forms::get<ADO_Form>();
        if (!showFollowing(editor, [&] { return editor.followPicturesPatient(owner.id, owner.firstName, owner.surname); }))
            return false;
        editor.setReturnTo(&imagewindow::show);
        takePicture(editor, picture);
        return true;
    };
    links::openDrawingEditor = [](const QImage& picture, const QString& firstName, const QString& surname) {
        auto& editor = Forms::get<ADO_Form>();
        if (!showFollowing(editor, [&] { return editor.followCurrentPatient(); }))
            return false;
        editor.setReturnTo(nullptr);
        takePicture(editor, picture);
        if (!firstName.isEmpty())
            editor.Label1->setText(firstName);
        if (!surname.isEmpty())
            editor.Label2->setText(surname);
        return true;
    };
    // The card is the current patient's cursor while it is loaded; without it the model moves.
    links::makeCurrent = [](qint64 id) {
        if (auto* card = Forms::ifLoaded<frmScheda>())
            return card->Data1->seekKey(id);
        return currentPatient().positionOn(id);
    };
    links::saveCardEdits = [] {
        if (auto* card = Forms::ifLoaded<frmScheda>(); card && card->Data1->hasCurrentRecord())
            card->Data1->UpdateRecord();
    };
    links::showCard = [] { Forms::show<frmScheda>(); };
    links::cardIcon = [] { return startpictures::cardIcon(); };
    links::hideCard = [] {
        if (auto* card = Forms::ifLoaded<frmScheda>())
            Forms::hide(*card);
    };
    links::showStartMenu = [] { Forms::show<frmInizio>(); };
    links::showPatientList = [] { Forms::show<frmElenco>(); };
    links::showSearch = [] { Forms::show<frmCerca>(); };
    links::positionClinicalRecord = [] { return Forms::get<frmCartellaClinica>().Data1->seekKey(CurrentPatient::idText()); };
    links::showClinicalRecord = [] { Forms::show<frmCartellaClinica>(); };
    links::storedDrawing = [] {
        auto& record = Forms::get<frmCartellaClinica>();
        if (!record.Data1->seekKey(CurrentPatient::idText()))
            return QImage();  // never another patient's drawing
        return record.imgDisegno1->hasPicture() ? record.imgDisegno1->image() : QImage();
    };
    links::storedDrawingView = [] {
        StoredDrawingView view;
        auto& record = Forms::get<frmCartellaClinica>();
        if (!record.Data1->seekKey(CurrentPatient::idText()))
            return view;  // never another patient's drawing
        CanvasDrawing drawing;
        const QByteArray bytes = record.imgDisegno1->storedPictureBytes();
        const StoredDrawingRead read = readStoredDrawing(drawing, bytes);
        switch (read.state) {
        case StoredDrawingRead::State::None: break;
        case StoredDrawingRead::State::Shown:
            view.state = StoredDrawingView::State::Shown;
            view.picture = drawing.render();
            break;
        case StoredDrawingRead::State::NotShown:
            view.state = StoredDrawingView::State::NotShown;
            view.notShown = storedDrawingNotShown(read);
            view.stopped = decodeStopped(read);
            seenDrawings().notShown(CurrentPatient::id(), DrawingField::Drawing, bytes, read.why);
            break;
        }
        return view;
    };
    links::clinicalRecordHoldsPicture = [] {
        auto& record = Forms::get<frmCartellaClinica>();
        if (!record.Data1->seekKey(CurrentPatient::idText()))
            return false;  // never answered from another patient's record
        return record.Data1->hasCurrentRecord() && record.Picture5->hasPicture();
    };
    links::mayStoreDrawing = [] {
        return mayReplaceStoredDrawingOf(
            CurrentPatient::id(), patientNamed(CurrentPatient::firstName(), CurrentPatient::surname(), CurrentPatient::id()),
            DrawingField::Drawing, texts::DrawReplacedByImage);
    };
    links::storeDrawing = [](const QByteArray& bytes) {
        auto& record = Forms::get<frmCartellaClinica>();
        // not on the current patient (the record could not be moved): stored on nobody else
        if (!record.Data1->seekKey(CurrentPatient::idText()))
            return false;
        if (!record.Data1->hasCurrentRecord())
            return false;
        if (!record.imgDisegno1->setPictureBytes(bytes)) {
            // told as the record's "Load picture" tells it: the drawing stays as it was
            tellRefusedPicture(bytes.isEmpty() ? imaging::PictureGate::Invalid : record.imgDisegno1->lastRefusal(),
                               texts::InvalidImage);
            return false;
        }
        if (!record.Data1->UpdateRecord()) {
            // the drawing is not the patient's: the record's data control has told why, and the
            // record shows what it holds
            record.Data1->CancelUpdate();
            return false;
        }
        seenDrawings().seen(CurrentPatient::id(), DrawingField::Drawing, bytes);  // (the tracing form shows it)
        return true;
    };
    links::chooseWorkingCalibration = &chooseWorkingFactorForCurrent;
    // The analyses use the working factor as the calibration form shows it (a reset of the
    // points empties it); the model holds it whether or not that form was ever loaded.
    links::workingFactorText = [] { return factorTextFor(CurrentPatient::id()); };
    links::showMagnifier = [] { Forms::get<frmLente>().showAt(100, 1000); };
    links::unloadMagnifier = [] { Forms::unload<frmLente>(); };
    links::parkAndEmptyPictureHolders = &parkAndEmptyPictureHolders;
    links::showTracingSearch = [] { Forms::show<frmSelez>(); };
}

}  // namespace quendra::patients
