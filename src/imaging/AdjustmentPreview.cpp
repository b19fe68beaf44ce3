/*
 * Builds a scaled copy of the document's current picture for an adjustment dialog and redraws it
 * by running an operation on that copy. It applies the same operation to the whole document as a
 * single step. It also decides which keys a whole-number box accepts.
 */
#include "imaging/AdjustmentPreview.h"

#include <QPixmap>
#include <algorithm>

namespace quendra {

void AdjustmentPreview::make(const ImagingDocument& target, int width, const QRect& room)
{
    // The copy is dropped first, so when there is no current picture the preview stays empty and
    // draw returns at once.
    copy_ = QImage();
    if (const ImageItem* it = target.current()) {
        // The width is never below 1, and scaledToWidth keeps the picture's aspect ratio for the
        // height.
        copy_ = it->image.scaledToWidth(std::max(1, width), Qt::SmoothTransformation);
        copyType_ = it->type;
    }
    // The label is centred in the room: a copy 300 wide in a room 400 wide whose left edge is at
    // 20 sits at 20 + (400 - 300) / 2 = 70.
    if (label_)
        label_->setGeometry(room.left() + (room.width() - copy_.width()) / 2,
                            room.top() + (room.height() - copy_.height()) / 2, copy_.width(), copy_.height());
}

void AdjustmentPreview::draw(const Operation& op)
{
    if (copy_.isNull())
        return;
    // The operation gets a default-constructed Progress, so the preview runs without the editing
    // frame's progress box.
    const ops::Result r = op(ops::Picture{copy_, copyType_}, {});
    shown_ = r.ok() ? r.picture.image : copy_;
    if (label_)
        label_->setPixmap(QPixmap::fromImage(shown_));
}

void AdjustmentPreview::clear()
{
    shown_ = QImage();
    if (label_)
        label_->clear();
}

void AdjustmentPreview::release() { copy_ = QImage(); }

bool AdjustmentPreview::applyToTarget(ImagingDocument& target, const QString& caption, const Operation& op,
                                      const Raise& raise)
{
    const bool ok = target.applyOperation(caption, QString(), caption, QStringLiteral("Imaging.Filters"), op);
    if (!ok && raise && target.lastError().number != imaging_errors::Cancelled)
        raise(target.lastError());
    return ok;
}

bool wholeNumberKey(const QKeyEvent& k)
{
    const QString t = k.text();
    // Typed text counts only when it is a single character: a digit (QChar::isDigit also accepts
    // non-ASCII decimal digits) or a minus sign. Editing and moving keys are matched by key code
    // instead.
    return (t.size() == 1 && (t[0].isDigit() || t[0] == QLatin1Char('-'))) || k.key() == Qt::Key_Backspace
           || k.key() == Qt::Key_Tab || k.key() == Qt::Key_Backtab || k.key() == Qt::Key_Left
           || k.key() == Qt::Key_Right || k.key() == Qt::Key_Delete || k.key() == Qt::Key_Home
           || k.key() == Qt::Key_End;
}

}  // namespace quendra
