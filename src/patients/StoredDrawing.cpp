#include "patients/StoredDrawing.h"

#include "patients/PatientTexts.h"
#include "imaging/core/DecoderProcess.h"
#include "imaging/core/PictureGuard.h"
#include "patients/core/CanvasDrawing.h"
#include "patients/frmCartellaClinica.h"
#include "platform/BoundControl.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/PictureFile.h"
#include "platform/ProgramEnding.h"

namespace quendra::patients {

namespace {

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1);
}

StoredDrawingRead notShown(const QString& why)
{
    return {StoredDrawingRead::State::NotShown, why};
}

}  // namespace

StoredDrawingRead readStoredDrawing(CanvasDrawing& into, const QByteArray& bytes, bool replace)
{
    if (bytes.isEmpty())
        return {};
    // a road on the window's thread waits for it, with the box with Stop once it is long (on a
    // worker, where nobody waits, no box is shown)
    const imaging::decoder::UserWaits waits;
    const QString tooLarge = texts::DrawStoredTooLarge.arg(megabytes(drawingPicturesCap()));
    const DrawingRead read = into.addDrawing(bytes, replace);
    switch (read.status) {
    case DrawingRead::Read: return {StoredDrawingRead::State::Shown, {}};
    case DrawingRead::TooLarge: return notShown(tooLarge);
    case DrawingRead::TooComplex: return notShown(texts::DrawStoredTooComplex);
    case DrawingRead::Damaged: return notShown(texts::DrawStoredDamaged);
    // (a stop or the decoder, never the drawing's fault: told by its own cause)
    case DrawingRead::PictureUnread: return notShown(storedPictureCause(read.picture));
    case DrawingRead::Empty:
        // ours with no object left: nothing to lay (its blank canvas is no picture of the user's)
        if (replace)
            into.clear();
        return {StoredDrawingRead::State::Shown, {}};
    case DrawingRead::NotADrawing: break;  // another picture
    }
    // a picture cut short would be shown whole, its missing rows black or grey
    if (imaging::endsBeforeItsPixels(bytes))
        return notShown(texts::DrawStoredDamaged);
    const PictureResult r = readPictureData(bytes);
    if (!r.ok()) {
        // told in the words every stored picture is told in (its time, the decoder, its parts, its
        // kind), but for its size, which is counted against the drawing's pictures here, and bytes
        // that are no picture at all
        const imaging::PictureGate why = r.status == PictureLoad::Stopped ? imaging::PictureGate::Stopped : r.gate;
        if (why == imaging::PictureGate::TooLarge)
            return notShown(tooLarge);
        if (why == imaging::PictureGate::Invalid || why == imaging::PictureGate::Ok)
            return notShown(texts::DrawStoredNoPicture);
        return notShown(storedPictureCause(why));
    }
    const bool fits = replace ? pictureCost(r.image) <= drawingPicturesCap() : into.pictureFits(r.image);
    if (!fits)
        return notShown(tooLarge);
    if (replace)
        into.clear();
    if (!into.addPicture(r.image))
        return notShown(tooLarge);
    return {StoredDrawingRead::State::Shown, {}};
}

StoredDrawingDecoded decodeStoredDrawing(const QByteArray& bytes)
{
    CanvasDrawing own;  // (read with the whole budget: placing it checks what is left)
    StoredDrawingDecoded decoded;
    decoded.read = readStoredDrawing(own, bytes);
    if (decoded.read.state == StoredDrawingRead::State::Shown)
        decoded.objects = own.items();
    return decoded;
}

StoredDrawingRead placeStoredDrawing(CanvasDrawing& into, StoredDrawingDecoded decoded, bool replace)
{
    if (decoded.read.state != StoredDrawingRead::State::Shown)
        return decoded.read;
    if (decoded.objects.empty()) {
        // a stored drawing with no object: shown as nothing
        if (replace)
            into.clear();
        return decoded.read;
    }
    if (!into.addObjects(std::move(decoded.objects), replace))
        return notShown(texts::DrawStoredTooLarge.arg(megabytes(drawingPicturesCap())));
    return decoded.read;
}

bool decodeStopped(const StoredDrawingRead& read)
{
    // (its reason in the words every stored picture is told in)
    return read.state == StoredDrawingRead::State::NotShown && read.why == storedPictureCause(imaging::PictureGate::Stopped);
}

QString storedDrawingNotShown(const StoredDrawingRead& read)
{
    return texts::DrawStoredNotShown.arg(read.why.isEmpty() ? texts::DrawStoredNoPicture : read.why);
}

bool mayReplaceStoredDrawing(qint64 patient, const QString& named, DrawingField field, const QByteArray& stored,
                             const QString& instead)
{
    if (stored.isEmpty() || seenDrawings().known(patient, field, stored))
        return true;
    StoredDrawingRead read;
    if (platform::programIsEnding()) {
        // no decoder is asked now: what this run learnt when it read them is told; else what can
        // be told without a decoder (a drawing cut short), or that it was not seen (never a
        // decode stopped, which the user did not do)
        if (const QString why = seenDrawings().notShownWhy(patient, field, stored); !why.isEmpty()) {
            read = {StoredDrawingRead::State::NotShown, why};
        } else {
            const imaging::decoder::AbandonWhen noDecoder(std::make_shared<const std::atomic<bool>>(true));
            read = decodeStoredDrawing(stored).read;
            if (decodeStopped(read))
                read = {};
        }
    } else {
        read = decodeStoredDrawing(stored).read;
        if (read.state == StoredDrawingRead::State::NotShown)
            seenDrawings().notShown(patient, field, stored, read.why);
    }
    const QString what = field == DrawingField::Drawing ? texts::DrawFieldDrawing : texts::DrawFieldSuperimposition;
    const QString stands = read.state == StoredDrawingRead::State::NotShown
                               ? texts::DrawStoredUnshowable.arg(what, named, read.why)
                               : texts::DrawStoredUnseen.arg(what, named);
    return Dialogs::msgBox(stands + QLatin1Char(' ') + instead + QLatin1Char(' ') + texts::DrawReplaceIt,
                           MsgButtons::YesNo, MsgIcon::Exclamation, texts::DrawStoreTitle) == MsgResult::Yes;
}

bool mayReplaceStoredDrawingOf(qint64 patient, const QString& named, DrawingField field, const QString& instead)
{
    auto& record = Forms::get<frmCartellaClinica>();
    if (!record.Data1->seekKey(patient) || record.recordPatient() != patient)
        return false;  // (nothing can be stored for him; an engine failure was told)
    const PictureHolder* holder = field == DrawingField::Drawing ? record.imgDisegno1 : record.ImgSovr;
    return mayReplaceStoredDrawing(patient, named, field, holder->storedPictureBytes(), instead);
}

}  // namespace quendra::patients
