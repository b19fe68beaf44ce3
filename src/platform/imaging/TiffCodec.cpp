// TIFF writing through libtiff: every image type in its natural TIFF layout, the compressions of
// the save settings, and pages appended to an existing file. Reading goes through Qt's reader.
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include "platform/imaging/CodecUtil.h"
#include "platform/imaging/ImageCodecs.h"
#include "platform/imaging/ImagingTexts.h"

#ifdef QUENDRA_HAVE_TIFF
#include <tiffio.h>
#endif

namespace quendra::codecs {

namespace detail {
bool writeTiff(const QImage& img, ImageType t, const QString& path, bool append, const SaveOptions& opt,
               ImagingError* err);
}

namespace {
// Source name put into every ImagingError this file returns.
const QString kSource = QStringLiteral("Imaging.TIFF");

#ifdef QUENDRA_HAVE_TIFF
// Last libtiff error of this thread, cleared before each write and shown in place of the generic
// text when a write fails.
thread_local QString t_lastTiffError;

// libtiff's message is formatted into 512 bytes, and vsnprintf cuts longer ones.
void tiffError(const char* module, const char* fmt, va_list ap)
{
    char buf[512];
    vsnprintf(buf, sizeof buf, fmt, ap);
    t_lastTiffError = QString::fromLocal8Bit(buf);
    Q_UNUSED(module);
}
// Warnings are dropped, so they neither print nor replace an error text.
void tiffWarning(const char*, const char*, va_list) {}

// True only when the first four bytes are a classic TIFF or BigTIFF header in either byte order.
// An unreadable or shorter file gives false.
bool isTiffFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4);
    return head == QByteArray("II*\0", 4) || head == QByteArray("MM\0*", 4) || head == QByteArray("II+\0", 4) ||
           head == QByteArray("MM\0+", 4);
}
#endif
}  // namespace

namespace detail {

bool writeTiff(const QImage& in, ImageType t, const QString& path, bool append, const SaveOptions& opt,
               ImagingError* err)
{
    auto fail = [&](long n, const QString& d) {
        if (err)
            *err = ImagingError{n, d, kSource};
        return false;
    };
#ifndef QUENDRA_HAVE_TIFF
    // Without libtiff, Qt's writer saves a single page, and the image type and compression asked
    // for play no part.
    if (append)
        return fail(imaging_errors::NotSupported, imaging_texts::noTiffSupport());
    QImageWriter w(path, "tiff");
    if (!w.write(in))
        return fail(imaging_errors::FileAccess, imaging_texts::cannotWrite());
    return true;
#else
    // An existing file that is not TIFF is refused before libtiff opens it for appending. A path
    // that does not exist yet is simply created.
    if (append && QFileInfo::exists(path) && !isTiffFile(path))
        return fail(imaging_errors::InvalidPicture, imaging_texts::notTiff());
    // The handlers are process-wide and are set again on every call.
    TIFFSetErrorHandler(tiffError);
    TIFFSetWarningHandler(tiffWarning);
    t_lastTiffError.clear();

    QImage img;
    // Defaults: one 8-bit sample per pixel, with 0 as black.
    int samples = 1, bits = 8, photometric = PHOTOMETRIC_MINISBLACK;
    bool extraAlpha = false;
    switch (t) {
    case ImageType::Bilevel: {
        img = in.convertToFormat(QImage::Format_Mono);
        bits = 1;
        const auto ct = img.colorTable();
        // When colour-table entry 0 is the lighter one, for example {white, black}, a 0 bit means
        // white, so MINISWHITE keeps Qt's packed bits meaning the same thing.
        photometric = ct.size() >= 2 && qGray(ct[0]) > qGray(ct[1]) ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK;
        break;
    }
    case ImageType::Palette8:
        img = in.convertToFormat(QImage::Format_Indexed8);
        photometric = PHOTOMETRIC_PALETTE;
        break;
    case ImageType::Grey8: img = in.convertToFormat(QImage::Format_Grayscale8); break;
    // Two samples, grey and alpha. The grey is taken from each pixel's red channel in the loop
    // below.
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
    // A null result of the conversion is reported as out of memory.
    if (img.isNull())
        return fail(imaging_errors::OutOfMemory, imaging_texts::outOfMemory());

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
    // A codec that this libtiff build lacks falls back to no compression.
    if (!TIFFIsCODECConfigured(uint16_t(compression)))
        compression = COMPRESSION_NONE;

    // Mode "a" adds a new directory (page) after those already in the file.
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), append ? "a" : "w");
    if (!tif)
        return fail(imaging_errors::FileAccess, imaging_texts::cannotWrite());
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
        // Unassociated alpha, because Qt's ARGB32 is not premultiplied.
        const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    }
    // A picture without a resolution gets 3780 dots per metre, which is about 96 dpi (3780 ×
    // 0.0254 = 96.012).
    const double dpmX = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() : 3780;
    const double dpmY = img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() : 3780;
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(dpmX * 0.0254));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(dpmY * 0.0254));
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, uint32_t(append ? FILETYPE_PAGE : 0));
    if (photometric == PHOTOMETRIC_PALETTE) {
        // The colormap always has 256 entries of 16 bits. Each 8-bit value is scaled by 257, so
        // 255 becomes 65535, and entries beyond Qt's table are black.
        std::vector<uint16_t> rr(256), gg(256), bb(256);
        const auto ct = img.colorTable();
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < ct.size() ? ct[i] : qRgb(0, 0, 0);
            rr[i] = uint16_t(qRed(c) * 257);
            gg[i] = uint16_t(qGreen(c) * 257);
            bb[i] = uint16_t(qBlue(c) * 257);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, rr.data(), gg.data(), bb.data());
    }
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));

    // Bilevel rows are packed 8 pixels a byte, so a width of 10 gives 2 bytes. Otherwise each
    // pixel takes one byte per sample, so RGB with a width of 10 gives 30 bytes.
    const tmsize_t lineBytes = bits == 1 ? (w + 7) / 8 : tmsize_t(w) * samples;
    std::vector<uchar> line(static_cast<size_t>(lineBytes));
    bool ok = true;
    for (uint32_t y = 0; y < h && ok; ++y) {
        const uchar* s = img.constScanLine(int(y));
        if (samples == 1) {
            // Mono, Indexed8 and Grayscale8 rows already have TIFF's packing. Only lineBytes are
            // copied, which leaves out Qt's padding at the end of each row.
            memcpy(line.data(), s, size_t(lineBytes));
        } else {
            // 32-bit Qt pixels are split into interleaved 8-bit samples.
            const QRgb* p = reinterpret_cast<const QRgb*>(s);
            uchar* o = line.data();
            for (uint32_t x = 0; x < w; ++x) {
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
        // The loop stops at the first row libtiff refuses.
        ok = TIFFWriteScanline(tif, line.data(), y, 0) >= 0;
    }
    // The directory is written only when every row went through, and the file is closed in either
    // case.
    ok = ok && TIFFWriteDirectory(tif);
    TIFFClose(tif);
    if (!ok)
        return fail(imaging_errors::FileAccess,
                    t_lastTiffError.isEmpty() ? imaging_texts::cannotWrite() : t_lastTiffError);
    return true;
#endif
}

}  // namespace detail
}  // namespace quendra::codecs
