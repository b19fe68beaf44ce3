/*
 * Implements filters on a Picture, mostly neighbourhood and per-value ones, each returning a
 * Result that holds the new image and its type, an error or a cancellation. Most follow one path:
 * check the parameters and fail with a bad-parameter error, bring the input to a 32-bit form with
 * working32, allocate the output, fill it in bands of rows through parallelRows or row by row with
 * RowProgress, then hand it to success with a type from promote. Per-value filters build a
 * 256-entry table for throughTables. highPass and unsharpMask blur with gaussianBlur and then
 * combine, while morphology and the midpoint rank chain two passes, splitting one Progress among
 * them with Phases. Workers read the unchanged source and write separate rows or columns of the
 * output.
 */
#include "imaging/core/ops/Filters.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <cmath>
#include <numeric>
#include <random>

#include <QRandomGenerator>

#include "imaging/ImagingTexts.h"
#include "imaging/core/ops/ChannelTables.h"
#include "imaging/core/ops/Tone.h"

namespace quendra::ops {

namespace {
namespace E = imaging_errors;
namespace T = imaging::texts;
// Source names handed to failure, cancelled and allocate by the filter they name, so a reported
// error or cancel carries the filter it came from.
const QString kConvolve = QStringLiteral("Imaging.Filters.CustomMatrix");
const QString kGaussian = QStringLiteral("Imaging.Filters.BlurGaussian");
const QString kOrder = QStringLiteral("Imaging.Filters.Median");
const QString kMorphology = QStringLiteral("Imaging.Filters.Morphology");
const QString kThreshold = QStringLiteral("Imaging.Filters.Threshold");
const QString kPosterize = QStringLiteral("Imaging.Filters.Posterize");
const QString kSolarize = QStringLiteral("Imaging.Filters.Solarize");
const QString kIntensity = QStringLiteral("Imaging.Filters.Intensity");
const QString kNegative = QStringLiteral("Imaging.Filters.Negative");
const QString kMosaic = QStringLiteral("Imaging.Filters.Mosaic");
const QString kNoise = QStringLiteral("Imaging.Filters.Noise");
const QString kHighPass = QStringLiteral("Imaging.Filters.HighPass");
const QString kUnsharp = QStringLiteral("Imaging.Filters.UnsharpMask");
const QString kNormalized = QStringLiteral("Imaging.Filters.NormalizedDifference");
const QString kRedEye = QStringLiteral("Imaging.Filters.RedEyeReduction");
const QString kEmbossFilter = QStringLiteral("Imaging.Filters.Emboss");
const QString kVibration = QStringLiteral("Imaging.Filters.Vibration");
const QString kMean = QStringLiteral("Imaging.Filters.Mean");
const QString kSaturation = QStringLiteral("Imaging.Filters.Saturation");
const QString kTint = QStringLiteral("Imaging.Filters.Tint");
const QString kBrightContrast = QStringLiteral("Imaging.Filters.BrightnessContrast");

// Four floats handled as one (the compiler's vector extension: SSE on x86, NEON on ARM).
typedef float Float4 __attribute__((vector_size(16)));
// Four ints and four bytes in the same vector form, used to turn the rounded float sums back into
// packed pixel bytes.
typedef int Int4 __attribute__((vector_size(16)));
typedef unsigned char Byte4 __attribute__((vector_size(4)));

// Folds any index, negative ones included, into 0..n-1 as a repeating pattern. C++ % keeps the
// sign of i, so -1 % 5 is -1 and becomes 4, while 7 with n 5 becomes 2. n must be positive.
int wrapIndex(int i, int n)
{
    i %= n;
    return i < 0 ? i + n : i;
}

// Gives the source index for a position outside 0..n-1. Wrap takes it from the opposite side, and
// any other mode repeats the nearest end, so with n 10, -2 gives 8 under Wrap and 0 otherwise.
int edgeIndex(int i, int n, Edges e)
{
    return e == Edges::Wrap ? wrapIndex(i, n) : std::clamp(i, 0, n - 1);
}

// The 32-bit form of the input for a neighbourhood filter, keeping alpha where the type has it.
QImage neighbourhoodSource(const Picture& in) { return working32(in.image); }

// Passes promote the input's type, a second argument that is false only for grey inputs, and the
// given alpha flag.
ImageType resultType(const Picture& in, bool alpha)
{
    return promote(in.type, !isGreyType(in.type), alpha);
}

// The same table for every channel.
Result tableOp(const Picture& in, const uchar* t, const Progress& progress, const QString& source)
{
    return throughTables(in, t, t, t, progress, source);
}

}  // namespace

// Turns a kernel given as columns, m[x][y], into the row-major kernel convolve reads, at index y *
// width + x. The width is the number of columns, and the height is taken from the first column.
// Cells that a shorter column lacks stay 0, and extra cells in a longer column are dropped. For
// {{1,2},{3,4},{5,6}} the result is 3 by 2, with rows 1,3,5 and 2,4,6. An empty m gives a 0 by 0
// kernel, which convolve rejects.
ConvolutionParams kernelFromColumns(const std::vector<std::vector<double>>& m)
{
    ConvolutionParams p;
    p.width = int(m.size());
    p.height = m.empty() ? 0 : int(m.front().size());
    p.kernel.assign(size_t(p.width) * size_t(p.height), 0.0);
    for (int x = 0; x < p.width; ++x)
        for (int y = 0; y < p.height && y < int(m[size_t(x)].size()); ++y)
            p.kernel[size_t(y) * size_t(p.width) + size_t(x)] = m[size_t(x)][size_t(y)];
    return p;
}

// Applies a weighted neighbourhood sum to every pixel. Kernels must be odd-sized, at most 63 by
// 63, with finite weights, divisor and offset; anything else fails with a bad-parameter error.
Result convolve(const Picture& in, const ConvolutionParams& p, const Progress& progress)
{
    const int kw = p.width, kh = p.height;
    if (kw < 1 || kh < 1 || kw > 63 || kh > 63 || (kw % 2) == 0 || (kh % 2) == 0 ||
        p.kernel.size() != size_t(kw) * size_t(kh) || !std::isfinite(p.divisor) || !std::isfinite(p.offset) ||
        !std::all_of(p.kernel.begin(), p.kernel.end(), [](double v) { return std::isfinite(v); }))
        return failure(E::InvalidArgument, T::badParameter(), kConvolve);
    // A zero divisor means normalise: the kernel's sum is used, so a 3 by 3 of ones divides by 9
    // and averages. A kernel summing to zero, such as an edge detector, falls back to 1 so the raw
    // sum is kept.
    double divisor = p.divisor;
    if (divisor == 0.0) {
        divisor = std::accumulate(p.kernel.begin(), p.kernel.end(), 0.0);
        if (divisor == 0.0)
            divisor = 1.0;
    }
    const QImage src = neighbourhoodSource(in);
    const int w = src.width(), h = src.height();
    ImagingError err;
    // allocate reports failure as a null image and fills err, which becomes the result's error.
    QImage out = allocate(w, h, src.format(), err, kConvolve);
    if (out.isNull())
        return Result{{}, err};
    // Alpha is filtered only when asked and when the source has it; otherwise the written mask
    // carries the source's alpha into each result pixel. Channel bit 1 selects red, 2 green and 4
    // blue.
    const bool alpha = p.includeAlpha && src.hasAlphaChannel();
    const int rx = kw / 2, ry = kh / 2;
    // Dividing once here lets each tap be a single multiply-add; the weights are float to match
    // the four-lane float vectors.
    std::vector<float> weights(p.kernel.size());
    for (size_t i = 0; i < weights.size(); ++i)
        weights[i] = float(p.kernel[i] / divisor);
    const float offset = float(p.offset);
    const Float4 offset4 = {offset, offset, offset, offset}, zero4 = {0, 0, 0, 0}, top4 = {255, 255, 255, 255},
                 half4 = {0.5f, 0.5f, 0.5f, 0.5f};
    const uchar* sb = src.constBits();
    uchar* db = out.bits();
    const qsizetype sbpl = src.bytesPerLine(), dbpl = out.bytesPerLine();
    // Each ring row holds w pixels plus rx edge pixels on each side, so taps never index outside
    // the row. For a 5-wide kernel and w 100, that is 104 entries of four floats.
    const int padded = w + 2 * rx;
    const Edges edges = p.edges;
    // the bits of a pixel the filter writes; the rest come from the source
    const QRgb keepMask = 0xFF000000u | ((p.channels & 1) ? 0x00FF0000u : 0u) | ((p.channels & 2) ? 0x0000FF00u : 0u) |
                          ((p.channels & 4) ? 0x000000FFu : 0u);
    // the same once alpha counts as written only when it is filtered (else it comes from the source)
    const QRgb written = alpha ? keepMask : keepMask & 0x00FFFFFFu;

    // A ring of unpacked source rows, each padded on both sides, as floats b, g, r, a; with the
    // row each slot holds. A thread's ring goes on to its next band (its rows stay valid: the
    // source does not change).
    struct Ring {
        std::vector<float> values;
        std::vector<int> holds;
    };
    // holds starts at INT_MIN, a row number fill is never asked for, so the first use of a slot
    // always unpacks.
    BandScratch<Ring> rings([&] {
        return Ring{std::vector<float>(size_t(kh) * size_t(padded) * 4), std::vector<int>(size_t(kh), INT_MIN)};
    });
    const bool ok = parallelRows(h, qint64(w) * kw * kh / 4 + 1, progress, [&](int first, int end) {
        // holds still names the virtual row each slot has, so rows unpacked for an earlier band
        // are reused rather than unpacked again.
        const auto ring = rings.take();
        std::vector<int>& holds = ring->holds;
        std::vector<const float*> rows(static_cast<size_t>(kh));
        // Maps a virtual row, which may lie above or below the picture, to slot virtualRow mod kh.
        // The kh rows one output row needs are consecutive, so they land in distinct slots.
        // Stepping y by one replaces only the slot whose row dropped out; the others are reused.
        // Rows outside the picture come from edgeIndex, clamped or wrapped.
        auto fill = [&](int virtualRow) -> const float* {
            const size_t slot = size_t(wrapIndex(virtualRow, kh));
            float* buf = ring->values.data() + slot * size_t(padded) * 4;
            if (holds[slot] != virtualRow) {
                holds[slot] = virtualRow;
                const QRgb* s = rowOf<QRgb>(sb, sbpl, edgeIndex(virtualRow, h, edges));
                for (int i = 0; i < padded; ++i) {
                    // Interior positions map straight to x - rx; only the rx padding entries on
                    // each side go through edgeIndex.
                    const int sx = (i >= rx && i < w + rx) ? i - rx : edgeIndex(i - rx, w, edges);
                    Byte4 bytes;  // b, g, r, a in memory order on little-endian machines
                    const QRgb c = s[sx];
                    bytes = Byte4{uchar(c & 0xFF), uchar((c >> 8) & 0xFF), uchar((c >> 16) & 0xFF), uchar(c >> 24)};
                    const Float4 f = __builtin_convertvector(bytes, Float4);
                    std::memcpy(buf + size_t(i) * 4, &f, sizeof f);
                }
            }
            return buf;
        };
        for (int y = first; y < end; ++y) {
            const QRgb* s = rowOf<QRgb>(sb, sbpl, y);
            QRgb* d = rowOf<QRgb>(db, dbpl, y);
            // With Keep, rows closer than ry to the top or bottom have no full window. They are
            // copied unchanged, every channel included, and the ring is not touched for them.
            if (edges == Edges::Keep && (y < ry || y >= h - ry)) {
                std::copy(s, s + w, d);
                continue;
            }
            // Points rows[ky] at the window's row y - ry + ky, so rows[0] is the top of the
            // window.
            for (int ky = 0; ky < kh; ++ky)
                rows[size_t(ky)] = fill(y - ry + ky);
            // the sum of a pixel's taps, its four channels as one vector: one multiply-add per
            // tap, in the same order for every pixel
            auto finish = [&](Float4 acc, int x) {
                // Clamps to 0..255 first, then adds 0.5, because the conversion to int truncates:
                // 127.6 becomes 128.1 and then 128, and a negative sum ends as 0.
                acc += offset4;
                acc = acc < zero4 ? zero4 : acc;
                acc = acc > top4 ? top4 : acc;
                acc += half4;
                const Int4 v = __builtin_convertvector(acc, Int4);
                QRgb c;
                // On little-endian machines the four lanes b, g, r, a already have a QRgb's byte
                // order in memory, so the bytes are copied in. Elsewhere the word is built by
                // shifts, with blue in the low byte as in the unpacking.
                if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
                    // 0..255 each: the bytes b, g, r, a of the pixel as they lie in memory
                    const Byte4 bytes = __builtin_convertvector(v, Byte4);
                    std::memcpy(&c, &bytes, sizeof c);
                } else {
                    c = (QRgb(v[3]) << 24) | (QRgb(v[2]) << 16) | (QRgb(v[1]) << 8) | QRgb(v[0]);
                }
                // Channels not in written keep the source's bits, so with channels 1 only red
                // changes, and green and blue come through unfiltered.
                d[x] = (c & written) | (s[x] & ~written);
            };
            auto tap = [](const float* at) {
                Float4 px;
                std::memcpy(&px, at, sizeof px);
                return px;
            };
            int x = 0;
            // four pixels side by side: their sums do not wait on each other
            for (; x + 4 <= w; x += 4) {
                // Uses four independent accumulators for pixels x..x+3. Tap offsets of 4, 8 and 12
                // floats are the next pixels in the padded row, and the four pixels share each
                // kernel weight.
                Float4 acc0 = {0, 0, 0, 0}, acc1 = acc0, acc2 = acc0, acc3 = acc0;
                for (int ky = 0; ky < kh; ++ky) {
                    const float* r = rows[size_t(ky)] + size_t(x) * 4;
                    const float* k = &weights[size_t(ky) * size_t(kw)];
                    for (int kx = 0; kx < kw; ++kx) {
                        const float* at = r + kx * 4;
                        acc0 += k[kx] * tap(at);
                        acc1 += k[kx] * tap(at + 4);
                        acc2 += k[kx] * tap(at + 8);
                        acc3 += k[kx] * tap(at + 12);
                    }
                }
                finish(acc0, x);
                finish(acc1, x + 1);
                finish(acc2, x + 2);
                finish(acc3, x + 3);
            }
            // Handles the last w mod 4 pixels one at a time, with the same taps in the same order,
            // so their sums round exactly as the blocked ones do.
            for (; x < w; ++x) {
                Float4 acc = {0, 0, 0, 0};
                for (int ky = 0; ky < kh; ++ky) {
                    const float* r = rows[size_t(ky)] + size_t(x) * 4;
                    const float* k = &weights[size_t(ky) * size_t(kw)];
                    for (int kx = 0; kx < kw; ++kx)
                        acc += k[kx] * tap(r + kx * 4);
                }
                finish(acc, x);
            }
            // Keep also leaves the rx columns at each side as in the source, overwriting what the
            // loops above computed for them. min(rx, w) stops the index from running past a narrow
            // picture.
            if (edges == Edges::Keep) {
                for (int x = 0; x < std::min(rx, w); ++x) {
                    d[x] = s[x];
                    d[w - 1 - x] = s[w - 1 - x];
                }
            }
        }
    });
    if (!ok)
        return cancelled(kConvolve);
    // promote gets false as its second argument only for a grey input with channels 7 or 0. With
    // 0, all the colour bits come from the source.
    const bool allChannels = (p.channels & 7) == 7 || (p.channels & 7) == 0;
    return success(out, promote(in.type, !(isGreyType(in.type) && allChannels), out.hasAlphaChannel()));
}

// Returns the sizes of passes box blurs whose sequence approximates a Gaussian of the given sigma:
// m boxes of odd size wl and the rest of size wl + 2. For sigma 2 and 3 passes, ideal is sqrt(17),
// about 4.12, so wl is 3 and wu is 5. mIdeal is (48 - 27 - 36 - 9) / -16 = 1.5, which rounds to 2,
// giving sizes 3, 3, 5.
std::vector<int> gaussianBoxSizes(double sigma, int passes)
{
    // Boxes of sizes wl and wl + 2 whose variances add up to sigma^2 (each box of size n
    // contributes (n^2 - 1) / 12).
    const double n = passes;
    const double ideal = std::sqrt(12.0 * sigma * sigma / n + 1.0);
    int wl = int(std::floor(ideal));
    // Box sizes must be odd so each has a centre, so an even floor steps down. Very small sigma
    // ends at 1, a box that changes nothing.
    if (wl % 2 == 0)
        --wl;
    wl = std::max(wl, 1);
    const int wu = wl + 2;
    const double mIdeal = (12.0 * sigma * sigma - n * wl * wl - 4.0 * n * wl - 3.0 * n) / (-4.0 * wl - 4.0);
    // Rounding and clamping keep m a valid count. The variances then only approximately add up to
    // sigma squared: 3, 3, 5 gives 8/12 + 8/12 + 2, about 3.33, for sigma 2.
    const int m = std::clamp(int(std::lround(mIdeal)), 0, passes);
    std::vector<int> sizes;
    for (int i = 0; i < passes; ++i)
        sizes.push_back(i < m ? wl : wu);
    return sizes;
}

namespace {

// One running-sum box pass over `n` samples of 4 channels (stride 4 between samples), the ends
// repeated outward. Values are fixed point (8 fractional bits).
void boxPass(const int* in, int* out, int n, int r)
{
    // The window sum is divided with rounding by adding half the size first, 1 for size 3, so the
    // result stays an integer.
    const int size = 2 * r + 1;
    const int round = size / 2;
    int sum[4] = {0, 0, 0, 0};
    // Builds the first window, positions -r..r, with indices below 0 or past n - 1 clamped to the
    // ends, so the end samples count several times near the borders.
    for (int i = -r; i <= r; ++i) {
        const int* v = in + size_t(std::clamp(i, 0, n - 1)) * 4;
        for (int c = 0; c < 4; ++c)
            sum[c] += v[c];
    }
    for (int i = 0; i < n; ++i) {
        int* o = out + size_t(i) * 4;
        // Sliding the window from i to i + 1 adds the sample at i + r + 1 and drops the one at i -
        // r, both clamped as in the first sum. The running sum therefore equals a freshly clamped
        // window sum at every step. The output for i is written before the update.
        const int* add = in + size_t(std::min(i + r + 1, n - 1)) * 4;
        const int* sub = in + size_t(std::max(i - r, 0)) * 4;
        for (int c = 0; c < 4; ++c) {
            o[c] = (sum[c] + round) / size;
            sum[c] += add[c] - sub[c];
        }
    }
}

}  // namespace

Result gaussianBlur(const Picture& in, const GaussianParams& p, const Progress& progress)
{
    // sigma 0 is allowed: with no radii, it only copies the picture through the byte conversion. A
    // sigma above 1000, or one that is not finite, fails.
    if (!std::isfinite(p.sigma) || p.sigma < 0 || p.sigma > 1000)
        return failure(E::InvalidArgument, T::badParameter(), kGaussian);
    const QImage src = neighbourhoodSource(in);
    const int w = src.width(), h = src.height();
    ImagingError err;
    QImage out = allocate(w, h, src.format(), err, kGaussian);
    if (out.isNull())
        return Result{{}, err};
    std::vector<int> radii;
    // Boxes of size 1 leave values unchanged and are dropped. Size s becomes radius s / 2, so
    // sizes 3, 3, 5 give radii 1, 1, 2.
    if (p.sigma > 0)
        for (int s : gaussianBoxSizes(p.sigma))
            if (s > 1)
                radii.push_back(s / 2);
    const bool alpha = p.includeAlpha && src.hasAlphaChannel();
    const uchar* sb = src.constBits();
    uchar* db = out.bits();
    const qsizetype sbpl = src.bytesPerLine(), dbpl = out.bytesPerLine();
    // Across: each row through the passes in fixed point, then back to bytes in the result.
    // passes: along the rows, then down the columns
    const Phases phases(progress, {1, 1});
    // The horizontal pass reads the source and writes into out. The vertical pass then reads and
    // rewrites out in place, so it must run after this one.
    bool ok = parallelRows(h, qint64(w) * 2, phases.phase(0), [&](int first, int end) {
        std::vector<int> a(size_t(w) * 4), b(size_t(w) * 4);
        for (int y = first; y < end; ++y) {
            const QRgb* s = rowOf<QRgb>(sb, sbpl, y);
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    a[size_t(x) * 4 + size_t(c)] = int((s[x] >> (8 * c)) & 0xFF) << 8;
            for (int r : radii) {
                boxPass(a.data(), b.data(), w, r);
                a.swap(b);
            }
            QRgb* d = rowOf<QRgb>(db, dbpl, y);
            for (int x = 0; x < w; ++x) {
                const int* v = &a[size_t(x) * 4];
                QRgb c = 0;
                for (int k = 0; k < 4; ++k)
                    c |= QRgb(std::clamp((v[k] + 128) >> 8, 0, 255)) << (8 * k);
                // Without alpha, the source's alpha is kept and only the colour is blurred. The
                // vertical pass below then keeps whatever alpha this pass wrote.
                d[x] = alpha ? c : ((c & 0x00FFFFFFu) | (s[x] & 0xFF000000u));
            }
        }
    });
    if (!ok)
        return cancelled(kGaussian);
    // Down: strips of columns, each copied out, passed and written back.
    constexpr int kStrip = 16;
    const int strips = (w + kStrip - 1) / kStrip;
    ok = parallelRows(strips, qint64(h) * kStrip * 2, phases.phase(1), [&](int first, int end) {
        std::vector<int> col(size_t(h) * 4), tmp(size_t(h) * 4);
        for (int strip = first; strip < end; ++strip) {
            const int x0 = strip * kStrip, x1 = std::min(w, x0 + kStrip);
            for (int x = x0; x < x1; ++x) {
                // Gathers the column from out, which at this point holds the horizontally blurred
                // rows.
                for (int y = 0; y < h; ++y) {
                    const QRgb c = rowOf<QRgb>(db, dbpl, y)[x];
                    for (int k = 0; k < 4; ++k)
                        col[size_t(y) * 4 + size_t(k)] = int((c >> (8 * k)) & 0xFF) << 8;
                }
                for (int r : radii) {
                    boxPass(col.data(), tmp.data(), h, r);
                    col.swap(tmp);
                }
                for (int y = 0; y < h; ++y) {
                    QRgb& px = rowOf<QRgb>(db, dbpl, y)[x];
                    const int* v = &col[size_t(y) * 4];
                    QRgb c = 0;
                    for (int k = 0; k < 4; ++k)
                        c |= QRgb(std::clamp((v[k] + 128) >> 8, 0, 255)) << (8 * k);
                    px = alpha ? c : ((c & 0x00FFFFFFu) | (px & 0xFF000000u));
                }
            }
        }
    });
    if (!ok)
        return cancelled(kGaussian);
    return success(out, resultType(in, out.hasAlphaChannel()));
}

namespace {

// A histogram of one channel over the window with the value of a given rank tracked as values
// come and go: `value` is the bin holding the rank, `below` how many counted values lie under it.
struct RankHistogram {
    std::array<int, 256> bins{};
    int value = 0;
    int below = 0;
    // Add and remove keep the rule that below counts the stored values less than value, updating
    // it by one comparison instead of a search.
    void add(int v)
    {
        ++bins[size_t(v)];
        below += int(v < value);
    }
    void remove(int v)
    {
        --bins[size_t(v)];
        below -= int(v < value);
    }
    // Moves value from where it last stood until the rank falls in its bin, that is, below <= rank
    // < below + bins[value]. With values 3, 5, 5 and rank 1, starting from value 0 it walks up
    // past 3 (below becomes 1) and stops at 5, since 1 + 2 > 1. rank must be less than the number
    // of values stored.
    int find(int rank)
    {
        while (below > rank) {
            --value;
            below -= bins[size_t(value)];
        }
        while (below + bins[size_t(value)] <= rank) {
            below += bins[size_t(value)];
            ++value;
        }
        return value;
    }
};

}  // namespace

Result orderStatistic(const Picture& in, const OrderParams& p, const Progress& progress)
{
    if (p.rank == Rank::Midpoint) {
        // the mean of the smallest and the largest, each found by its own pass
        const Phases phases(progress, {1, 1});
        const Result lo = orderStatistic(in, {p.size, Rank::Minimum, p.ignoreAlpha}, phases.phase(0));
        if (!lo.ok())
            return lo;
        Result hi = orderStatistic(in, {p.size, Rank::Maximum, p.ignoreAlpha}, phases.phase(1));
        if (!hi.ok())
            return hi;
        // hi's image becomes the result, and each of its bytes is averaged with the matching byte
        // of the minimum. That includes alpha, whose two values agree when alpha was not ranked.
        QImage& out = hi.picture.image;
        const QImage& low = lo.picture.image;
        // Computes (d | l) - ((d ^ l) >> 1) per byte; the mask stops each byte's lowest bit from
        // shifting into the byte below. For bytes 3 and 4 this gives 7 - 3 = 4.
        for (int y = 0; y < out.height(); ++y) {
            QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
            const QRgb* l = reinterpret_cast<const QRgb*>(low.constScanLine(y));
            for (int x = 0; x < out.width(); ++x) {
                // per byte (a + b + 1) / 2 without carrying between bytes
                d[x] = (d[x] | l[x]) - (((d[x] ^ l[x]) >> 1) & 0x7F7F7F7Fu);
            }
        }
        return hi;
    }
    if (p.size < 1 || p.size > 255)
        return failure(E::InvalidArgument, T::badParameter(), kOrder);
    const QImage src = neighbourhoodSource(in);
    const int w = src.width(), h = src.height();
    ImagingError err;
    QImage out = allocate(w, h, src.format(), err, kOrder);
    if (out.isNull())
        return Result{{}, err};
    // The window is always odd: r = size / 2, so size 4 gives r 2 and a 5 by 5 window with n 25.
    // Minimum is rank 0, Maximum is n - 1, and any other rank takes n / 2, which is 12 for n 25.
    const int r = p.size / 2;
    const int n = (2 * r + 1) * (2 * r + 1);
    const int rank = p.rank == Rank::Minimum ? 0 : p.rank == Rank::Maximum ? n - 1 : n / 2;
    // Alpha is ranked like a colour only when it is not ignored and is present. Otherwise the
    // three colour channels are ranked and the source alpha is copied.
    const int channels = (!p.ignoreAlpha && src.hasAlphaChannel()) ? 4 : 3;
    const uchar* sb = src.constBits();
    uchar* db = out.bits();
    const qsizetype sbpl = src.bytesPerLine(), dbpl = out.bytesPerLine();
    const bool ok = parallelRows(h, qint64(w) * (2 * r + 1) / 2 + 1, progress, [&](int first, int end) {
        std::vector<const QRgb*> rows(size_t(2 * r + 1));
        std::array<RankHistogram, 4> hist;
        for (int y = first; y < end; ++y) {
            // Collects the 2r + 1 source rows for this output row, clamped at the top and bottom,
            // so the window repeats the edge rows.
            for (int k = -r; k <= r; ++k)
                rows[size_t(k + r)] = rowOf<QRgb>(sb, sbpl, std::clamp(y + k, 0, h - 1));
            // The histograms restart at each row and are filled with columns -r..r, clamped at the
            // left, before x = 0. The window then slides right one column per pixel.
            for (auto& hs : hist)
                hs = RankHistogram{};
            auto column = [&](int x, bool adding) {
                const int cx = std::clamp(x, 0, w - 1);
                for (const QRgb* row : rows) {
                    const QRgb c = row[cx];
                    for (int k = 0; k < channels; ++k) {
                        const int v = int((c >> (8 * k)) & 0xFF);
                        if (adding)
                            hist[size_t(k)].add(v);
                        else
                            hist[size_t(k)].remove(v);
                    }
                }
            };
            for (int x = -r; x <= r; ++x)
                column(x, true);
            const QRgb* s = rowOf<QRgb>(sb, sbpl, y);
            QRgb* d = rowOf<QRgb>(db, dbpl, y);
            for (int x = 0; x < w; ++x) {
                // With three channels the source alpha is carried over, and the ranked values fill
                // the colour bytes, blue in the lowest.
                QRgb c = channels == 4 ? 0 : (s[x] & 0xFF000000u);
                for (int k = 0; k < channels; ++k)
                    c |= QRgb(hist[size_t(k)].find(rank)) << (8 * k);
                d[x] = c;
                if (x + 1 < w) {
                    // the column leaving and the one coming in, channel by channel
                    const int out = std::clamp(x - r, 0, w - 1), in = std::clamp(x + r + 1, 0, w - 1);
                    if (out != in) {
                        for (const QRgb* row : rows) {
                            // a value that leaves and comes back changes nothing: where the
                            // picture is smooth, whole pixels often do
                            const QRgb gone = row[out], come = row[in];
                            if (gone == come)
                                continue;
                            for (int k = 0; k < channels; ++k) {
                                RankHistogram& hk = hist[size_t(k)];
                                hk.remove(int((gone >> (8 * k)) & 0xFF));
                                hk.add(int((come >> (8 * k)) & 0xFF));
                            }
                        }
                    }
                }
            }
        }
    });
    if (!ok)
        return cancelled(kOrder);
    return success(out, resultType(in, out.hasAlphaChannel()));
}

namespace {

// The largest (or smallest) value of each colour channel under the element's members; alpha kept.
QImage extremeUnder(const QImage& src, const std::vector<QPoint>& members, bool largest, const Progress& progress,
                    bool& stop, ImagingError& err)
{
    const int w = src.width(), h = src.height();
    QImage out = allocate(w, h, src.format(), err, kMorphology);
    if (out.isNull())
        return {};
    const uchar* sb = src.constBits();
    uchar* db = out.bits();
    const qsizetype sbpl = src.bytesPerLine(), dbpl = out.bytesPerLine();
    const bool ok = parallelRows(h, qint64(w) * qint64(members.size()) / 4 + 1, progress, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const QRgb* own = rowOf<QRgb>(sb, sbpl, y);
            QRgb* d = rowOf<QRgb>(db, dbpl, y);
            for (int x = 0; x < w; ++x) {
                // Starting at 0 for a maximum and 255 for a minimum lets any member's value
                // replace the start. Offsets reaching past the picture take the nearest edge
                // pixel.
                int v[3] = {largest ? 0 : 255, largest ? 0 : 255, largest ? 0 : 255};
                for (const QPoint& m : members) {
                    const QRgb c = rowOf<QRgb>(sb, sbpl, std::clamp(y + m.y(), 0, h - 1))[std::clamp(x + m.x(), 0, w - 1)];
                    for (int k = 0; k < 3; ++k) {
                        const int cv = int((c >> (8 * k)) & 0xFF);
                        v[k] = largest ? std::max(v[k], cv) : std::min(v[k], cv);
                    }
                }
                d[x] = (own[x] & 0xFF000000u) | (QRgb(v[2]) << 16) | (QRgb(v[1]) << 8) | QRgb(v[0]);
            }
        }
    });
    stop = !ok;
    return ok ? out : QImage();
}

}  // namespace

Result morphology(const Picture& in, const MorphologyParams& p, const Progress& progress)
{
    const int op = int(p.operation);
    if (p.width < 1 || p.height < 1 || p.width % 2 == 0 || p.height % 2 == 0 || p.width > 63 || p.height > 63 ||
        p.element.size() != size_t(p.width) * size_t(p.height) || op < 0 || op > 4)
        return failure(E::InvalidArgument, T::badParameter(), kMorphology);
    // Members are offsets from the element's centre, and mirrored holds each offset negated.
    // Dilation reads the mirrored list and erosion the original one; for a symmetric element the
    // two lists hold the same offsets.
    std::vector<QPoint> members, mirrored;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.element[size_t(y) * size_t(p.width) + size_t(x)] != 0) {
                members.emplace_back(x - p.width / 2, y - p.height / 2);
                mirrored.emplace_back(p.width / 2 - x, p.height / 2 - y);
            }
    // An element with no nonzero cell would give no offsets to take an extreme over, so it fails
    // like a bad size.
    if (members.empty())
        return failure(E::InvalidArgument, T::badParameter(), kMorphology);
    const QImage src = neighbourhoodSource(in);
    bool stop = false;
    ImagingError err;
    // one pass or two (opening, closing, top hat), each its share of the progress
    const bool twoPasses = p.operation != Morphology::Dilation && p.operation != Morphology::Erosion;
    // The second phase has weight 0 for a single pass, so that pass gets all the progress. pass
    // counts the calls, so each extremeUnder reports to its own phase in call order.
    const Phases phases(progress, {1, twoPasses ? 1 : 0});
    int pass = 0;
    auto dilate = [&](const QImage& s) { return extremeUnder(s, mirrored, true, phases.phase(pass++), stop, err); };
    auto erode = [&](const QImage& s) { return extremeUnder(s, members, false, phases.phase(pass++), stop, err); };
    QImage out;
    switch (p.operation) {
    case Morphology::Dilation: out = dilate(src); break;
    case Morphology::Erosion: out = erode(src); break;
    // Open is erosion then dilation, and Close is dilation then erosion. A failed first pass
    // leaves out null and skips the second pass; stop or err tells why below.
    case Morphology::Open: {
        const QImage e = erode(src);
        if (!e.isNull())
            out = dilate(e);
        break;
    }
    case Morphology::Close: {
        const QImage d = dilate(src);
        if (!d.isNull())
            out = erode(d);
        break;
    }
    case Morphology::TopHat: {
        const QImage e = erode(src);
        if (!e.isNull())
            out = dilate(e);
        // Top hat subtracts the opening from the source per colour channel, floored at 0, and
        // keeps the source alpha. A source of 200 over an opening of 150 gives 50, and 100 over
        // 150 gives 0. This step runs on one thread and reports no progress.
        if (!out.isNull()) {
            const int w = src.width();
            for (int y = 0; y < src.height(); ++y) {
                const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
                QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
                for (int x = 0; x < w; ++x) {
                    QRgb c = s[x] & 0xFF000000u;
                    for (int k = 0; k < 3; ++k) {
                        const int a = int((s[x] >> (8 * k)) & 0xFF), o = int((d[x] >> (8 * k)) & 0xFF);
                        c |= QRgb(std::max(0, a - o)) << (8 * k);
                    }
                    d[x] = c;
                }
            }
        }
        break;
    }
    }
    // A cancelled pass also leaves out null, so cancellation is told apart from a failed
    // allocation, whose error err carries.
    if (stop)
        return cancelled(kMorphology);
    if (out.isNull())
        return Result{{}, err};
    return success(out, resultType(in, out.hasAlphaChannel()));
}

Result threshold(const Picture& in, const ThresholdParams& p, const Progress& progress)
{
    if (p.low < 0 || p.low > 255 || p.high < 0 || p.high > 255)
        return failure(E::InvalidArgument, T::badParameter(), kThreshold);
    // Values from low to high inclusive become 255 and all others 0. With low 100 and high 200,
    // 150 gives 255, while 50 or 250 give 0. If low is above high, no value passes.
    ByteTable t;
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = (i >= p.low && i <= p.high) ? 255 : 0;
    Result r = tableOp(in, t.data(), progress, kThreshold);
    // The table runs over the colour channels first. Alpha goes through the same table afterwards,
    // but only when it is asked for and present.
    if (!r.ok() || p.ignoreAlpha || !r.picture.image.hasAlphaChannel())
        return r;
    return replaceAlpha(r.picture, t, progress);
}

Result posterize(const Picture& in, const PosterizeParams& p, const Progress& progress)
{
    if (p.levels < 2 || p.levels > 256)
        return failure(E::InvalidArgument, T::badParameter(), kPosterize);
    uchar t[256];
    for (int i = 0; i < 256; ++i) {
        // Each input falls into one of levels equal bands, and band k maps to k * 255 / (levels -
        // 1), rounded. For 4 levels, 100 is in band 1 and gives (510 + 3) / 6 = 85, and 255 is in
        // band 3 and gives 255.
        const int level = i * p.levels / 256;
        t[i] = uchar((level * 255 * 2 + (p.levels - 1)) / (2 * (p.levels - 1)));
    }
    return tableOp(in, t, progress, kPosterize);
}

Result solarize(const Picture& in, const SolarizeParams& p, const Progress& progress)
{
    if (p.threshold < 0 || p.threshold > 255)
        return failure(E::InvalidArgument, T::badParameter(), kSolarize);
    // A threshold of 0 stands for the default of 128. Values strictly above the limit are
    // inverted, so with 128, 200 becomes 55 and 128 stays as it is.
    const int limit = p.threshold == 0 ? 128 : p.threshold;
    uchar t[256];
    for (int i = 0; i < 256; ++i)
        t[i] = uchar(i > limit ? 255 - i : i);
    return tableOp(in, t, progress, kSolarize);
}

Result intensity(const Picture& in, const IntensityParams& p, const Progress& progress)
{
    if (p.amount < -255 || p.amount > 255)
        return failure(E::InvalidArgument, T::badParameter(), kIntensity);
    uchar t[256];
    // Adds amount with clamping: amount 40 takes 230 to 255, and amount -40 takes 20 to 0.
    for (int i = 0; i < 256; ++i)
        t[i] = uchar(std::clamp(i + p.amount, 0, 255));
    return tableOp(in, t, progress, kIntensity);
}

Result colourNegative(const Picture& in, const ColourNegativeParams& p, const Progress& progress)
{
    std::array<std::array<uchar, 256>, 3> t{};
    const int amount[3] = {qRed(p.colour), qGreen(p.colour), qBlue(p.colour)};
    // Each colour channel moves from i toward 255 - i by amount / 255 of the way, the amount being
    // that channel of p.colour: 255 inverts fully and 0 leaves the value alone. Adding ±127 before
    // dividing rounds half away from zero, since integer division truncates. For amount 128, i 0
    // gives 128 and i 255 gives 127.
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 256; ++i)
            t[size_t(k)][size_t(i)] = uchar(i + (amount[k] * (255 - 2 * i) + (255 - 2 * i >= 0 ? 127 : -127)) / 255);
    return throughTables(in, t[0].data(), t[1].data(), t[2].data(), progress, kNegative);
}

Result mosaic(const Picture& in, const MosaicParams& p, const Progress& progress)
{
    if (p.blockWidth < 1 || p.blockHeight < 1 || p.blockWidth > kMaxSide || p.blockHeight > kMaxSide)
        return failure(E::InvalidArgument, T::badParameter(), kMosaic);
    const QImage src = working32(in.image);
    const int w = src.width(), h = src.height();
    ImagingError err;
    QImage out = allocate(w, h, src.format(), err, kMosaic);
    if (out.isNull())
        return Result{{}, err};
    // Alpha is never in written, so it always comes from the source, as do the colour channels not
    // selected.
    const QRgb written = ((p.channels & 1) ? 0x00FF0000u : 0u) | ((p.channels & 2) ? 0x0000FF00u : 0u) |
                         ((p.channels & 4) ? 0x000000FFu : 0u);
    const uchar* sb = src.constBits();
    uchar* db = out.bits();
    const qsizetype sbpl = src.bytesPerLine(), dbpl = out.bytesPerLine();
    // Work is split into bands of blockHeight rows, so each block lies inside one task and its
    // sums need no sharing.
    const int bands = (h + p.blockHeight - 1) / p.blockHeight;
    const bool ok = parallelRows(bands, qint64(w) * p.blockHeight * 2, progress, [&](int first, int end) {
        // Holds one red, green and blue sum per block across the band; w / blockWidth + 1 blocks
        // cover a partial block at the right.
        std::vector<qint64> sums(size_t(w / p.blockWidth + 1) * 3);
        for (int band = first; band < end; ++band) {
            const int y0 = band * p.blockHeight, y1 = std::min(h, y0 + p.blockHeight);
            std::fill(sums.begin(), sums.end(), 0);
            for (int y = y0; y < y1; ++y) {
                const QRgb* s = rowOf<QRgb>(sb, sbpl, y);
                for (int x = 0; x < w; ++x) {
                    qint64* t = &sums[size_t(x / p.blockWidth) * 3];
                    t[0] += qRed(s[x]);
                    t[1] += qGreen(s[x]);
                    t[2] += qBlue(s[x]);
                }
            }
            for (int y = y0; y < y1; ++y) {
                const QRgb* s = rowOf<QRgb>(sb, sbpl, y);
                QRgb* d = rowOf<QRgb>(db, dbpl, y);
                for (int x = 0; x < w; ++x) {
                    const int bx = x / p.blockWidth;
                    // n is the block's real pixel count, narrower at the right edge and shorter at
                    // the bottom. With w 10, blockWidth 4 and a band of 3 rows, the last block is
                    // 2 wide and n is 6. Adding n / 2 rounds the mean to nearest.
                    const qint64 n = qint64(std::min(w, (bx + 1) * p.blockWidth) - bx * p.blockWidth) * (y1 - y0);
                    const qint64* t = &sums[size_t(bx) * 3];
                    const QRgb mean = qRgb(int((t[0] + n / 2) / n), int((t[1] + n / 2) / n), int((t[2] + n / 2) / n));
                    d[x] = (mean & written) | (s[x] & ~written);
                }
            }
        }
    });
    if (!ok)
        return cancelled(kMosaic);
    // promote gets false as its second argument only for a grey input with all three colour
    // channels written.
    const bool allChannels = (p.channels & 7) == 7;
    return success(out, promote(in.type, !(isGreyType(in.type) && allChannels), out.hasAlphaChannel()));
}

Result noise(const Picture& in, const NoiseParams& p, const Progress& progress)
{
    // type picks the distribution: 1 exponential, 2 Rayleigh, 3 uniform, and anything else normal.
    // variance is capped at 65025, 255 squared, so the standard deviation is at most 255.
    if (p.type < 0 || p.type > 3 || !std::isfinite(p.variance) || p.variance < 0 || p.variance > 65025)
        return failure(E::InvalidArgument, T::badParameter(), kNoise);
    const QImage src = working32(in.image);
    const int w = src.width(), h = src.height();
    ImagingError err;
    QImage out = allocate(w, h, src.format(), err, kNoise);
    if (out.isNull())
        return Result{{}, err};
    // A seed of 0 asks Qt's global generator for a fresh seed, so runs differ; any other seed
    // repeats the same result.
    const quint32 seed = p.seed != 0 ? p.seed : QRandomGenerator::global()->generate();
    const double sd = std::sqrt(p.variance);
    const bool alpha = !p.ignoreAlpha && src.hasAlphaChannel();
    const uchar* sb = src.constBits();
    uchar* db = out.bits();
    const qsizetype sbpl = src.bytesPerLine(), dbpl = out.bytesPerLine();
    const bool ok = parallelRows(h, qint64(w) * 8, progress, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            // each row its own sequence, so the result does not depend on how rows are shared out
            std::mt19937 gen(seed ^ (quint32(y) * 2654435761u));
            std::normal_distribution<double> normal(0.0, sd);
            // sd is 0 only when variance is 0, and draw then returns 0 before any distribution is
            // used. The 1.0 only keeps the exponential's rate valid.
            std::exponential_distribution<double> expo(sd > 0 ? 1.0 / sd : 1.0);
            std::uniform_real_distribution<double> uni(-sd * std::sqrt(3.0), sd * std::sqrt(3.0));
            std::uniform_real_distribution<double> unit(1e-12, 1.0);
            // zero-mean draws with the asked spread
            auto draw = [&]() -> double {
                if (sd == 0)
                    return 0.0;
                switch (p.type) {
                // Each case gives mean 0 and standard deviation sd. An exponential with mean sd
                // also has deviation sd, so subtracting sd centres it.
                case 1: return expo(gen) - sd;
                case 2: {
                    // Draws a Rayleigh value by inverting its distribution, sigma * sqrt(-2 ln u).
                    // Its deviation is sigma * sqrt(2 - pi / 2), hence the scaling, and its mean
                    // sigma * sqrt(pi / 2) is subtracted. unit starts above 0 so the log stays
                    // finite.
                    const double sigma = sd / std::sqrt(2.0 - M_PI / 2.0);
                    return sigma * std::sqrt(-2.0 * std::log(unit(gen))) - sigma * std::sqrt(M_PI / 2.0);
                }
                // A uniform value on ±sd * sqrt(3) has deviation sd.
                case 3: return uni(gen);
                default: return normal(gen);
                }
            };
            const QRgb* s = rowOf<QRgb>(sb, sbpl, y);
            QRgb* d = rowOf<QRgb>(db, dbpl, y);
            for (int x = 0; x < w; ++x) {
                const QRgb c = s[x];
                int v[4] = {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF), int(c >> 24)};
                // Monochromatic noise draws once per pixel and adds that value to red, green and
                // blue alike. Alpha, when included, still gets its own draw; when it is not
                // included, v[3] keeps the source value.
                const double shared = p.monochromatic ? draw() : 0.0;
                for (int k = 0; k < (alpha ? 4 : 3); ++k)
                    v[k] = std::clamp(int(std::lround(v[k] + (p.monochromatic && k < 3 ? shared : draw()))), 0, 255);
                d[x] = (QRgb(v[3]) << 24) | (QRgb(v[2]) << 16) | (QRgb(v[1]) << 8) | QRgb(v[0]);
            }
        }
    });
    if (!ok)
        return cancelled(kNoise);
    return success(out, promote(in.type, !(isGreyType(in.type) && p.monochromatic), out.hasAlphaChannel()));
}

namespace {
// out = clamp(base + k * (a - b)) per colour channel, alpha of a; with a threshold below which a
// difference is left alone.
bool combine(QImage& a, const QImage& b, double k, int base, int thresholdValue, bool keepBelow, const Progress& progress)
{
    const int w = a.width();
    RowProgress rows(progress, a.height());
    for (int y = 0; y < a.height(); ++y) {
        // A false return from rows.row means the work was cancelled, leaving a partly written;
        // callers then return cancelled and drop it.
        if (!rows.row(y))
            return false;
        QRgb* d = reinterpret_cast<QRgb*>(a.scanLine(y));
        const QRgb* s = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            QRgb c = d[x] & 0xFF000000u;
            for (int sh = 0; sh < 24; sh += 8) {
                const int av = int((d[x] >> sh) & 0xFF), bv = int((s[x] >> sh) & 0xFF);
                const int diff = av - bv;
                int v;
                // With keepBelow, a difference within the threshold leaves a as it is, and a
                // larger one adds k times the difference to a: amount 0.5, a 140, b 120 and
                // threshold 10 give 150. Without keepBelow the result is base + k * diff, so 128 +
                // 140 - 130 = 138 for the high pass.
                if (keepBelow && std::abs(diff) <= thresholdValue)
                    v = av;
                else
                    v = std::clamp(int(std::lround((keepBelow ? av : base) + k * diff)), 0, 255);
                c |= QRgb(v) << sh;
            }
            d[x] = c;
        }
    }
    return rows.done();
}
}  // namespace

Result highPass(const Picture& in, const HighPassParams& p, const Progress& progress)
{
    if (!std::isfinite(p.radius) || p.radius < 0 || p.radius > 1000)
        return failure(E::InvalidArgument, T::badParameter(), kHighPass);
    // The blur takes three quarters of the progress and the difference takes the last quarter.
    const Phases phases(progress, {3, 1});  // the blur, the difference
    const Result blurred = gaussianBlur(in, {p.radius, false}, phases.phase(0));
    if (!blurred.ok())
        return blurred;
    // copy gives out its own buffer, since combine writes into it in place; a null copy is
    // reported as out of memory.
    QImage out = working32(in.image).copy();
    if (out.isNull())
        return failure(E::OutOfMemory, T::outOfMemory(), kHighPass);
    // k 1 and base 128 centre the detail on mid grey: flat areas become 128, and edges swing
    // either way from it.
    if (!combine(out, blurred.picture.image, 1.0, 128, 0, false, phases.phase(1)))
        return cancelled(kHighPass);
    return success(out, resultType(in, out.hasAlphaChannel()));
}

Result unsharpMask(const Picture& in, const UnsharpMaskParams& p, const Progress& progress)
{
    if (p.threshold < 0 || p.threshold > 255 || !std::isfinite(p.radius) || p.radius < 0 || p.radius > 1000 ||
        !std::isfinite(p.amount) || p.amount < 0 || p.amount > 100)
        return failure(E::InvalidArgument, T::badParameter(), kUnsharp);
    const Phases phases(progress, {3, 1});  // the blur, the difference added back
    const Result blurred = gaussianBlur(in, {p.radius, false}, phases.phase(0));
    if (!blurred.ok())
        return blurred;
    QImage out = working32(in.image).copy();
    if (out.isNull())
        return failure(E::OutOfMemory, T::outOfMemory(), kUnsharp);
    // amount multiplies the detail added back. threshold leaves differences up to that size alone,
    // so small variations are not sharpened.
    if (!combine(out, blurred.picture.image, p.amount, 0, p.threshold, true, phases.phase(1)))
        return cancelled(kUnsharp);
    return success(out, resultType(in, out.hasAlphaChannel()));
}

Result normalizedDifference(const Picture& in, const Progress& progress)
{
    const QImage src = working32(in.image);
    const int w = src.width(), h = src.height();
    ImagingError err;
    QImage out = allocate(w, h, QImage::Format_Grayscale8, err, kNormalized);
    if (out.isNull())
        return Result{{}, err};
    // Runs on a single thread, reporting each row to RowProgress; a false return is a cancel.
    RowProgress rp(progress, h);
    for (int y = 0; y < h; ++y) {
        if (!rp.row(y))
            return cancelled(kNormalized);
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        uchar* d = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int r = qRed(s[x]), g = qGreen(s[x]);
            // (r - g) / (r + g) lies in -1..1 and maps to 128 plus 127 times that value, giving
            // 1..255, with 128 when r and g are both 0. For example, r 200 and g 50 give 128 + 76
            // = 204.
            d[x] = r + g == 0 ? 128 : uchar(128 + int(std::lround(127.0 * (r - g) / (r + g))));
        }
    }
    if (!rp.done())
        return cancelled(kNormalized);
    return success(out, ImageType::Grey8);
}

Result redEye(const Picture& in, const RedEyeParams& p, const Progress& progress)
{
    if (p.saturation < 0 || p.saturation > 100 || p.range < 0 || p.range > 100)
        return failure(E::InvalidArgument, T::badParameter(), kRedEye);
    QImage out = working32(in.image).copy();
    if (out.isNull())
        return failure(E::OutOfMemory, T::outOfMemory(), kRedEye);
    // The area is normalised and cut to the picture. An area wholly outside the picture gives an
    // empty rectangle, and no pixel changes.
    const QRect area = p.area.normalized() & out.rect();
    // a pixel counts as red when its red exceeds the larger of green and blue by more than this
    const int margin = 100 - p.range;
    RowProgress rp(progress, area.height());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (!rp.row(y - area.top()))
            return cancelled(kRedEye);
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const int r = qRed(d[x]), g = qGreen(d[x]), b = qBlue(d[x]);
            const int other = std::max(g, b);
            // range 100 makes margin 0, so any pixel whose red exceeds both other channels counts.
            // range 0 needs red to lead by more than 100.
            if (r - other <= margin)
                continue;
            // red moves towards the others' mean as far as the level says
            const int target = (g + b) / 2;
            // saturation is the percentage of the way red moves toward the target. r 200, g 40 and
            // b 60 give a target of 50, so saturation 100 sets red to 50 and saturation 50 sets it
            // to 125.
            const int nr = r - (r - target) * p.saturation / 100;
            d[x] = qRgba(nr, g, b, qAlpha(d[x]));
        }
    }
    if (!rp.done())
        return cancelled(kRedEye);
    return success(out, promote(in.type, true, out.hasAlphaChannel()));
}

Result emboss(const Picture& in, const EmbossParams& p, const Progress& progress)
{
    if (p.elevation < 0 || p.elevation > 90 || p.depth < 0 || p.depth > 100)
        return failure(E::InvalidArgument, T::badParameter(), kEmbossFilter);
    const QImage src = working32(in.image);
    const int w = src.width(), h = src.height();
    ImagingError err;
    QImage out = allocate(w, h, src.format(), err, kEmbossFilter);
    if (out.isNull())
        return Result{{}, err};
    // Builds a grey copy of the picture once, before the parallel pass, so all workers read the
    // same heights. at clamps reads past the edges to the nearest pixel.
    std::vector<int> lum(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x)
            lum[size_t(y) * size_t(w) + size_t(x)] = qGray(s[x]);
    }
    // angle is the light's azimuth and elevation its height above the picture, both in degrees;
    // the resulting light vector has length 1.
    const double az = p.angle * M_PI / 180.0, el = p.elevation * M_PI / 180.0;
    // the light in picture coordinates (y grows downwards)
    const double lx = std::cos(el) * std::cos(az), ly = -std::cos(el) * std::sin(az), lz = std::sin(el);
    const double scale = p.depth / 4.0;
    auto at = [&](int x, int y) { return lum[size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))]; };
    const uchar* sb = src.constBits();
    uchar* db = out.bits();
    const qsizetype sbpl = src.bytesPerLine(), dbpl = out.bytesPerLine();
    const bool ok = parallelRows(h, qint64(w) * 4, progress, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const QRgb* s = rowOf<QRgb>(sb, sbpl, y);
            QRgb* d = rowOf<QRgb>(db, dbpl, y);
            for (int x = 0; x < w; ++x) {
                // gx and gy are Sobel gradients of the grey heights: right minus left, and below
                // minus above.
                const int gx = (at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1)) -
                               (at(x - 1, y - 1) + 2 * at(x - 1, y) + at(x - 1, y + 1));
                const int gy = (at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1)) -
                               (at(x - 1, y - 1) + 2 * at(x, y - 1) + at(x + 1, y - 1));
                // the surface's normal: brightness rises as height, 255 a level step of one pixel
                const double nx = -gx * scale / 4.0, ny = -gy * scale / 4.0, nz = 255.0;
                const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
                // The shade is the cosine between the normal and the light, floored at 0 for faces
                // turned away. On a flat area gx and gy are 0, the normal points straight up, and
                // the shade is sin(elevation): 90 degrees gives 255, and 30 gives 0.5, which
                // becomes 128.
                const double shade = std::max(0.0, (nx * lx + ny * ly + nz * lz) / len);
                const int v = std::clamp(int(std::lround(shade * 255.0)), 0, 255);
                // With texture, the colours are scaled by the shade and alpha is kept. Without it,
                // the pixel becomes a grey of the shade, again with the source alpha.
                if (p.texture) {
                    const QRgb c = s[x];
                    d[x] = qRgba(qRed(c) * v / 255, qGreen(c) * v / 255, qBlue(c) * v / 255, qAlpha(c));
                } else {
                    d[x] = (s[x] & 0xFF000000u) | (QRgb(v) << 16) | (QRgb(v) << 8) | QRgb(v);
                }
            }
        }
    });
    if (!ok)
        return cancelled(kEmbossFilter);
    return success(out, promote(in.type, p.texture && !isGreyType(in.type), out.hasAlphaChannel()));
}

Result vibration(const Picture& in, const VibrationParams& p, const Progress& progress)
{
    if (p.amount < 0 || p.amount > 100)
        return failure(E::InvalidArgument, T::badParameter(), kVibration);
    const QImage src = working32(in.image);
    const int w = src.width(), h = src.height();
    ImagingError err;
    QImage out = allocate(w, h, src.format(), err, kVibration);
    if (out.isNull())
        return Result{{}, err};
    // reach is the largest offset in pixels. Amount 0 gives 0 and leaves the picture as it was, 1
    // to 24 give 1, and 100 gives 5.
    const int reach = p.amount == 0 ? 0 : p.amount / 25 + 1;
    const quint32 seed = p.seed != 0 ? p.seed : QRandomGenerator::global()->generate();
    const uchar* sb = src.constBits();
    uchar* db = out.bits();
    const qsizetype sbpl = src.bytesPerLine(), dbpl = out.bytesPerLine();
    const bool ok = parallelRows(h, qint64(w) * 4, progress, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            // As in noise, each row seeds its own generator from the seed and the row, so the
            // result does not depend on how rows are shared out.
            std::mt19937 gen(seed ^ (quint32(y) * 2654435761u));
            std::uniform_int_distribution<int> step(-reach, reach);
            QRgb* d = rowOf<QRgb>(db, dbpl, y);
            for (int x = 0; x < w; ++x) {
                // Each pixel copies a source pixel up to reach away on both axes, clamped to the
                // picture. The whole pixel moves, alpha included.
                const int sx = std::clamp(x + step(gen), 0, w - 1), sy = std::clamp(y + step(gen), 0, h - 1);
                d[x] = rowOf<QRgb>(sb, sbpl, sy)[sx];
            }
        }
    });
    if (!ok)
        return cancelled(kVibration);
    return success(out, resultType(in, out.hasAlphaChannel()));
}

Result windowMean(const Picture& in, const MeanParams& p, const Progress& progress)
{
    const int kind = int(p.kind);
    if (p.size < 1 || p.size > 63 || kind < 0 || kind > 2)
        return failure(E::InvalidArgument, T::badParameter(), kMean);
    const QImage src = working32(in.image);
    const int w = src.width(), h = src.height();
    ImagingError err;
    QImage out = allocate(w, h, src.format(), err, kMean);
    if (out.isNull())
        return Result{{}, err};
    // Power -2 weighs small values more, so bright outliers pull the mean less; +2 does the
    // opposite for dark outliers.
    const double power = p.removePositiveOutliers ? -2.0 : 2.0;
    // each value's transform, and the way back
    std::array<double, 256> forward{};
    // Values are shifted up by 1 before the transform, so 0 never meets 1 / x or log x, and back
    // shifts down again. For a geometric mean of 0 and 254, x is 1 and 255, the mean log is ln 255
    // / 2, and exp gives about 15.97, so the result is 15.
    for (int v = 0; v < 256; ++v) {
        const double x = v + 1.0;
        forward[size_t(v)] = p.kind == MeanKind::Harmonic ? 1.0 / x : p.kind == MeanKind::Geometric ? std::log(x)
                                                                                                 : std::pow(x, power);
    }
    auto back = [&](double mean) {
        const double x = p.kind == MeanKind::Harmonic ? 1.0 / mean : p.kind == MeanKind::Geometric ? std::exp(mean)
                                                                                                : std::pow(mean, 1.0 / power);
        return QRgb(std::clamp(int(std::lround(x - 1.0)), 0, 255));
    };
    const int r = p.size / 2;
    // n counts window positions, clamped ones included, so edge pixels repeat in the mean just as
    // they are read.
    const double n = double(2 * r + 1) * double(2 * r + 1);
    const int channels = (!p.ignoreAlpha && src.hasAlphaChannel()) ? 4 : 3;
    const uchar* sb = src.constBits();
    uchar* db = out.bits();
    const qsizetype sbpl = src.bytesPerLine(), dbpl = out.bytesPerLine();
    // Each pixel sums its whole window, (2r + 1) squared reads, with no running sum.
    const bool ok = parallelRows(h, qint64(w) * (2 * r + 1) * (2 * r + 1), progress, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const QRgb* own = rowOf<QRgb>(sb, sbpl, y);
            QRgb* d = rowOf<QRgb>(db, dbpl, y);
            for (int x = 0; x < w; ++x) {
                double sum[4] = {0, 0, 0, 0};
                for (int dy = -r; dy <= r; ++dy) {
                    const QRgb* row = rowOf<QRgb>(sb, sbpl, std::clamp(y + dy, 0, h - 1));
                    for (int dx = -r; dx <= r; ++dx) {
                        const QRgb c = row[std::clamp(x + dx, 0, w - 1)];
                        for (int k = 0; k < channels; ++k)
                            sum[k] += forward[(c >> (8 * k)) & 0xFF];
                    }
                }
                QRgb c = channels == 4 ? 0 : (own[x] & 0xFF000000u);
                for (int k = 0; k < channels; ++k)
                    c |= back(sum[k] / n) << (8 * k);
                d[x] = c;
            }
        }
    });
    if (!ok)
        return cancelled(kMean);
    return success(out, resultType(in, out.hasAlphaChannel()));
}

namespace {
// A per-pixel colour change over the picture's rows; alpha kept.
Result perPixel(const Picture& in, const std::function<QRgb(QRgb)>& fn, const Progress& progress, const QString& source)
{
    // The colour function's alpha is replaced by the source pixel's, so fn need only set red,
    // green and blue.
    ImagingError err;
    const QImage out = eachPixel32(working32(in.image), 4, progress, err, source,
                                   [&fn](QRgb c) { return (fn(c) & 0x00FFFFFFu) | (c & 0xFF000000u); });
    if (out.isNull())
        return Result{{}, err};
    return success(out, promote(in.type, true, out.hasAlphaChannel()));
}

// Rounds to nearest, then clamps to 0..255: 255.6 gives 255 and -0.4 gives 0.
int toByte(double v) { return std::clamp(int(std::lround(v)), 0, 255); }
}  // namespace

Result saturation(const Picture& in, const SaturationParams& p, const Progress& progress)
{
    if (!std::isfinite(p.level) || p.level < 0 || p.level > 10)
        return failure(E::InvalidArgument, T::badParameter(), kSaturation);
    const double k = p.level;
    Result r = perPixel(in, [k](QRgb c) {
        // g is a luma with weights 0.299, 0.587 and 0.114. Each channel moves away from it by a
        // factor of k, so k 0 gives grey, 1 leaves the pixel unchanged, and values above 1
        // strengthen colour. For 200, 100, 0, g is 118.5, and k 2 gives 255, 82 and 0.
        const double g = 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
        return qRgb(toByte(g + (qRed(c) - g) * k), toByte(g + (qGreen(c) - g) * k), toByte(g + (qBlue(c) - g) * k));
    }, progress, kSaturation);
    if (r.ok() && isGreyType(in.type))
        r.picture.type = in.type;  // grey has no colour to move
    return r;
}

Result tint(const Picture& in, const TintParams& p, const Progress& progress)
{
    if (p.tint < -100 || p.tint > 100)
        return failure(E::InvalidArgument, T::badParameter(), kTint);
    // t, from -1 to 1, scales green by 1 - t and red and blue by 1 + t / 2. Tint 100 removes green
    // and takes red 100 to 150, while tint -100 doubles green and halves red and blue.
    const double t = p.tint / 100.0;
    return perPixel(in, [t](QRgb c) {
        return qRgb(toByte(qRed(c) * (1 + t / 2)), toByte(qGreen(c) * (1 - t)), toByte(qBlue(c) * (1 + t / 2)));
    }, progress, kTint);
}

Result brightnessContrast(const Picture& in, const BrightnessContrastParams& p, const Progress& progress)
{
    if (p.brightness < -100 || p.brightness > 100 || p.contrast < -100 || p.contrast > 100)
        return failure(E::InvalidArgument, T::badParameter(), kBrightContrast);
    uchar t[256];
    // f runs from 0 at contrast -100 to 2 at contrast 100, stretching values about 128, and
    // brightness adds up to 128 either way. For 200 with contrast 50 and brightness 0: 72 * 1.5 +
    // 128 = 236. Contrast -100 maps every value to 128 plus the brightness shift.
    const double f = (100.0 + p.contrast) / 100.0;
    for (int i = 0; i < 256; ++i)
        t[i] = uchar(toByte((i - 128) * f + 128 + p.brightness * 1.28));
    return tableOp(in, t, progress, kBrightContrast);
}

}  // namespace quendra::ops
