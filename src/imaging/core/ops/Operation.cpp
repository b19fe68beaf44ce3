#include "imaging/core/ops/Operation.h"

#include <QPainter>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "imaging/ImagingTexts.h"

namespace quendra::ops {

Result failure(long number, const QString& description, const QString& source)
{
    Result r;
    r.error = ImagingError{number, description, source};
    return r;
}

Result success(QImage image, ImageType type)
{
    Result r;
    r.picture = Picture{std::move(image), type};
    return r;
}

Result cancelled(const QString& source)
{
    return failure(imaging_errors::Cancelled, imaging::texts::cancelled(), source);
}

bool sizeAllowed(qint64 width, qint64 height)
{
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

ImagingError checkEditSize(qint64 width, qint64 height, const QString& source)
{
    if (!sizeAllowed(width, height))
        return ImagingError{imaging_errors::InvalidArgument, imaging::texts::badEditSize(), source};
    ImagingError err;
    if (!imaging::checkSize(width, height, &err, source))
        return err;
    return {};
}

ImagingError checkWorkingMemory(qint64 width, qint64 height, qint64 bytesPerPixel, const QString& source)
{
    ImagingError err;
    if (!imaging::checkSize(width, height, &err, source, std::max<qint64>(1, bytesPerPixel)))
        return err;
    return {};
}

namespace {
std::atomic<int> g_threadLimit{0};
}  // namespace

void setThreadLimit(int threads) { g_threadLimit.store(std::max(0, threads)); }

namespace {
// Large pictures are made in buffers that go back to a small pool when their last picture is
// gone: fresh memory costs the system far more (a page fault per page) than one pass over it, and
// an editing session frees pictures of the sizes it will ask for next. The pool keeps at most a
// few buffers and a bounded number of bytes; anything beyond is freed at once.
constexpr size_t kPoolMinBytes = size_t(1) << 20;
constexpr size_t kPoolMaxBuffers = 3;
constexpr size_t kPoolMaxBytes = size_t(256) << 20;

struct Buffer {
    uchar* data = nullptr;
    size_t size = 0;
};

struct Pool {
    std::mutex lock;
    std::vector<Buffer> idle;
    size_t bytes = 0;
};

Pool& pool()
{
    static Pool* p = new Pool;  // never destroyed: pictures may outlive static destruction
    return *p;
}

void giveBack(void* info)
{
    auto* b = static_cast<Buffer*>(info);
    Pool& p = pool();
    {
        std::lock_guard<std::mutex> guard(p.lock);
        if (p.idle.size() < kPoolMaxBuffers && p.bytes + b->size <= kPoolMaxBytes) {
            p.idle.push_back(*b);
            p.bytes += b->size;
            delete b;
            return;
        }
    }
    std::free(b->data);
    delete b;
}

void freeIdle(Pool& p)
{
    for (const Buffer& b : p.idle)
        std::free(b.data);
    p.idle.clear();
    p.bytes = 0;
}

// A buffer of `size` bytes from the pool, else fresh (null when memory ran out). Memory is taken
// fresh only once the idle buffers are gone: kept beside it, they would raise an operation's peak
// above the working memory it declares (a filter of several passes gives back a picture of one
// size and asks for one of another).
uchar* takeBuffer(size_t size)
{
    Pool& p = pool();
    {
        std::lock_guard<std::mutex> guard(p.lock);
        for (size_t i = 0; i < p.idle.size(); ++i)
            if (p.idle[i].size == size) {
                uchar* data = p.idle[i].data;
                p.bytes -= size;
                p.idle.erase(p.idle.begin() + qsizetype(i));
                return data;
            }
        freeIdle(p);
    }
    return static_cast<uchar*>(std::malloc(size));
}
}  // namespace

void releasePooledBuffers()
{
    Pool& p = pool();
    std::lock_guard<std::mutex> guard(p.lock);
    freeIdle(p);
}

QImage allocate(int width, int height, QImage::Format format, ImagingError& err, const QString& source)
{
    err = checkEditSize(width, height, source);
    if (err.isSet())
        return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = ((qsizetype(width) * depth + 31) / 32) * 4;
    const size_t size = size_t(bytesPerLine) * size_t(height);
    QImage img;
    if (size >= kPoolMinBytes && format != QImage::Format_Indexed8 && format != QImage::Format_Mono) {
        if (uchar* data = takeBuffer(size)) {
            auto* info = new Buffer{data, size};
            img = QImage(data, width, height, bytesPerLine, format, &giveBack, info);
            if (img.isNull())
                giveBack(info);
        }
    } else {
        // not served by the pool: its idle buffers go first, as above
        if (size >= kPoolMinBytes)
            releasePooledBuffers();
        img = QImage(width, height, format);
    }
    if (img.isNull())
        err = ImagingError{imaging_errors::OutOfMemory, imaging::texts::outOfMemory(), source};
    return img;
}

QImage working32(const QImage& image)
{
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

ImageType promote(ImageType from, bool colour, bool alpha)
{
    switch (from) {
    case ImageType::Grey8:
        if (colour)
            return alpha ? ImageType::Rgba32 : ImageType::Rgb24;
        return alpha ? ImageType::Grey16Alpha : ImageType::Grey8;
    case ImageType::Grey16Alpha:
        return colour ? ImageType::Rgba32 : ImageType::Grey16Alpha;
    case ImageType::Rgba32:
    case ImageType::Palette8Alpha:
        return ImageType::Rgba32;
    case ImageType::Bilevel:
    case ImageType::Palette8:
    case ImageType::Rgb24:
        break;
    }
    return alpha ? ImageType::Rgba32 : ImageType::Rgb24;
}

namespace {
// Bands of about 64k pixels and at most a 32nd of the picture, so progress moves in steps.
int bandRows(int rows, qint64 pixelsPerRow)
{
    return int(std::clamp<qint64>(std::min<qint64>(65536 / std::max<qint64>(1, pixelsPerRow), (rows + 31) / 32), 1, 256));
}
}  // namespace

int threadsFor(int rows, qint64 pixelsPerRow)
{
    if (rows <= 0 || qint64(rows) * std::max<qint64>(1, pixelsPerRow) < 200000)
        return 1;
    const int band = bandRows(rows, pixelsPerRow);
    const int bands = (rows + band - 1) / band;
    const int limit = g_threadLimit.load();
    const unsigned cores = limit > 0 ? unsigned(limit) : std::max(1u, std::thread::hardware_concurrency());
    return int(std::min<unsigned>({cores, 8u, unsigned(bands)}));
}

bool parallelRows(int rows, qint64 pixelsPerRow, const Progress& progress,
                  const std::function<void(int first, int end)>& body)
{
    if (rows <= 0)
        return !progress || (progress(0) && progress(100));
    if (progress && !progress(0))
        return false;
    const int band = bandRows(rows, pixelsPerRow);
    const int bands = (rows + band - 1) / band;
    const int threads = threadsFor(rows, pixelsPerRow);
    if (threads == 1) {
        int lastReported = 0;
        for (int b = 0; b < bands; ++b) {
            const int first = b * band, end = std::min(rows, first + band);
            body(first, end);
            const int percent = int(qint64(end) * 100 / rows);
            if (progress && percent > lastReported && percent < 100) {
                lastReported = percent;
                if (!progress(percent))
                    return false;
            }
        }
        return !progress || progress(100);
    }
    // Several threads: progress goes by the rows all of them have done. The calling thread only
    // reports (the callback is not safe to call from another thread), waking as each band ends;
    // a band is begun only while its end lies within a tenth of the rows of what was last
    // reported, so that however the system schedules the threads no report leaps further.
    const int window = std::max(band, rows / 10);
    std::mutex lock;
    std::condition_variable bandEnded, mayGoOn;
    int next = 0, rowsDone = 0, working = threads;  // the workers not yet finished
    int allowedEnd = progress ? window : rows;
    bool stop = false;
    auto worker = [&] {
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            mayGoOn.wait(guard, [&] { return stop || next >= bands || std::min(rows, (next + 1) * band) <= allowedEnd; });
            if (stop || next >= bands)
                break;
            const int first = next++ * band, end = std::min(rows, first + band);
            guard.unlock();
            body(first, end);
            guard.lock();
            rowsDone += end - first;
            bandEnded.notify_one();
        }
        --working;
        bandEnded.notify_one();
    };
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(threads));
    for (int i = progress ? 0 : 1; i < threads; ++i)
        helpers.emplace_back(worker);
    if (!progress) {
        worker();
    } else {
        std::unique_lock<std::mutex> guard(lock);
        int seen = 0, lastReported = 0;
        while (working > 0) {
            bandEnded.wait(guard, [&] { return working == 0 || (!stop && rowsDone != seen); });
            if (stop || rowsDone == seen)
                continue;
            seen = rowsDone;
            const int percent = int(qint64(seen) * 100 / rows);
            if (percent > lastReported && percent < 100) {
                guard.unlock();
                const bool goOn = progress(percent);
                guard.lock();
                lastReported = percent;
                stop = !goOn;
            }
            allowedEnd = seen + window;
            mayGoOn.notify_all();
        }
    }
    for (auto& t : helpers)
        t.join();
    if (stop)
        return false;
    return !progress || progress(100);
}

bool paintInBands(QImage& target, const Progress& progress, const std::function<void(QPainter&)>& paint, int bands,
                  Banding how)
{
    const int h = target.height();
    if (progress && !progress(0))
        return false;
    const int count = std::clamp(bands, 1, 32);
    const int band = std::max(1, (h + count - 1) / count);
    uchar* bits = target.bits();
    const qsizetype bytesPerLine = target.bytesPerLine();
    for (int first = 0; first < h; first += band) {
        const int rows = std::min(band, h - first);
        if (how == Banding::Rows) {
            QImage strip(bits + bytesPerLine * first, target.width(), rows, bytesPerLine, target.format());
            strip.setDotsPerMeterX(target.dotsPerMeterX());
            strip.setDotsPerMeterY(target.dotsPerMeterY());
            strip.setDevicePixelRatio(target.devicePixelRatio());
            QPainter painter(&strip);
            painter.translate(0, -first);
            paint(painter);
        } else {
            QPainter painter(&target);
            painter.setClipRect(QRect(0, first, target.width(), rows));
            paint(painter);
        }
        if (progress && !progress(int(qint64(first + rows) * 100 / h)))
            return false;
    }
    return true;
}

}  // namespace quendra::ops
