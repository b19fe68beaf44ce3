#pragma once
// Image types of the imaging core and the one storage format each type is kept in:
//   Bilevel        QImage::Format_Mono, 2-entry palette
//   Palette8       QImage::Format_Indexed8, opaque palette
//   Palette8Alpha  QImage::Format_Indexed8, palette with alpha
//   Grey8          QImage::Format_Grayscale8
//   Grey16Alpha    QImage::Format_ARGB32 with red = green = blue (8 bits grey, 8 bits alpha)
//   Rgb24          QImage::Format_RGB32
//   Rgba32         QImage::Format_ARGB32 (not premultiplied, so alpha values stay exact)
// Keeping one format per type lets every operation work on a known layout.
#include <QImage>
#include <QString>

#include "imaging/core/ImagingError.h"

namespace quendra {

enum class ImageType : int {
    Bilevel = 0,
    Palette8 = 1,
    Palette8Alpha = 2,
    Grey8 = 3,
    Grey16Alpha = 4,
    Rgb24 = 5,
    Rgba32 = 6,
};

constexpr int kImageTypeCount = 7;

namespace imaging {

bool isValidType(int index);
QString typeName(ImageType t);
int bitsPerPixel(ImageType t);
bool typeHasAlpha(ImageType t);
QImage::Format storageFormat(ImageType t);

// The type a decoded picture belongs to, judged from its QImage format and palette.
ImageType typeOf(const QImage& img);

// Number of colours the image can show: the palette size for palette types, else by depth.
qint64 colourCount(const QImage& img, ImageType t);

// Brings a picture into the storage format of type t (a converting copy; the input is left as is).
// The result is null when memory runs out.
QImage toType(const QImage& img, ImageType t);

// Brings a decoded picture into the storage format of its own type.
QImage normalise(const QImage& img, ImageType* typeOut = nullptr);

// The largest picture, in bytes at 4 bytes a pixel, the core will ever allocate. Every size that
// comes from a file, a scanner, the network or the user is checked against it before allocating.
qint64 maxPictureBytes();
void setMaxPictureBytes(qint64 bytes);

// True when a w x h picture of bytesPerPixel bytes a pixel may be allocated; otherwise fills err
// (invalid size or too large).
bool checkSize(qint64 w, qint64 h, ImagingError* err, const QString& source, qint64 bytesPerPixel = 4);
// The same for the size a file's header claims for its picture: a side beyond 65535 is a legal
// picture too large to open here (too large), not an invalid size.
bool checkClaimedSize(qint64 w, qint64 h, ImagingError* err, const QString& source, qint64 bytesPerPixel = 4);

// The bytes a pixel of a picture Qt decodes in `format` (a QImage::Format as a number: a plugin
// may answer a damaged header with a value outside the enumeration) takes: 8 for 16-bit
// channels, 16 for floating-point ones, at most 4 for everything else.
qint64 decodedBytesPerPixel(int format);

// The bytes a pixel costs while a picture decoded in `format` is opened: the decoded pixel, and
// for more than 4 bytes (16-bit or floating-point channels) the copy in the storage format of
// its type that is made beside it. Every reader counts pictures this way before decoding them.
qint64 openingBytesPerPixel(int format);

// True when a picture of w x h pixels, each costing bytesPerPixel, may be decoded: each side
// within 65535, at most 10^8 pixels, and within maxBytes.
bool decodeFits(qint64 w, qint64 h, qint64 bytesPerPixel, qint64 maxBytes);

// Checks a freshly allocated picture: a null picture is an out-of-memory error.
bool checkAllocated(const QImage& img, ImagingError* err, const QString& source);

// A standard palette of 256 entries (6x6x6 colour cube, then greys) used when a picture with more
// colours is brought into a palette type.
QVector<QRgb> standardPalette();

}  // namespace imaging
}  // namespace quendra
