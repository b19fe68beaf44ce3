#pragma once
// Small pictures the operation tests share.
#include <QImage>
#include <QPoint>

#include "imaging/core/ops/Operation.h"

namespace quendra::test {

// Pixel (x, y) holds red = x, green = y, blue = 7, so every pixel tells where it came from.
inline QImage xy(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x, y, 7));
    return img;
}

// Where the pixel (x, y) of a picture made from xy() came from.
inline QPoint from(const QImage& img, int x, int y)
{
    const QRgb c = img.pixel(x, y);
    return QPoint(qRed(c), qGreen(c));
}

inline ops::Picture rgb(const QImage& img) { return ops::Picture{img, ImageType::Rgb24}; }

}  // namespace quendra::test
