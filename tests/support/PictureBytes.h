#pragma once
// Pictures for the tests: one colour, or as the bytes of a file, as a stored picture field or a
// file on disk holds it.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace quendra::test {

// The bytes of the picture's file in a format Qt writes ("PNG", "BMP").
inline QByteArray fileBytesOf(const QImage& image, const char* format)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, format);
    return out;
}

inline QByteArray pngOf(const QImage& image) { return fileBytesOf(image, "PNG"); }

// A 32-bit picture of w x h in one colour.
inline QImage filled(int w, int h, const QColor& c = Qt::darkGray)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// A 32-bit picture of w x h in many colours, so that its pixels take most of its bytes in every
// format (a file cut short loses pixels, not only its end).
inline QImage noisy(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixelColor(x, y, QColor((x * 37 + y * 11) % 256, (x * y) % 256, (y * 53) % 256));
    return img;
}

}  // namespace quendra::test
