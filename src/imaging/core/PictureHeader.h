#pragma once
// Whether a file is a picture the image reader takes, judged from its first bytes only: the kinds
// the program offers as the picture gate judges them (imaging::offeredFormat, our own codecs'
// kinds among them) and SVG; no other installed reader is asked. Nothing is decoded, so a large file that is no picture costs no more than a peek.
#include <QSize>
#include <QString>

namespace quendra::imaging {

bool looksLikePicture(const QString& path);

// The picture's size as its header gives it, or an invalid size when the header does not tell.
QSize pictureSizeFromHeader(const QString& path);

}  // namespace quendra::imaging
