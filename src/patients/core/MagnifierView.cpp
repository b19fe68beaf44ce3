/*
 * Turns the magnifier's view size and zoom into the screen rectangle to copy, and a zoom text into
 * a number; for example, a 300-pixel-wide view at 200 gives width 150 and left pointer x − 75.
 */
#include "patients/core/MagnifierView.h"

#include <cmath>

namespace quendra::patients {

namespace {

int roundHalfEven(double v)
{
    const double lower = std::floor(v);
    const double diff = v - lower;
    if (diff > 0.5)
        return int(lower) + 1;
    if (diff < 0.5)
        return int(lower);
    return (std::fmod(lower, 2.0) == 0.0) ? int(lower) : int(lower) + 1;
}

}  // namespace

QRect magnifierSource(QPoint pointer, QSize view, double zoomX, double zoomY)
{
    const double zx = zoomX < 2 ? 2 : zoomX;
    const int w = roundHalfEven(view.width() * 100.0 / zx);
    // A zoom y of 0 gives height 0 instead of dividing by zero.
    const int h = zoomY == 0 ? 0 : roundHalfEven(view.height() * 100.0 / zoomY);
    return QRect(pointer.x() - w / 2, pointer.y() - h / 2, w, h);
}

std::optional<double> zoomValue(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

}  // namespace quendra::patients
