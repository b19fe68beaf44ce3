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

namespace quendra::ops {

struct GauzyParams {
    int blur = 20;     // 0..100: the glow's spread (a Gaussian of sigma blur / 10 pixels)
    int sharpen = 20;  // 0..100: how much the picture under the glow is sharpened first
    int clarity = 20;  // 0..100: how much of the sharp picture shows through the glow
    int mode = 0;      // 0 desaturated glow, 1 full colour, 2 high contrast, 3 lighter of the two, 4 darker
};
// A soft-focus glow: a blurred copy laid over the sharpened picture. Values outside their ranges
// are refused.
Result gauzy(const Picture& in, const GauzyParams& p, const Progress& progress = {});

}  // namespace quendra::ops
