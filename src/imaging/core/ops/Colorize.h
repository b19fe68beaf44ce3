#pragma once
// Colorize: the picture takes chosen components (hue, saturation, luminance) of one colour and
// keeps its own for the others. Also the conversion between red, green, blue and hue,
// saturation, luminance that the colour dialogs use, every component on 0..255.
#include <QRgb>

#include "imaging/core/ops/Operation.h"

namespace quendra::ops {

struct Hsl {
    int hue = 0, saturation = 0, luminance = 0;  // 0..255 each
};
Hsl rgbToHsl(int red, int green, int blue);
QRgb hslToRgb(int hue, int saturation, int luminance);

struct ColorizeParams {
    QRgb colour = qRgb(255, 255, 255);
    bool takeHue = true;
    bool takeSaturation = true;
    bool takeLuminance = false;
};
Result colorize(const Picture& in, const ColorizeParams& p, const Progress& progress = {});

}  // namespace quendra::ops
