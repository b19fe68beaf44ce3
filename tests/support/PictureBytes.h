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

}  // namespace quendra::test
