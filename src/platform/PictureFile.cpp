#include "platform/PictureFile.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <deque>

#include "imaging/core/ChosenFile.h"
#include "imaging/core/ImageTypes.h"
#include "imaging/core/SvgDocument.h"

namespace quendra {

namespace {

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
    const qint64 bpp = imaging::decodedBytesPerPixel(static_cast<int>(reader.imageFormat()));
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

// What a reader may be given for the bytes: they themselves (format decided from their content),
// or for SVG the document without references out of it (format "svg"). Anything but Ok refuses.
PictureLoad readable(const QByteArray& data, QByteArray* bytes, QByteArray* format)
{
    switch (imaging::prepareSvg(data, imaging::maxPictureBytes(), bytes)) {
    case imaging::SvgPrepared::NotSvg:
        *bytes = data;
        format->clear();
        return PictureLoad::Ok;
    case imaging::SvgPrepared::Ok:
        *format = "svg";
        return PictureLoad::Ok;
    case imaging::SvgPrepared::TooLarge:
        return PictureLoad::TooLarge;
    case imaging::SvgPrepared::Invalid:
        break;
    }
    return PictureLoad::InvalidPicture;
}

}  // namespace

PictureResult readPictureFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return {};
    QByteArray bytes;
    const PictureLoad read = readPictureFileBytes(fileName, &bytes);
    if (read == PictureLoad::Empty)  // a file of no bytes is no picture
        return {PictureLoad::InvalidPicture, {}, {}};
    if (read != PictureLoad::Ok)
        return {read, {}, {}};
    return readPictureData(bytes);
}

PictureLoad readPictureFileBytes(const QString& fileName, QByteArray* bytes)
{
    // a compressed picture is never much larger than its pixels: a file beyond the cap is
    // refused before it is read, and only a regular file is read at all
    switch (imaging::readChosenFile(fileName, imaging::maxPictureBytes(), bytes)) {
    case imaging::ChosenFile::Ok: return PictureLoad::Ok;
    case imaging::ChosenFile::Empty: return PictureLoad::Empty;
    case imaging::ChosenFile::TooLarge: return PictureLoad::TooLarge;
    case imaging::ChosenFile::NotFound:
    case imaging::ChosenFile::NotRegular: break;
    }
    return PictureLoad::NotFound;
}

PictureResult readPictureData(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    QByteArray bytes, format;
    if (const PictureLoad use = readable(data, &bytes, &format); use != PictureLoad::Ok)
        return {use, {}, {}};
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, format);
    reader.setDecideFormatFromContent(format.isEmpty());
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
    QByteArray bytes, format;
    if (readable(data, &bytes, &format) != PictureLoad::Ok)
        return {};
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, format);
    reader.setDecideFormatFromContent(format.isEmpty());
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return {};
    const QSize size = reader.size();
    const qint64 bpp = imaging::decodedBytesPerPixel(static_cast<int>(reader.imageFormat()));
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
