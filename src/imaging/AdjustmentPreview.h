#pragma once
// The reduced copy an adjustment dialog shows its effect on. The copy itself is never changed:
// each drawing runs the operation on it and shows the result, so the next drawing starts from
// the unadjusted copy again. Apply runs the same operation once on the whole target.
#include <QImage>
#include <QKeyEvent>
#include <functional>

#include "imaging/core/ImagingDocument.h"
#include "imaging/core/ops/Operation.h"
#include "platform/TextLabel.h"

namespace quendra {

class AdjustmentPreview {
public:
    using Operation = std::function<ops::Result(const ops::Picture&, const ops::Progress&)>;
    using Raise = std::function<void(const ImagingError&)>;

    void setLabel(TextLabel* picPreview) { label_ = picPreview; }
    // A copy of the target's current picture, `width` pixels wide, centred in the room given.
    void make(const ImagingDocument& target, int width, const QRect& room);
    // Runs the operation on the copy and shows the result (the copy itself on a failure).
    void draw(const Operation& op);
    // An empty preview picture.
    void clear();
    // Lets go of the copy (before Apply).
    void release();
    QImage shown() const { return shown_; }
    bool hasCopy() const { return !copy_.isNull(); }

    // The operation on the whole target as one undo step, in the editing frame (so with its
    // progress box and stop); a failure other than a stop asked for by the user goes to raise.
    // False on any failure.
    static bool applyToTarget(ImagingDocument& target, const QString& caption, const Operation& op,
                              const Raise& raise);

private:
    TextLabel* label_ = nullptr;
    QImage copy_;
    ImageType copyType_ = ImageType::Rgb24;
    QImage shown_;
};

// Whether a key pressed in an adjustment dialog's box for a whole number goes in: a digit or a
// minus sign, or a key that edits or moves (backspace, delete, tab, left, right, home, end).
bool wholeNumberKey(const QKeyEvent& k);

}  // namespace quendra
