#pragma once
// The drop shadow: a blurred, coloured copy of the picture's shape laid under it.
#include <QRgb>

#include "imaging/core/ops/Operation.h"

namespace quendra::ops {

struct DropShadowParams {
    int offsetX = 10, offsetY = 10;  // where the shadow lies against the picture, in pixels
    QRgb colour = qRgba(0, 0, 0, 125);  // with its opacity
    double blur = 255;  // 0..255: 255 softens the edge over about 10 pixels, 0 leaves it sharp
    bool increaseCanvas = true;  // the canvas grows so the whole shadow shows
};
// The shape is the picture's alpha, or the whole rectangle without alpha. The area outside the
// picture is white (transparent for pictures with alpha). Blur outside 0..255 is refused.
Result dropShadow(const Picture& in, const DropShadowParams& p, const Progress& progress = {});

}  // namespace quendra::ops
