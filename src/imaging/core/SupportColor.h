#pragma once
// Colours as the editing commands hand them to the operations: an RGB value written the way the
// menus write it (&HBBGGRR: red in the low byte) with an opacity, made into the ARGB value the
// operations take.
#include <QRgb>

namespace quendra::imaging {

// RGB value &HBBGGRR and alpha 0..255 (clipped) to ARGB.
constexpr QRgb supportColor(unsigned rgbValue, int alpha)
{
    const unsigned a = unsigned(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    return (a << 24) | ((rgbValue & 0xFFu) << 16) | (rgbValue & 0xFF00u) | ((rgbValue >> 16) & 0xFFu);
}

// Red, green, blue and alpha, each 0..255 (clipped), to ARGB.
constexpr QRgb supportColorRGB(int r, int g, int b, int alpha)
{
    auto c = [](int v) { return unsigned(v < 0 ? 0 : v > 255 ? 255 : v); };
    return (c(alpha) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

}  // namespace quendra::imaging
