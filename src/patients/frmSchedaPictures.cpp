// The patient card's two pictures and the commands that take the patient on to the image
// window, the analysis and the erasure of the landmarks.
#include "imaging/core/DecoderProcess.h"
#include "intake/port/ImageWindowPort.h"
#include "intake/port/IntakePort.h"
#include "patients/PatientTexts.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmInput.h"
#include "patients/frmScheda.h"
#include "patients/core/PatientModels.h"
#include "personal/port/PersonalPort.h"
#include "intake/core/PuntiModel.h"
#include "platform/BoundControl.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/PictureFile.h"

using namespace quendra;

void frmScheda::LoadPicture(int which)
{
    // the reserved record is nobody's: it takes no picture (the program's end empties its fields)
    if (refuseReserved())
        return;
    PictureHolder* holder = which == 1 ? Picture5 : Picture1;
    FileDialogOptions options;
    options.title = patients::texts::PictureDialogTitle;
    options.filter = patients::texts::PictureFilter;
    const FileDialogResult chosen = Dialogs::openFile(options);
    if (!chosen.accepted)
        return;
    if (!Data1->hasCurrentRecord() && Data1->editMode() != DataControl::EditMode::AddNew)
        return;  // no record to hold the picture
    // a file beyond the picture cap is refused before it is read
    QByteArray bytes;
    // the user waits for the picture: a slow decode shows the box with Stop
    const imaging::decoder::UserWaits waits;
    if (readPictureFileBytes(chosen.fileName, &bytes) != PictureLoad::Ok || !holder->setPictureBytes(bytes)) {
        // (a file beyond the cap is an invalid image; stopped by the user, nothing is told)
        const imaging::PictureGate why = bytes.isEmpty() ? imaging::PictureGate::Invalid : holder->lastRefusal();
        tellRefusedPicture(why, patients::texts::InvalidImage);
        if (why != imaging::PictureGate::Stopped)
            Forms::show(*this);
        return;
    }
    storePictureNow();
    showViewers();
}

void frmScheda::storePictureNow()
{
    // The file's own bytes go into the field now; a new record keeps them until it is saved.
    if (Data1->editMode() != DataControl::EditMode::AddNew && Data1->hasCurrentRecord())
        Data1->UpdateRecord();
}

void frmScheda::RemovePicture(int which)
{
    PictureHolder* holder = which == 1 ? Picture5 : Picture1;
    if (Dialogs::msgBox(patients::texts::RemoveAsk, MsgButtons::YesNo, MsgIcon::None, patients::texts::RemoveAskTitle)
        == MsgResult::Yes) {
        holder->clearPicture();
        storePictureNow();
    }
    showViewers();
}

void frmScheda::emptyImageWindow()
{
    imagewindow::emptyPicture();
}

// A picture stored with the patient of this ID into the image window, which then holds it for
// that patient: it goes with the patient, never staying on screen for the next one. The picture
// the window holds is asked about first; the clipboard is touched only when the road goes on.
static void storedPictureToImageWindow(const QImage& picture, const QString& id)
{
    imagewindow::show();
    if (!imagewindow::mayTakePicture())
        return;
    Clipboard::clear();
    Clipboard::setImage(picture);
    imagewindow::showStoredPictureFor(id);
}

void frmScheda::imageWindowInPlaceOfUnread(const QString& id, bool stopped, const QString& cause)
{
    if (stopped) {  // (the user stopped its decode: the command ends there)
        Forms::show(*this);
        return;
    }
    emptyImageWindow();  // (a user who stayed with unsaved work there is not asked again)
    Forms::hide(*this);
    imagewindow::showInPlaceOfUnread(txtFields[2]->text(), txtFields[1]->text(), id, cause);
}

void frmScheda::imageWindowInPlaceOfUnreadRadiograph(const QString& id)
{
    imageWindowInPlaceOfUnread(id, intake::radiographReadStopped(), intake::radiographUnreadCause());
}

void frmScheda::cmdApri()
{
    emptyImageWindow();
    const QString id = txtFields[0]->text();
    if (CampiCompleti() && !datesReadable())
        return;
    if (CampiCompleti()) {
        if (!ConfermaRecord(id))
            return;
        intake::positionRadiographOn(id);
        intake::positionLandmarksOn(id);
    } else {
        Dialogs::msgBox(patients::texts::FieldsIncompleteImage, MsgButtons::OK, MsgIcon::Exclamation, patients::texts::ErrorTitle);
        Forms::show(*this);
        if (txtFields[1]->text().isEmpty())
            txtFields[1]->setFocus(Qt::OtherFocusReason);
    }
    // The tests below find an incomplete card and do nothing.
    const bool complete = CampiCompleti();
    const bool stored = intake::radiographStored();
    // a stored radiograph that could not be read is told by its cause, never taken for none (no
    // new-record message); the image window then stands empty for a sound one
    if (complete && stored && intake::radiographUnreadTold()) {
        imageWindowInPlaceOfUnreadRadiograph(id);
        return;
    }
    if (complete && stored) {
        Forms::hide(*this);
        imagewindow::showForPatient(txtFields[2]->text(), txtFields[1]->text(), id, false);
        storedPictureToImageWindow(intake::radiograph(), id);
        Forms::hide(*this);
    }
    if (complete && !stored && !Forms::get<frmInput>().Check1->isChecked())
        Dialogs::msgBox(patients::texts::LongNames, MsgButtons::OK);
    if (complete && !stored) {
        Forms::hide(*this);
        imagewindow::showForPatient(txtFields[2]->text(), txtFields[1]->text(), id, true);
    }
}

void frmScheda::ImageCommand()
{
    emptyImageWindow();
    if (refuseReserved())
        return;
    cmdApri();
    refuseReserved();
}

void frmScheda::GetImage()
{
    const QString id = txtFields[0]->text();
    if (CampiCompleti() && !datesReadable())
        return;
    if (CampiCompleti()) {
        if (!ConfermaRecord(id))
            return;
        intake::positionRadiographOn(id);
        if (intake::radiographStored() && intake::radiographUnreadTold()) {
            imageWindowInPlaceOfUnreadRadiograph(id);
        } else if (intake::radiographStored()) {
            storedPictureToImageWindow(intake::radiograph(), id);
            Forms::hide(*this);
        }
    } else {
        requiredFieldsMessage(true);
    }
    Data1->seekKey(id);
}

void frmScheda::EditRadiograph()
{
    // The clinical record's radiograph into the image window; no check of the required fields,
    // but a date box that holds no date keeps the user on the card, and the reserved record is
    // nobody's radiograph.
    if (refuseReserved())
        return;
    if (!datesReadable())
        return;
    auto& record = Forms::get<frmCartellaClinica>();
    record.Data1->seekKey(txtFields[0]->text());
    if (record.Image1->hasPicture()) {
        const QImage picture = record.Image1->image();
        if (picture.isNull()) {  // stored, but not readable now: told why, and it stays as it is
            const imaging::PictureGate why = record.Image1->lastRefusal();
            tellUnreadStoredPicture(why);
            imageWindowInPlaceOfUnread(txtFields[0]->text(), why == imaging::PictureGate::Stopped,
                                       storedPictureCause(why));
            return;
        }
        storedPictureToImageWindow(picture, txtFields[0]->text());
    }
    Forms::hide(*this);
    imagewindow::show();
}

void frmScheda::Analysis()
{
    Forms::get<frmCartellaClinica>().Data1->Refresh();
    // A refused text keeps the user on the card to type it again.
    const bool passed = ControllaCampi(card::CheckTrigger::BackgroundClick);
    CalcolaEta();
    if (!passed)
        return;
    if (refuseReserved())
        return;
    if (!CampiCompleti()) {
        requiredFieldsMessage(true);
        return;
    }
    if (!datesReadable())
        return;
    // Save the card's edits and come back to the same record (by its full ID); a save that
    // fails keeps the user on the card.
    if (!Forms::saveBeforeLeaving(*this))
        return;
    const QString id = txtFields[0]->text();
    {
        const patients::CurrentPatientModel::Hold samePatient(patients::currentPatient());
        Data1->MoveNext();
        if (Data1->EOF_())
            Data1->MovePrevious();
        Data1->seekKey(id);
    }
    intake::positionRadiographOn(id);
    intake::positionLandmarksOn(id);

    if (!intake::radiographStored()) {
        Dialogs::msgBox(patients::texts::NoPicture, MsgButtons::OK, MsgIcon::Exclamation);
        ImageCommand();
        return;
    }
    // stored, but not readable now: nothing can be placed on it; as with none stored, the image
    // window for a sound one
    if (intake::radiographUnreadTold()) {
        imageWindowInPlaceOfUnreadRadiograph(id);
        return;
    }
    intake::showMethodology();
    Forms::hide(*this);
}

void frmScheda::EraseLandmarks()
{
    if (Dialogs::msgBox(patients::texts::EraseLandmarksAsk, MsgButtons::YesNo, MsgIcon::None, patients::texts::EraseLandmarksTitle)
        != MsgResult::Yes)
        return;
    // The command ends the program: asked first, and "do not end" leaves every landmark, every
    // personal point and the card as they were. Then the built-in landmarks of the record the
    // command was given on go, the personal points too, and the program ends.
    const QString id = txtFields[0]->text();
    personal::erasePersonalPointsAndEnd([this, id] {
        intake::positionLandmarksOn(id);
        intake::landmarkRecord().clearLandmarks();
        intake::storeLandmarks();
        Forms::show(*this);
        Forms::hide(*this);
    });
}
