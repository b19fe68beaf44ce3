#include "imaging/core/PictureHeader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "imaging/core/ImageCodecs.h"

namespace quendra::imaging {

bool looksLikePicture(const QString& path)
{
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
    QImageReader reader(path);
    return reader.canRead() ? reader.size() : QSize();
}

}  // namespace quendra::imaging
