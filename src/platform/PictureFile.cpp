#include "platform/PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace quendra {

namespace {

PictureResult readFrom(QImageReader& reader)
{
    PictureResult r;
    reader.setAutoTransform(false);
    if (!reader.canRead()) {
        r.status = PictureLoad::InvalidPicture;
        return r;
    }
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * qint64(size.height()) > maxPicturePixels) {
        r.status = PictureLoad::TooLarge;
        return r;
    }
    // Formats that cannot tell their size up front are still held by the allocation limit
    // (in megabytes): 4 bytes a pixel for the largest accepted picture, with some room.
    reader.setAllocationLimit(int(maxPicturePixels * 4 / (1024 * 1024)) + 64);
    QImage img;
    if (!reader.read(&img) || img.isNull()) {
        r.status = (reader.error() == QImageReader::InvalidDataError &&
                    reader.errorString().contains(QLatin1String("allocation"), Qt::CaseInsensitive))
                       ? PictureLoad::TooLarge
                       : PictureLoad::InvalidPicture;
        return r;
    }
    if (qint64(img.width()) * qint64(img.height()) > maxPicturePixels) {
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
