#pragma once
// Placing controls where the windows' layouts give them, in twips.
#include <QLabel>

#include "common/Units.h"

namespace quendra {

// Where the installed family of a window's font is wider than the one the layout was measured
// with, a box with a fixed caption is widened to hold it whole (the text is never shrunk).
// `slack` pixels are kept for the frame and the box's own margins.
inline void widenToCaption(QLabel* label, int slack = 0)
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

// A label at (left, top); with a width it gets that width and height, without one it takes the
// size of its text.
inline QLabel* placeLabel(QWidget* parent, const QString& text, int left, int top, int width = 0,
                          int height = 255)
{
    auto* l = new QLabel(text, parent);
    if (width > 0)
        l->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
    else {
        l->move(twipsToPx(left), twipsToPx(top));
        l->adjustSize();
    }
    return l;
}

}  // namespace quendra
