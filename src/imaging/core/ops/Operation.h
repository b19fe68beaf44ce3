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
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

#include "imaging/core/ImageTypes.h"
#include "imaging/core/ImagingError.h"

class QPainter;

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
// pool of buffers that pictures made this way give back when they are gone; a large picture the
// pool cannot serve frees the pool's idle buffers first, so that they never add to the working
// memory an operation declares.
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

// Reports progress as the rows go by: whenever the share done moves on by a percent (at most
// once a row, never per pixel); true to go on. Keeps the callback cheap to call per row.
// `rows` may be any count of work (a pass that is not row by row reports how much of it is done).
class RowProgress {
public:
    RowProgress(const Progress& p, qint64 rows) : p_(p), rows_(std::max<qint64>(1, rows)) {}
    bool row(qint64 y)
    {
        if (!p_)
            return true;
        const int percent = int(std::clamp<qint64>(y, 0, rows_) * 100 / rows_);
        if (percent == last_)
            return true;
        last_ = percent;
        return p_(percent);
    }
    bool done() { return !p_ || p_(100); }

private:
    Progress p_;  // a copy: a pass's progress is often a temporary
    qint64 rows_;
    int last_ = -1;
};

// An operation of several passes reports through one of these: each pass gets its share of the
// 0..100 the caller sees (by the weights given, in the order of the passes) and reports its own
// 0..100 through phase(i), so the reports rise steadily from the first pass to the last.
class Phases {
public:
    Phases(const Progress& p, std::initializer_list<int> weights) : p_(p)
    {
        int total = 0;
        for (int w : weights)
            total += std::max(0, w);
        int at = 0;
        for (int w : weights) {
            starts_.push_back(total > 0 ? at * 100 / total : 0);
            at += std::max(0, w);
        }
        starts_.push_back(100);
    }
    // Pass i's progress (none when the caller gave none, so that passes skip their reports).
    Progress phase(int i) const
    {
        if (!p_)
            return {};
        const int last = int(starts_.size()) - 2;
        const int k = std::clamp(i, 0, std::max(0, last));
        const int from = starts_[size_t(k)], span = starts_[size_t(k) + 1] - from;
        return [outer = p_, from, span](int percent) { return outer(from + std::clamp(percent, 0, 100) * span / 100); };
    }

private:
    Progress p_;
    std::vector<int> starts_;
};

// Refuses an operation whose working memory (bytes a pixel of its input, beside the input
// itself) passes the core's picture cap, with the cap's own message, before it allocates any.
// What an operation declares is what it holds at its peak, its result included (a test measures
// it at a cap of exactly that); the few rows each thread keeps of its own are not counted.
ImagingError checkWorkingMemory(qint64 width, qint64 height, qint64 bytesPerPixel, const QString& source);

// Limits the threads parallelRows uses (0: the machine's cores; a limit above the cores is used
// as given, so that a test runs several threads on any machine).
void setThreadLimit(int threads);
// How many threads parallelRows shares these rows over: one for a small picture, else the cores
// (or the limit) but at most 8 and at most one a band.
int threadsFor(int rows, qint64 pixelsPerRow);

// Bytes a pixel that working32 adds beside the picture: none when it is in 32-bit lines already.
inline qint64 working32Bytes(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ? 0 : 4;
}

Result cancelled(const QString& source);

// Runs body(first, end) over the rows 0..rows in bands on the machine's cores (one band at a time
// per core; small pictures on the calling thread alone). Progress goes by the rows done on all
// threads and is reported, and the stop asked, only on the calling thread: with several threads
// it reports as each band ends, and no report rises more than about a tenth over the one before
// however the threads are scheduled. False when stopped: the bands not yet begun are skipped.
// `pixelsPerRow` tells how much work a row is, to judge whether threads pay.
// The body must write only its own rows and must not call QImage::scanLine() (it detaches, which
// is not safe from several threads): take bits() and bytesPerLine() once beforehand.
bool parallelRows(int rows, qint64 pixelsPerRow, const Progress& progress,
                  const std::function<void(int first, int end)>& body);

// Scratch memory the bands of one parallelRows run work in, handed from band to band instead of
// made afresh for each: fresh memory costs a page fault per page, and a picture has hundreds of
// bands. take() lends a scratch no running band holds (made by `make` when none is free, so at
// most one a thread is ever made); the lease gives it back when it goes. What a scratch holds
// stays from the band before: a band must not rely on finding it cleared.
template <class T>
class BandScratch {
public:
    explicit BandScratch(std::function<T()> make) : make_(std::move(make)) {}
    class Lease {
    public:
        Lease(BandScratch& owner, std::unique_ptr<T> item) : owner_(owner), item_(std::move(item)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease()
        {
            const std::lock_guard<std::mutex> guard(owner_.lock_);
            owner_.free_.push_back(std::move(item_));
        }
        T& operator*() const { return *item_; }
        T* operator->() const { return item_.get(); }

    private:
        BandScratch& owner_;
        std::unique_ptr<T> item_;
    };
    Lease take()
    {
        {
            const std::lock_guard<std::mutex> guard(lock_);
            if (!free_.empty()) {
                std::unique_ptr<T> item = std::move(free_.back());
                free_.pop_back();
                return Lease(*this, std::move(item));
            }
        }
        return Lease(*this, std::make_unique<T>(make_()));
    }

private:
    std::function<T()> make_;
    std::mutex lock_;
    std::vector<std::unique_ptr<T>> free_;
};

// Paints onto `target` band after band of rows, reporting progress between the bands: Qt's
// painter has no progress of its own. paint(painter) draws everything in the target's
// coordinates; the painter it gets is set up for the band, and each band's pixels are the ones a
// single painting of the whole gives. How a band is set up:
//  - Rows: the band is a picture of its own over the target's rows, the painter moved up by its
//    first row, so only the band's rows are rasterised. Exact for shapes, text, gradients and
//    pictures laid at whole pixels, but not for a picture or texture sampled under a turn or a
//    scale (its sampling places are computed afresh).
//  - Clip: the painter on the whole target, clipped to the band: exact for everything, but every
//    band rasterises each shape over its whole extent.
// `bands` (1..32, fewer on a picture of fewer rows): each band draws the whole drawing again
// (outlines are stroked again), so a drawing of many points takes fewer. False when stopped (the
// target is then partly painted).
enum class Banding { Rows, Clip };
bool paintInBands(QImage& target, const Progress& progress, const std::function<void(QPainter&)>& paint,
                  int bands = 32, Banding how = Banding::Rows);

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
