/*
 * Implements the demonstration commands on Picture values: a colour grid, mirrored alternate
 * lines, keyed scrambling and palette replacement. Each command works on a copy or a conversion of
 * the input, so the input is never changed. It edits the pixels row by row and reports through
 * RowProgress, then returns success with the kept or promoted type, or a cancellation or failure
 * under the source named in the registry. Scrambling turns the key into a 64-bit seed through
 * SHA-256. Each pixel's key bytes come from splitmix64 of the seed xor that pixel's index, so
 * scrambling and decrypting with the same key use the same bytes at every pixel.
 * randomPaletteColours and luminanceHistogram are helpers used apart from the picture operations.
 */
#include "imaging/core/ops/Demos.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <cmath>

#include "imaging/ImagingTexts.h"
#include "imaging/core/ops/Geometry.h"
#include "imaging/core/ops/Palette.h"
#include "imaging/core/ops/Registry.h"

namespace quendra::ops {

namespace {

// The 64-bit finaliser of splitmix64: a cheap, well-spread function of a counter.
inline quint64 demoMix64(quint64 z)
{
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The first eight bytes of the SHA-256 digest are taken big-endian, so the same key always gives
// the same seed.
quint64 demoKeySeed(const QString& key)
{
    const QByteArray h = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    quint64 seed = 0;
    for (int i = 0; i < 8; ++i)
        seed = (seed << 8) | quint8(h[i]);
    return seed;
}

// Adds or subtracts k modulo range and returns a value in 0..range-1. The second % after adding
// range lifts negative remainders. Example with range 256: 250 forward by 10 gives 260 % 256 = 4,
// and 4 back by 10 gives -6, which is lifted to 250.
inline int demoShift(int value, int k, int range, bool back)
{
    const int v = back ? value - k % range : value + k % range;
    return ((v % range) + range) % range;
}

QRgb gridColour(int x, int y, int w, int h)
{
    // Red follows x and green follows y across 0..255, and blue is the complement of their mean,
    // clamped. Example for w = h = 256 at x = 128, y = 0: 127.5 rounds to 128 because halves go to
    // even, g is 0, and b is round(255 - 64) = 191.
    const double r = roundHalfEven(double(x) * 255.0 / w);
    const double g = roundHalfEven(double(y) * 255.0 / h);
    const double b = std::clamp(roundHalfEven(255.0 - (r + g) / 2.0), 0.0, 255.0);
    return qRgba(int(r), int(g), int(b), 255);
}

}  // namespace

// std::nearbyint rounds by the current floating-point rounding mode, which is
// round-to-nearest-even by default.
double roundHalfEven(double v) { return std::nearbyint(v); }

Result colourGrid(const Picture& in, const Progress& progress)
{
    const QString source = info(OpId::ColourGrid).source;
    const int w = in.image.width(), h = in.image.height();
    ImageType type = in.type;
    QImage img;
    // Types below 24 bits cannot hold arbitrary colours, so they are converted to Rgb24. The other
    // types are copied so that the input stays untouched.
    if (imaging::bitsPerPixel(type) < 24) {
        type = ImageType::Rgb24;
        img = imaging::toType(in.image, type);
    } else {
        img = in.image.copy();
    }
    if (img.isNull())
        return failure(imaging_errors::OutOfMemory, imaging::texts::outOfMemory(), source);
    // A Grey16Alpha picture must keep red, green and blue equal, so each grid colour is replaced
    // by its grey, opaque.
    const bool grey = type == ImageType::Grey16Alpha;
    auto put = [&img, grey](int x, int y, QRgb c) {
        if (grey) {  // grey with alpha keeps red = green = blue
            const int l = qGray(c);
            c = qRgba(l, l, l, 255);
        }
        reinterpret_cast<QRgb*>(img.scanLine(y))[x] = c;
    };
    // Progress counts 2 * w steps: the column pass reports x and the row pass reports w + x.
    RowProgress rows(progress, 2 * w);
    // First pass: the vertical grid lines, on every eighth column over the whole height.
    for (int x = 0; x < w; x += 8) {
        for (int y = 0; y < h; ++y)
            put(x, y, gridColour(x, y, w, h));
        if (!rows.row(x))
            return cancelled(source);
    }
    // Second pass: the horizontal lines, on every eighth row over the whole width.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; y += 8)
            put(x, y, gridColour(x, y, w, h));
        if (!rows.row(w + x))
            return cancelled(source);
    }
    if (!rows.done())
        return cancelled(source);
    return success(img, type);
}

Result flipAlternateLines(const Picture& in, const FlipLinesParams& p, const Progress& progress)
{
    const QString source = info(OpId::FlipLines).source;
    // The copy keeps the picture's own storage, so palette indices and packed bits move as they
    // are.
    QImage img = in.image.copy();
    if (img.isNull())
        return failure(imaging_errors::OutOfMemory, imaging::texts::outOfMemory(), source);
    const int w = img.width(), h = img.height();
    // whole pixels change places, whatever their storage
    auto swapPixels = [&img](int x1, int y1, int x2, int y2) {
        // 1-bit pixels are packed and go through pixelIndex and setPixel. 8-bit pixels are one
        // byte each. 32-bit pixels are swapped as whole QRgb values.
        switch (img.depth()) {
        case 1: {
            const uint a = img.pixelIndex(x1, y1), b = img.pixelIndex(x2, y2);
            img.setPixel(x1, y1, b);
            img.setPixel(x2, y2, a);
            break;
        }
        case 8:
            std::swap(img.scanLine(y1)[x1], img.scanLine(y2)[x2]);
            break;
        default:
            std::swap(reinterpret_cast<QRgb*>(img.scanLine(y1))[x1], reinterpret_cast<QRgb*>(img.scanLine(y2))[x2]);
            break;
        }
    };
    // swapPixels handles only these three depths, so any other storage fails before anything
    // changes.
    if (img.depth() != 1 && img.depth() != 8 && img.depth() != 32)
        return failure(imaging_errors::InvalidArgument, imaging::texts::notSupported(), source);
    RowProgress rows(progress, p.direction == 0 ? h : w);
    // Direction 0 swaps x with w - 1 - x up to the middle of each even row. For w = 5 it swaps the
    // pairs (0, 4) and (1, 3), and column 2 stays. Any other direction does the same down the even
    // columns.
    if (p.direction == 0) {
        for (int y = 0; y < h; y += 2) {
            for (int x = 0; x < w / 2; ++x)
                swapPixels(x, y, w - 1 - x, y);
            if (!rows.row(y))
                return cancelled(source);
        }
    } else {
        for (int x = 0; x < w; x += 2) {
            for (int y = 0; y < h / 2; ++y)
                swapPixels(x, y, x, h - 1 - y);
            if (!rows.row(x))
                return cancelled(source);
        }
    }
    if (!rows.done())
        return cancelled(source);
    return success(img, in.type);
}

Result scramble(const Picture& in, const ScrambleParams& p, const Progress& progress)
{
    const QString source = info(p.decrypt ? OpId::Decrypt : OpId::Encrypt).source;
    if (p.key.isEmpty())
        return failure(imaging_errors::InvalidArgument, imaging::texts::notSupported(), source);
    QImage img = in.image.copy();
    if (img.isNull())
        return failure(imaging_errors::OutOfMemory, imaging::texts::outOfMemory(), source);
    const quint64 seed = demoKeySeed(p.key);
    const bool back = p.decrypt;
    const int w = img.width(), h = img.height();
    // The palette size bounds the index shifts, so each shifted index is still a palette entry.
    // Taking at least 1 keeps the modulo from being by zero.
    const int paletteSize = std::max(1, int(img.colorCount()));
    RowProgress rows(progress, h);
    for (int y = 0; y < h; ++y) {
        uchar* line = img.scanLine(y);
        for (int x = 0; x < w; ++x) {
            // The key depends only on the seed and the pixel's linear index y * w + x, so
            // decrypting produces the same bytes at the same pixels. Bytes k0, k1, k2 and k3 drive
            // red (or the index or grey), green, blue and alpha.
            const quint64 k = demoMix64(seed ^ (quint64(y) * quint64(w) + quint64(x)));
            const int k0 = int(k & 0xFF), k1 = int((k >> 8) & 0xFF), k2 = int((k >> 16) & 0xFF),
                      k3 = int((k >> 24) & 0xFF);
            // Types not listed here are returned as copied.
            switch (in.type) {
            case ImageType::Bilevel:
                // A bilevel pixel flips when its key byte is odd. Xor undoes itself, so the
                // decrypt flag plays no part here.
                if (k0 & 1)
                    img.setPixel(x, y, img.pixelIndex(x, y) ^ 1u);
                break;
            case ImageType::Palette8:
            case ImageType::Palette8Alpha:
                line[x] = uchar(demoShift(line[x], k0, paletteSize, back));
                break;
            case ImageType::Grey8:
                line[x] = uchar(demoShift(line[x], k0, 256, back));
                break;
            case ImageType::Grey16Alpha: {
                QRgb& c = reinterpret_cast<QRgb*>(line)[x];
                // The grey is shifted once and written to all three channels, so the pixel stays
                // grey after scrambling and after decrypting.
                const int g = demoShift(qRed(c), k0, 256, back);
                c = qRgba(g, g, g, demoShift(qAlpha(c), k3, 256, back));
                break;
            }
            case ImageType::Rgb24: {
                QRgb& c = reinterpret_cast<QRgb*>(line)[x];
                // qRgb sets alpha to 255, so Rgb24 pixels stay opaque.
                c = qRgb(demoShift(qRed(c), k0, 256, back), demoShift(qGreen(c), k1, 256, back),
                         demoShift(qBlue(c), k2, 256, back));
                break;
            }
            case ImageType::Rgba32: {
                QRgb& c = reinterpret_cast<QRgb*>(line)[x];
                c = qRgba(demoShift(qRed(c), k0, 256, back), demoShift(qGreen(c), k1, 256, back),
                          demoShift(qBlue(c), k2, 256, back), demoShift(qAlpha(c), k3, 256, back));
                break;
            }
            }
        }
        if (!rows.row(y))
            return cancelled(source);
    }
    if (!rows.done())
        return cancelled(source);
    return success(img, in.type);
}

Result replacePalette(const Picture& in, const RandomPaletteParams& p, const Progress& progress)
{
    const QString source = info(OpId::RandomPalette).source;
    if (!hasPalette(in.type))
        return failure(imaging_errors::InvalidArgument, imaging::texts::notSupported(), source);
    // an 8-bit grey picture carries its grey palette, which the new colours replace
    const Picture pal = greyAsPalette(in);
    if (pal.image.isNull())
        return failure(imaging_errors::OutOfMemory, imaging::texts::outOfMemory(), source);
    // the indices copied (by strips, with progress): the palette itself is no work
    Result copied = crop(pal, {pal.image.rect()}, progress);
    if (!copied.ok()) {
        copied.error.source = source;
        return copied;
    }
    QImage img = copied.picture.image;
    QVector<QRgb> table = img.colorTable();
    // a bilevel picture keeps its two entries; the others hold up to 256
    const int size = in.type == ImageType::Bilevel ? int(table.size()) : 256;
    const int n = std::min<int>(size, int(p.colours.size()));
    // Entries added by the resize are overwritten in the loop below, because n is the new size.
    if (table.size() < n)
        table.resize(n, qRgb(0, 0, 0));
    for (int i = 0; i < n; ++i)
        table[i] = p.colours[i];
    img.setColorTable(table);
    return success(img, pal.type);
}

bool hasPalette(ImageType type)
{
    return type == ImageType::Bilevel || type == ImageType::Palette8 || type == ImageType::Palette8Alpha ||
           type == ImageType::Grey8;
}

QVector<QRgb> randomPaletteColours(quint64 seed)
{
    // QRandomGenerator here takes a 32-bit seed, so the two halves of the 64-bit seed are folded
    // together by xor.
    QRandomGenerator rng(quint32(seed ^ (seed >> 32)));
    QVector<QRgb> out;
    out.reserve(256);
    // generateDouble lies in [0, 1), so floor(r * 255) is at most 254.
    auto component = [&rng] { return int(std::floor(rng.generateDouble() * 255.0)); };
    for (int i = 0; i < 256; ++i) {
        const int r = component(), g = component(), b = component();
        out.push_back(qRgba(r, g, b, 255));
    }
    return out;
}

std::array<qint64, 256> luminanceHistogram(const QImage& image)
{
    std::array<qint64, 256> counts{};
    if (image.isNull())
        return counts;
    // Converting to ARGB32 lets every format be read as QRgb values in one loop.
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            // The weights sum to 1. The rounded value is clamped so that the index always lies
            // within the 256 counts.
            const int l = int(std::lround(0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c)));
            ++counts[size_t(std::clamp(l, 0, 255))];
        }
    }
    return counts;
}

}  // namespace quendra::ops
