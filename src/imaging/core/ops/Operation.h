#pragma once
// What every image operation shares. An operation is a pure function of its input picture, its
// typed parameters and a progress callback: it never touches a document, undo or a window, and
// it returns a new picture with its type, or an error {number, description, source}.
//
// Pictures come in the storage format of their type (see ImageTypes.h). Operations that compute
// new colours work on 32-bit scan lines (RGB32, or ARGB32 when alpha is involved) and say which
// type the result is; the document's editing frame brings the result into that type's format.
#include <QImage>
#include <QString>
#include <functional>

#include "imaging/core/ImageTypes.h"
#include "imaging/core/ImagingError.h"

namespace quendra::ops {

// Called now and then with the share done (0..100); returning false stops the operation, which
// then fails with imaging_errors::Cancelled.
using Progress = std::function<bool(int percent)>;

struct Picture {
    QImage image;
    ImageType type = ImageType::Rgb24;
};

struct Result {
    Picture picture;
    ImagingError error;
    bool ok() const { return !error.isSet(); }
};

Result failure(long number, const QString& description, const QString& source);
Result success(QImage image, ImageType type);

// The sizes an edited picture may have: both sides 1..32767 and at most 10^8 pixels in all (and
// within the core's memory cap). Anything else is refused before a byte is allocated.
constexpr int kMaxSide = 32767;
constexpr qint64 kMaxPixels = 100000000;
bool sizeAllowed(qint64 width, qint64 height);
// The same as an error (unset when the size is allowed).
ImagingError checkEditSize(qint64 width, qint64 height, const QString& source);

// A picture of the size and format to be written whole, or a null one when the size is refused
// or memory ran out (err says which). Its pixels are not cleared. Large ones come from a small
// pool of buffers that pictures made this way give back when they are gone.
QImage allocate(int width, int height, QImage::Format format, ImagingError& err, const QString& source);
// Frees the buffers the pool keeps (they are kept only between operations).
void releasePooledBuffers();

// The picture as 32-bit scan lines: RGB32 and ARGB32 pictures as they are (shared, no copy),
// the others converted (to ARGB32 when their type carries alpha, else RGB32).
QImage working32(const QImage& image);

// The type a result of an operation that makes new colours has. `colour` is set when the result
// may hold colours that are not grey, `alpha` when it may hold transparency:
// bilevel and palette pictures become 24-bit (32-bit with alpha), grey stays grey unless colour
// comes in, and a type without alpha gains it when alpha comes in.
ImageType promote(ImageType from, bool colour, bool alpha);
inline bool isGreyType(ImageType t) { return t == ImageType::Grey8 || t == ImageType::Grey16Alpha; }
inline bool isGreyColour(QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); }
// The type of a result that mixes the picture's own colours with `added` (and alpha when set).
inline ImageType mixedType(ImageType from, QRgb added, bool alpha)
{
    return promote(from, !(isGreyType(from) && isGreyColour(added)), alpha);
}

// Reports progress every few rows; true to go on. Keeps the callback cheap to call per row.
class RowProgress {
public:
    RowProgress(const Progress& p, int rows) : p_(p), rows_(std::max(1, rows)) {}
    bool row(int y)
    {
        if (!p_ || (y & 63) != 0)
            return true;
        return p_(int(qint64(y) * 100 / rows_));
    }
    bool done() { return !p_ || p_(100); }

private:
    const Progress& p_;
    int rows_;
};

Result cancelled(const QString& source);

// Runs body(first, end) over the rows 0..rows in bands on the machine's cores (one band at a time
// per core; small pictures on the calling thread alone). The calling thread works too and is the
// only one that reports progress and asks whether to stop. False when stopped: the bands not yet
// begun are skipped. `pixelsPerRow` tells how much work a row is, to judge whether threads pay.
// The body must write only its own rows and must not call QImage::scanLine() (it detaches, which
// is not safe from several threads): take bits() and bytesPerLine() once beforehand.
bool parallelRows(int rows, qint64 pixelsPerRow, const Progress& progress,
                  const std::function<void(int first, int end)>& body);

// Row y of a picture's pixels, from the pointer and stride taken once before the threads start.
template <class T>
inline T* rowOf(uchar* bits, qsizetype bytesPerLine, int y)
{
    return reinterpret_cast<T*>(bits + bytesPerLine * y);
}
template <class T>
inline const T* rowOf(const uchar* bits, qsizetype bytesPerLine, int y)
{
    return reinterpret_cast<const T*>(bits + bytesPerLine * y);
}

// A new picture of src's size and format (src in 32-bit scan lines, see working32) whose row y
// row(s, d, y) writes from src's row y, in bands on the machine's cores as parallelRows runs them;
// `pixelCost` tells how much work a pixel is. A null picture when the size is refused, memory ran
// out or the progress callback stopped it (err says which). `row` must not call scanLine().
template <class RowFn>
QImage eachRow32(const QImage& src, qint64 pixelCost, const Progress& progress, ImagingError& err,
                 const QString& source, RowFn row)
{
    const int w = src.width(), h = src.height();
    QImage out = allocate(w, h, src.format(), err, source);
    if (out.isNull())
        return out;
    const uchar* sb = src.constBits();
    uchar* db = out.bits();
    const qsizetype sbpl = src.bytesPerLine(), dbpl = out.bytesPerLine();
    const bool ok = parallelRows(h, qint64(w) * pixelCost, progress, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            row(rowOf<QRgb>(sb, sbpl, y), rowOf<QRgb>(db, dbpl, y), y);
    });
    if (!ok) {
        err = cancelled(source).error;
        return QImage();
    }
    return out;
}

// The same where each pixel of the new picture is fn(the same pixel of src).
template <class PixelFn>
QImage eachPixel32(const QImage& src, qint64 pixelCost, const Progress& progress, ImagingError& err,
                   const QString& source, PixelFn fn)
{
    const int w = src.width();
    return eachRow32(src, pixelCost, progress, err, source, [w, &fn](const QRgb* s, QRgb* d, int) {
        for (int x = 0; x < w; ++x)
            d[x] = fn(s[x]);
    });
}

}  // namespace quendra::ops
