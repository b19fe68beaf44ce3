#pragma once
// A picture as the bytes of a PNG file, as a stored picture field or a file on disk holds it.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace quendra::test {

inline QByteArray pngOf(const QImage& image)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "PNG");
    return out;
}

}  // namespace quendra::test
