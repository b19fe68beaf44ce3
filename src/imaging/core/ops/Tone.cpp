/*
 * Tone operations: negative, gamma, constant alpha, colour replacement, and histogram stretch and
 * equalize. Most build one 256-entry table per channel and pass the tables to throughTables. That
 * function either rewrites a palette picture's colour table, or maps grey bytes directly when the
 * three tables agree. Otherwise it converts to 32-bit and runs applyTables over rows in parallel.
 * The histogram operations first gather counts, or only each channel's extremes, in one progress
 * phase, then apply their tables in a second. A stop from progress gives a cancelled result.
 */
#include "imaging/core/ops/Tone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "imaging/ImagingTexts.h"
#include "imaging/core/ops/ChannelTables.h"

namespace quendra::ops {

namespace {
namespace E = imaging_errors;
namespace T = imaging::texts;
const QString kNegative = QStringLiteral("Imaging.Filters.Negative");
const QString kGamma = QStringLiteral("Imaging.Filters.Gamma");
const QString kAlpha = QStringLiteral("Imaging.Channels.Alpha");
const QString kReplace = QStringLiteral("Imaging.Effects.ReplaceColor");
const QString kStretch = QStringLiteral("Imaging.Effects.HistogramStretch");
const QString kEqualize = QStringLiteral("Imaging.Effects.HistogramEqualize");

bool paletted(const QImage& img)
{
    // Mono is counted too because, like Indexed8, its colours live in a colour table.
    return img.format() == QImage::Format_Indexed8 || img.format() == QImage::Format_Mono;
}

}  // namespace

// Point operations keep palette pictures paletted: the table goes through the palette.
Result throughTables(const Picture& in, const uchar* r, const uchar* g, const uchar* b, const Progress& progress,
                     const QString& source)
{
    const QImage& src = in.image;
    // Only the colour table is rewritten, so the cost does not depend on the picture's size and no
    // progress is reported. Each entry's alpha is kept.
    if (paletted(src)) {
        QImage out = src.copy();
        if (out.isNull())
            return failure(E::OutOfMemory, T::outOfMemory(), source);
        auto t = out.colorTable();
        for (auto& c : t)
            c = qRgba(r[qRed(c)], g[qGreen(c)], b[qBlue(c)], qAlpha(c));
        out.setColorTable(t);
        return success(out, in.type);
    }
    // Grey bytes are mapped in place only when all three tables are equal; different tables would
    // introduce colour, which this format cannot hold.
    if (src.format() == QImage::Format_Grayscale8 && std::equal(r, r + 256, g) && std::equal(r, r + 256, b)) {
        ImagingError err;
        QImage out = allocate(src.width(), src.height(), src.format(), err, source);
        if (out.isNull())
            return Result{{}, err};
        RowProgress rp(progress, src.height());
        for (int y = 0; y < src.height(); ++y) {
            if (!rp.row(y))
                return cancelled(source);
            const uchar* s = src.constScanLine(y);
            uchar* d = out.scanLine(y);
            for (int x = 0; x < src.width(); ++x)
                d[x] = r[s[x]];
        }
        if (!rp.done())
            return cancelled(source);
        return success(out, in.type);
    }
    bool stop = false;
    ImagingError err;
    // Both cancellation and a failed allocation give a null image; `stop` tells them apart.
    QImage out = applyTables(working32(src), r, g, b, progress, stop, err, source);
    if (stop)
        return cancelled(source);
    if (out.isNull())
        return Result{{}, err};
    const bool grey = std::equal(r, r + 256, g) && std::equal(r, r + 256, b);
    // promote is told that colour is needed unless the tables are equal and the input type was
    // already grey.
    return success(out, promote(in.type, !(grey && isGreyType(in.type)), out.hasAlphaChannel()));
}

QImage applyTables(const QImage& src, const uchar* r, const uchar* g, const uchar* b, const Progress& progress,
                   bool& stop, ImagingError& err, const QString& source)
{
    stop = false;
    QImage out = allocate(src.width(), src.height(), src.format(), err, source);
    if (out.isNull())
        return {};
    const int w = src.width();
    const uchar* sb = src.constBits();
    uchar* db = out.bits();
    const qsizetype sbpl = src.bytesPerLine(), dbpl = out.bytesPerLine();
    // one table per channel, the alpha byte kept
    const bool ok = parallelRows(src.height(), w, progress, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const QRgb* s = rowOf<QRgb>(sb, sbpl, y);
            QRgb* d = rowOf<QRgb>(db, dbpl, y);
            for (int x = 0; x < w; ++x) {
                const QRgb c = s[x];
                // QRgb is 0xAARRGGBB: each colour byte is looked up in its table and the top byte
                // is copied unchanged.
                d[x] = (c & 0xFF000000u) | (QRgb(r[(c >> 16) & 0xFF]) << 16) | (QRgb(g[(c >> 8) & 0xFF]) << 8) |
                       b[c & 0xFF];
            }
        }
    });
    if (!ok) {
        stop = true;
        return {};
    }
    return out;
}

Result negative(const Picture& in, const Progress& progress)
{
    const QImage& src = in.image;
    // Fast path for the two 32-bit formats, with no table.
    if (src.format() == QImage::Format_RGB32 || src.format() == QImage::Format_ARGB32) {
        ImagingError err;
        QImage out = allocate(src.width(), src.height(), src.format(), err, kNegative);
        if (out.isNull())
            return Result{{}, err};
        const int w = src.width();
        const uchar* sb = src.constBits();
        uchar* db = out.bits();
        const qsizetype sbpl = src.bytesPerLine(), dbpl = out.bytesPerLine();
        const bool ok = parallelRows(src.height(), w, progress, [&](int first, int end) {
            for (int y = first; y < end; ++y) {
                const QRgb* s = rowOf<QRgb>(sb, sbpl, y);
                QRgb* d = rowOf<QRgb>(db, dbpl, y);
                for (int x = 0; x < w; ++x)
                    d[x] = s[x] ^ 0x00FFFFFFu;
            }
        });
        if (!ok)
            return cancelled(kNegative);
        return success(out, in.type);
    }
    // Other formats go through the same inversion as a table, so palette and grey pictures keep
    // their form.
    uchar t[256];
    for (int i = 0; i < 256; ++i)
        t[i] = uchar(255 - i);
    return throughTables(in, t, t, t, progress, kNegative);
}

Result gamma(const Picture& in, const GammaParams& p, const Progress& progress)
{
    // Written as !(gamma > 0) so that NaN is refused as well as zero and negatives.
    if (!(p.gamma > 0.0) || !std::isfinite(p.gamma))
        return failure(E::InvalidArgument, T::badParameter(), kGamma);
    uchar t[256];
    for (int i = 0; i < 256; ++i)
        t[i] = uchar(std::clamp(std::lround(255.0 * std::pow(i / 255.0, 1.0 / p.gamma)), 0L, 255L));
    return throughTables(in, t, t, t, progress, kGamma);
}

Result constantAlpha(const Picture& in, const ConstantAlphaParams& p, const Progress& progress)
{
    // Alpha must be a byte, and the merge type must lie in 0..8.
    if (p.alpha < 0 || p.alpha > 255 || p.mergeType < 0 || p.mergeType > 8)
        return failure(E::InvalidArgument, T::badParameter(), kAlpha);
    auto merge = [&p](int a) { return mergeAlphaBytes(a, p.alpha, p.mergeType); };
    const ImageType t = in.type;
    // Palette-like types are converted to Indexed8 and only their table entries' alpha is merged.
    // The result is always Palette8Alpha.
    if (t == ImageType::Bilevel || t == ImageType::Palette8 || t == ImageType::Palette8Alpha) {
        QImage pal = in.image.convertToFormat(QImage::Format_Indexed8);
        if (pal.isNull())
            return failure(E::OutOfMemory, T::outOfMemory(), kAlpha);
        auto ct = pal.colorTable();
        for (auto& c : ct)
            c = qRgba(qRed(c), qGreen(c), qBlue(c), merge(qAlpha(c)));
        pal.setColorTable(ct);
        return success(pal, ImageType::Palette8Alpha);
    }
    const QImage src = in.image.format() == QImage::Format_ARGB32 ? in.image
                                                                  : in.image.convertToFormat(QImage::Format_ARGB32);
    ImagingError err;
    QImage out = allocate(src.width(), src.height(), QImage::Format_ARGB32, err, kAlpha);
    if (out.isNull())
        return Result{{}, err};
    uchar lut[256];
    // The merge is done once per possible alpha value, so pixels need only a lookup.
    for (int i = 0; i < 256; ++i)
        lut[i] = uchar(merge(i));
    RowProgress rp(progress, src.height());
    for (int y = 0; y < src.height(); ++y) {
        if (!rp.row(y))
            return cancelled(kAlpha);
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x)
            d[x] = (s[x] & 0x00FFFFFFu) | (QRgb(lut[s[x] >> 24]) << 24);
    }
    if (!rp.done())
        return cancelled(kAlpha);
    // Grey types become Grey16Alpha and everything else Rgba32, since alpha has now been added.
    return success(out, isGreyType(t) ? ImageType::Grey16Alpha : ImageType::Rgba32);
}

Result replaceColour(const Picture& in, const ReplaceColourParams& p, const Progress& progress)
{
    if (!std::isfinite(p.tolerance))
        return failure(E::InvalidArgument, T::badParameter(), kReplace);
    const QImage src = working32(in.image);
    // Percent tolerance is clamped to 0..100 and scaled to 0..255, rounded half away from zero.
    // For example, 10 gives 25.5, which becomes 26.
    const int tol = int(std::lround(std::clamp(p.tolerance, 0.0, 100.0) * 255.0 / 100.0));
    ImagingError err;
    QImage out = allocate(src.width(), src.height(), src.format(), err, kReplace);
    if (out.isNull())
        return Result{{}, err};
    const int orr = qRed(p.oldColour), og = qGreen(p.oldColour), ob = qBlue(p.oldColour);
    // The new colour's own alpha is dropped. `opaque` then writes 255; otherwise each pixel keeps
    // its alpha.
    const QRgb nrgb = p.newColour & 0x00FFFFFFu;
    RowProgress rp(progress, src.height());
    for (int y = 0; y < src.height(); ++y) {
        if (!rp.row(y))
            return cancelled(kReplace);
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb c = s[x];
            // A match needs every channel to be within tol of the old colour on its own, a box
            // rather than a distance. The old colour's alpha is not compared.
            if (std::abs(qRed(c) - orr) <= tol && std::abs(qGreen(c) - og) <= tol && std::abs(qBlue(c) - ob) <= tol)
                d[x] = nrgb | (p.opaque ? 0xFF000000u : (c & 0xFF000000u));
            else
                d[x] = c;
        }
    }
    if (!rp.done())
        return cancelled(kReplace);
    return success(out, mixedType(in.type, p.newColour, out.hasAlphaChannel()));
}

namespace {
using Histogram = std::array<std::array<qint64, 256>, 3>;

bool gather(const QImage& src, Histogram& h, const Progress& progress)
{
    for (auto& c : h)
        c.fill(0);
    std::mutex merge;
    const int w = src.width();
    const uchar* sb = src.constBits();
    const qsizetype sbpl = src.bytesPerLine();
    // The result is false when progress stopped the gathering.
    return parallelRows(src.height(), w, progress, [&](int first, int end) {
        // four tables per channel so neighbouring equal values do not wait on each other
        std::array<std::array<quint32, 256>, 12> part{};
        for (int y = first; y < end; ++y) {
            const QRgb* s = rowOf<QRgb>(sb, sbpl, y);
            for (int x = 0; x < w; ++x) {
                const QRgb c = s[x];
                // k = x & 3 sends neighbouring pixels of a row to four different tables in turn.
                const size_t k = size_t(x & 3);
                ++part[k][(c >> 16) & 0xFF];
                ++part[4 + k][(c >> 8) & 0xFF];
                ++part[8 + k][c & 0xFF];
            }
        }
        std::lock_guard<std::mutex> lock(merge);
        for (size_t ch = 0; ch < 3; ++ch)
            for (size_t k = 0; k < 4; ++k)
                for (size_t i = 0; i < 256; ++i)
                    h[ch][i] += part[ch * 4 + k][i];
    });
}

// Only the darkest and the lightest value of each channel, marked in an otherwise empty histogram
// (all a stretch needs, and far quicker to find than every count).
bool gatherRange(const QImage& src, Histogram& h, const Progress& progress)
{
    for (auto& c : h)
        c.fill(0);
    std::mutex merge;
    // Starting with lo at 255 and hi at 0 lets any pixel narrow them. Workers merge their own
    // extremes under the mutex.
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    const int w = src.width();
    const uchar* sb = src.constBits();
    const qsizetype sbpl = src.bytesPerLine();
    const bool ok = parallelRows(src.height(), w, progress, [&](int first, int end) {
        int l[3] = {255, 255, 255}, u[3] = {0, 0, 0};
        for (int y = first; y < end; ++y) {
            const QRgb* s = rowOf<QRgb>(sb, sbpl, y);
            for (int x = 0; x < w; ++x) {
                const int r = int((s[x] >> 16) & 0xFF), g = int((s[x] >> 8) & 0xFF), b = int(s[x] & 0xFF);
                l[0] = std::min(l[0], r);
                u[0] = std::max(u[0], r);
                l[1] = std::min(l[1], g);
                u[1] = std::max(u[1], g);
                l[2] = std::min(l[2], b);
                u[2] = std::max(u[2], b);
            }
        }
        std::lock_guard<std::mutex> lock(merge);
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], l[c]);
            hi[c] = std::max(hi[c], u[c]);
        }
    });
    for (size_t c = 0; c < 3; ++c) {
        // Marking only the two ends is enough for a stretch to find lo and hi. When they are
        // equal, a single entry is marked.
        h[c][size_t(lo[c])] = 1;
        h[c][size_t(hi[c])] = 1;
    }
    return ok;
}

template <class MakeTable>
Result histogramOp(const Picture& in, const HistogramParams& p, const Progress& progress, const QString& source,
                   bool rangeOnly, MakeTable make)
{
    const QImage src = working32(in.image);
    // The target range is clamped to bytes. low may exceed high, which turns the mapping around.
    const int low = std::clamp(p.low, 0, 255), high = std::clamp(p.high, 0, 255);
    Histogram h;
    // passes: gathering, then the tables applied
    const Phases phases(progress, {1, 1});
    if (!(rangeOnly ? gatherRange(src, h, phases.phase(0)) : gather(src, h, phases.phase(0))))
        return cancelled(source);
    uchar t[3][256];
    for (int c = 0; c < 3; ++c) {
        // A channel whose bit is clear in `channels` gets the identity table and is left as it
        // was.
        const int bit = 1 << c;  // c runs red, green, blue: bits 1, 2, 4
        if ((p.channels & bit) == 0) {
            for (int i = 0; i < 256; ++i)
                t[c][i] = uchar(i);
            continue;
        }
        make(h[size_t(c)], low, high, t[c]);
    }
    Picture work{src, in.type};
    // Palette and grey pictures go through throughTables as they are, so they keep their form.
    if (paletted(in.image) || in.image.format() == QImage::Format_Grayscale8)
        work = in;  // tables go through the palette or the grey bytes
    // A grey picture whose three tables differ would become coloured, so the 32-bit copy is used
    // instead.
    if (in.image.format() == QImage::Format_Grayscale8 && !(std::equal(t[0], t[0] + 256, t[1]) && std::equal(t[0], t[0] + 256, t[2])))
        work = Picture{src, in.type};
    return throughTables(work, t[0], t[1], t[2], phases.phase(1), source);
}
}  // namespace

Result histogramStretch(const Picture& in, const HistogramParams& p, const Progress& progress)
{
    return histogramOp(in, p, progress, kStretch, true, [](const std::array<qint64, 256>& h, int low, int high, uchar* t) {
        // Finds the lowest and highest marked value in the channel's histogram.
        int lo = 0, hi = 255;
        while (lo < 255 && h[size_t(lo)] == 0)
            ++lo;
        while (hi > 0 && h[size_t(hi)] == 0)
            --hi;
        for (int i = 0; i < 256; ++i) {
            // A single value (hi <= lo) leaves the channel unchanged rather than dividing by zero.
            if (hi <= lo) {
                t[i] = uchar(i);
                continue;
            }
            // Values are clamped into lo..hi and mapped linearly onto low..high. With lo 50, hi
            // 200, low 0 and high 255, the value 125 maps to 75 * 255 / 150 = 127.5, which becomes
            // 128.
            const double v = low + double(std::clamp(i, lo, hi) - lo) * (high - low) / (hi - lo);
            t[i] = uchar(std::clamp(std::lround(v), 0L, 255L));
        }
    });
}

Result histogramEqualize(const Picture& in, const HistogramParams& p, const Progress& progress)
{
    return histogramOp(in, p, progress, kEqualize, false, [](const std::array<qint64, 256>& h, int low, int high, uchar* t) {
        qint64 total = 0, first = 0;
        for (int i = 0; i < 256; ++i)
            total += h[size_t(i)];
        for (int i = 0; i < 256; ++i)
            if (h[size_t(i)]) {
                // `first` is the count of the darkest value present. Subtracting it makes that
                // value map to low and the lightest to high.
                first = h[size_t(i)];
                break;
            }
        qint64 cum = 0;
        for (int i = 0; i < 256; ++i) {
            cum += h[size_t(i)];
            // When every pixel has one value, total equals first and the identity table is kept.
            if (total == first) {
                t[i] = uchar(i);
                continue;
            }
            // With counts of 10 at 0, 30 at 100 and 60 at 200, and low 0, high 255: total is 100
            // and first is 10. The value 100 has cum 40, so share is 30 / 90 and it maps to 85.
            // The value 200 maps to 255.
            const double share = double(std::max<qint64>(0, cum - first)) / double(total - first);
            t[i] = uchar(std::clamp(std::lround(low + share * (high - low)), 0L, 255L));
        }
    });
}

}  // namespace quendra::ops
