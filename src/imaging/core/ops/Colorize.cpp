/*
 * Converts between red, green, blue and the 0..255 hue, saturation and luminance that the colour
 * dialogs use, and applies colorize. Colorize converts the target colour once. It then converts
 * each pixel, replaces the chosen components with the target's, and converts back with the pixel's
 * own alpha. hslToRgb clamps every input to 0..255, so any int is accepted, and a round trip
 * through both functions matches up to rounding.
 */
#include "imaging/core/ops/Colorize.h"

#include <algorithm>
#include <cmath>

namespace quendra::ops {

Hsl rgbToHsl(int red, int green, int blue)
{
    const int mx = std::max({red, green, blue}), mn = std::min({red, green, blue});
    Hsl out;
    // Luminance is the rounded midpoint of the brightest and darkest channel: max 200 and min 51
    // give (251 + 1) / 2 = 126.
    out.luminance = (mx + mn + 1) / 2;
    if (mx == mn)
        return out;  // a grey: no hue, no saturation
    const double d = mx - mn, sum = mx + mn;
    // Below the midpoint the spread is divided by the sum, above it by the distance from 510, so
    // both dark and bright pure colours reach 255. Example: 255, 0, 0 gives d 255 and sum 255, so
    // 255 * 255 / 255 = 255.
    out.saturation = int(std::lround(255.0 * (sum <= 255 ? d / sum : d / (510.0 - sum))));
    double h;
    if (mx == red)
        h = (green - blue) / d;
    else if (mx == green)
        h = 2.0 + (blue - red) / d;
    else
        h = 4.0 + (red - green) / d;
    // Here h is in sixths of the circle, from -1 up to 5. Dividing by 6 and lifting negatives by a
    // whole turn gives 0..1, and % 256 keeps the byte in 0..255.
    h /= 6.0;
    if (h < 0)
        h += 1.0;
    out.hue = int(std::lround(h * 255.0)) % 256;
    return out;
}

namespace {
// One channel of the HSL-to-RGB ramp. t is that channel's hue offset, wrapped into 0..1. The value
// rises from p to q over the first sixth, holds q up to a half, falls back to p by two thirds, and
// stays at p after that.
double hslComponent(double p, double q, double t)
{
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}
int hslByte(double v) { return std::clamp(int(std::lround(v * 255.0)), 0, 255); }
}  // namespace

QRgb hslToRgb(int hue, int saturation, int luminance)
{
    const double h = std::clamp(hue, 0, 255) / 255.0, s = std::clamp(saturation, 0, 255) / 255.0,
                 l = std::clamp(luminance, 0, 255) / 255.0;
    if (s == 0)
        return qRgb(hslByte(l), hslByte(l), hslByte(l));
    // q and p are the high and low channel levels for this luminance and saturation. Red, green
    // and blue sample the ramp a third of a circle apart.
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
    return qRgb(hslByte(hslComponent(p, q, h + 1.0 / 3)), hslByte(hslComponent(p, q, h)), hslByte(hslComponent(p, q, h - 1.0 / 3)));
}

Result colorize(const Picture& in, const ColorizeParams& p, const Progress& progress)
{
    static const QString source = QStringLiteral("Imaging.Filters");
    const Hsl c = rgbToHsl(qRed(p.colour), qGreen(p.colour), qBlue(p.colour));
    ImagingError err;
    // A null image from the pass is returned as a failure carrying err.
    const QImage out = eachPixel32(working32(in.image), 8, progress, err, source, [&](QRgb s) {
        Hsl px = rgbToHsl(qRed(s), qGreen(s), qBlue(s));
        if (p.takeHue)
            px.hue = c.hue;
        if (p.takeSaturation)
            px.saturation = c.saturation;
        if (p.takeLuminance)
            px.luminance = c.luminance;
        const QRgb rgb = hslToRgb(px.hue, px.saturation, px.luminance);
        return qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), qAlpha(s));
    });
    if (out.isNull())
        return Result{{}, err};
    // Only taking hue or saturation asks promote for a colour type.
    return success(out, promote(in.type, p.takeHue || p.takeSaturation, false));
}

}  // namespace quendra::ops
