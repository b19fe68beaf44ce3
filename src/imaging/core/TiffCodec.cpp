// TIFF writing through libtiff: every image type in its natural TIFF layout, the compressions of
// the save settings, and pages appended to an existing file. Reading goes through Qt's reader.
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include "imaging/core/CodecUtil.h"
#include <vector>
#include "imaging/core/ImageCodecs.h"
#include "imaging/core/PageProgress.h"
#include "imaging/core/PictureGuard.h"
#include "imaging/ImagingTexts.h"

#ifdef QUENDRA_HAVE_TIFF
#include <tiffio.h>
#endif

namespace quendra::codecs {

namespace detail {
bool writeTiff(const QImage& img, ImageType t, const QString& path, bool append, const SaveOptions& opt,
               ImagingError* err);
bool readTiff(const QByteArray& data, DecodeResult& res, const ProgressFn& progress);
}

// classic and big TIFF, either byte order
bool looksLikeTiff(const QByteArray& d)
{
    return d.startsWith(QByteArray("II*\0", 4)) || d.startsWith(QByteArray("MM\0*", 4)) ||
           d.startsWith(QByteArray("II+\0", 4)) || d.startsWith(QByteArray("MM\0+", 4));
}

namespace {
const QString kTiffSource = QStringLiteral("Imaging.TIFF");

#ifdef QUENDRA_HAVE_TIFF
// The last libtiff error on this thread, kept by tiffError cut to 511 characters; writeTiff clears
// it before writing and gives it as the failure text when writing fails.
thread_local QString t_lastTiffError;

void tiffError(const char* module, const char* fmt, va_list ap)
{
    char buf[512];
    vsnprintf(buf, sizeof buf, fmt, ap);
    t_lastTiffError = QString::fromLocal8Bit(buf);
    Q_UNUSED(module);
}
// Warnings are dropped, so they never reach t_lastTiffError.
void tiffWarning(const char*, const char*, va_list) {}

bool isTiffFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Only the first four bytes are read; a file that cannot be opened counts as not TIFF.
    return looksLikeTiff(f.read(4));
}
#endif
}  // namespace

#ifdef QUENDRA_HAVE_TIFF
namespace {
// libtiff reading from a byte array
struct MemFile {
    // The byte array libtiff reads through the mem callbacks must outlive the TIFF handle; memSeek
    // may move pos past the end, after which memRead gives 0 bytes.
    const QByteArray* data;
    toff_t pos;
};
tmsize_t memRead(thandle_t h, void* buf, tmsize_t n)
{
    auto* m = static_cast<MemFile*>(h);
    const toff_t size = toff_t(m->data->size());
    if (m->pos >= size || n <= 0)
        return 0;
    // Copies at most what is left: asking for 100 bytes with 30 left gives 30.
    const tmsize_t got = tmsize_t(std::min<toff_t>(toff_t(n), size - m->pos));
    memcpy(buf, m->data->constData() + m->pos, size_t(got));
    m->pos += toff_t(got);
    return got;
}
// Handles are opened "rm": read only, and 'm' keeps libtiff from mapping the file, as memMap
// declines too, so every read goes through memRead.
tmsize_t memWrite(thandle_t, void*, tmsize_t) { return 0; }
toff_t memSeek(thandle_t h, toff_t off, int whence)
{
    auto* m = static_cast<MemFile*>(h);
    const toff_t size = toff_t(m->data->size());
    // Any whence other than SEEK_CUR and SEEK_END counts from the start; the new position is not
    // bounded.
    toff_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? size : 0;
    m->pos = base + off;
    return m->pos;
}
int memClose(thandle_t) { return 0; }
toff_t memSize(thandle_t h) { return toff_t(static_cast<MemFile*>(h)->data->size()); }
int memMap(thandle_t, void**, toff_t*) { return 0; }
void memUnmap(thandle_t, void*, toff_t) {}

// One page in a layout this reader knows; false for anything else (tiles, planes, 16 bits...).
// room: what is left of the file's budget beside the pages read before.
bool readPage(TIFF* tif, qint64 dataSize, qint64 room, DecodedPage& page, ImagingError& err, bool& unsupported)
{
    // Reads the current directory as one page: it classes the layout, refuses data too short for
    // the claimed rows and pages too big for room, takes a picture in the matching format and
    // fills it row by row. False with unsupported set leaves the layout to another reader; false
    // with err set reports a corrupt or oversized page.
    uint32_t w = 0, h = 0;
    uint16_t bps = 1, spp = 1, photometric = 0, planar = PLANARCONFIG_CONTIG, fill = FILLORDER_MSB2LSB,
             orientation = ORIENTATION_TOPLEFT, compression = COMPRESSION_NONE;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fill);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    // Photometric is taken without a default: a page that lacks it is left to another reader.
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) {
        unsupported = true;
        return false;
    }
    uint16_t extraCount = 0;
    uint16_t* extra = nullptr;
    TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    // Associated alpha means the stored colours are premultiplied; they are divided back out
    // below.
    const bool associated = extraCount > 0 && extra && extra[0] == EXTRASAMPLE_ASSOCALPHA;

    // Example: 8-bit samples, four a pixel, with RGB photometric is rgb; 4-bit palette indices are
    // palette; 8-bit grey with a second sample is grey and read as grey with alpha.
    const bool bilevel = bps == 1 && spp == 1 &&
                         (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE);
    const bool palette = photometric == PHOTOMETRIC_PALETTE && spp == 1 && (bps == 1 || bps == 2 || bps == 4 || bps == 8);
    const bool grey = bps == 8 && (spp == 1 || spp == 2) &&
                      (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE);
    const bool rgb = bps == 8 && (spp == 3 || spp == 4) && photometric == PHOTOMETRIC_RGB;
    // Only stripped, interleaved, most-significant-bit-first, top-left pages are read; any other
    // layout is left to another reader.
    if (TIFFIsTiled(tif) || planar != PLANARCONFIG_CONTIG || fill != FILLORDER_MSB2LSB ||
        orientation != ORIENTATION_TOPLEFT || !(bilevel || palette || grey || rgb)) {
        unsupported = true;
        return false;
    }
    if (!imaging::checkClaimedSize(w, h, &err, kTiffSource))
        return false;
    const tmsize_t lineSize = TIFFScanlineSize(tif);
    if (lineSize <= 0) {
        unsupported = true;
        return false;
    }
    // A file too short to hold the rows its header claims, even at its compression's best ratio,
    // is refused before the picture is taken (fax and JPEG data have no such bound).
    qint64 bestRatio = 0;
    switch (compression) {
    case COMPRESSION_NONE: bestRatio = 1; break;
    case COMPRESSION_PACKBITS: bestRatio = 64; break;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: bestRatio = 1032; break;
    case COMPRESSION_LZW: bestRatio = 4096; break;
    default: break;
    }
    // Example: with LZW's 4096, a 1000-byte file may claim at most 4,096,000 bytes of rows, so an
    // RGB page 10,000 pixels wide (30,000 bytes a row) may have at most 136 rows; other
    // compressions keep bestRatio 0 and get no bound.
    if (bestRatio > 0 && dataSize * bestRatio < qint64(lineSize) * h) {
        err = detail::corrupt(kTiffSource);
        return false;
    }
    // the page is judged beside the pages before it, in the bytes its picture takes, before it is
    // taken
    const int depth = bilevel ? 1 : (palette || (grey && spp == 1)) ? 8 : 32;
    // Rows are counted as Qt stores them, padded to 32 bits: a 1000-pixel bilevel row takes (1000
    // + 31) / 32 * 4 = 128 bytes, the same row at 32 bits 4000.
    if ((qint64(w) * depth + 31) / 32 * 4 * h > room) {
        err = ImagingError{imaging_errors::OutOfMemory, imaging::texts::tooLarge(), kTiffSource};
        return false;
    }
    std::vector<uchar> line(static_cast<size_t>(lineSize));
    QImage img;
    ImageType type = ImageType::Rgb24;
    if (bilevel) {
        img = QImage(int(w), int(h), QImage::Format_Mono);
        if (!imaging::checkAllocated(img, &err, kTiffSource))
            return false;
        // Format_Mono keeps the first pixel in each byte's top bit, as the
        // most-significant-bit-first fill does, so rows are copied byte for byte and the colour
        // table gives index 0 its photometric meaning.
        if (photometric == PHOTOMETRIC_MINISBLACK)
            img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        else
            img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        type = ImageType::Bilevel;
    } else if (palette) {
        uint16_t *rr = nullptr, *gg = nullptr, *bb = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &rr, &gg, &bb)) {
            unsupported = true;
            return false;
        }
        // The map holds 1 << bps entries a channel: 16 for 4-bit indices.
        const int n = 1 << bps;
        bool eightBit = true;  // some writers store 8-bit values in the 16-bit map
        for (int i = 0; i < n; ++i)
            eightBit = eightBit && rr[i] < 256 && gg[i] < 256 && bb[i] < 256;
        QVector<QRgb> table;
        for (int i = 0; i < n; ++i)
            table.push_back(eightBit ? qRgb(rr[i], gg[i], bb[i]) : qRgb(rr[i] >> 8, gg[i] >> 8, bb[i] >> 8));
        img = QImage(int(w), int(h), QImage::Format_Indexed8);
        if (!imaging::checkAllocated(img, &err, kTiffSource))
            return false;
        img.setColorTable(table);
        type = ImageType::Palette8;
    } else if (grey && spp == 1) {
        img = QImage(int(w), int(h), QImage::Format_Grayscale8);
        type = ImageType::Grey8;
    } else {
        img = QImage(int(w), int(h), spp == 3 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
        type = grey ? ImageType::Grey16Alpha : spp == 3 ? ImageType::Rgb24 : ImageType::Rgba32;
    }
    if (!imaging::checkAllocated(img, &err, kTiffSource))
        return false;
    for (uint32_t y = 0; y < h; ++y) {
        // Rows are asked for in order from 0, as scanline reading of compressed strips needs.
        if (TIFFReadScanline(tif, line.data(), y, 0) < 0) {
            err = detail::corrupt(kTiffSource);
            return false;
        }
        uchar* dst = img.scanLine(int(y));
        const uchar* s = line.data();
        if (bilevel) {
            memcpy(dst, s, std::min<size_t>(size_t(img.bytesPerLine()), size_t(lineSize)));
        } else if (palette) {
            for (uint32_t x = 0; x < w; ++x) {
                const uint32_t bit = x * bps;
                // Indices are packed from each byte's top bit: with bps 4, pixel 3 starts at bit
                // 12, so it is byte 1 shifted right by 8 - 4 - 4 = 0, its low four bits.
                dst[x] = uchar((s[bit / 8] >> (8 - bps - bit % 8)) & ((1 << bps) - 1));
            }
        } else if (grey && spp == 1) {
            for (uint32_t x = 0; x < w; ++x)
                dst[x] = photometric == PHOTOMETRIC_MINISWHITE ? uchar(255 - s[x]) : s[x];
        } else {
            QRgb* d = reinterpret_cast<QRgb*>(dst);
            for (uint32_t x = 0; x < w; ++x) {
                int cr, cg, cb, a = 255;
                if (grey) {
                    cr = cg = cb = photometric == PHOTOMETRIC_MINISWHITE ? 255 - s[x * 2] : s[x * 2];
                    a = s[x * 2 + 1];
                } else {
                    cr = s[x * spp];
                    cg = s[x * spp + 1];
                    cb = s[x * spp + 2];
                    if (spp == 4)
                        a = s[x * spp + 3];
                }
                // Dividing by alpha undoes the premultiplying: red 64 at alpha 128 becomes 127;
                // alpha 0 and 255 leave the values as they are.
                if (associated && a > 0 && a < 255) {
                    cr = std::min(255, cr * 255 / a);
                    cg = std::min(255, cg * 255 / a);
                    cb = std::min(255, cb * 255 / a);
                }
                d[x] = qRgba(cr, cg, cb, a);
            }
        }
    }
    if (palette) {
        // a palette of greys in order is a grey picture
        type = imaging::typeOf(img);
        img = imaging::normalise(img);
    }
    page.image = img;
    page.type = type;
    return true;
}
}  // namespace
#endif

namespace detail {

#if defined(QUENDRA_HAVE_TIFF) && TIFFLIB_VERSION >= 20221213
namespace {

// The JPEG scans of one page whose strips or tiles are JPEG. libtiff hands each strip (new style)
// to the JPEG decoder, or builds the old style's from its interchange stream and strips, and the
// decoder decodes every scan over the whole strip: each is held to the rule of one JPEG
// (jpegScanLimit of its pixels), and the page's strips together to the rule of one JPEG of all
// their pixels. `walked` counts the bytes looked at over every page: strips that point into the
// same bytes again and again are refused once they make many times the file.
TiffCheck jpegScansOfPage(TIFF* tif, const QByteArray& data, qint64& walked)
{
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    // Pages of any other compression pass without a look.
    if (compression != COMPRESSION_JPEG && compression != COMPRESSION_OJPEG)
        return TiffCheck::Ok;
    const uint64_t size = uint64_t(data.size());
    // Bytes looked at may reach about twice the file plus 64 KiB over all pages: a 1,000,000-byte
    // file allows 2,065,536.
    const qint64 walkLimit = 2 * data.size() + 64 * 1024;
    qint64 work = 0;    // pixel-scans the decoder would do
    qint64 pixels = 0;  // of all the JPEG counted
    // one JPEG from `offset`, `bytes` long (to the end of the file when 0); false when refused
    const auto count = [&](uint64_t offset, uint64_t bytes, qint64 nominalPixels) {
        // Offsets past the end are passed over, and lengths are cut at the end of the data.
        if (offset >= size)
            return true;
        const qint64 n = qint64(std::min<uint64_t>(bytes == 0 ? size - offset : bytes, size - offset));
        walked += n;
        if (walked > walkLimit)
            return false;
        qint64 framePixels = 0;
        const int scans = imaging::jpegScanCount(QByteArray::fromRawData(data.constData() + offset, n),
                                                 imaging::kMaxJpegScans, &framePixels);
        // The pixels of the frame header are used when found, otherwise those the strip or tile
        // should hold, never fewer than 1; each scan counts as one pass over all of them.
        const qint64 p = std::max<qint64>(1, framePixels > 0 ? framePixels : nominalPixels);
        if (scans > imaging::jpegScanLimit(p))
            return false;
        work += scans * p;
        pixels += p;
        return true;
    };
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    qint64 unitPixels = 0;
    if (TIFFIsTiled(tif)) {
        uint32_t tw = 0, th = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
        unitPixels = qint64(tw) * th;
    } else {
        // A strip holds rows-per-strip rows, by default the whole height and never more: a
        // 500-wide page with 64 rows a strip gives 32,000 pixels a strip.
        uint32_t rows = h;
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rows);
        unitPixels = qint64(w) * std::min(rows, h);
    }
    if (compression == COMPRESSION_OJPEG) {
        // the old style's stream of tables, frame and often the whole picture
        uint64_t at = 0, bytes = 0;
        if (TIFFGetField(tif, TIFFTAG_JPEGIFOFFSET, &at) && at > 0) {
            TIFFGetField(tif, TIFFTAG_JPEGIFBYTECOUNT, &bytes);
            if (!count(at, bytes, qint64(w) * h))
                return TiffCheck::TooComplex;
        }
    }
    const uint32_t units = TIFFNumberOfStrips(tif);  // tiles, for a tiled page
    for (uint32_t i = 0; i < units; ++i) {
        int failed = 0;
        const uint64_t bytes = TIFFGetStrileByteCount(tif, i);
        const uint64_t at = TIFFGetStrileOffsetWithErr(tif, i, &failed);
        // Strips whose offset cannot be read, or which are empty, are passed over.
        if (failed || bytes == 0)
            continue;
        if (!count(at, bytes, unitPixels))
            return TiffCheck::TooComplex;
    }
    // The fixed work allowance, but never less than kJpegScansAnyEncoderWrites scans over every
    // counted pixel nor more than kMaxJpegScans scans over them.
    const qint64 allowed = std::clamp<qint64>(imaging::kJpegScanPixelWork, imaging::kJpegScansAnyEncoderWrites * pixels,
                                              qint64(imaging::kMaxJpegScans) * pixels);
    return work > allowed ? TiffCheck::TooComplex : TiffCheck::Ok;
}

}  // namespace
#endif

// Opens the bytes through libtiff with the picture cap on each single allocation and walks up to
// 4096 directories, refusing a page whose strip or tile exceeds the cap or whose JPEG data holds
// too many scans; bytes that do not look like TIFF, and builds without the needed libtiff, pass as
// Ok.
TiffCheck checkTiff(const QByteArray& data)
{
    const bool tiff = looksLikeTiff(data);
#if defined(QUENDRA_HAVE_TIFF) && TIFFLIB_VERSION >= 20221213
    if (!tiff)
        return TiffCheck::Ok;
    // libtiff's handlers are process-wide, so they are set again on each call; messages land in
    // this thread's t_lastTiffError.
    TIFFSetErrorHandler(tiffError);
    TIFFSetWarningHandler(tiffWarning);
    MemFile mem{&data, 0};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(imaging::maxPictureBytes()));
    TIFF* tif = TIFFClientOpenExt("memory", "rm", &mem, memRead, memWrite, memSeek, memClose, memSize, memMap,
                                  memUnmap, options);
    TIFFOpenOptionsFree(options);
    if (!tif)
        return TiffCheck::Unreadable;
    // every directory a reader may be asked for (as many pages as are read at most): the strip or
    // tile a reader decodes at a time within the cap, and the JPEG in them within its scans
    qint64 walked = 0;
    const auto page = [&] {
        // The one strip or tile libtiff decodes at a time; 0 means the page cannot be read.
        const uint64_t unit = TIFFIsTiled(tif) ? TIFFTileSize64(tif) : TIFFStripSize64(tif);
        if (unit == 0)
            return TiffCheck::Unreadable;
        if (unit > uint64_t(imaging::maxPictureBytes()))
            return TiffCheck::TooLarge;
        return jpegScansOfPage(tif, data, walked);
    };
    // The same 4096-page limit as readTiff, so every page it may decode has been checked here.
    const int counted = std::min<int>(TIFFNumberOfDirectories(tif), 4096);
    TiffCheck result = page();
    int read = 1;
    while (result == TiffCheck::Ok && read < counted && TIFFReadDirectory(tif)) {
        result = page();
        ++read;
    }
    TIFFClose(tif);
    // Fewer directories read than counted, with no page refused, means a directory failed to read.
    if (result == TiffCheck::Ok && read < counted)
        return TiffCheck::Unreadable;
    return result;
#else
    Q_UNUSED(tiff);
    return TiffCheck::Ok;  // without libtiff of our own, Qt's reader is the only one
#endif
}

bool tiffDirectoriesWithinCap(const QByteArray& data)
{
    // TooComplex counts as within the cap here; only Unreadable and TooLarge do not.
    const TiffCheck check = checkTiff(data);
    return check != TiffCheck::Unreadable && check != TiffCheck::TooLarge;
}

bool readTiff(const QByteArray& data, DecodeResult& res, const ProgressFn& progress)
{
#ifndef QUENDRA_HAVE_TIFF
    Q_UNUSED(data);
    Q_UNUSED(res);
    Q_UNUSED(progress);
    return false;
#else
    // what libtiff would do with the file is judged before a page is decoded; a file it cannot
    // read within the cap is left to the picture gate, which refuses it as well
    const TiffCheck check = checkTiff(data);
    // Returning false gives no result of its own; returning true means res holds the pages or the
    // reason they were refused.
    if (check == TiffCheck::Unreadable)
        return false;
    if (check != TiffCheck::Ok) {
        res = DecodeResult{};
        res.formatCode = format_codes::Tif;
        res.error = ImagingError{imaging_errors::OutOfMemory,
                                 check == TiffCheck::TooLarge ? imaging::texts::tooLarge() : imaging::texts::tooComplex(),
                                 kTiffSource};
        return true;
    }
    TIFFSetErrorHandler(tiffError);
    TIFFSetWarningHandler(tiffWarning);
    MemFile mem{&data, 0};
#if TIFFLIB_VERSION >= 20221213
    // libtiff's own buffers (strips, tag arrays) are held to the picture cap as well
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(imaging::maxPictureBytes()));
    TIFF* tif = TIFFClientOpenExt("memory", "rm", &mem, memRead, memWrite, memSeek, memClose, memSize, memMap,
                                  memUnmap, options);
    TIFFOpenOptionsFree(options);
#else
    TIFF* tif = TIFFClientOpen("memory", "rm", &mem, memRead, memWrite, memSeek, memClose, memSize, memMap, memUnmap);
#endif
    if (!tif)
        return false;
    DecodeResult out;
    out.formatCode = format_codes::Tif;
    // Even when no directory is counted, the one the file opened on is still tried as a page.
    const int count = std::max<int>(1, TIFFNumberOfDirectories(tif));
    imaging::PictureBudget budget;  // the pages of the file share one cap
    bool unsupported = false;
    int index = 0;
    detail::PageProgress pageProgress(progress, std::min(count, 4096));
    if (!pageProgress.start()) {
        TIFFClose(tif);
        res = DecodeResult{};
        res.error = ImagingError{imaging_errors::Cancelled, imaging::texts::cancelled(), kTiffSource};
        return true;
    }
    do {
        DecodedPage page;
        ImagingError err;
        // A layout this reader does not know sends the whole file back with false, dropping pages
        // already read; any other failure becomes the file's error.
        if (!readPage(tif, data.size(), budget.left(), page, err, unsupported)) {
            TIFFClose(tif);
            if (unsupported)
                return false;
            res = DecodeResult{};
            res.formatCode = format_codes::Tif;
            res.error = err;
            return true;
        }
        // Each page taken lessens the room left for the pages after it.
        budget.take(page.image.sizeInBytes());
        out.pages.push_back(page);
        ++index;
        if (!pageProgress.pagesDone(index)) {
            TIFFClose(tif);
            res = DecodeResult{};
            res.error = ImagingError{imaging_errors::Cancelled, imaging::texts::cancelled(), kTiffSource};
            return true;
        }
    } while (index < 4096 && TIFFReadDirectory(tif));
    TIFFClose(tif);
    res = out;
    return true;
#endif
}

}  // namespace detail

namespace detail {

bool writeTiff(const QImage& in, ImageType t, const QString& path, bool append, const SaveOptions& opt,
               ImagingError* err)
{
    auto fail = [&](long n, const QString& d) {
        if (err)
            *err = ImagingError{n, d, kTiffSource};
        return false;
    };
#ifndef QUENDRA_HAVE_TIFF
    // Without libtiff a new file is written through Qt's TIFF writer, and appending is refused.
    if (append)
        return fail(imaging_errors::NotSupported, imaging::texts::noTiffSupport());
    QImageWriter w(path, "tiff");
    if (!w.write(in))
        return fail(imaging_errors::FileAccess, imaging::texts::cannotWrite());
    return true;
#else
    // An existing file must already be TIFF to have a page appended; a missing one is created by
    // mode "a".
    if (append && QFileInfo::exists(path) && !isTiffFile(path))
        return fail(imaging_errors::InvalidPicture, imaging::texts::notTiff());
    TIFFSetErrorHandler(tiffError);
    TIFFSetWarningHandler(tiffWarning);
    t_lastTiffError.clear();

    QImage img;
    int samples = 1, bits = 8, photometric = PHOTOMETRIC_MINISBLACK;
    bool extraAlpha = false;
    switch (t) {
    case ImageType::Bilevel: {
        img = in.convertToFormat(QImage::Format_Mono);
        bits = 1;
        const auto ct = img.colorTable();
        // When the mono table's first entry is the lighter, index 0 is white, so the page is
        // written min-is-white and the pixel bits keep their meaning.
        photometric = ct.size() >= 2 && qGray(ct[0]) > qGray(ct[1]) ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK;
        break;
    }
    case ImageType::Palette8:
        img = in.convertToFormat(QImage::Format_Indexed8);
        photometric = PHOTOMETRIC_PALETTE;
        break;
    case ImageType::Grey8: img = in.convertToFormat(QImage::Format_Grayscale8); break;
    case ImageType::Grey16Alpha:
        img = in.convertToFormat(QImage::Format_ARGB32);
        samples = 2;
        extraAlpha = true;
        break;
    case ImageType::Rgb24:
        img = in.convertToFormat(QImage::Format_RGB32);
        samples = 3;
        photometric = PHOTOMETRIC_RGB;
        break;
    case ImageType::Palette8Alpha:  // TIFF palettes have no alpha: written as RGBA
    case ImageType::Rgba32:
        img = in.convertToFormat(QImage::Format_ARGB32);
        samples = 4;
        photometric = PHOTOMETRIC_RGB;
        extraAlpha = true;
        break;
    }
    if (img.isNull())
        return fail(imaging_errors::OutOfMemory, imaging::texts::outOfMemory());

    int compression = COMPRESSION_NONE;
    switch (opt.tiffCompression) {
    case TiffCompression::None: break;
    case TiffCompression::G3Fax: compression = COMPRESSION_CCITTFAX3; break;
    case TiffCompression::G4Fax: compression = COMPRESSION_CCITTFAX4; break;
    case TiffCompression::Jpeg: compression = COMPRESSION_JPEG; break;
    case TiffCompression::PackBits: compression = COMPRESSION_PACKBITS; break;
    case TiffCompression::Deflate: compression = COMPRESSION_ADOBE_DEFLATE; break;
    case TiffCompression::Lzw: compression = COMPRESSION_LZW; break;
    }
    // Fax compressions only take bilevel pictures, JPEG only 8-bit grey and RGB; other pictures
    // asked for them are written with LZW, which keeps every pixel.
    if ((compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4) && t != ImageType::Bilevel)
        compression = COMPRESSION_LZW;
    if (compression == COMPRESSION_JPEG && !(t == ImageType::Grey8 || t == ImageType::Rgb24))
        compression = COMPRESSION_LZW;
    // A compression the linked libtiff was built without falls back to none.
    if (!TIFFIsCODECConfigured(uint16_t(compression)))
        compression = COMPRESSION_NONE;

    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), append ? "a" : "w");
    if (!tif)
        return fail(imaging_errors::FileAccess, imaging::texts::cannotWrite());
    const uint32_t w = uint32_t(img.width()), h = uint32_t(img.height());
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(photometric));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(compression));
    if (compression == COMPRESSION_JPEG)
        TIFFSetField(tif, TIFFTAG_JPEGQUALITY, std::clamp(opt.jpegQuality, 1, 100));
    if (extraAlpha) {
        // Alpha is stored as unassociated, matching ARGB32's unpremultiplied colours, so readPage
        // leaves it as it is.
        const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    }
    // 3780 dots a metre is about 96 DPI: 3780 * 0.0254 = 96.01.
    const double dpmX = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() : 3780;
    const double dpmY = img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() : 3780;
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(dpmX * 0.0254));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(dpmY * 0.0254));
    // Appended pages are marked as pages of a multi-page file; a new file's page gets 0.
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, uint32_t(append ? FILETYPE_PAGE : 0));
    if (photometric == PHOTOMETRIC_PALETTE) {
        std::vector<uint16_t> rr(256), gg(256), bb(256);
        const auto ct = img.colorTable();
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < ct.size() ? ct[i] : qRgb(0, 0, 0);
            // Times 257 spreads 8 bits over 16: 255 becomes 65535, and readPage's >> 8 gives 255
            // back.
            rr[i] = uint16_t(qRed(c) * 257);
            gg[i] = uint16_t(qGreen(c) * 257);
            bb[i] = uint16_t(qBlue(c) * 257);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, rr.data(), gg.data(), bb.data());
    }
    // libtiff picks the rows a strip from its default strip size.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));

    // Bilevel rows are packed 8 pixels a byte, so 10 pixels take 2 bytes; others take one byte a
    // sample.
    const tmsize_t lineBytes = bits == 1 ? (w + 7) / 8 : tmsize_t(w) * samples;
    std::vector<uchar> line(static_cast<size_t>(lineBytes));
    bool ok = true;
    for (uint32_t y = 0; y < h && ok; ++y) {
        const uchar* s = img.constScanLine(int(y));
        if (samples == 1) {
            // Single-sample rows are copied as they are: the first lineBytes of a Mono, indexed or
            // grey scanline.
            memcpy(line.data(), s, size_t(lineBytes));
        } else {
            const QRgb* p = reinterpret_cast<const QRgb*>(s);
            uchar* o = line.data();
            for (uint32_t x = 0; x < w; ++x) {
                // Grey with alpha takes red as the grey value, then alpha.
                if (samples == 2) {
                    *o++ = uchar(qRed(p[x]));
                    *o++ = uchar(qAlpha(p[x]));
                } else {
                    *o++ = uchar(qRed(p[x]));
                    *o++ = uchar(qGreen(p[x]));
                    *o++ = uchar(qBlue(p[x]));
                    if (samples == 4)
                        *o++ = uchar(qAlpha(p[x]));
                }
            }
        }
        // Rows go in order from 0, as scanline writing with compression needs, and the loop stops
        // at the first row that fails.
        ok = TIFFWriteScanline(tif, line.data(), y, 0) >= 0;
    }
    // Writing the directory finishes the page; it is skipped once a row has failed.
    ok = ok && TIFFWriteDirectory(tif);
    TIFFClose(tif);
    if (!ok)
        return fail(imaging_errors::FileAccess,
                    t_lastTiffError.isEmpty() ? imaging::texts::cannotWrite() : t_lastTiffError);
    return true;
#endif
}

}  // namespace detail
}  // namespace quendra::codecs
