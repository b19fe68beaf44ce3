#pragma once
// Pictures made in code for the imaging tests: one per image type, with a pattern that shows when
// rows or columns are swapped, mirrored or shifted.
#include <QImage>

#include "imaging/core/ImageTypes.h"

namespace quendra::test {

inline QImage patternRgba(int w, int h, bool withAlpha)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int a = withAlpha ? 55 + (x * 200) / std::max(1, w - 1) : 255;
            img.setPixel(x, y, qRgba((x * 255) / std::max(1, w - 1), (y * 255) / std::max(1, h - 1), (x + y) % 256, a));
        }
    return img;
}

// A picture of type t in its storage format, with a few colours for palette and bilevel types.
inline QImage testPicture(ImageType t, int w = 37, int h = 23)
{
    switch (t) {
    case ImageType::Bilevel: {
        QImage img(w, h, QImage::Format_Mono);
        img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, ((x / 3) + (y / 2)) % 2);
        return img;
    }
    case ImageType::Palette8:
    case ImageType::Palette8Alpha: {
        QImage img(w, h, QImage::Format_Indexed8);
        QVector<QRgb> table;
        for (int i = 0; i < 16; ++i)
            table.push_back(t == ImageType::Palette8 ? qRgb(i * 16, 255 - i * 16, (i * 77) % 256)
                                                     : qRgba(i * 16, 255 - i * 16, (i * 77) % 256, 40 + i * 13));
        img.setColorTable(table);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, uint((x + 2 * y) % 16));
        return img;
    }
    case ImageType::Grey8: return patternRgba(w, h, false).convertToFormat(QImage::Format_Grayscale8);
    case ImageType::Grey16Alpha: return imaging::toType(patternRgba(w, h, true), ImageType::Grey16Alpha);
    case ImageType::Rgb24: return patternRgba(w, h, false).convertToFormat(QImage::Format_RGB32);
    case ImageType::Rgba32: return patternRgba(w, h, true);
    }
    return {};
}

// True when both pictures show the same colours (alpha compared only when withAlpha).
inline bool samePixels(const QImage& a, const QImage& b, bool withAlpha)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (withAlpha ? p != q : (p & 0xffffff) != (q & 0xffffff))
                return false;
        }
    return true;
}

}  // namespace quendra::test
