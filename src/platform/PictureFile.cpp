#include "platform/PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>

#include "imaging/core/ImageTypes.h"

namespace quendra {

namespace {

// The size check every picture passes before it is decoded: each side within what a picture
// can have, and the whole within the pixel cap and the memory cap of the imaging core.
bool sizeAccepted(qint64 w, qint64 h)
{
    return w <= kMaxPictureSide && h <= kMaxPictureSide && w * h <= maxPicturePixels &&
           w * h * 4 <= imaging::maxPictureBytes();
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
    if (size.isValid() && !sizeAccepted(size.width(), size.height())) {
        r.status = PictureLoad::TooLarge;
        return r;
    }
    // Formats that cannot tell their size up front are still held by the allocation limit
    // (in megabytes): 4 bytes a pixel for the largest accepted picture, with some room.
    reader.setAllocationLimit(int(std::min<qint64>(maxPicturePixels * 4, imaging::maxPictureBytes()) / (1024 * 1024)) + 1);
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
