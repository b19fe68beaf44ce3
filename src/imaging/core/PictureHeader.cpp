#include "imaging/core/PictureHeader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "imaging/core/ImageCodecs.h"

namespace quendra::imaging {

namespace {

// Only a regular file is opened: a FIFO or a device (also behind a link) would hold the open or
// the read for ever.
bool isRegularFile(const QString& path)
{
    return QFileInfo(path).isFile();  // follows a link to what it names
}

}  // namespace

bool looksLikePicture(const QString& path)
{
    if (!isRegularFile(path))
        return false;
    QImageReader reader(path);
    if (reader.canRead())
        return true;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(128);  // the longest header judged here, PCX's
    if (codecs::looksLikePcx(head) || codecs::looksLikePsd(head) || codecs::looksLikeWmf(head)
        || codecs::looksLikeEmf(head))
        return true;
    return QFileInfo(path).suffix().compare(QLatin1String("tga"), Qt::CaseInsensitive) == 0;
}

QSize pictureSizeFromHeader(const QString& path)
{
    if (!isRegularFile(path))
        return QSize();
    QImageReader reader(path);
    if (!reader.canRead())
        return QSize();
    // An SVG's size is known only by reading the whole document, references and all: that is
    // left to the reader that checks it first.
    const QByteArray format = reader.format();
    if (format == "svg" || format == "svgz")
        return QSize();
    return reader.size();
}

}  // namespace quendra::imaging
