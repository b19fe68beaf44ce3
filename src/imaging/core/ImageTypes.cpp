/*
 * Maps decoded QImage formats onto the seven image types, converts pictures into the one storage
 * format of each type, and keeps the size limits that allocations are checked against. typeOf
 * classifies a picture by its format and palette, and toType converts it into a given type.
 * normalise joins the two, so a freshly decoded picture lands in the layout of its own type. The
 * byte ceiling lives in one atomic. setMaxPictureBytes also passes it on to Qt's readers, and
 * checkSize, checkClaimedSize and decodeFits test requested sizes against it before anything is
 * allocated.
 */
#include "imaging/core/ImageTypes.h"

#include <QHash>
#include <QImageReader>
#include <atomic>

#include "imaging/ImagingTexts.h"

namespace quendra::imaging {

namespace {
// Starts at 1 GiB (1024 x 1024 x 1024 bytes). Being atomic, it can be read by the size checks and
// stored by setMaxPictureBytes without a lock.
std::atomic<qint64> g_maxBytes{qint64(1024) * 1024 * 1024};

// True as soon as one palette entry is not fully opaque. An empty colour table gives false.
bool paletteHasAlpha(const QImage& img)
{
    for (QRgb c : img.colorTable())
        if (qAlpha(c) != 255)
            return true;
    return false;
}

// Only a table of exactly 256 entries, whose entry i is the grey (i, i, i), counts. A shorter grey
// palette therefore stays Palette8 in typeOf.
bool isGreyRamp(const QImage& img)
{
    const auto t = img.colorTable();
    if (t.size() != 256)
        return false;
    for (int i = 0; i < 256; ++i)
        if (t[i] != qRgb(i, i, i))
            return false;
    return true;
}

// Palette conversion keeping alpha: exact when the picture has at most 256 distinct colours,
// otherwise the opaque colours go to the standard palette (dithered by Qt) and pixels that are
// mostly transparent to one transparent entry.
QImage toPaletteWithAlpha(const QImage& src)
{
    // In ARGB32 each pixel is one 32-bit value. That value serves both as the key of the colour
    // and as its palette entry, alpha included.
    const QImage argb = src.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        return {};
    // The first pass collects distinct ARGB values in first-seen order. A 257th distinct value
    // clears exact, which ends both loops, since an exact palette holds at most 256.
    QHash<QRgb, int> index;
    QVector<QRgb> table;
    bool exact = true;
    for (int y = 0; y < argb.height() && exact; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (!index.contains(line[x])) {
                if (table.size() == 256) {
                    exact = false;
                    break;
                }
                index.insert(line[x], int(table.size()));
                table.push_back(line[x]);
            }
        }
    }
    QImage out(argb.size(), QImage::Format_Indexed8);
    if (out.isNull())
        return {};
    if (exact) {
        // A picture with no pixels still needs one palette entry, so a transparent black one is
        // used.
        if (table.isEmpty())
            table.push_back(qRgba(0, 0, 0, 0));
        out.setColorTable(table);
        for (int y = 0; y < argb.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            uchar* o = out.scanLine(y);
            // Every pixel value is in index here, because the first pass saw the whole picture
            // while exact stayed true.
            for (int x = 0; x < argb.width(); ++x)
                o[x] = uchar(index.value(line[x]));
        }
    } else {
        QImage rgb = argb.convertToFormat(QImage::Format_RGB32);
        // Only the first 255 standard entries are offered, so index 255 is left for the
        // transparent entry set below.
        QImage pal = rgb.convertToFormat(QImage::Format_Indexed8, standardPalette().mid(0, 255));
        if (pal.isNull())
            return {};
        QVector<QRgb> t = pal.colorTable();
        // The table is padded to 256, so that t[255] exists whatever size Qt's conversion left it.
        t.resize(256, qRgb(0, 0, 0));
        t[255] = qRgba(0, 0, 0, 0);
        out = pal;
        out.setColorTable(t);
        for (int y = 0; y < argb.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            uchar* o = out.scanLine(y);
            // Pixels with alpha below 128 (for example alpha 100) point at the transparent entry.
            // Pixels at 128 or above keep their dithered opaque colour and lose any partial
            // transparency.
            for (int x = 0; x < argb.width(); ++x)
                if (qAlpha(line[x]) < 128)
                    o[x] = 255;
        }
    }
    // The exact branch builds out from scratch, so the resolution is copied from the source for
    // both branches.
    out.setDotsPerMeterX(src.dotsPerMeterX());
    out.setDotsPerMeterY(src.dotsPerMeterY());
    return out;
}

QImage toGreyAlpha(const QImage& src)
{
    // Grey16Alpha is stored as ARGB32 with equal red, green and blue. qGray's weighted grey
    // replaces all three, while each pixel keeps its alpha.
    QImage out = src.convertToFormat(QImage::Format_ARGB32);
    if (out.isNull())
        return {};
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int g = qGray(line[x]);
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return out;
}

QImage toBilevel(const QImage& src)
{
    // A Mono picture with a two-entry table is returned shared, without a copy. Everything else,
    // MonoLSB included, goes through Qt's own Mono conversion.
    if (src.format() == QImage::Format_Mono && src.colorCount() == 2)
        return src;
    QImage out = src.convertToFormat(QImage::Format_Mono);
    return out;
}
}  // namespace

bool isValidType(int index) { return index >= 0 && index < kImageTypeCount; }

QString typeName(ImageType t) { return imaging::texts::typeName(int(t)); }

// Gives the bits of the type, not of its storage format. Rgb24 reports 24 although it is kept as
// 32-bit RGB32, and Grey16Alpha reports 16 although it is stored as ARGB32.
int bitsPerPixel(ImageType t)
{
    switch (t) {
    case ImageType::Bilevel: return 1;
    case ImageType::Palette8:
    case ImageType::Palette8Alpha:
    case ImageType::Grey8: return 8;
    case ImageType::Grey16Alpha: return 16;
    case ImageType::Rgb24: return 24;
    case ImageType::Rgba32: return 32;
    }
    // Reached only for a value outside the enumeration, such as one cast from an unchecked int.
    return 0;
}

bool typeHasAlpha(ImageType t)
{
    return t == ImageType::Palette8Alpha || t == ImageType::Grey16Alpha || t == ImageType::Rgba32;
}

QImage::Format storageFormat(ImageType t)
{
    switch (t) {
    case ImageType::Bilevel: return QImage::Format_Mono;
    case ImageType::Palette8:
    case ImageType::Palette8Alpha: return QImage::Format_Indexed8;
    case ImageType::Grey8: return QImage::Format_Grayscale8;
    case ImageType::Grey16Alpha:
    case ImageType::Rgba32: return QImage::Format_ARGB32;
    case ImageType::Rgb24: return QImage::Format_RGB32;
    }
    return QImage::Format_ARGB32;
}

// For Indexed8, a translucent entry wins over the grey test, so a 256-grey ramp with one
// transparent entry is Palette8Alpha. Grayscale16 and Alpha8 are counted as Grey8. Every other
// format splits on whether it has an alpha channel.
ImageType typeOf(const QImage& img)
{
    switch (img.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return ImageType::Bilevel;
    case QImage::Format_Indexed8:
        if (paletteHasAlpha(img))
            return ImageType::Palette8Alpha;
        return isGreyRamp(img) ? ImageType::Grey8 : ImageType::Palette8;
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_Alpha8: return ImageType::Grey8;
    default: break;
    }
    return img.hasAlphaChannel() ? ImageType::Rgba32 : ImageType::Rgb24;
}

// A palette picture without a colour table counts as 256 colours. Rgb24 and Rgba32 give 2^24 =
// 16777216, with alpha not counted.
qint64 colourCount(const QImage& img, ImageType t)
{
    switch (t) {
    case ImageType::Bilevel: return 2;
    case ImageType::Palette8:
    case ImageType::Palette8Alpha: return img.colorCount() > 0 ? img.colorCount() : 256;
    case ImageType::Grey8:
    case ImageType::Grey16Alpha: return 256;
    case ImageType::Rgb24:
    case ImageType::Rgba32: return 16777216;
    }
    return 0;
}

QImage toType(const QImage& img, ImageType t)
{
    if (img.isNull())
        return {};
    // The input comes back unchanged only when it is both of type t and in the storage format of
    // t. A Grayscale16 picture is typed Grey8, yet it is still converted to Grayscale8.
    const ImageType from = typeOf(img);
    if (from == t && img.format() == storageFormat(t))
        return img;
    switch (t) {
    case ImageType::Bilevel: return toBilevel(img);
    case ImageType::Palette8: {
        // An opaque Indexed8 picture is accepted as Palette8 as it stands, even a grey ramp that
        // typeOf would call Grey8.
        if (img.format() == QImage::Format_Indexed8 && !paletteHasAlpha(img))
            return img;
        // Alpha is dropped first, so Qt's palette conversion builds an opaque table.
        QImage opaque = img.hasAlphaChannel() ? img.convertToFormat(QImage::Format_RGB32) : img;
        if (opaque.isNull())
            return {};
        return opaque.convertToFormat(QImage::Format_Indexed8);
    }
    case ImageType::Palette8Alpha:
        // Any Indexed8 picture is already in the storage format of Palette8Alpha, whether or not
        // its palette uses alpha.
        if (img.format() == QImage::Format_Indexed8)
            return img;
        return toPaletteWithAlpha(img);
    case ImageType::Grey8:
        if (img.format() == QImage::Format_Indexed8 && isGreyRamp(img))
            return img.convertToFormat(QImage::Format_Grayscale8);
        return img.convertToFormat(QImage::Format_Grayscale8);
    case ImageType::Grey16Alpha: return toGreyAlpha(img);
    case ImageType::Rgb24: {
        if (img.format() == QImage::Format_RGB32)
            return img;
        if (!img.hasAlphaChannel())
            return img.convertToFormat(QImage::Format_RGB32);
        // Dropping alpha keeps the colour values as they are (no blending onto a background).
        QImage out = img.convertToFormat(QImage::Format_ARGB32);
        if (out.isNull())
            return {};
        // Relabelling ARGB32 as RGB32 reuses the same bytes. Red, green and blue stay unblended,
        // and Qt then takes the picture as opaque.
        out.reinterpretAsFormat(QImage::Format_RGB32);
        return out;
    }
    case ImageType::Rgba32: return img.convertToFormat(QImage::Format_ARGB32);
    }
    return {};
}

QImage normalise(const QImage& img, ImageType* typeOut)
{
    // When the conversion runs out of memory, the result is null while typeOut still holds the
    // type.
    const ImageType t = typeOf(img);
    if (typeOut)
        *typeOut = t;
    if (img.format() == storageFormat(t))
        return img;
    return toType(img, t);
}

qint64 maxPictureBytes() { return g_maxBytes.load(); }

void setMaxPictureBytes(qint64 bytes)
{
    // Qt gets the limit in whole megabytes plus one, capped at 2^30 so it fits an int. 1 GiB gives
    // 1025, and a limit of 100 bytes gives 1.
    g_maxBytes.store(bytes);
    // Qt's own readers refuse pictures above their allocation limit (in whole megabytes).
    QImageReader::setAllocationLimit(int(std::min<qint64>(bytes / (1024 * 1024) + 1, 1 << 30)));
}

bool checkSize(qint64 w, qint64 h, ImagingError* err, const QString& source, qint64 bytesPerPixel)
{
    // fail fills err only when the caller passed one, and returns false, so each check can return
    // it directly.
    auto fail = [&](long n, const QString& d) {
        if (err)
            *err = ImagingError{n, d, source};
        return false;
    };
    // A side of zero, a negative side, or a side above 65535 is an invalid size. 65535 itself
    // passes.
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535)
        return fail(imaging_errors::InvalidArgument, imaging::texts::badSize());
    // With both sides at most 65535 the product fits in qint64. For example, 20000 x 20000 at 4
    // bytes is 1.6e9 bytes, which is above the 1 GiB default and so too large.
    if (w * h * bytesPerPixel > maxPictureBytes())
        return fail(imaging_errors::OutOfMemory, imaging::texts::tooLarge());
    return true;
}

bool checkClaimedSize(qint64 w, qint64 h, ImagingError* err, const QString& source, qint64 bytesPerPixel)
{
    // A positive side beyond 65535 is reported as too large here. Zero or negative sides fall
    // through to checkSize and are reported there as invalid.
    if (w > 0 && h > 0 && (w > 65535 || h > 65535)) {
        if (err)
            *err = ImagingError{imaging_errors::OutOfMemory, imaging::texts::tooLarge(), source};
        return false;
    }
    return checkSize(w, h, err, source, bytesPerPixel);
}

// Taking an int lets unknown format numbers fall to the default of 4 bytes.
qint64 decodedBytesPerPixel(int format)
{
    switch (format) {
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
        return 8;
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return 16;
    default:
        return 4;
    }
}

// Wide formats add 4 bytes for the storage copy: RGBA64 costs 8 + 4 = 12, and a 32-bit float
// format costs 16 + 4 = 20. Every other format costs 4.
qint64 openingBytesPerPixel(int format)
{
    const qint64 decoded = decodedBytesPerPixel(format);
    return decoded > 4 ? decoded + 4 : 4;
}

bool decodeFits(qint64 w, qint64 h, qint64 bytesPerPixel, qint64 maxBytes)
{
    // The cap of 10^8 pixels holds on its own. 65535 x 2000 = 131,070,000 pixels fails even though
    // 4 bytes a pixel (about 524 MB) fits under 1 GiB.
    return w > 0 && h > 0 && w <= 65535 && h <= 65535 && w * h <= 100'000'000 && w * h * bytesPerPixel <= maxBytes;
}

bool checkAllocated(const QImage& img, ImagingError* err, const QString& source)
{
    // A QImage whose allocation failed is null. Nullness right after construction or conversion is
    // therefore reported as out of memory.
    if (!img.isNull())
        return true;
    if (err)
        *err = ImagingError{imaging_errors::OutOfMemory, imaging::texts::outOfMemory(), source};
    return false;
}

QVector<QRgb> standardPalette()
{
    QVector<QRgb> t;
    t.reserve(256);
    // Six levels a channel, 0, 51, ..., 255 (51 = 255 / 5), give 216 colours, with red changing
    // slowest and blue fastest.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                t.push_back(qRgb(r * 51, g * 51, b * 51));
    // The remaining 40 entries are greys 8, 14, ..., 242, in steps of 6.
    for (int i = 0; t.size() < 256; ++i) {
        const int v = 8 + i * 6;
        t.push_back(qRgb(v, v, v));
    }
    return t;
}

}  // namespace quendra::imaging
