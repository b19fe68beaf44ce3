/*
 * Maps a picture's colour or alpha bytes through 256-entry tables, splits it into one grey picture
 * per channel, and rebuilds, flattens or clears its alpha. The table and flatten operations send a
 * 32-bit copy through eachPixel32, while alpha from a mask or a colour goes through withNewAlpha
 * and eachRow32. In every path a null result image marks failure, and the ImagingError filled by
 * the helper is passed on with an empty picture. mergeAlphaBytes holds the merge rule shared by
 * the mask and colour sources. Each operation works out its result type: promote when alpha is
 * added, withoutAlpha when it is removed.
 */
#include "imaging/core/ops/ChannelTables.h"

namespace quendra::ops {

namespace {

const QString kReplaceRgbSource = QStringLiteral("Imaging.Channels.ReplaceRGB");
const QString kReplaceAlphaSource = QStringLiteral("Imaging.Channels.ReplaceAlpha");

// Left uninitialised, because splitChannels writes every pixel of every plane before returning
// them.
QImage greyPlane(int w, int h)
{
    QImage g(w, h, QImage::Format_Grayscale8);
    return g;
}

// A new picture of src's size and format (32-bit scan lines), each pixel fn(the same pixel of
// src), its rows shared over the cores with progress; a failure from `source` when memory ran out
// or on a stop.
template <class PixelFn>
Result tablePixels(const QImage& src, const Progress& progress, const QString& source, QImage& out, PixelFn fn)
{
    ImagingError err;
    out = eachPixel32(src, 2, progress, err, source, fn);
    // A null image is the helper's only failure signal, and err then holds the reason.
    if (out.isNull())
        return Result{{}, err};
    return Result{};
}

}  // namespace

Result replaceRgb(const Picture& in, const ByteTable& table, const Progress& progress)
{
    if (in.image.isNull())
        return failure(imaging_errors::InvalidArgument, QStringLiteral("There is no picture."), kReplaceRgbSource);
    // Only the colour table is mapped and the indices stay untouched, so the cost does not depend
    // on the picture's size and the type is kept.
    if (in.image.format() == QImage::Format_Indexed8 || in.image.format() == QImage::Format_Mono) {
        QImage out = in.image.copy();
        QVector<QRgb> ct = out.colorTable();
        for (QRgb& c : ct)
            c = qRgba(table[qRed(c)], table[qGreen(c)], table[qBlue(c)], qAlpha(c));
        out.setColorTable(ct);
        return success(out, in.type);
    }
    // One byte per pixel holds the grey, so mapping it once gives the same result as mapping equal
    // red, green and blue.
    if (in.image.format() == QImage::Format_Grayscale8) {
        QImage out = in.image.copy();
        for (int y = 0; y < out.height(); ++y) {
            uchar* line = out.scanLine(y);
            for (int x = 0; x < out.width(); ++x)
                line[x] = table[line[x]];
        }
        return success(out, in.type);
    }
    QImage out;
    // All other formats go through a 32-bit working copy; alpha is passed through unchanged.
    const Result r = tablePixels(working32(in.image), progress, kReplaceRgbSource, out, [&table](QRgb c) {
        return qRgba(table[qRed(c)], table[qGreen(c)], table[qBlue(c)], qAlpha(c));
    });
    if (!r.ok())
        return r;
    return success(out, in.type);
}

Result replaceAlpha(const Picture& in, const ByteTable& table, const Progress& progress)
{
    if (in.image.isNull())
        return failure(imaging_errors::InvalidArgument, QStringLiteral("There is no picture."), kReplaceAlphaSource);
    // A picture without alpha counts as every alpha 255, so only table[255] decides whether alpha
    // appears: with table[255] = 128, every pixel becomes half transparent.
    const bool gainsAlpha = table[255] != 255;
    const bool hadAlpha = imaging::typeHasAlpha(in.type);
    if (!hadAlpha && !gainsAlpha)
        return success(in.image, in.type);
    QImage out;
    // ARGB32 is not premultiplied, so the low 24 bits are the colours as they are; for c =
    // 0x80FF0000 and table[0x80] = 0x40 the result is 0x40FF0000.
    const Result r = tablePixels(in.image.convertToFormat(QImage::Format_ARGB32), progress, kReplaceAlphaSource, out,
                                 [&table](QRgb c) { return (c & 0x00FFFFFFu) | (QRgb(table[qAlpha(c)]) << 24); });
    if (!r.ok())
        return r;
    ImageType type = in.type;
    // The type is promoted only when alpha was gained; the colour flag is set only for non-grey
    // types, so a grey picture stays grey.
    if (!hadAlpha)
        type = promote(in.type, !isGreyType(in.type), true);
    return success(out, type);
}

QList<QImage> splitChannels(const Picture& in)
{
    QList<QImage> planes;
    if (in.image.isNull())
        return planes;
    // Converting first lets every source format be read the same way; a grey picture's red then
    // equals its grey.
    const QImage src = in.image.convertToFormat(QImage::Format_ARGB32);
    const int w = src.width(), h = src.height();
    const bool grey = isGreyType(in.type);
    // Planes are ordered colours first, then alpha at index colourPlanes (1 or 3).
    const int colourPlanes = grey ? 1 : 3;
    const bool alpha = imaging::typeHasAlpha(in.type);
    for (int i = 0; i < colourPlanes + (alpha ? 1 : 0); ++i)
        planes << greyPlane(w, h);
    for (int y = 0; y < h; ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (grey) {
                planes[0].scanLine(y)[x] = uchar(qRed(s[x]));
            } else {
                planes[0].scanLine(y)[x] = uchar(qRed(s[x]));
                planes[1].scanLine(y)[x] = uchar(qGreen(s[x]));
                planes[2].scanLine(y)[x] = uchar(qBlue(s[x]));
            }
            if (alpha)
                planes[colourPlanes].scanLine(y)[x] = uchar(qAlpha(s[x]));
        }
    }
    return planes;
}

namespace {

const QString kAlphaMaskSource = QStringLiteral("Imaging.Channels.SetAlphaFromMask");
const QString kAlphaColourSource = QStringLiteral("Imaging.Channels.SetAlphaByColor");
const QString kFlattenSource = QStringLiteral("Imaging.Channels.FlattenAlpha");
const QString kClearAlphaSource = QStringLiteral("Imaging.Channels.Clear");

// Gives the type for clearAlphaChannel's opaque RGB32 output, which holds pixels rather than
// palette indices, so a paletted type with alpha becomes Rgb24.
ImageType withoutAlpha(ImageType t)
{
    switch (t) {
    case ImageType::Grey16Alpha: return ImageType::Grey8;
    case ImageType::Rgba32: return ImageType::Rgb24;
    case ImageType::Palette8Alpha: return ImageType::Rgb24;
    default: return t;
    }
}

// The picture's pixels as ARGB32 with each alpha replaced by alphaAt(x, y, old alpha).
template <class AlphaAt>
Result withNewAlpha(const Picture& in, const QString& source, const Progress& progress, AlphaAt alphaAt)
{
    if (in.image.isNull())
        return failure(imaging_errors::InvalidArgument, QStringLiteral("There is no picture."), source);
    // The result is typed with alpha even when every new alpha is 255.
    const QImage src = in.image.convertToFormat(QImage::Format_ARGB32);
    const int w = src.width();
    ImagingError err;
    const QImage out = eachRow32(src, 2, progress, err, source, [&](const QRgb* s, QRgb* d, int y) {
        for (int x = 0; x < w; ++x)
            d[x] = qRgba(qRed(s[x]), qGreen(s[x]), qBlue(s[x]), alphaAt(x, y, s[x]));
    });
    if (out.isNull())
        return Result{{}, err};
    return success(out, promote(in.type, !isGreyType(in.type), true));
}

}  // namespace

// Values outside 0..8 fall through to replacement, so callers check the range first. With old 200
// and added 100, type 3 gives 255 because the sum is clamped, and type 4 gives 100.
int mergeAlphaBytes(int old, int added, int mergeType)
{
    switch (mergeType) {
    case 1: return std::max(old, added);
    case 2: return std::min(old, added);
    case 3: return std::min(255, old + added);
    case 4: return std::max(0, old - added);
    case 5: return old & added;
    case 6: return old | added;
    case 7: return old ^ added;
    case 8: return old;
    default: return added;
    }
}

Result alphaFromMask(const Picture& in, const QImage& mask, bool sizeToFit, int mergeType, const Progress& progress)
{
    if (mask.isNull())
        return failure(imaging_errors::InvalidArgument, QStringLiteral("There is no mask picture."), kAlphaMaskSource);
    if (mergeType < 0 || mergeType > 8)
        return failure(imaging_errors::InvalidArgument, QStringLiteral("The merge type must lie within 0..8."),
                       kAlphaMaskSource);
    QImage grey = mask.convertToFormat(QImage::Format_Grayscale8);
    // With no picture no scaling is done, and withNewAlpha then reports the missing picture.
    if (sizeToFit && !in.image.isNull() && grey.size() != in.image.size())
        grey = grey.scaled(in.image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const bool hadAlpha = imaging::typeHasAlpha(in.type);
    return withNewAlpha(in, kAlphaMaskSource, progress, [&](int x, int y, QRgb old) {
        // Pixels beyond the mask's edge count as fully opaque before merging, which covers an
        // unscaled mask that is smaller than the picture.
        const int added = (x < grey.width() && y < grey.height()) ? grey.constScanLine(y)[x] : 255;
        // The stored alpha is used only when the type says the picture has alpha; otherwise the
        // old value is taken as 255.
        return mergeAlphaBytes(hadAlpha ? qAlpha(old) : 255, added, mergeType);
    });
}

Result alphaByColour(const Picture& in, QRgb colour, double tolerance, int matchAlpha, int otherAlpha, int mergeType,
                     const Progress& progress)
{
    // The negated range test also rejects a NaN tolerance.
    if (mergeType < 0 || mergeType > 8 || !(tolerance >= 0 && tolerance <= 100))
        return failure(imaging_errors::InvalidArgument, QStringLiteral("A value is out of its range."), kAlphaColourSource);
    // Percent of full scale becomes a byte distance: 10 gives 25.5, so against a red of 200 a
    // pixel red of 225 matches and 226 does not.
    const double reach = tolerance * 255.0 / 100.0;
    const bool hadAlpha = imaging::typeHasAlpha(in.type);
    return withNewAlpha(in, kAlphaColourSource, progress, [&](int, int, QRgb old) {
        const bool match = std::abs(qRed(old) - qRed(colour)) <= reach && std::abs(qGreen(old) - qGreen(colour)) <= reach
                           && std::abs(qBlue(old) - qBlue(colour)) <= reach;
        return mergeAlphaBytes(hadAlpha ? qAlpha(old) : 255, match ? matchAlpha : otherAlpha, mergeType);
    });
}

Result flattenOnto(const Picture& in, QRgb colour, const Progress& progress)
{
    if (in.image.isNull())
        return failure(imaging_errors::InvalidArgument, QStringLiteral("There is no picture."), kFlattenSource);
    if (!imaging::typeHasAlpha(in.type))
        return success(in.image, in.type);
    const QImage src = in.image.convertToFormat(QImage::Format_ARGB32);
    ImagingError err;
    QImage out = eachPixel32(src, 2, progress, err, kFlattenSource, [colour](QRgb c) {
        const int a = qAlpha(c);
        // A rounded integer blend: a = 255 gives the foreground, a = 0 the background, and a = 128
        // with fg 255 and bg 0 gives 32767 / 255 = 128.
        const auto mix = [a](int fg, int bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
        return qRgb(mix(qRed(c), qRed(colour)), mix(qGreen(c), qGreen(colour)), mix(qBlue(c), qBlue(colour)));
    });
    if (out.isNull())
        return Result{{}, err};
    // qRgb already set every alpha byte to 255, so the same bits are relabelled as opaque without
    // a copy.
    out.reinterpretAsFormat(QImage::Format_RGB32);
    // Only a grey picture with alpha laid over a grey colour stays grey; every other case, palette
    // ones included, becomes Rgb24.
    const ImageType type = in.type == ImageType::Grey16Alpha && isGreyColour(colour) ? ImageType::Grey8 : ImageType::Rgb24;
    return success(out, type);
}

Result clearAlphaChannel(const Picture& in, const Progress& progress)
{
    if (in.image.isNull())
        return failure(imaging_errors::InvalidArgument, QStringLiteral("There is no picture."), kClearAlphaSource);
    if (!imaging::typeHasAlpha(in.type))
        return success(in.image, in.type);
    // the colours as they are (an ARGB32 picture's are not premultiplied), every alpha 255
    ImagingError err;
    QImage out = eachPixel32(in.image.convertToFormat(QImage::Format_ARGB32), 1, progress, err, kClearAlphaSource,
                             [](QRgb c) { return c | 0xFF000000u; });
    if (out.isNull())
        return Result{{}, err};
    out.reinterpretAsFormat(QImage::Format_RGB32);
    return success(out, withoutAlpha(in.type));
}

}  // namespace quendra::ops
