#pragma once
// Whether a file is a picture the image reader takes, judged from its first bytes only: Qt's
// readers by their signatures, our own codecs by theirs (TGA has none and goes by its
// extension). Nothing is decoded, so a large file that is no picture costs no more than a peek.
#include <QSize>
#include <QString>

namespace quendra::imaging {

bool looksLikePicture(const QString& path);

// The picture's size as its header gives it, or an invalid size when the header does not tell.
QSize pictureSizeFromHeader(const QString& path);

}  // namespace quendra::imaging
