/*
 * Keeps a list of pictures with one current item and makes every change along one path. Each
 * change is first checked and converted; then pushUndo records the present state, the list
 * changes, and commitChange trims the steps and emits imageChanged, which is held back while a
 * batch is open. Undo and redo are deques of snapshots that share pictures with the list. When
 * they outgrow the memory budget, the oldest move to temporary files, and the oldest files are
 * dropped when the disk or the ceiling leaves no room. Operations run through applyOperation,
 * which drives progress and discards results for pictures replaced meanwhile. fail stores errors
 * in error_ and returns false.
 */
#include "imaging/core/ImagingDocument.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QPainter>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QTransform>
#include <cmath>

#include "imaging/ImagingTexts.h"
#include "imaging/core/ChosenFile.h"
#include "imaging/core/PictureGuard.h"
#include "imaging/core/ops/Artistic.h"
#include "imaging/core/ops/Demos.h"
#include "imaging/core/ops/Geometry.h"
#include "imaging/core/ops/Palette.h"
#include "imaging/core/ops/Resample.h"
#include "imaging/core/ops/Tone.h"
#include "platform/Clipboard.h"
#include "platform/acquire/WebFetch.h"

namespace quendra {

namespace {
namespace T = imaging::texts;
namespace E = imaging_errors;

// Grayscale8 is widened as well. Any other format, RGB32 included, comes back shared rather than
// copied.
QImage workingCopy(const QImage& img)
{
    // palette and bilevel pictures are edited as 32-bit pictures and brought back afterwards
    if (img.format() == QImage::Format_Indexed8 || img.format() == QImage::Format_Mono ||
        img.format() == QImage::Format_Grayscale8)
        return img.convertToFormat(QImage::Format_ARGB32);
    return img;
}

// Only a null picture fails this check, reported as out of memory in err.
bool sizeOk(const QImage& img, ImagingError& err, const QString& source)
{
    return imaging::checkAllocated(img, &err, source);
}
}  // namespace

ImagingDocument::ImagingDocument(QObject* parent) : QObject(parent) {}
ImagingDocument::~ImagingDocument() = default;

// The text is matched after trimming and without regard to case, so " No Undo " also turns
// recording off.
bool ImagingDocument::isNoUndo(const QString& undoText)
{
    return undoText.trimmed().compare(QLatin1String("no undo"), Qt::CaseInsensitive) == 0;
}

// ---- errors and notifications ----------------------------------------------------------------

bool ImagingDocument::fail(long number, const QString& description, const QString& source)
{
    // Each failing path stores its error here and returns false, so callers can write return
    // fail(...).
    error_ = ImagingError{number, description, source};
    return false;
}

bool ImagingDocument::fail(const ImagingError& e)
{
    error_ = e;
    return false;
}

// While a batch is open the signal is only noted. setBatch(false) then emits it once for all the
// changes made meanwhile.
void ImagingDocument::changedNow()
{
    if (batching_) {
        pendingChange_ = true;
        return;
    }
    emit imageChanged();
}

void ImagingDocument::setBatch(bool batching)
{
    batching_ = batching;
    if (!batching && pendingChange_) {
        pendingChange_ = false;
        emit imageChanged();
    }
}

// Emits even without a change and clears any pending one, so a later setBatch(false) does not emit
// a second time.
void ImagingDocument::refresh()
{
    pendingChange_ = false;
    emit imageChanged();
}

bool ImagingDocument::requireImage(const QString& source)
{
    // An empty list is the one case without an image; current_ is -1 then.
    if (items_.isEmpty())
        return fail(E::NoImage, T::noImage(), source);
    return true;
}

void ImagingDocument::setDownloadLimits(qint64 maxBytes, int timeoutMs)
{
    downloadMax_ = maxBytes;
    downloadTimeout_ = timeoutMs;
}

// ---- undo ----------------------------------------------------------------------------------------

ImagingDocument::Snapshot ImagingDocument::state(const QString& text) const
{
    // The items are copied by value. Their QImages stay implicitly shared with the list until
    // either side writes to them, which undoMemoryUsed relies on.
    return Snapshot{items_, current_, text, {}};
}

namespace {
// A step's pictures out of memory: each written raw (size, format, line length, colour table,
// resolution, bits), so reading them back gives the very same pixels.
bool writePictures(QFileDevice& file, const QList<ImageItem>& items)
{
    // The layout is the item count, then for each item its width, height, format, bytes per line,
    // colour table, two resolutions and raw bits. readPictures reads back in the same order.
    QDataStream out(&file);
    out << qint32(items.size());
    for (const ImageItem& it : items) {
        const QImage& img = it.image;
        out << qint32(img.width()) << qint32(img.height()) << qint32(img.format()) << qint64(img.bytesPerLine())
            << img.colorTable() << qint32(img.dotsPerMeterX()) << qint32(img.dotsPerMeterY());
        // A null image writes its header with no bits, and readPictures recognises it by its zero
        // width or height.
        const qint64 bytes = img.isNull() ? 0 : img.sizeInBytes();
        // A short raw write, such as on a full disk, ends the whole write with false.
        if (bytes > 0 && out.writeRawData(reinterpret_cast<const char*>(img.constBits()), int(bytes)) != bytes)
            return false;
        if (out.status() != QDataStream::Ok)
            return false;
    }
    // flush pushes buffered bytes to the file, so a failure to write shows here.
    return out.status() == QDataStream::Ok && file.flush();
}

bool readPictures(QIODevice& file, QList<ImageItem>& items)
{
    // writePictures leaves the file at its end, so reading starts again from the front.
    if (!file.seek(0))
        return false;
    QDataStream in(&file);
    qint32 n = 0;
    in >> n;
    // The count must match the snapshot's own items, which still hold the names, types and other
    // fields; only their images are filled in.
    if (n != items.size())
        return false;
    for (ImageItem& it : items) {
        qint32 w = 0, h = 0, format = 0, dpmX = 0, dpmY = 0;
        qint64 bpl = 0;
        QList<QRgb> colours;
        in >> w >> h >> format >> bpl >> colours >> dpmX >> dpmY;
        if (in.status() != QDataStream::Ok)
            return false;
        if (w == 0 || h == 0) {
            it.image = QImage();
            continue;
        }
        QImage img(w, h, QImage::Format(format));
        // A line length other than the one written would lay the bits out differently, so such a
        // step is not read.
        if (img.isNull() || img.bytesPerLine() != bpl)
            return false;
        // The raw bits are read straight into the new image's buffer.
        if (in.readRawData(reinterpret_cast<char*>(img.bits()), int(img.sizeInBytes())) != img.sizeInBytes())
            return false;
        // The colour table is set after the bits, which brings back the palette of Indexed8 and
        // Mono pictures.
        img.setColorTable(colours);
        img.setDotsPerMeterX(dpmX);
        img.setDotsPerMeterY(dpmY);
        it.image = img;
    }
    return true;
}

// The bytes writePictures gives for these pictures.
qint64 spillBytes(const QList<ImageItem>& items)
{
    // The total is 4 bytes for the count, then per item the fixed fields and colour table, then
    // the bits. A 100 x 100 RGB32 item with no table gives 4 + 32 + 40000 = 40036 bytes.
    qint64 total = 4;
    for (const ImageItem& it : items)
        total += 4 + 4 + 4 + 8 + 4 + 4 * qint64(it.image.colorTable().size()) + 4 + 4 +
                 (it.image.isNull() ? 0 : it.image.sizeInBytes());
    return total;
}
}  // namespace

// The file may take a quarter of the room it could use, with its own present bytes counted as
// free. 8 GB free and 2 GB used give a bound of 2.5 GB, when the ceiling is higher.
qint64 ImagingDocument::undoSpillBound(qint64 freeBytes, qint64 usedBytes, qint64 ceiling)
{
    if (freeBytes < 0)
        return ceiling;  // the folder's free space is not known
    return std::min(ceiling, (freeBytes + usedBytes) / 4);
}

qint64 ImagingDocument::undoSpillUsed() const
{
    // Snapshots copied between lists share one temporary file through their shared_ptr, so each
    // file is counted once.
    QSet<const QTemporaryFile*> seen;
    qint64 total = 0;
    // heldRedo_ and group_.redo can hold snapshots outside undo_ and redo_, and the files of those
    // snapshots still take disk space.
    for (const auto* steps : {&undo_, &redo_, &heldRedo_, &group_.redo})
        for (const Snapshot& s : *steps)
            if (s.spilled && !seen.contains(s.spilled.get())) {
                seen.insert(s.spilled.get());
                total += s.spilled->size();
            }
    return total;
}

// Makes room in the file for `need` more bytes by dropping the oldest undo steps kept there (at
// most the first `olderThan`); the user is told the first time. False, dropping nothing, when
// even that would not make room.
bool ImagingDocument::makeSpillRoom(qint64 need, size_t olderThan)
{
    // The free space is measured on the folder the files go to, or the temporary folder when none
    // is set. An invalid volume gives -1, which undoSpillBound treats as unknown.
    const QStorageInfo disk(spillFolder_.isEmpty() ? QDir::tempPath() : spillFolder_);
    const qint64 freeBytes = disk.isValid() ? disk.bytesAvailable() : -1;
    qint64 used = undoSpillUsed();
    const qint64 bound = undoSpillBound(freeBytes, used, spillCeiling_);
    if (used + need <= bound)
        return true;
    qint64 droppable = 0;
    // Only the run of spilled steps at the front counts, because the loop below drops from the
    // front. The run ends at the first step still in memory, or at olderThan.
    for (size_t i = 0; i < std::min(olderThan, undo_.size()) && undo_[i].spilled; ++i)
        droppable += undo_[i].spilled->size();
    // Nothing has been dropped when this check fails, so a refusal leaves the undo list untouched.
    if (used - droppable + need > bound) {
        // the disk's free space or the ceiling is what leaves no room
        spillTrouble_ = bound < spillCeiling_ ? T::undoDiskLow() : T::undoNoRoom();
        return false;
    }
    // Steps are dropped from the oldest. The check above makes sure that enough spilled steps at
    // the front exist to get under the bound.
    while (used + need > bound) {
        used -= undo_.front().spilled->size();
        undo_.pop_front();
    }
    // The notice is given once per document, not once per drop.
    if (!droppedTold_) {
        droppedTold_ = true;
        if (notice_)
            notice_(T::undoOldestDropped());
    }
    return true;
}

bool ImagingDocument::spill(Snapshot& s)
{
    if (s.spilled)
        return true;
    const QString folder = spillFolder_.isEmpty() ? QDir::tempPath() : spillFolder_;
    // QTemporaryFile replaces the XXXXXX with a unique name and removes the file when its object
    // is destroyed, that is, when the last snapshot holding it goes.
    auto file = std::make_shared<QTemporaryFile>(QDir(folder).filePath(QStringLiteral("quendra-undo-XXXXXX")));
    // The file is opened and written before the snapshot changes, so a failure leaves its pictures
    // in memory.
    if (!file->open() || !writePictures(*file, s.items)) {
        // a full disk says so; anything else is a folder that cannot take the file
        spillTrouble_ = file->error() == QFileDevice::ResourceError ? T::undoDiskFull() : T::undoFolderUnwritable();
        return false;
    }
    // The images are released only after a complete write. The items keep their other fields for
    // readPictures to fill back.
    for (ImageItem& it : s.items)
        it.image = QImage();
    s.spilled = std::move(file);
    return true;
}

bool ImagingDocument::restore(const Snapshot& s)
{
    // Working on a copy means a step that cannot be read leaves both the snapshot and the list
    // untouched.
    QList<ImageItem> items = s.items;
    if (s.spilled && !readPictures(*s.spilled, items))
        return fail(E::FileAccess, T::undoUnreadable(), QStringLiteral("Imaging.Undo"));
    items_ = items;
    // The saved index is clamped to the restored list. An empty list gives -1.
    current_ = items_.isEmpty() ? -1 : std::clamp(s.current, 0, int(items_.size()) - 1);
    return true;
}

bool ImagingDocument::pushUndo(const QString& undoText, const QString& defaultText)
{
    // Within a group, only the first change records a step, so the whole group undoes as one.
    if (group_.open) {
        // one step for the whole group, taken before its first change
        if (group_.recorded)
            return true;
        const size_t steps = undo_.size();
        if (!keepStep(group_.text))
            return false;
        group_.recorded = true;
        group_.stepKept = undo_.size() > steps;  // not when the user went on without one
        // The redo steps that keepStep set aside stay with the group, so ending it without keeping
        // can bring them back.
        group_.redo = heldRedo_;
        return true;
    }
    // Outside a group, a "no undo" text skips the step, but the change is still made.
    if (isNoUndo(undoText))
        return true;
    // An empty text falls back to the operation's own default.
    return keepStep(undoText.isEmpty() ? defaultText : undoText);
}

// Records the present state as a step before a change. When the steps would outgrow the memory
// budget once the change replaces the pictures, the oldest go to a temporary file first; when the
// file cannot take them, the user is asked whether to go on without a way back. False when the
// change is not to be made.
bool ImagingDocument::keepStep(const QString& text)
{
    // The step is pushed and redo set aside before measuring, so the budget counts them. Redo is
    // held rather than dropped, so that a cancelled change can give it back.
    undo_.push_back(state(text));
    heldRedo_ = std::move(redo_);
    redo_.clear();
    // undoMemoryUsed(true) also counts pictures the list shares, because the coming change will
    // leave only the steps holding them.
    if (undoMemoryUsed(true) <= undoLimit_ || spillSteps(true))
        return true;
    // Without a confirm callback, the change goes on without a step.
    const bool goOn = !confirm_ || confirm_(T::cannotUndo(spillTrouble_));
    // Either way, the step that could not be kept is removed. Going on means the change is made
    // with no way back.
    undo_.pop_back();
    if (!goOn) {
        // Cancelling gives back the redo steps set aside above.
        redo_ = std::move(heldRedo_);
        heldRedo_.clear();
        return fail(E::Cancelled, T::cancelled(), QStringLiteral("Imaging.Undo"));
    }
    return true;
}

// Moves steps out of memory, oldest first, until they fit the budget, keeping the file within its
// room by dropping the oldest steps in it; false (spillTrouble_ saying why) when the file refused
// one and they still do not fit.
bool ImagingDocument::spillSteps(bool changeComing)
{
    // spillTrouble_ is cleared so that a reason left over from an earlier call is not reported.
    spillTrouble_.clear();
    // Undo steps are spilled before redo steps, each list from its front, so the oldest undo step
    // goes first.
    for (auto* steps : {&undo_, &redo_}) {
        for (size_t i = 0; i < steps->size(); ++i) {
            if (undoMemoryUsed(changeComing) <= undoLimit_)
                return true;
            if ((*steps)[i].spilled)
                continue;
            // only steps older than this one go (any undo step for a redo step), and never the
            // step of an open group, which its end may still take back
            size_t olderThan = steps == &undo_ ? i : undo_.size();
            if (group_.open && group_.stepKept && !undo_.empty())
                olderThan = std::min(olderThan, undo_.size() - 1);
            // makeSpillRoom may drop steps from the front of undo_, which shifts the indices of
            // this list.
            const size_t before = undo_.size();
            if (!makeSpillRoom(spillBytes((*steps)[i].items), olderThan))
                return false;
            // i moves back by the number of steps dropped, so it still points at the step about to
            // be spilled. With i = 5 and two steps dropped, that step is now at 3.
            if (steps == &undo_)
                i -= before - undo_.size();
            if (!spill((*steps)[i]))
                return false;
        }
    }
    return undoMemoryUsed(changeComing) <= undoLimit_;
}

void ImagingDocument::commitChange()
{
    // The change has been made, so the redo steps held back by keepStep are no longer needed.
    heldRedo_.clear();
    // steps are measured once the list holds the new pictures: until then they share them.
    // A step the file refuses stays in memory: a step is never dropped without asking.
    spillSteps(false);
    ok();
    changedNow();
}

qint64 ImagingDocument::undoMemoryUsed() const { return undoMemoryUsed(false); }

qint64 ImagingDocument::undoMemoryUsed(bool changeComing) const
{
    // Pictures are shared between the list and the steps until one of them changes; count each
    // picture once, and not at all while the list itself still holds it (unless a change is
    // about to replace the list's pictures).
    QSet<qint64> seen;
    // Outside a coming change, the list's pictures are marked seen first, so steps sharing them
    // cost nothing. After an item is removed, for example, only that item counts in full in its
    // step.
    if (!changeComing)
        for (const auto& it : items_)
            seen.insert(it.image.cacheKey());
    qint64 total = 0;
    auto add = [&](const Snapshot& s) {
        for (const auto& it : s.items) {
            // cacheKey identifies shared image data, so a picture held by several steps counts
            // once.
            const qint64 key = it.image.cacheKey();
            // Spilled snapshots hold null images and so cost nothing here.
            if (!it.image.isNull() && !seen.contains(key)) {
                seen.insert(key);
                total += it.image.sizeInBytes();
            }
        }
    };
    for (const auto& s : undo_)
        add(s);
    for (const auto& s : redo_)
        add(s);
    return total;
}

void ImagingDocument::setUndoMemoryLimit(qint64 bytes)
{
    // A negative budget is taken as 0, which sends every step the file can take to disk. The new
    // budget applies at once.
    undoLimit_ = std::max<qint64>(0, bytes);
    spillSteps(false);
}

void ImagingDocument::clearUndo()
{
    // Dropping the snapshots releases their temporary files once no other snapshot shares them.
    undo_.clear();
    redo_.clear();
}

void ImagingDocument::recordUndo(const QString& text)
{
    // Unlike keepStep, this never asks or refuses. A step the file will not take simply stays in
    // memory.
    undo_.push_back(state(text));
    redo_.clear();
    spillSteps(false);
}

void ImagingDocument::beginSteps(const QString& text)
{
    // A fresh group replaces any open one. before is taken now, so endSteps(false) can bring back
    // exactly this state.
    group_ = StepGroup{};
    group_.open = true;
    group_.text = text;
    group_.before = state(text);
}

void ImagingDocument::endSteps(bool keep)
{
    // The group is closed first, so changedNow below and anything it triggers see no open group.
    const StepGroup g = std::move(group_);
    group_ = StepGroup{};
    // A kept group, or one that never changed anything, needs no rollback.
    if (keep || !g.recorded)
        return;
    // the state from before the first change comes back, and its step goes
    const ImagingError why = error_;
    items_ = g.before.items;
    current_ = g.before.current;
    // The group's own step is dropped only if keepStep actually pushed one.
    if (g.stepKept && !undo_.empty())
        undo_.pop_back();
    // The redo steps from before the group come back.
    redo_ = g.redo;
    error_ = why;
    changedNow();
}

// One walk serves undo and redo: each step takes the newest snapshot of `from`, keeps the present
// state on `to` under the same text, and restores the snapshot. False when a step kept in the
// temporary file cannot be read back; that step and the present state stay as they were.
bool ImagingDocument::walk(std::deque<Snapshot>& from, std::deque<Snapshot>& to, int steps)
{
    // The walk stops early when from runs out, so undo(5) with two steps undoes two.
    for (int i = 0; i < steps && !from.empty(); ++i) {
        // The present state is captured before restore overwrites items_, and it carries the
        // step's text, so the reverse walk shows the same description.
        Snapshot present = state(from.back().text);
        if (!restore(from.back()))
            return false;
        from.pop_back();
        to.push_back(std::move(present));
    }
    return true;
}

bool ImagingDocument::undo(int steps)
{
    // An empty list is an error, but asking for more steps than there are is not.
    if (undo_.empty())
        return fail(E::InvalidArgument, T::nothingToUndo(), QStringLiteral("Imaging.Undo"));
    const bool read = walk(undo_, redo_, steps);
    // The read error is kept aside across commitChange, which commits any steps that did walk, and
    // is reported afterwards.
    const ImagingError why = error_;
    commitChange();
    return read || fail(why);
}

bool ImagingDocument::redo(int steps)
{
    if (redo_.empty())
        return fail(E::InvalidArgument, T::nothingToRedo(), QStringLiteral("Imaging.Redo"));
    const bool read = walk(redo_, undo_, steps);
    const ImagingError why = error_;
    commitChange();
    return read || fail(why);
}

QString ImagingDocument::undoDescription(int i) const
{
    if (i < 0 || i >= int(undo_.size()))
        return {};
    // Index 0 is the newest step, the one the next call takes.
    return undo_[undo_.size() - 1 - size_t(i)].text;
}

QString ImagingDocument::redoDescription(int i) const
{
    if (i < 0 || i >= int(redo_.size()))
        return {};
    return redo_[redo_.size() - 1 - size_t(i)].text;
}

// ---- the list ------------------------------------------------------------------------------------

bool ImagingDocument::setCurrentIndex(int index)
{
    if (index < 0 || index >= count())
        return fail(E::InvalidArgument, T::badIndex(), QStringLiteral("Imaging.Images"));
    ok();
    // Choosing the item that is already current emits nothing.
    if (index != current_) {
        current_ = index;
        changedNow();
    }
    return true;
}

// Positions are 1-based; 0, a negative position or one past the end appends. With three items,
// position 2 gives index 1 and position 4 gives 3.
int ImagingDocument::insertionIndex(int position) const
{
    if (position <= 0 || position > count())
        return count();
    return position - 1;
}

bool ImagingDocument::addItem(ImageItem item, int position, const QString& undoText)
{
    const QString source = QStringLiteral("Imaging.Images.Add");
    // A null picture is refused before any size check.
    if (item.image.isNull())
        return fail(E::InvalidPicture, T::notSupported(), source);
    if (!imaging::checkSize(item.image.width(), item.image.height(), &error_, source))
        return false;
    // The conversion into the declared type comes before the undo step, so running out of memory
    // here leaves no step behind.
    const QImage norm = imaging::toType(item.image, item.type);
    if (!imaging::checkAllocated(norm, &error_, source))
        return false;
    item.image = norm;
    if (!pushUndo(undoText, T::undoAdd()))
        return false;
    const int at = insertionIndex(position);
    items_.insert(at, item);
    // The new item becomes current.
    current_ = at;
    commitChange();
    return true;
}

bool ImagingDocument::add(const QImage& picture, int position, const QString& undoText, const QString& name,
                          int formatCode)
{
    ImageItem it;
    // The type is read off the picture itself.
    it.image = imaging::normalise(picture, &it.type);
    // A null result from a non-null picture is reported as out of memory. A null picture goes on
    // to addItem, which refuses it.
    if (!picture.isNull() && it.image.isNull())
        return fail(E::OutOfMemory, T::outOfMemory(), QStringLiteral("Imaging.Images.Add"));
    it.name = name;
    it.formatCode = formatCode;
    return addItem(it, position, undoText);
}

bool ImagingDocument::remove(int index, const QString& undoText)
{
    if (index < 0 || index >= count())
        return fail(E::InvalidArgument, T::badIndex(), QStringLiteral("Imaging.Images.Remove"));
    if (!pushUndo(undoText, T::undoRemove()))
        return false;
    items_.removeAt(index);
    // The same item stays current where it can. Removing an item before it shifts current_ down by
    // one, and removing the last item while it is current moves current_ to the new last.
    if (items_.isEmpty())
        current_ = -1;
    else if (current_ >= count())
        current_ = count() - 1;
    else if (index < current_)
        --current_;
    commitChange();
    return true;
}

bool ImagingDocument::removeCurrent(const QString& undoText)
{
    if (!requireImage(QStringLiteral("Imaging.Images.Remove")))
        return false;
    return remove(current_, undoText);
}

void ImagingDocument::clear(const QString& undoText)
{
    ok();
    // Clearing an empty list succeeds with no step and no signal.
    if (items_.isEmpty())
        return;
    if (!pushUndo(undoText, T::undoClear()))
        return;
    // Redo steps set aside by keepStep are dropped here, since commitChange is not called.
    heldRedo_.clear();
    items_.clear();
    current_ = -1;
    changedNow();
}

bool ImagingDocument::setPages(const DecodeResult& pages, const QString& name, const QString& undoText)
{
    // A failed decode that carries no error of its own is reported as unsupported under
    // Imaging.Load.
    if (!pages.ok())
        return fail(pages.error.isSet() ? pages.error
                                        : ImagingError{E::InvalidPicture, T::notSupported(), QStringLiteral("Imaging.Load")});
    if (!pushUndo(undoText, T::undoImport()))
        return false;
    // All items are replaced by the decoded pages. Each is named after the file, carries its
    // format code, and keeps its image as decoded.
    items_.clear();
    for (const auto& p : pages.pages) {
        ImageItem it;
        it.image = p.image;
        it.type = p.type;
        it.name = name;
        it.formatCode = pages.formatCode;
        items_.push_back(it);
    }
    // The first page becomes current.
    current_ = 0;
    commitChange();
    return true;
}

// ---- the current image ---------------------------------------------------------------------------

int ImagingDocument::width() const { return current() ? current()->image.width() : 0; }
// Without a current item these accessors give neutral values: 0, empty, Rgb24, format_codes::None
// or black.
int ImagingDocument::height() const { return current() ? current()->image.height() : 0; }
int ImagingDocument::bitsPerPixel() const { return current() ? imaging::bitsPerPixel(current()->type) : 0; }
qint64 ImagingDocument::colours() const
{
    return current() ? imaging::colourCount(current()->image, current()->type) : 0;
}
ImageType ImagingDocument::type() const { return current() ? current()->type : ImageType::Rgb24; }
QString ImagingDocument::typeName() const { return current() ? imaging::typeName(current()->type) : QString(); }
int ImagingDocument::formatCode() const { return current() ? current()->formatCode : format_codes::None; }
QString ImagingDocument::name() const { return current() ? current()->name : QString(); }
bool ImagingDocument::changed() const { return current() && current()->changed; }
QImage ImagingDocument::picture() const { return current() ? current()->image : QImage(); }
QColor ImagingDocument::background() const { return current() ? current()->background : QColor(0, 0, 0); }

// Setters on the current item do nothing when there is none. They neither record undo nor emit
// imageChanged.
void ImagingDocument::setChanged(bool changed)
{
    if (current())
        items_[current_].changed = changed;
}

void ImagingDocument::setName(const QString& name)
{
    if (current())
        items_[current_].name = name;
}

void ImagingDocument::setBackground(const QColor& c)
{
    if (current())
        items_[current_].background = c;
}

QRgb ImagingDocument::pixel(int x, int y) const
{
    const ImageItem* it = current();
    // Coordinates outside the picture give 0.
    if (!it || !it->image.rect().contains(x, y))
        return 0;
    return it->image.pixel(x, y);
}

// The meaning follows the type: the palette index for palette types, the grey byte for Grey8, and
// red for Grey16Alpha, where red equals grey. RGB types give 0.
int ImagingDocument::paletteIndex(int x, int y) const
{
    const ImageItem* it = current();
    if (!it || !it->image.rect().contains(x, y))
        return 0;
    switch (it->type) {
    case ImageType::Bilevel:
    case ImageType::Palette8:
    case ImageType::Palette8Alpha: return it->image.pixelIndex(x, y);
    case ImageType::Grey8: return it->image.constScanLine(y)[x];
    case ImageType::Grey16Alpha: return qRed(it->image.pixel(x, y));
    default: return 0;
    }
}

QRgb ImagingDocument::paletteEntry(int index) const
{
    const ImageItem* it = current();
    if (!it || index < 0)
        return 0;
    switch (it->type) {
    case ImageType::Bilevel:
    case ImageType::Palette8:
    case ImageType::Palette8Alpha: {
        const auto table = it->image.colorTable();
        return index < table.size() ? table.at(index) : 0;
    }
    case ImageType::Grey8:
    // Grey types have an implied palette, so entry 100 is (100, 100, 100).
    case ImageType::Grey16Alpha: return index < 256 ? qRgb(index, index, index) : 0;
    default: return 0;
    }
}

bool ImagingDocument::setPaletteEntry(int index, QRgb colour, const QString& undoText)
{
    const QString source = QStringLiteral("Imaging.PaletteEntry");
    const ImageItem* it = current();
    if (!requireImage(source))
        return false;
    // an 8-bit grey picture carries its 256 greys as its palette
    const int entries = it->type == ImageType::Grey8 ? 256 : it->image.colorCount();
    if (!ops::hasPalette(it->type) || index < 0 || index >= entries)
        return fail(E::InvalidArgument, T::badParameter(), source);
    // The edit runs through applyToCurrent, so the undo step and the final type conversion follow
    // the usual path.
    return applyToCurrent(undoText, T::undoEdit(), source, [index, colour](QImage& img, ImageType& t, ImagingError&) {
        // A grey picture has no colour table to edit until it is turned into a palette picture
        // here.
        const ops::Picture pal = ops::greyAsPalette(ops::Picture{img, t});
        img = pal.image;
        t = pal.type;
        img.setColor(index, colour);
        // A translucent colour makes the picture Palette8Alpha. An opaque colour leaves the type
        // as it is.
        if (qAlpha(colour) != 255 && t != ImageType::Palette8Alpha) {
            img = img.convertToFormat(QImage::Format_Indexed8);
            t = ImageType::Palette8Alpha;
        }
        // A null image from the conversion makes applyToCurrent report an error.
        return !img.isNull();
    });
}

bool ImagingDocument::hasSelection() const { return current() && !current()->selection.isEmpty(); }
QRect ImagingDocument::selection() const { return current() ? current()->selection : QRect(); }

void ImagingDocument::setSelection(const QRect& r)
{
    if (!current())
        return;
    // The rectangle is normalised and clipped to the picture, so a selection dragged right to left
    // or past an edge still fits. A rectangle wholly outside becomes empty, which hasSelection
    // reads as none.
    items_[current_].selection = r.normalized().intersected(current()->image.rect());
}

// ---- imports -------------------------------------------------------------------------------------

bool ImagingDocument::importImage(const QImage& picture, const QString& undoText, const QString& name,
                                  int formatCode, bool changed)
{
    const QString source = QStringLiteral("Imaging.Import");
    if (picture.isNull())
        return fail(E::InvalidPicture, T::notSupported(), source);
    // The size is checked before normalise, so an oversized picture is refused without a
    // conversion copy.
    if (!imaging::checkSize(picture.width(), picture.height(), &error_, source))
        return false;
    ImageItem it;
    it.image = imaging::normalise(picture, &it.type);
    if (!imaging::checkAllocated(it.image, &error_, source))
        return false;
    it.name = name;
    it.formatCode = formatCode;
    it.changed = changed;
    if (!pushUndo(undoText, T::undoImport()))
        return false;
    // In an empty list the picture becomes the first item. Otherwise it replaces the current item
    // and keeps only that item's background colour.
    if (items_.isEmpty()) {
        items_.push_back(it);
        current_ = 0;
    } else {
        it.background = items_[current_].background;
        items_[current_] = it;
    }
    commitChange();
    return true;
}

bool ImagingDocument::importFromNew(int width, int height, QRgb argb, ImageType type, const QString& undoText)
{
    const QString source = QStringLiteral("Imaging.Import.FromNew");
    if (!imaging::checkSize(width, height, &error_, source))
        return false;
    // The fill is made in ARGB32 and then converted, so the colour's alpha survives only as far as
    // the target type allows.
    QImage img(width, height, QImage::Format_ARGB32);
    if (!imaging::checkAllocated(img, &error_, source))
        return false;
    img.fill(QColor::fromRgba(argb));
    QImage typed = imaging::toType(img, type);
    if (!imaging::checkAllocated(typed, &error_, source))
        return false;
    ImageItem it;
    it.image = typed;
    it.type = type;
    if (!pushUndo(undoText, T::undoNew()))
        return false;
    if (items_.isEmpty()) {
        items_.push_back(it);
        current_ = 0;
    } else {
        // The new item replaces the current one whole, unlike importImage, which keeps the
        // background.
        items_[current_] = it;
    }
    commitChange();
    return true;
}

bool ImagingDocument::importFromImaging(const ImagingDocument& other, const QString& undoText)
{
    const ImageItem* src = other.current();
    if (!src)
        return fail(E::NoImage, T::noImage(), QStringLiteral("Imaging.Import.FromImaging"));
    // The whole item is copied, name, metadata and selection included. Its image stays implicitly
    // shared with the other document until one side changes it.
    ImageItem it = *src;
    if (!pushUndo(undoText, T::undoImport()))
        return false;
    if (items_.isEmpty()) {
        items_.push_back(it);
        current_ = 0;
    } else {
        items_[current_] = it;
    }
    commitChange();
    return true;
}

bool ImagingDocument::importFromClipboard(const QString& undoText)
{
    const QString source = QStringLiteral("Imaging.Import.FromClipboard");
    QImage img;
    QByteArray offered;
    imaging::PictureGate why = imaging::PictureGate::Ok;
    const ClipboardStatus status = imaging::clipboardPicture(img, &offered, &why);
    if (status == ClipboardStatus::Busy || img.isNull()) {
        // a readable picture refused is told by its reason, as on every road (bytes of a kind the
        // program reads that no reader takes: damaged)
        QString reason;
        // A reason is given only when the clipboard answered and offered bytes: Invalid means
        // bytes that no reader took, and any other gate has its own text. A busy clipboard, or one
        // that offered nothing, reads as empty.
        if (status == ClipboardStatus::Ok && !offered.isEmpty())
            reason = why == imaging::PictureGate::Invalid ? T::clipboardDamaged() : imaging::refusalText(why);
        return fail(E::InvalidPicture, reason.isEmpty() ? T::clipboardEmpty() : reason, source);
    }
    // A pasted picture comes in unnamed and already marked changed, with no file behind it.
    return importImage(img, undoText, QString(), format_codes::None, true);
}

bool ImagingDocument::importFromFile(const QString& path, const QString& undoText)
{
    const DecodeResult r = codecs::readFile(path, progress_);
    if (!r.ok())
        return fail(r.error);
    // Only the first page of a multi-page file is imported; loadFile takes all of them.
    return importImage(r.pages.front().image, undoText, QFileInfo(path).fileName(), r.formatCode, false);
}

bool ImagingDocument::importFromUrl(const QString& address, const QString& undoText)
{
    const QString source = QStringLiteral("Imaging.Import.FromURL");
    WebFetch fetch;
    // The limits come from the values setDownloadLimits stored.
    fetch.setMaxBytes(downloadMax_);
    fetch.setTimeoutMs(downloadTimeout_);
    if (progress_) {
        // the download reports as a progress of its own: 0 first, 100 when it ends in any way
        connect(&fetch, &WebFetch::progress, &fetch, [&](qint64 got, qint64 total) {
            // A download of unknown length reports nothing. Known lengths map onto 1..99, so 0 and
            // 100 stay for the start and the end.
            if (total <= 0)
                return;
            bool cancel = false;
            progress_(int(std::clamp<qint64>(got * 100 / total, 1, 99)), T::downloadText(), cancel);
            if (cancel)
                fetch.cancel();
        });
        bool cancel = false;
        // A cancel at 0% still sends 100, so the caller's box closes.
        progress_(0, T::downloadText(), cancel);
        if (cancel) {
            progress_(100, T::downloadText(), cancel);
            return fail(E::Cancelled, T::cancelled(), source);
        }
    }
    // The progress lambda captures this frame by reference. It is connected with fetch as its
    // context, so the connection ends when fetch is destroyed.
    const WebFetchResult got = fetch.fetch(address);
    if (progress_) {
        bool ignored = false;
        progress_(100, T::downloadText(), ignored);
    }
    if (got.status == WebFetchStatus::Cancelled)
        return fail(E::Cancelled, got.message, source);
    if (!got.ok())
        return fail(E::Download, got.message, source);
    const QString fileName = got.url.fileName();
    // readBytes gets the URL's file name along with the bytes, and the same name becomes the
    // item's name.
    const DecodeResult r = codecs::readBytes(got.data, fileName);
    if (!r.ok())
        return fail(r.error);
    return importImage(r.pages.front().image, undoText, fileName, r.formatCode, false);
}

// ---- files ---------------------------------------------------------------------------------------

bool ImagingDocument::loadFile(const QString& path)
{
    const DecodeResult r = codecs::readFile(path, progress_);
    if (!r.ok())
        return fail(r.error);
    // Outside a step group, loading records no undo step.
    return setPages(r, QFileInfo(path).fileName(), QStringLiteral("no undo"));
}

bool ImagingDocument::save(const QString& path, int formatCode)
{
    if (!requireImage(QStringLiteral("Imaging.Save")))
        return false;
    const ImageItem& it = items_[current_];
    // writeFile writes the picture first. The markers are spliced into the written file
    // afterwards, which replaces it.
    if (!codecs::writeFile(it.image, it.type, path, formatCode, saveOptions_, &error_))
        return false;
    // the markers the image brought along go back in when the mask asks for them
    if (formatCode == format_codes::Jpg && it.metadata && !it.metadata->markers.isEmpty() && markersMask_ != 0) {
        QFile written(path);
        if (!written.open(QIODevice::ReadOnly))
            return fail(E::FileAccess, written.errorString(), QStringLiteral("Imaging.Save"));
        // The written file is read back whole, because withSegments works on a complete stream in
        // memory.
        const QByteArray jpeg = written.readAll();
        written.close();
        if (!writeMarkers(jpeg, it.metadata->markers, path, QStringLiteral("Imaging.Save")))
            return false;
    }
    // The item becomes unchanged and takes the file's name and format only after a full save. When
    // the marker pass fails, the picture stays written but the item stays marked changed.
    items_[current_].changed = false;
    items_[current_].name = QFileInfo(path).fileName();
    items_[current_].formatCode = formatCode;
    commitChange();
    return true;
}

bool ImagingDocument::writeMarkers(const QByteArray& jpeg, const QList<JpegSegment>& markers, const QString& target,
                                   const QString& source)
{
    // An empty result means that jpeg was not a JPEG stream.
    const QByteArray out = metadata::withSegments(jpeg, markers, markersMask_);
    if (out.isEmpty())
        return fail(E::InvalidPicture, T::notSupported(), source);
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file in
    // place.
    QSaveFile f(target);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
        return fail(E::FileAccess, f.errorString(), source);
    ok();
    return true;
}

bool ImagingDocument::copyMarkersTo(const QString& jpegPath, const QString& target)
{
    const QString source = QStringLiteral("Imaging.CopyMarkers");
    if (!requireImage(source))
        return false;
    QByteArray jpeg;
    // The file is read within the picture byte limit. An empty file goes on to withSegments, which
    // finds no JPEG stream in it.
    switch (imaging::readChosenFile(jpegPath, imaging::maxPictureBytes(), &jpeg)) {
    case imaging::ChosenFile::Ok:
    case imaging::ChosenFile::Empty:
        break;
    case imaging::ChosenFile::TooLarge:  // refused before it is read
        return fail(E::OutOfMemory, T::tooLarge(), source);
    case imaging::ChosenFile::NotRegular:
        return fail(E::FileAccess, T::cannotRead(), source);
    case imaging::ChosenFile::NotFound: {
        QFile in(jpegPath);  // not opened a moment ago: the system's words for why
        return fail(E::FileAccess, in.open(QIODevice::ReadOnly) ? T::cannotRead() : in.errorString(), source);
    }
    }
    // The markers come from the current item; an item without metadata gives the shared empty
    // marker list.
    const ImageMetadata& m = metadata();
    return writeMarkers(jpeg, m.markers, target, source);
}

const ImageMetadata& ImagingDocument::metadata() const
{
    // The static empty value lets the method return a reference even with no current item or no
    // metadata.
    static const ImageMetadata none;
    const ImageItem* it = current();
    return it && it->metadata ? *it->metadata : none;
}

void ImagingDocument::setMetadata(int index, std::shared_ptr<const ImageMetadata> data)
{
    // An index out of range is ignored. Nothing is recorded for undo and no signal is emitted.
    if (index >= 0 && index < items_.size())
        items_[index].metadata = std::move(data);
}

bool ImagingDocument::appendToTiff(const QString& path)
{
    if (!requireImage(QStringLiteral("Imaging.Save")))
        return false;
    const ImageItem& it = items_[current_];
    // The page is appended to the file; the item keeps its changed flag and name.
    if (!codecs::appendTiffPage(it.image, it.type, path, saveOptions_, &error_))
        return false;
    ok();
    return true;
}

// ---- operations ----------------------------------------------------------------------------------

bool ImagingDocument::commitPicture(const QImage& img, ImageType type, const QString& undoText,
                                    const QString& defaultUndoText, const QString& source)
{
    // A null result from an operation is reported as out of memory.
    if (img.isNull())
        return fail(E::OutOfMemory, T::outOfMemory(), source);
    // The editing size rules are checked before the type conversion allocates more.
    const ImagingError sizeErr = ops::checkEditSize(img.width(), img.height(), source);
    if (sizeErr.isSet())
        return fail(sizeErr);
    // The result is brought into the storage format of the target type, for example a 32-bit
    // drawing result back to Indexed8 for a palette picture.
    const QImage typed = imaging::toType(img, type);
    if (!imaging::checkAllocated(typed, &error_, source))
        return false;
    // The step is recorded only after every check and conversion has passed, so a failed edit
    // leaves no step.
    if (!pushUndo(undoText, defaultUndoText))
        return false;
    ImageItem& it = items_[current_];
    it.image = typed;
    it.type = type;
    it.changed = true;
    // The selection is clipped to the new size. After a crop to 100 x 100, a selection spanning
    // 50..150 becomes 50..99.
    it.selection = it.selection.intersected(typed.rect());
    commitChange();
    return true;
}

bool ImagingDocument::applyToCurrent(const QString& undoText, const QString& defaultUndoText, const QString& source,
                                     const EditFn& fn)
{
    if (!requireImage(source))
        return false;
    // fn edits a copy; the item keeps its picture until commitPicture.
    QImage img = items_[current_].image;
    ImageType type = items_[current_].type;
    ImagingError err;
    if (!fn(img, type, err)) {
        // A function that fails without saying why is reported as a bad size, and an error without
        // a source gets this one.
        if (!err.isSet())
            err = ImagingError{E::InvalidArgument, T::badSize(), source};
        if (err.source.isEmpty())
            err.source = source;
        return fail(err);
    }
    return commitPicture(img, type, undoText, defaultUndoText, source);
}

bool ImagingDocument::applyResultToCurrent(const QString& undoText, const QString& defaultUndoText,
                                           const QString& source, const ResultFn& fn)
{
    return applyToCurrent(undoText, defaultUndoText, source, [&fn](QImage& img, ImageType& type, ImagingError& err) {
        // Adapts a function that returns an ops::Result to the in-place form of EditFn.
        ops::Result r = fn(ops::Picture{img, type});
        if (!r.ok()) {
            err = r.error;
            return false;
        }
        img = r.picture.image;
        type = r.picture.type;
        return true;
    });
}

bool ImagingDocument::applyOperation(ops::OpId id, const QString& undoText, const OpFn& run)
{
    // The operation's table entry supplies its display name, default undo text and error source.
    const ops::OpInfo& op = ops::info(id);
    return applyOperation(op.name, undoText, op.undoText, op.source, run);
}

bool ImagingDocument::applyOperation(const QString& name, const QString& undoText, const QString& defaultUndoText,
                                     const QString& source, const OpFn& run)
{
    if (!requireImage(source))
        return false;
    // The picture the operation starts on, held by value: the run waits with the event loop
    // turning, and another road may remove or replace the picture meanwhile. It is told again
    // after the run by its place and by its image's own serial (QImage::cacheKey, new for every
    // other picture and for any change made to this one), never by the place alone.
    const int startedAt = current_;
    const QImage startedImage = items_[current_].image;
    const ImageType startedType = items_[current_].type;
    const qint64 startedKey = startedImage.cacheKey();
    // The box is offered by the work the operation does, not by the picture it starts from: it
    // opens at the first report after the operation has run progressDelay() ms (a large result
    // made from a small picture, many passes), and from then on every report moves it and may
    // stop the operation. The passes of an operation keep it open until the operation ends.
    ops::Progress progress;
    bool opened = false;
    QElapsedTimer clock;
    clock.start();
    if (progress_) {
        // Reports before progressDelay_ ms return true and show nothing. The first later report
        // opens the box at 0 and may already cancel. After that each percent is clamped to 1..99,
        // and returning false asks the operation to stop.
        progress = [this, &name, &opened, &clock](int percent) {
            bool cancel = false;
            if (!opened) {
                if (clock.elapsed() < progressDelay_)
                    return true;
                opened = true;
                progress_(0, name, cancel);
                if (cancel)
                    return false;
            }
            progress_(std::clamp(percent, 1, 99), name, cancel);
            return !cancel;
        };
    }
    // run works on the copies taken above. The item itself is not touched until commitPicture.
    ops::Result r = run(ops::Picture{startedImage, startedType}, progress);
    if (opened) {  // a stopped or failed run still closes the progress box
        bool ignored = false;
        progress_(100, name, ignored);
    }
    // the picture went or was changed meanwhile: the result belongs to nothing here any more
    const bool stillThere = startedAt == current_ && current_ >= 0 && current_ < items_.size() &&
                            items_[current_].image.cacheKey() == startedKey;
    // A picture changed or removed meanwhile makes the call report cancelled, whether the run
    // itself succeeded or failed.
    if (!stillThere)
        return fail(E::Cancelled, T::cancelled(), source);
    if (!r.ok()) {
        if (r.error.source.isEmpty())
            r.error.source = source;
        return fail(r.error);
    }
    return commitPicture(r.picture.image, r.picture.type, undoText, defaultUndoText, source);
}

bool ImagingDocument::convertTo(ImageType type, const QString& undoText)
{
    const ops::OpInfo& op = ops::info(ops::OpId::ImageType);
    if (!imaging::isValidType(int(type)))
        return fail(E::InvalidArgument, T::badType(), op.source);
    // convertTo uses applyToCurrent directly, so it has no progress box and no replacement check.
    // commitPicture's toType then finds the picture already converted.
    return applyToCurrent(undoText, T::undoType(), op.source, [type](QImage& img, ImageType& t, ImagingError&) {
        img = imaging::toType(img, type);
        t = type;
        return true;
    });
}

bool ImagingDocument::flip(int direction, const QString& undoText)
{
    return applyOperation(ops::OpId::Flip, undoText, [direction](const ops::Picture& in, const ops::Progress& pr) {
        return ops::flip(in, {direction}, pr);
    });
}

bool ImagingDocument::rotate(double degrees, const QString& undoText)
{
    const QColor bg = background();
    // Types with alpha rotate in transparent corners. The others use the item's background colour
    // made fully opaque.
    const QRgb fill = current() && imaging::typeHasAlpha(current()->type) ? qRgba(0, 0, 0, 0) : (bg.rgb() | 0xFF000000u);
    return rotate(degrees, fill, undoText);
}

bool ImagingDocument::rotate(double degrees, QRgb background, const QString& undoText)
{
    return applyOperation(ops::OpId::Rotate, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::rotate(in, {degrees, background}, pr);
    });
}

bool ImagingDocument::negative(const QString& undoText)
{
    return applyOperation(ops::OpId::Negative, undoText,
                          [](const ops::Picture& in, const ops::Progress& pr) { return ops::negative(in, pr); });
}

bool ImagingDocument::gamma(double gamma, const QString& undoText)
{
    return applyOperation(ops::OpId::Gamma, undoText, [gamma](const ops::Picture& in, const ops::Progress& pr) {
        return ops::gamma(in, {gamma}, pr);
    });
}

bool ImagingDocument::resize(int width, int height, const QString& undoText)
{
    // The default method is passed as its int value, the same form a caller's method takes.
    return resize(width, height, int(ops::ResizeMethod::Default), undoText);
}

bool ImagingDocument::resize(int width, int height, int method, const QString& undoText)
{
    return applyOperation(ops::OpId::Resize, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::resize(in, {width, height, method}, pr);
    });
}

bool ImagingDocument::crop(const QRect& rect, const QString& undoText)
{
    return applyOperation(ops::OpId::Crop, undoText, [rect](const ops::Picture& in, const ops::Progress& pr) {
        return ops::crop(in, {rect}, pr);
    });
}

bool ImagingDocument::setConstantAlpha(int alpha, int mergeType, const QString& undoText)
{
    return applyOperation(ops::OpId::ConstantAlpha, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::constantAlpha(in, {alpha, mergeType}, pr);
    });
}

bool ImagingDocument::resizeCanvas(int width, int height, QRgb colour, int offsetX, int offsetY, const QString& undoText)
{
    return applyOperation(ops::OpId::Canvas, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::canvas(in, {width, height, colour, offsetX, offsetY}, pr);
    });
}

bool ImagingDocument::skew(int direction, int offset, QRgb background, bool fast, const QString& undoText)
{
    return applyOperation(ops::OpId::Skew, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::skew(in, {direction, offset, background, fast}, pr);
    });
}

bool ImagingDocument::replaceColour(QRgb oldColour, QRgb newColour, double tolerance, bool opaque,
                                    const QString& undoText)
{
    return applyOperation(ops::OpId::ReplaceColour, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::replaceColour(in, {oldColour, newColour, tolerance, opaque}, pr);
    });
}

bool ImagingDocument::autoCrop(double tolerance, const QString& undoText)
{
    return applyOperation(ops::OpId::AutoCrop, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::autoCrop(in, {tolerance, false, 0}, pr);
    });
}

bool ImagingDocument::bevel(int size, int left, int top, int right, int bottom, double smoothness, const QString& undoText)
{
    return applyOperation(ops::OpId::Bevel, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::bevel(in, {size, left, top, right, bottom, smoothness}, pr);
    });
}

bool ImagingDocument::crackle(int depth, int mode, const QString& undoText)
{
    return applyOperation(ops::OpId::Crackle, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::crackle(in, {depth, mode}, pr);
    });
}

bool ImagingDocument::histogramStretch(int low, int high, int channels, const QString& undoText)
{
    return applyOperation(ops::OpId::HistogramStretch, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::histogramStretch(in, {low, high, channels}, pr);
    });
}

bool ImagingDocument::histogramEqualize(int low, int high, int channels, const QString& undoText)
{
    return applyOperation(ops::OpId::HistogramEqualize, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::histogramEqualize(in, {low, high, channels}, pr);
    });
}

bool ImagingDocument::motionBlur(double distance, int steps, double angle, int style, const QString& undoText)
{
    return applyOperation(ops::OpId::MotionBlur, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::motionBlur(in, {distance, steps, angle, style}, pr);
    });
}

bool ImagingDocument::embossShape(int depth, int angle, int softness, QRgb shadow, QRgb highlight, const QString& undoText)
{
    return applyOperation(ops::OpId::EmbossShape, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::embossShape(in, {depth, angle, softness, shadow, highlight}, pr);
    });
}

bool ImagingDocument::hugoNoise(int width, int height, int octaves, int smoothness, int size, const QString& undoText)
{
    return applyOperation(ops::OpId::HugoNoise, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::hugoNoise(in, {width, height, octaves, smoothness, size}, pr);
    });
}

bool ImagingDocument::perlinNoise(int width, int height, int size, const QString& undoText)
{
    return applyOperation(ops::OpId::PerlinNoise, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::perlinNoise(in, {width, height, size}, pr);
    });
}

bool ImagingDocument::lineWarp(int x1, int y1, int x2, int y2, const QString& undoText)
{
    return applyOperation(ops::OpId::LineWarp, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::lineWarp(in, {x1, y1, x2, y2}, pr);
    });
}

bool ImagingDocument::drawPicture(const QImage& picture, int x, int y, double opacity, const QString& undoText)
{
    const QString source = QStringLiteral("Imaging.Draw.Image");
    if (picture.isNull())
        return fail(E::InvalidPicture, T::notSupported(), source);
    // the picture keeps its type: the frame brings the drawn copy back into it
    return applyOperation(ops::OpId::DrawPicture, undoText,
                          [&picture, x, y, opacity, source](const ops::Picture& in, const ops::Progress& pr) {
                              // RGB32 canvases are drawn on directly. Every other format is
                              // widened to ARGB32, so QPainter draws on a 32-bit surface.
                              QImage canvas = in.image.format() == QImage::Format_RGB32 ? in.image : workingCopy(in.image);
                              if (canvas.format() != QImage::Format_RGB32)
                                  canvas = canvas.convertToFormat(QImage::Format_ARGB32);
                              ImagingError err;
                              if (!sizeOk(canvas, err, source))
                                  return ops::Result{{}, err};
                              // A false return from paintInBands is reported as cancelled.
                              const bool drawn = ops::paintInBands(canvas, pr, [&](QPainter& p) {
                                  p.setOpacity(std::clamp(opacity, 0.0, 1.0));
                                  p.drawImage(x, y, picture);
                              });
                              // The canvas goes back with the picture's original type, and
                              // commitPicture converts it into that type.
                              return drawn ? ops::success(canvas, in.type) : ops::cancelled(source);
                          });
}

// ---- the Draw object ---------------------------------------------------------------------------

bool ImagingDocument::setDrawSettings(const ops::DrawSettings& settings)
{
    // The whole set is checked before any of it is taken.
    const ImagingError bad = ops::checkDrawSettings(settings, QStringLiteral("Imaging.Draw"));
    if (bad.isSet())
        return fail(bad);
    draw_ = settings;
    ok();
    return true;
}

bool ImagingDocument::setDrawColour(QRgb rgb)
{
    // Only the RGB part is replaced; the alpha set by setDrawAlpha stays.
    draw_.colour = (rgb & 0x00FFFFFFu) | (draw_.colour & 0xFF000000u);
    ok();
    return true;
}

bool ImagingDocument::setDrawAlpha(int alpha)
{
    // An alpha outside 0..255 is refused, and the colour stays as it was.
    if (alpha < 0 || alpha > 255)
        return fail(6, QStringLiteral("Overflow"), QStringLiteral("Imaging.Draw.Color.Alpha"));
    draw_.colour = (draw_.colour & 0x00FFFFFFu) | (QRgb(alpha) << 24);
    ok();
    return true;
}

namespace {
template <class Change>
bool changeDrawing(ops::DrawSettings& settings, ImagingError& error, Change change)
{
    // The change is tried on a copy and then checked, so an invalid value leaves settings
    // untouched. Success clears the error.
    ops::DrawSettings next = settings;
    change(next);
    const ImagingError bad = ops::checkDrawSettings(next, QStringLiteral("Imaging.Draw"));
    if (bad.isSet()) {
        error = bad;
        return false;
    }
    settings = next;
    error.clear();
    return true;
}
}  // namespace

bool ImagingDocument::setDrawAntialias(int antialias)
{
    // Each setter below goes through changeDrawing, so a refused value keeps the previous settings
    // and fills error_.
    return changeDrawing(draw_, error_, [=](ops::DrawSettings& s) { s.antialias = antialias; });
}

bool ImagingDocument::setDrawThickness(int thickness)
{
    return changeDrawing(draw_, error_, [=](ops::DrawSettings& s) { s.thickness = thickness; });
}

bool ImagingDocument::setDrawLineStyle(int style)
{
    return changeDrawing(draw_, error_, [=](ops::DrawSettings& s) { s.lineStyle = ops::LineStyle(style); });
}

bool ImagingDocument::setDrawFillStyle(int style)
{
    return changeDrawing(draw_, error_, [=](ops::DrawSettings& s) { s.fillStyle = style; });
}

// Texture and text background are taken without any check.
void ImagingDocument::setDrawTexture(const QImage& texture)
{
    draw_.texture = texture;
}

bool ImagingDocument::setDrawTextureStyle(int style)
{
    return changeDrawing(draw_, error_, [=](ops::DrawSettings& s) { s.textureStyle = ops::TextureStyle(style); });
}

bool ImagingDocument::setDrawFont(const ops::DrawFont& font)
{
    return changeDrawing(draw_, error_, [&](ops::DrawSettings& s) { s.font = font; });
}

bool ImagingDocument::setDrawAlphaMergeType(int mergeType)
{
    return changeDrawing(draw_, error_, [=](ops::DrawSettings& s) { s.alphaMergeType = mergeType; });
}

void ImagingDocument::setDrawTextBackground(std::optional<QRgb> colour)
{
    draw_.textBackground = colour;
}

bool ImagingDocument::drawLine(QPoint a, QPoint b, const QString& undoText)
{
    // The settings are copied when the call starts, so changes made while an operation runs do not
    // reach it.
    const ops::DrawSettings s = draw_;
    return applyOperation(ops::OpId::DrawLine, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::drawLine(in, s, a, b, pr);
    });
}

bool ImagingDocument::drawLines(const QPolygon& points, const QString& undoText)
{
    const ops::DrawSettings s = draw_;
    return applyOperation(ops::OpId::DrawLines, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::drawLines(in, s, points, pr);
    });
}

bool ImagingDocument::drawFreehand(const QPolygon& points, const QString& undoText)
{
    const ops::DrawSettings s = draw_;
    return applyOperation(ops::OpId::DrawFreehand, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::drawFreehand(in, s, points, pr);
    });
}

bool ImagingDocument::drawRectangle(QPoint a, QPoint b, int roundX, int roundY, const QString& undoText)
{
    const ops::DrawSettings s = draw_;
    return applyOperation(ops::OpId::DrawRectangle, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::drawRectangle(in, s, a, b, roundX, roundY, pr);
    });
}

bool ImagingDocument::drawEllipse(QPoint a, QPoint b, const QString& undoText)
{
    const ops::DrawSettings s = draw_;
    return applyOperation(ops::OpId::DrawEllipse, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::drawEllipse(in, s, a, b, pr);
    });
}

bool ImagingDocument::floodFill(int x, int y, int tolerance, bool surface, const QString& undoText)
{
    const ops::DrawSettings s = draw_;
    return applyOperation(ops::OpId::FloodFill, undoText, [=](const ops::Picture& in, const ops::Progress& pr) {
        return ops::floodFill(in, s, x, y, tolerance, surface, pr);
    });
}

bool ImagingDocument::drawImageWithAlpha(const QImage& picture, int x, int y, const QString& undoText)
{
    const ops::DrawSettings s = draw_;
    return applyOperation(ops::OpId::DrawImageWithAlpha, undoText,
                          [&picture, s, x, y](const ops::Picture& in, const ops::Progress& pr) {
                              return ops::drawImageWithAlpha(in, s, picture, x, y, pr);
                          });
}

bool ImagingDocument::drawImage(const QImage& picture, int x, int y, std::optional<QRgb> keyColour, int opacity,
                                const QString& undoText)
{
    // Keyed drawing uses the DrawPicture table entry, the same one drawPicture uses.
    return applyOperation(ops::OpId::DrawPicture, undoText,
                          [&picture, x, y, keyColour, opacity](const ops::Picture& in, const ops::Progress& pr) {
                              return ops::drawImage(in, picture, x, y, keyColour, opacity, pr);
                          });
}

bool ImagingDocument::drawText(int x, int y, const QString& text, const QString& undoText)
{
    const ops::DrawSettings s = draw_;
    return applyOperation(ops::OpId::DrawText, undoText, [&text, s, x, y](const ops::Picture& in, const ops::Progress& pr) {
        return ops::drawText(in, s, x, y, text, pr);
    });
}

bool ImagingDocument::drawTextBox(int x, int y, int& width, int& height, const QString& text, int alignment,
                                  const QString& undoText)
{
    const ops::DrawSettings s = draw_;
    // Width and height pass through locals; the caller's values change only when the text is
    // committed.
    int w = width, h = height;
    const bool done = applyOperation(ops::OpId::DrawText, undoText, [&](const ops::Picture& in, const ops::Progress& pr) {
        return ops::drawTextBox(in, s, x, y, w, h, text, alignment, pr);
    });
    if (done) {
        width = w;
        height = h;
    }
    return done;
}

bool ImagingDocument::gradientLinear(const ops::GradientLinearParams& params, const QString& undoText)
{
    const ops::OpInfo& op = ops::info(ops::OpId::GradientLinear);
    if (!items_.isEmpty())  // in the editing frame, with its progress and stop
        return applyOperation(ops::OpId::GradientLinear, undoText, [&params](const ops::Picture&, const ops::Progress& pr) {
            return ops::gradientLinear(params, pr);
        });
    // With no picture, the gradient is made without progress and becomes the first item.
    ops::Result r = ops::gradientLinear(params);
    if (!r.ok())
        return fail(r.error);
    ImageItem it;
    it.image = imaging::toType(r.picture.image, r.picture.type);
    it.type = r.picture.type;
    if (!imaging::checkAllocated(it.image, &error_, op.source))
        return false;
    if (!pushUndo(undoText, op.undoText))
        return false;
    items_.push_back(it);
    // The list was empty, so the new item is at index 0.
    current_ = 0;
    commitChange();
    return true;
}

}  // namespace quendra
