/*
 * Draws a picture turned about its centre onto another by sampling. Each destination pixel in a
 * square wide enough for any turn is mapped back through the rotation to the source pixel under
 * its centre. rotationSquareSide gives that square's side, and drawRotated walks the square,
 * skipping rows and columns that fall outside the destination.
 */
#include "imaging/core/PictureRotation.h"

#include <cmath>

namespace quendra::imaging {

int rotationSquareSide(int width, int height)
{
    // For example, 3 by 4 gives sqrt(25) + 2 = 7.
    return int(std::nearbyint(std::sqrt(double(width) * width + double(height) * height) + 2.0));
}

void drawRotated(QImage& dest, int centreX, int centreY, const QImage& source, int degrees)
{
    if (source.isNull() || dest.isNull())
        return;
    const int w = source.width();
    const int h = source.height();
    const int d = rotationSquareSide(w, h);
    const double c = d / 2.0;
    // The working square's top-left corner in the destination, which centres the square on
    // (centreX, centreY) to the nearest pixel.
    const int left = int(std::nearbyint(centreX - c));
    const int top = int(std::nearbyint(centreY - c));

    // quarter turns exactly, so they move pixels without rounding noise
    double cs = 0.0;
    double sn = 0.0;
    // Any angle is brought into 0..359 first, so -90 lands on 270 and 450 on 90.
    switch (((degrees % 360) + 360) % 360) {
    case 0: cs = 1.0; break;
    case 90: sn = 1.0; break;
    case 180: cs = -1.0; break;
    case 270: sn = -1.0; break;
    default: {
        // Degrees to radians.
        const double a = degrees * 0.017453292519943278;
        cs = std::cos(a);
        sn = std::sin(a);
    }
    }

    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    // Pixels are written as 32-bit QRgb values, so a destination of any other format is converted
    // first.
    if (dest.format() != QImage::Format_RGB32 && dest.format() != QImage::Format_ARGB32)
        dest = dest.convertToFormat(QImage::Format_RGB32);

    // Worked with rows counted from the bottom, so a positive angle turns clockwise on screen.
    for (int i = 0; i < d; ++i) {
        const int destY = top + (d - 1 - i);
        if (destY < 0 || destY >= dest.height())
            continue;
        // The offset of this pixel's centre from the square's centre, which the rotation maps into
        // the source around the source's own centre.
        const double dy = i + 0.5 - c;
        auto* out = reinterpret_cast<QRgb*>(dest.scanLine(destY));
        for (int j = 0; j < d; ++j) {
            const int destX = left + j;
            if (destX < 0 || destX >= dest.width())
                continue;
            const double dx = j + 0.5 - c;
            const double sxf = w / 2.0 + dx * cs - dy * sn;
            const double syf = h / 2.0 + dx * sn + dy * cs;
            // Checked before the floor, because int conversion alone would fold -0.5 onto column
            // 0.
            if (sxf < 0.0 || syf < 0.0)
                continue;
            const int sx = int(std::floor(sxf));
            const int sy = int(std::floor(syf));
            if (sx >= w || sy >= h)
                continue;
            // Source rows are counted from the bottom too, and the written pixel is always made
            // fully opaque.
            const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(h - 1 - sy));
            out[destX] = 0xff000000u | in[sx];
        }
    }
}

}  // namespace quendra::imaging
