#include "intake/IntakeWiring.h"

#include <utility>

#include "intake/HandOver.h"
#include "intake/LandmarkCards.h"
#include "intake/core/AnalysisChoice.h"
#include "intake/frmMain.h"
#include "intake/frmMetodica.h"
#include "intake/frmPictura.h"
#include "intake/frmPunti.h"
#include "intake/port/ImageWindowLinks.h"
#include "intake/port/IntakeLinks.h"
#include "intake/IntakeTexts.h"
#include "patients/port/CurrentPatient.h"
#include "platform/BoundControl.h"
#include "platform/Clipboard.h"
#include "platform/CommandWait.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

namespace quendra::intake {

namespace {

void wireImageWindow()
{
    namespace l = imagewindow::links;
    // The image window's hand-over commands are this subsystem's own.
    frmMain::links().startTracing = [] { handover::startTracing(Forms::get<frmMain>()); };
    frmMain::links().replaceRadiograph = [] { handover::replaceRadiograph(Forms::get<frmMain>()); };
    // A window that stayed on its own patient's unsaved picture when another patient became
    // current takes nothing in and gives nothing up for another: asked again first, it follows
    // the current patient or stays as it is. Whoever is current (none included), a picture not
    // stored is emptied only once the user has said so: stored, discarded, or kept ("stay").
    // (asked while a command waits, e.g. on the picture itself: the command stops first and the
    // picture is emptied once it has ended)
    l::emptyPicture = [] {
        CommandWait::afterWaits([] {
            frmMain& w = Forms::get<frmMain>();
            w.servesCurrentPatient();
            if (w.patientBinding->settleUnsavedWork())
                w.removeCurrentImage();
        });
    };
    l::hide = [] { Forms::hide(Forms::ifLoaded<frmMain>()); };
    l::openFilterIndex = [] {
        auto* w = Forms::ifLoaded<frmMain>();
        return w ? w->openFilterIndex() : 1;
    };
    l::keepOpenFilterIndex = [](int index) {
        if (auto* w = Forms::ifLoaded<frmMain>())
            w->keepOpenFilterIndex(index);
    };
    l::picture = [] {
        auto* w = Forms::ifLoaded<frmMain>();
        return w ? w->picture() : QImage();
    };
    l::showFree = [] {
        frmMain& w = Forms::get<frmMain>();
        // the free mode empties the window: a picture not stored is asked about first
        if (!w.patientBinding->settleUnsavedWork()) {
            Forms::show(w);
            return;
        }
        w.setFreeMode();
        Forms::show(w);
    };
    l::showForPatient = [](const QString& firstName, const QString& surname, const QString& id, bool labels) {
        frmMain& w = Forms::get<frmMain>();
        if (w.holdsUnstoredFilm() && (w.patientBinding->standsOnAnother() || w.patientBinding->keptInThisAction())) {
            Forms::show(w);  // it stayed on its own patient (the user chose so): shown as it is
            return;
        }
        if (w.holdsEditedFreePicture() && w.patientBinding->keptInThisAction()) {
            Forms::show(w);  // the user kept nobody's picture: it is no patient's now either
            return;
        }
        w.setPatientMode(firstName, surname, id, labels);
        // what the opener handed in (a copy of its own picture; nothing from the card, which
        // emptied the window first) is no work of the user's yet
        w.markPictureKept();
        Forms::show(w);
    };
    l::showInPlaceOfUnread = [](const QString& firstName, const QString& surname, const QString& id,
                                const QString& cause) {
        l::showForPatient(firstName, surname, id, true);
        frmMain& w = Forms::get<frmMain>();
        // (a window that stayed on another patient's picture, or kept one, is left as it is)
        if (w.patientBinding->patient() == id.trimmed().toLongLong())
            w.noteUnreadRadiograph(cause);
    };
    l::mayTakePicture = [] {
        frmMain& w = Forms::get<frmMain>();
        return handover::takesInOrTells(w) && handover::mayReplacePicture(w);
    };
    l::showWithClipboardPicture = [] {
        frmMain& w = Forms::get<frmMain>();
        Forms::show(w);
        // (the drawing editor's way back asks mayTakePicture() before it fills the clipboard)
        return handover::takesInOrTells(w) && w.mnupfcb_Click();
    };
    l::showStoredPictureFor = [](const QString& id) {
        frmMain& w = Forms::get<frmMain>();
        Forms::show(w);
        if (!imagewindow::mayTakePicture())
            return false;
        // buttons and labels stay as they are; the picture is the patient's, whatever the mode
        // (the card hands in its own record's film: its patient is the current one)
        const bool current = id.trimmed() == CurrentPatient::idText().trimmed();
        w.bindTo(current ? CurrentPatient::firstName() : QString(), current ? CurrentPatient::surname() : QString(), id);
        const bool imported = w.mnupfcb_Click();
        if (imported)
            w.markPictureKept();
        return imported;
    };
    l::importClipboardPicture = [] {
        frmMain& w = Forms::get<frmMain>();
        QImage probe;
        if (Clipboard::image(probe) == ClipboardStatus::Busy)
            return imagewindow::ClipboardImport::ClipboardBusy;
        if (!imagewindow::mayTakePicture())
            return imagewindow::ClipboardImport::NoPicture;
        return w.mnupfcb_Click() ? imagewindow::ClipboardImport::Imported
                                 : imagewindow::ClipboardImport::NoPicture;
    };
    l::setForTracing = [](const QString& firstName, const QString& surname, const QString& id) {
        frmMain& w = Forms::get<frmMain>();
        if (w.patientBinding->standsOnAnother() && w.holdsUnstoredFilm())
            return;  // (as above)
        if (w.holdsEditedFreePicture() && w.patientBinding->keptInThisAction())
            return;
        w.setTracingMode(firstName, surname, id);
        w.markPictureKept();  // the tracing's copy, handed in
    };
    l::show = [] { Forms::show<frmMain>(); };
    l::worksForPatient = [] {
        auto* w = Forms::ifLoaded<frmMain>();
        return w && w->Command29tara->isEnabled();
    };
    l::picturesPatient = [] {
        auto* w = Forms::ifLoaded<frmMain>();
        return w ? w->picturesPatient() : imagewindow::PictureOwner{};
    };
    l::setPatientNames = [](const QString& firstName, const QString& surname) {
        frmMain& w = Forms::get<frmMain>();
        if (w.patientBinding->standsOnAnother())
            return;  // it goes on naming the patient whose picture it kept
        w.Label1->setText(firstName);
        w.Label2->setText(surname);
    };
    l::isShown = [] {
        auto* w = Forms::ifLoaded<frmMain>();
        return w && w->isVisible();
    };
}

}  // namespace

void wirePort()
{
    links::positionRadiographOn = [](const QString& id) { return Forms::get<frmPictura>().positionOn(id); };
    // The landmark record reads and stores itself; its window, when loaded, follows it.
    landmarkRecord().setErrorHandler([](const QString& description) { Dialogs::msgBox(texts::errorPrefix + description); });
    links::loadLandmarkRecord = [] { landmarkRecord().ensurePositioned(); };
    links::positionLandmarksOn = [](const QString& id) { return landmarkRecord().positionOn(id); };
    links::landmarkRecordError = [] {
        const QString error = landmarkRecord().lastError();
        if (!error.isEmpty())
            return error;
        auto* punti = Forms::ifLoaded<frmPunti>();
        return punti ? punti->Data1->lastError().description : QString();
    };
    links::showLandmarkRecord = [] {
        auto& punti = Forms::get<frmPunti>();
        punti.positionOnCurrentPatient();
        Forms::show(punti);
    };
    links::storeLandmarks = [] { return storeLandmarkRecord(); };
    links::writeEta = [](const QString& eta) { landmarkRecord().setEta(eta); };
    // The class flags are the landmark record's: no window is loaded to read or write them.
    links::clearDiagnosisFlags = [] { landmarkRecord().clearFlags(); };
    links::diagnosisFlags = [] { return landmarkRecord().flags(); };
    links::setDiagnosisFlags = [](const QList<bool>& flags) { landmarkRecord().setFlags(flags); };
    links::radiographStored = [] { return Forms::get<frmPictura>().Picture1->hasStoredPicture(); };
    links::radiographUnreadTold = [] { return Forms::get<frmPictura>().tellUnreadRadiograph(); };
    links::radiographReadStopped = [] {
        const auto& pictura = Forms::get<frmPictura>();
        return pictura.radiographUnread() && pictura.Picture1->unreadBecause() == imaging::PictureGate::Stopped;
    };
    links::radiographUnreadCause = [] {
        const auto& pictura = Forms::get<frmPictura>();
        return pictura.radiographUnread() ? storedPictureCause(pictura.Picture1->unreadBecause()) : QString();
    };
    links::radiograph = [] { return Forms::get<frmPictura>().Picture1->picture(); };
    links::restoreRadiograph = [] {
        auto& pictura = Forms::get<frmPictura>();
        // one read, one wait, for the move and the restore both (a Stop is not asked again)
        const auto ahead = pictura.readRadiographAhead(CurrentPatient::idText());
        pictura.positionOnCurrentPatient();
        const QImage shown = pictura.restoreRadiograph();
        if (pictura.Data1->hasCurrentRecord())
            pictura.Data1->UpdateRecord();
        return shown;
    };
    links::deleteRadiograph = [] {
        auto& pictura = Forms::get<frmPictura>();
        pictura.positionOnCurrentPatient();
        pictura.Picture1->clearPicture();
        if (pictura.Data1->hasCurrentRecord())
            pictura.Data1->UpdateRecord();
    };
    links::showMethodology = [] {
        Forms::show<frmMetodica>();
        analysisChoice().clearBuiltIn();
    };
    links::showMethodologyWithComparative = [] {
        auto& m = Forms::show<frmMetodica>();
        m.CheckZavro->setChecked(true);
    };
    links::closeDigitising = [] { Forms::unload<frmPictura>(); };
    links::unloadLandmarkCards = [] { cards::unloadAll(); };
    links::parkRadiographOnReserved = [] {
        auto& pictura = Forms::get<frmPictura>();
        pictura.Data1->seekKey(1);
    };
    links::emptyPictures = [] {
        auto& pictura = Forms::get<frmPictura>();
        pictura.Picture1->clearPicture();
        pictura.Picture2->clearPicture();
    };
    wireImageWindow();
}

}  // namespace quendra::intake
