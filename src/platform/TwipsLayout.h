#pragma once
// Placing controls where the windows' layouts give them, in twips.
#include "common/Units.h"
#include "platform/TextLabel.h"

namespace quendra {

// Where the installed family of a window's font is wider than the one the layout was measured
// with, a box with a fixed caption is widened to hold it whole (the text is never shrunk).
// `slack` pixels are kept for the frame and the box's own margins.
inline void widenToCaption(TextLabel* label, int slack = 0)
{
    QString text = label->text();
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (text.isEmpty())
        return;
    const QRect room = label->contentsRect();
    const int need = label->fontMetrics().horizontalAdvance(text) + slack +
                     (label->width() - room.width());
    if (label->width() < need)
        label->resize(need, label->height());
}

// A box for values written later (a result cell) widened, where the installed family needs it,
// to hold `sample` (the widest value it shows) whole. A right-aligned box grows to the left, so
// that its numbers stay aligned with the column's heading; any other box grows to the right.
inline void widenToHold(TextLabel* label, const QString& sample)
{
    const int need = label->fontMetrics().horizontalAdvance(sample) +
                     (label->width() - label->contentsRect().width()) + 2 * label->margin();
    const int grow = need - label->width();
    if (grow <= 0)
        return;
    const QRect g = label->geometry();
    if (label->alignment() & Qt::AlignRight)
        label->setGeometry(g.x() - grow, g.y(), need, g.height());
    else
        label->setGeometry(g.x(), g.y(), need, g.height());
}

// Writes a value into a box made by widenToHold. A value wider than the widest the box was made
// for (a negative number of four digits) widens it the same way: a right-aligned box that is too
// narrow shows the end of its text, so the sign on the left would be lost without a trace.
inline void showValue(TextLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
    widenToHold(label, text);
}

// A line the user typed (a letterhead line) shown whole in a box of fixed size: in the box's
// design font when it fits, else in the largest smaller size down to `leastPoints` that holds it
// on one line or, broken between words, on the lines the box's height holds. The whole text is
// also the box's tool tip when it had to be made smaller.
inline void showWholeLine(TextLabel* label, const QString& text, const QFont& design,
                          double leastPoints = 7.0)
{
    label->setText(text);
    label->setWordWrap(false);
    label->setFont(design);
    label->setToolTip(QString());
    const QRect room = label->contentsRect();
    QFont f = design;
    for (double size = design.pointSizeF(); size >= leastPoints - 1e-9; size -= 0.25) {
        f.setPointSizeF(size);
        const QFontMetrics fm(f);
        if (fm.horizontalAdvance(text) <= room.width()) {
            label->setFont(f);
            break;
        }
        const QRect wrapped = fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                              Qt::TextWordWrap | int(label->alignment()), text);
        if (wrapped.width() <= room.width() && wrapped.height() <= room.height()) {
            label->setFont(f);
            label->setWordWrap(true);
            break;
        }
        label->setFont(f);  // the smallest size, when none holds it
    }
    if (label->font().pointSizeF() < design.pointSizeF())
        label->setToolTip(plainToolTip(text));
}

// A label at (left, top); with a width it gets that width and height, without one it takes the
// size of its text.
inline TextLabel* placeLabel(QWidget* parent, const QString& text, int left, int top, int width = 0,
                             int height = 255)
{
    TextLabel* l = new TextLabel(text, parent);
    if (width > 0)
        l->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
    else {
        l->move(twipsToPx(left), twipsToPx(top));
        l->adjustSize();
    }
    return l;
}

}  // namespace quendra
