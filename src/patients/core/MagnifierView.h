#pragma once
// What the magnifier shows: the screen rectangle around the pointer that fills its view at the
// zoom in percent. At 200 % the view shows a square half its own size around the pointer, twice
// enlarged; at 100 % the screen at its own size.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace quendra::patients {

// The screen rectangle for a view of `view` pixels around `pointer` at the zooms (percent); a zoom
// x below 2 counts as 2. Width and height are rounded to the nearest whole number, halves to the
// even one; the left and top put the pointer in the middle (whole-number halves).
QRect magnifierSource(QPoint pointer, QSize view, double zoomX, double zoomY);

// A zoom text as a number; none when it is not one (the view is then left as it is).
std::optional<double> zoomValue(const QString& text);

}  // namespace quendra::patients
