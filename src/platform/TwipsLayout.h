#pragma once
// Placing controls where the windows' layouts give them, in twips.
#include <QLabel>

#include "common/Units.h"

namespace quendra {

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
