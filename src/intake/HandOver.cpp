#include "intake/HandOver.h"

#include "imaging/core/DecoderProcess.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "intake/IntakeTexts.h"
#include "intake/core/ImageWindowRules.h"
#include "intake/frmMain.h"
#include "intake/frmMetodica.h"
#include "intake/frmPictura.h"
#include "platform/BoundControl.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

namespace quendra::intake::handover {

namespace T = texts::imagewin;

namespace {

bool tooBig(frmMain& w)
{
    return tooBigToStore(w);
}

// The digitising form on the current patient; its picture box is the patient's TeleRX.
frmPictura& radiographOnPatient(bool* found = nullptr)
{
    auto& pictura = Forms::get<frmPictura>();
    const bool ok = pictura.positionOn(CurrentPatient::idText());
    if (found)
        *found = ok;
    return pictura;
}

// Whether the user stopped the decode of the stored radiograph this road waited for: then told,
// and the road goes no further (nothing is stored, nothing decoded again).
bool stoppedAndTold(frmPictura& pictura)
{
    if (pictura.Picture1->unreadBecause() != imaging::PictureGate::Stopped)
        return false;
    pictura.tellUnreadRadiograph();
    return true;
}

// Stores the picture as the patient's radiograph at once; true when it was written (a failure was
// told by the record's data control).
bool storeRadiograph(frmPictura& pictura, frmMain& w)
{
    pictura.endLightBox();
    pictura.Picture1->setPicture(w.picture());
    if (!pictura.Data1->hasCurrentRecord() || !pictura.Data1->UpdateRecord())
        return false;
    w.markPictureKept();
    w.forgetUnreadRadiograph();
    return true;
}

void hideMethodology()
{
    if (auto* m = Forms::ifLoaded<frmMetodica>())
        Forms::hide(*m);
}

// The window on the current patient in his patient mode, with his stored radiograph when he has
// one (as stored: no work of the user's).
void followCurrentPatient(frmMain& w)
{
    w.setPatientMode(CurrentPatient::firstName(), CurrentPatient::surname(), CurrentPatient::idText(), true);
    bool found = false;
    frmPictura& pictura = radiographOnPatient(&found);
    // (one stored that cannot be read now is told, and the window holds nothing in its place)
    if (found && !pictura.tellUnreadRadiograph() && pictura.Picture1->hasPicture() &&
        w.importPicture(pictura.Picture1->picture()))
        w.markPictureKept();
}

// True when the window serves the current patient (asked about first where it stood on another
// one); else the user is told why, in `refusal` ("%1" the window's patient).
bool servesCurrentOrTells(frmMain& w, const QString& refusal)
{
    if (w.servesCurrentPatient())
        return true;
    Dialogs::msgBox(refusal.arg(w.boundPatientNamed()), MsgButtons::OK, MsgIcon::Information, T::handOverAttention);
    return false;
}

}  // namespace

bool tooBigToStore(frmMain& w)
{
    return !w.noImage() && !fitsTracing(w.doc().width(), w.doc().height());
}

bool takesInOrTells(frmMain& w)
{
    return servesCurrentOrTells(w, T::pictureNotTakenIn);
}

bool mayReplacePicture(frmMain& w)
{
    return (!w.holdsUnstoredFilm() && !w.holdsEditedFreePicture()) || w.patientBinding->settleUnsavedWork();
}

bool readyToHandOn(frmMain& w, HandOn what)
{
    const bool onAnother = w.patientBinding->standsOnAnother();
    if (!servesCurrentOrTells(w, T::pictureOfAnother))
        return false;
    if (!onAnother)
        return true;
    followCurrentPatient(w);
    return what == HandOn::Picture && !w.noImage();
}

void startTracing(frmMain& w)
{
    if (tooBig(w)) {
        Dialogs::msgBox(T::tooBigForTracing, MsgButtons::OK);
        w.ResizeWindows();
        return;
    }
    if (w.noImage()) {
        Dialogs::msgBox(T::noImageForTracing, MsgButtons::OK, MsgIcon::None, T::handOverAttention);
        return;
    }
    bool found = false;
    frmPictura& pictura = radiographOnPatient(&found);
    if (!found)
        return;  // no patient record to hold the radiograph
    if (stoppedAndTold(pictura))
        return;
    if (pictura.Picture1->hasStoredPicture()) {  // (shown or not: it is never stored over unasked)
        // one that could not be read is named so: the user is replacing what he could not see
        const bool unread = pictura.radiographUnread();
        const QString question =
            unread ? T::replaceUnreadQuestion.arg(storedPictureCause(pictura.Picture1->unreadBecause()))
                   : T::replaceQuestion;
        if (Dialogs::msgBox(question, MsgButtons::YesNo, MsgIcon::None, T::replaceQuestionTitle) == MsgResult::Yes) {
            replaceRadiograph(w, true);
            return;
        }
        if (unread)
            return;  // nothing to trace on: the window stays with the picture, nothing stored
        // the stored radiograph is kept and traced; the analysis choice stays as it was
        Forms::hide(w);
        radiographOnPatient();
        Forms::show<frmMetodica>();
        return;
    }
    storeRadiograph(pictura, w);
    Forms::hide(w);
    auto& m = Forms::show<frmMetodica>();
    for (QCheckBox* box : {m.CheckZavro, m.CheckRicketts, m.CheckStainer, m.CheckDowns, m.CheckMcNamara})
        box->setChecked(false);
}

bool storeFilmFor(frmMain& w, qint64 patient)
{
    if (w.noImage())
        return true;
    if (tooBig(w)) {
        Dialogs::msgBox(T::tooBigForTracing, MsgButtons::OK);
        return false;
    }
    auto& pictura = Forms::get<frmPictura>();
    // (the radiograph the film replaces is read quietly: the store runs as the window leaves its
    // patient, while the change of patient is told to one window after another, or at the end)
    const imaging::decoder::QuietDecodes quiet;
    if (!pictura.positionOn(patient) || !pictura.Data1->hasCurrentRecord()
        || pictura.Data1->value(QStringLiteral("ID")).toLongLong() != patient) {
        Dialogs::msgBox(T::filmNotStored, MsgButtons::OK, MsgIcon::Critical);
        return false;
    }
    return storeRadiograph(pictura, w);
}

void replaceRadiograph(frmMain& w, bool overUnreadAsked)
{
    if (tooBig(w)) {
        Dialogs::msgBox(T::tooBigForReplace, MsgButtons::OK);
        return;
    }
    bool found = false;
    frmPictura& pictura = radiographOnPatient(&found);
    if (found && stoppedAndTold(pictura))
        return;
    if (!found || !pictura.Picture1->hasStoredPicture()) {
        // nothing to replace: back to the card, nothing stored
        Forms::hide(w);
        patients::showCard();
        return;
    }
    if (w.noImage()) {
        // No picture: the blank screen may stand in as a light box to trace on. The radiograph
        // the patient has stored is never overwritten by the blank: it stays, and the light box
        // is shown for tracing only.
        if (Dialogs::msgBox(T::negatoscopeQuestion, MsgButtons::YesNo, MsgIcon::None, T::handOverAttention)
            != MsgResult::Yes) {
            Forms::show(w);
            return;
        }
        pictura.showLightBox();
        Forms::hide(w);
        Forms::show<frmMetodica>();
        return;
    }
    // one the user could not see is named so, and stays unless he says otherwise
    if (pictura.radiographUnread() && !overUnreadAsked
        && Dialogs::msgBox(T::replaceUnreadQuestion.arg(storedPictureCause(pictura.Picture1->unreadBecause())),
                           MsgButtons::YesNo, MsgIcon::None, T::replaceQuestionTitle)
               != MsgResult::Yes) {
        Forms::show(w);
        return;
    }
    storeRadiograph(pictura, w);
    Forms::hide(w);
    patients::showCard();
    hideMethodology();
    Dialogs::msgBox(T::radiographReplaced, MsgButtons::OK);
    patients::showCard();
}

}  // namespace quendra::intake::handover
