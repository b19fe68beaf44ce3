#include "imaging/core/PictureHeader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <limits>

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
    const QByteArray head = f.read(kHead);
    const QByteArray format = offeredFormat(head, QFileInfo(path).suffix().toLower().toLatin1());
    if (format == "png") {
        // its header chunk, the first after the signature, tells it: the PNG library reads (and
        // unpacks) every chunk before the pixels to tell the size, texts and all
        const auto be32 = [&head](qsizetype at) {
            return quint32(quint8(head[at])) << 24 | quint32(quint8(head[at + 1])) << 16 |
                   quint32(quint8(head[at + 2])) << 8 | quint32(quint8(head[at + 3]));
        };
        if (head.size() < 24 || head.mid(12, 4) != "IHDR")
            return QSize();
        const quint32 w = be32(16), h = be32(20);
        const quint32 most = std::numeric_limits<qint32>::max();
        return w > 0 && h > 0 && w <= most && h <= most ? QSize(int(w), int(h)) : QSize();
    }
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
