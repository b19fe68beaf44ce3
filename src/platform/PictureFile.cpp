#include "platform/PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <deque>

#include "imaging/core/ImageTypes.h"

namespace quendra {

namespace {

// The bytes a pixel of the decoded picture takes: 16-bit channels are decoded as 64-bit
// pixels (8 bytes), floating-point ones as 16 bytes, everything else as at most 4. The format
// comes as a number: a plugin may answer a damaged header with a value outside the enumeration.
qint64 decodedBytesPerPixel(int format)
{
    switch (format) {
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
        return 8;
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return 16;
    default:
        return 4;
    }
}

// The size check every picture passes before it is decoded: each side within what a picture
// can have, and the whole within the pixel cap and the memory cap of the imaging core, counted
// in the bytes a pixel of the decoded picture really takes.
bool sizeAccepted(qint64 w, qint64 h, qint64 bytesPerPixel = 4)
{
    return w <= kMaxPictureSide && h <= kMaxPictureSide && w * h <= maxPicturePixels &&
           w * h * bytesPerPixel <= imaging::maxPictureBytes();
}

PictureResult readFrom(QImageReader& reader)
{
    PictureResult r;
    reader.setAutoTransform(false);
    if (!reader.canRead()) {
        r.status = PictureLoad::InvalidPicture;
        return r;
    }
    const QSize size = reader.size();
    const qint64 bpp = decodedBytesPerPixel(static_cast<int>(reader.imageFormat()));
    if (size.isValid() && !sizeAccepted(size.width(), size.height(), bpp)) {
        r.status = PictureLoad::TooLarge;
        return r;
    }
    // Formats that cannot tell their size up front are still held by the allocation limit
    // (in megabytes): the largest accepted picture at its bytes a pixel, with some room.
    reader.setAllocationLimit(int(std::min<qint64>(maxPicturePixels * bpp, imaging::maxPictureBytes()) / (1024 * 1024)) + 1);
    QImage img;
    if (!reader.read(&img) || img.isNull()) {
        r.status = (reader.error() == QImageReader::InvalidDataError &&
                    reader.errorString().contains(QLatin1String("allocation"), Qt::CaseInsensitive))
                       ? PictureLoad::TooLarge
                       : PictureLoad::InvalidPicture;
        return r;
    }
    if (!sizeAccepted(img.width(), img.height())) {
        r.status = PictureLoad::TooLarge;
        return r;
    }
    r.status = PictureLoad::Ok;
    r.image = img;
    return r;
}

}  // namespace

PictureResult readPictureFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return {};
    const QFileInfo fi(fileName);
    if (!fi.exists() || !fi.isFile() || !fi.isReadable())
        return {PictureLoad::NotFound, {}, {}};
    if (fi.size() > imaging::maxPictureBytes())
        return {PictureLoad::TooLarge, {}, {}};
    PictureResult r;
    {
        QImageReader reader(fileName);
        reader.setDecideFormatFromContent(true);
        r = readFrom(reader);
    }
    if (r.ok()) {
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly))
            return {PictureLoad::NotFound, {}, {}};
        r.bytes = f.readAll();
    }
    return r;
}

PictureLoad readPictureFileBytes(const QString& fileName, QByteArray* bytes)
{
    bytes->clear();
    if (fileName.isEmpty())
        return PictureLoad::Empty;
    const QFileInfo fi(fileName);
    if (!fi.exists() || !fi.isFile())
        return PictureLoad::NotFound;
    // a compressed picture is never much larger than its pixels: a file beyond the cap is
    // refused before it is read
    if (fi.size() > imaging::maxPictureBytes())
        return PictureLoad::TooLarge;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return PictureLoad::NotFound;
    *bytes = f.read(imaging::maxPictureBytes() + 1);
    if (bytes->size() > imaging::maxPictureBytes()) {  // it grew meanwhile
        bytes->clear();
        return PictureLoad::TooLarge;
    }
    return bytes->isEmpty() ? PictureLoad::Empty : PictureLoad::Ok;
}

PictureResult readPictureData(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    QByteArray copy = data;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    reader.setDecideFormatFromContent(true);
    PictureResult r = readFrom(reader);
    if (r.ok())
        r.bytes = data;
    return r;
}

QImage readPicturePreview(const QByteArray& data, int maxSide)
{
    if (data.isEmpty() || maxSide <= 0)
        return {};
    struct Shown {
        size_t hash;
        qsizetype size;
        int side;
        QImage image;
    };
    static std::deque<Shown> recent;  // most recent first
    constexpr size_t kKept = 8;
    const size_t hash = qHash(data, 0);
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        if (it->hash == hash && it->size == data.size() && it->side == maxSide) {
            Shown hit = *it;
            recent.erase(it);
            recent.push_front(hit);
            return hit.image;
        }
    }
    QByteArray copy = data;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return {};
    const QSize size = reader.size();
    const qint64 bpp = decodedBytesPerPixel(static_cast<int>(reader.imageFormat()));
    if (size.isValid() && !sizeAccepted(size.width(), size.height(), bpp))
        return {};
    if (size.isValid() && (size.width() > maxSide || size.height() > maxSide))
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    reader.setAllocationLimit(int(std::min<qint64>(maxPicturePixels * bpp, imaging::maxPictureBytes()) / (1024 * 1024)) + 1);
    QImage img;
    if (!reader.read(&img) || img.isNull())
        return {};
    if (img.width() > maxSide || img.height() > maxSide)
        img = img.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    recent.push_front({hash, data.size(), maxSide, img});
    if (recent.size() > kKept)
        recent.pop_back();
    return img;
}

QByteArray encodePng(const QImage& image)
{
    QByteArray out;
    if (image.isNull())
        return out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "PNG");
    return out;
}

}  // namespace quendra
