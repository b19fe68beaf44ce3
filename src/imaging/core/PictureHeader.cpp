#include "imaging/core/PictureHeader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "imaging/core/ImageCodecs.h"
#include "imaging/core/PictureGuard.h"

namespace quendra::imaging {

namespace {

// Only a regular file is opened: a FIFO or a device (also behind a link) would hold the open or
// the read for ever.
bool isRegularFile(const QString& path)
{
    return QFileInfo(path).isFile();  // follows a link to what it names
}

// As much of the start of a file as its kind is judged by.
constexpr qint64 kHead = 4096;

bool isSvg(const QByteArray& head)
{
    const QByteArray format = installedReaderFormat(head);
    return format == "svg" || format == "svgz";
}

}  // namespace

bool looksLikePicture(const QString& path)
{
    if (!isRegularFile(path))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(kHead);
    const QString suffix = QFileInfo(path).suffix().toLower();
    // a kind the program offers, as the picture gate judges it, or SVG (how drawings are stored)
    return !offeredFormat(head, suffix.toLatin1()).isEmpty() || isSvg(head);
}

QSize pictureSizeFromHeader(const QString& path)
{
    if (!isRegularFile(path))
        return QSize();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QSize();
    // only the reader of a kind the program offers is asked. An SVG's size is known only by
    // reading the whole document, references and all: that is left to the reader that checks it
    // first.
    const QByteArray format =
        offeredFormat(f.read(kHead), QFileInfo(path).suffix().toLower().toLatin1());
    if (format.isEmpty() || !f.seek(0))
        return QSize();
    QImageReader reader(&f, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    if (!reader.canRead())
        return QSize();
    return reader.size();
}

}  // namespace quendra::imaging
