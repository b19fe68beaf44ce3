#pragma once
// The pictures of the landmark help cards: the schematic skull profile in red lines on a light-blue
// ground, the card's landmark as a black dot (with its construction lines where it has some) and
// its abbreviation in a white box at the top left.
#include <QImage>
#include <QPointF>
#include <QString>

namespace quendra::intake {

// Size of a card picture in pixels (twice the card's picture box, so it stays sharp when shown).
QSize cardPictureSize();

// Where the landmark's dot lies in its card picture, in pixels.
QPointF cardPicturePoint(const QString& landmark);

// The picture of a landmark's card; a null image for an unknown landmark.
QImage drawCardPicture(const QString& landmark);

// Colours of the card pictures.
inline constexpr QRgb cardGround = 0xFFCCE6FA;
inline constexpr QRgb cardLine = 0xFFE00000;

}  // namespace quendra::intake
