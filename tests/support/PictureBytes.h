#pragma once
// A picture as the bytes of a PNG file, as a stored picture field or a file on disk holds it.
#include <QBuffer>
#include <QByteArray>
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

}  // namespace quendra::test
