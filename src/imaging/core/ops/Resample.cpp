/*
 * Resizes a picture to a given width and height by one of several methods. Simple takes the
 * nearest source pixel, and BiLinear and Default hand the work to Qt's smooth scaling. Every other
 * method uses a separable filter: makeTaps turns the chosen kernel into 14-bit integer weights per
 * output index on each axis. A horizontal pass then writes a buffer of the new width and old
 * height, and a vertical pass reads that into the final size. When no weight is negative, both
 * passes pack two channels into each 64-bit word so one multiply serves both; otherwise each
 * channel is summed in its own int.
 */
#include "imaging/core/ops/Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/ImagingTexts.h"

namespace quendra::ops {

namespace {
namespace E = imaging_errors;
namespace T = imaging::texts;
const QString kResize = QStringLiteral("Imaging.Effects.Resize");

// Normalised sinc, sin(pi x)/(pi x); near zero it returns the limit 1 instead of dividing 0 by 0.
double sinc(double x)
{
    if (std::abs(x) < 1e-9)
        return 1.0;
    x *= M_PI;
    return std::sin(x) / x;
}

// Piecewise cubic in |x| that is zero from 2 on; callers choose B and C per method. At x = 0 it
// gives (6 - 2B)/6, which is 1 when B = 0.
double cubicBC(double x, double B, double C)
{
    x = std::abs(x);
    if (x < 1)
        return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6;
    if (x < 2)
        return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x + (8 * B + 24 * C)) / 6;
    return 0;
}

// support is the half-width in source pixels at scale 1; f gives the weight at a distance measured
// in those pixels.
struct Kernel {
    double support;
    double (*f)(double);
};

// resize has already limited the int to valid methods. The bilinear and triangle methods and
// Simple all take the triangle kernel after the switch, though resize never asks here for Simple,
// BiLinear or Default.
Kernel kernelFor(int method)
{
    switch (ResizeMethod(method)) {
    case ResizeMethod::Decimate:
    case ResizeMethod::Box:
        // Decimate and Box share the box kernel; its support of 0.5 also selects makeTaps'
        // placement rule for the box.
        return {0.5, [](double x) { return std::abs(x) <= 0.5 ? 1.0 : 0.0; }};
    case ResizeMethod::BiCubic:
    case ResizeMethod::Catrom:
        return {2.0, [](double x) { return cubicBC(x, 0.0, 0.5); }};
    case ResizeMethod::Hamming:
        return {1.0, [](double x) { return std::abs(x) < 1 ? sinc(x) * (0.54 + 0.46 * std::cos(M_PI * x)) : 0.0; }};
    case ResizeMethod::Gaussian:
        // f itself never reaches zero; the taps sample it only over about 1.25 pixels each side,
        // and makeTaps divides by the weights' sum, so the constant factor cancels.
        return {1.25, [](double x) { return std::exp(-2.0 * x * x) * std::sqrt(2.0 / M_PI); }};
    case ResizeMethod::Bell:
        return {1.5, [](double x) {
                    x = std::abs(x);
                    if (x < 0.5)
                        return 0.75 - x * x;
                    if (x < 1.5)
                        return 0.5 * (x - 1.5) * (x - 1.5);
                    return 0.0;
                }};
    case ResizeMethod::BSpline:
        return {2.0, [](double x) { return cubicBC(x, 1.0, 0.0); }};
    case ResizeMethod::Cubic1:
        return {2.0, [](double x) { return cubicBC(x, 0.0, 0.75); }};
    case ResizeMethod::Cubic2:
        return {2.0, [](double x) { return cubicBC(x, 0.0, 1.0); }};
    case ResizeMethod::Lanczos3:
        // Lanczos3 and Sinc are sinc windowed by a wider sinc, with three and four lobes; their
        // negative lobes make Taps::positive false.
        return {3.0, [](double x) { return std::abs(x) < 3 ? sinc(x) * sinc(x / 3.0) : 0.0; }};
    case ResizeMethod::Mitchell:
        return {2.0, [](double x) { return cubicBC(x, 1.0 / 3.0, 1.0 / 3.0); }};
    case ResizeMethod::Sinc:
        return {4.0, [](double x) { return std::abs(x) < 4 ? sinc(x) * sinc(x / 4.0) : 0.0; }};
    case ResizeMethod::Hermite:
        return {1.0, [](double x) {
                    x = std::abs(x);
                    return x < 1 ? (2 * x - 3) * x * x + 1 : 0.0;
                }};
    case ResizeMethod::Hanning:
        return {1.0, [](double x) { return std::abs(x) < 1 ? sinc(x) * (0.5 + 0.5 * std::cos(M_PI * x)) : 0.0; }};
    case ResizeMethod::BiLinear:
    case ResizeMethod::Default:
    case ResizeMethod::Triangle:
    case ResizeMethod::Triangle2:
    case ResizeMethod::Triangle3:
    case ResizeMethod::Triangle4:
    case ResizeMethod::Simple:
        break;
    }
    return {1.0, [](double x) {
                x = std::abs(x);
                return x < 1 ? 1 - x : 0.0;
            }};
}

// The taps of every output index along one axis: first source index and fixed-point weights
// (14 bits) that add up to 1.
struct Taps {
    int count = 0;               // taps per output index
    std::vector<int> first;      // per output index
    std::vector<int> weights;    // count per output index
    bool positive = true;        // no negative weight: four channels can share one multiply
};

// Drops the taps that are zero for every output index at the start or the end of the window.
void trim(Taps& t, int outCount)
{
    // lead and tail start at count and fall to the shortest run of zero weights found at each end
    // over all output indices, so only columns that are zero everywhere are dropped. The
    // right-hand run stops where the left one ended, so an all-zero row is counted once.
    int lead = t.count, tail = t.count;
    for (int o = 0; o < outCount; ++o) {
        const int* w = &t.weights[size_t(o) * size_t(t.count)];
        int l = 0;
        while (l < t.count && w[l] == 0)
            ++l;
        int r = 0;
        while (r < t.count - l && w[t.count - 1 - r] == 0)
            ++r;
        lead = std::min(lead, l);
        tail = std::min(tail, r);
    }
    if (lead + tail >= t.count || (lead == 0 && tail == 0))
        return;
    const int n = t.count - lead - tail;
    std::vector<int> w(size_t(outCount) * size_t(n));
    for (int o = 0; o < outCount; ++o) {
        std::copy_n(&t.weights[size_t(o) * size_t(t.count) + size_t(lead)], n, &w[size_t(o) * size_t(n)]);
        // first moves by lead, so each kept weight still lines up with the same source pixel.
        t.first[size_t(o)] += lead;
    }
    t.weights = std::move(w);
    t.count = n;
}

constexpr int kShift = 14;

Taps makeTaps(int in, int out, const Kernel& k)
{
    Taps t;
    // Example, 100 to 50 pixels with the triangle kernel: scale 0.5, stretch 2, support 2, and
    // count = ceil(4) + 1 = 5.
    const double scale = double(out) / in;
    const double stretch = scale < 1.0 ? 1.0 / scale : 1.0;  // widen the kernel when shrinking
    const double support = k.support * stretch;
    t.count = std::max(1, int(std::ceil(support * 2)) + 1);
    t.first.resize(size_t(out));
    t.weights.assign(size_t(out) * size_t(t.count), 0);
    std::vector<double> w(size_t(t.count));
    for (int o = 0; o < out; ++o) {
        // Output o sits over source position (o + 0.5)/scale - 0.5. In the example, o = 0 gives
        // centre 0.5 and lo = floor(-1.5) + 1 = -1, so the taps cover pixels -1..3.
        const double centre = (o + 0.5) / scale - 0.5;
        int lo = int(std::floor(centre - support)) + 1;
        if (k.support <= 0.5)  // box: the pixels whose centres the footprint covers
            lo = int(std::ceil(centre - support - 1e-9));
        double sum = 0;
        for (int i = 0; i < t.count; ++i) {
            // Distances are divided by stretch, which widens the kernel over more source pixels
            // when shrinking. The example gets f(-0.75), f(-0.25), f(0.25), f(0.75), f(1.25) =
            // 0.25, 0.75, 0.75, 0.25, 0, summing to 2.
            w[size_t(i)] = k.f((lo + i - centre) / stretch);
            sum += w[size_t(i)];
        }
        if (std::abs(sum) < 1e-12) {  // a footprint between samples: take the nearest
            std::fill(w.begin(), w.end(), 0.0);
            const int nearest = int(std::lround(centre)) - lo;
            w[size_t(std::clamp(nearest, 0, t.count - 1))] = 1.0;
            sum = 1.0;
        }
        // fold taps outside the picture onto its edge pixels
        int* ow = &t.weights[size_t(o) * size_t(t.count)];
        // firstIdx keeps the window of count pixels inside the picture, and each tap's weight goes
        // to the slot of its clamped source pixel. In the example, tap -1 folds onto pixel 0,
        // giving 0.5, 0.375, 0.125, 0 after division by the sum 2.
        const int firstIdx = std::clamp(lo, 0, std::max(0, in - t.count));
        t.first[size_t(o)] = firstIdx;
        std::vector<double> folded(size_t(t.count), 0.0);
        for (int i = 0; i < t.count; ++i) {
            const int src = std::clamp(lo + i, 0, in - 1);
            const int slot = std::clamp(src - firstIdx, 0, t.count - 1);
            folded[size_t(slot)] += w[size_t(i)] / sum;
        }
        int total = 0;
        int biggest = 0;
        for (int i = 0; i < t.count; ++i) {
            // Scaled to 14-bit fixed point, where 16384 stands for 1; the example becomes 8192,
            // 6144, 2048, 0.
            ow[i] = int(std::lround(folded[size_t(i)] * (1 << kShift)));
            total += ow[i];
            if (std::abs(ow[i]) > std::abs(ow[biggest]))
                biggest = i;
        }
        // The rounding remainder goes to the largest weight, the first such one on ties. Example:
        // three weights of one third round to 5461 each, total 16383, so the first becomes 5462.
        ow[biggest] += (1 << kShift) - total;  // exact unity, so flat areas stay flat
    }
    // Tested after rounding, so the flag describes the integer weights that the passes actually
    // use.
    for (int v : t.weights)
        t.positive = t.positive && v >= 0;
    // a picture narrower than the taps: let the taps run only over the pixels there are
    if (in < t.count) {
        // Here firstIdx is always 0 and every folded weight sits in a slot below `in`, so this
        // copy only drops the empty trailing slots; trim is skipped on this path.
        Taps n;
        n.count = in;
        n.first.assign(size_t(out), 0);
        n.weights.assign(size_t(out) * size_t(in), 0);
        for (int o = 0; o < out; ++o)
            for (int i = 0; i < t.count; ++i)
                n.weights[size_t(o) * size_t(in) + size_t(std::min(i, in - 1))] +=
                    t.weights[size_t(o) * size_t(t.count) + size_t(i)];
        n.positive = t.positive;
        return n;
    }
    trim(t, out);
    return t;
}

inline uchar clampByte(int v)
{
    // Adding half of 16384 before the shift rounds to nearest; the clamp is needed because
    // negative weights can push sums outside 0..255. Example: 255 x 16384 + 8192, shifted by 14,
    // gives 255.
    v = (v + (1 << (kShift - 1))) >> kShift;
    return uchar(v < 0 ? 0 : v > 255 ? 255 : v);
}

// A pixel spread over two 64-bit words, two channels in 32-bit lanes each: red and blue, alpha
// and green. With weights that are never negative the lanes never borrow from each other.
inline quint64 laneRB(QRgb c) { return (quint64((c >> 16) & 0xFF) << 32) | (c & 0xFF); }
inline quint64 laneAG(QRgb c) { return (quint64(c >> 24) << 32) | ((c >> 8) & 0xFF); }
// Positive weights sum to exactly 16384, so a lane holds at most 255 x 16384 = 4177920, far below
// 2^32, and the low lane never carries into the high one. No lane can be negative, so clip only
// rounds and caps at 255.
inline QRgb packLanes(quint64 rb, quint64 ag)
{
    auto clip = [](quint64 lane) {
        const quint64 v = (lane + (quint64(1) << (kShift - 1))) >> kShift;
        return QRgb(v > 255 ? 255 : v);
    };
    return (clip(ag >> 32) << 24) | (clip(rb >> 32) << 16) | (clip(ag & 0xFFFFFFFFu) << 8) | clip(rb & 0xFFFFFFFFu);
}

// Copies whole pixels, alpha included, into an output of the source's format, reading rows as
// 32-bit pixels.
Result nearest(const QImage& src, int w, int h, ImageType type, const Progress& progress)
{
    ImagingError err;
    QImage out = allocate(w, h, src.format(), err, kResize);
    if (out.isNull())
        return Result{{}, err};
    std::vector<int> xs(static_cast<size_t>(w));
    // Each output index takes source index floor((2x + 1) x srcW / (2w)), the pixel under the
    // output pixel's centre; 64-bit products keep this from overflowing. Example: 3 pixels to 2
    // gives 3/4 = 0 and 9/4 = 2.
    for (int x = 0; x < w; ++x)
        xs[size_t(x)] = std::min(src.width() - 1, int((qint64(x) * 2 + 1) * src.width() / (qint64(w) * 2)));
    RowProgress rp(progress, h);
    for (int y = 0; y < h; ++y) {
        if (!rp.row(y))
            return cancelled(kResize);
        const int sy = std::min(src.height() - 1, int((qint64(y) * 2 + 1) * src.height() / (qint64(h) * 2)));
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            d[x] = s[xs[size_t(x)]];
    }
    if (!rp.done())
        return cancelled(kResize);
    return success(out, type);
}
}  // namespace

Result resize(const Picture& in, const ResizeParams& p, const Progress& progress)
{
    // method picks the kernel, so values outside 0..kResizeMethodCount-1 fail before anything is
    // allocated.
    if (p.method < 0 || p.method >= kResizeMethodCount)
        return failure(E::InvalidArgument, T::badParameter(), kResize);
    const QSize target(p.width, p.height);
    const ImagingError sizeErr = checkEditSize(target.width(), target.height(), kResize);
    if (sizeErr.isSet())
        return Result{{}, sizeErr};
    const QImage src = working32(in.image);
    // promote derives the output type from the input type, whether the picture is in colour, and
    // whether the working copy has alpha; every method returns this type.
    const ImageType outType = promote(in.type, !isGreyType(in.type), src.hasAlphaChannel());
    const int w = target.width(), h = target.height();
    if (ResizeMethod(p.method) == ResizeMethod::Simple)
        return nearest(src, w, h, outType, progress);
    if (ResizeMethod(p.method) == ResizeMethod::BiLinear || ResizeMethod(p.method) == ResizeMethod::Default) {
        // Qt's smooth scaling: bilinear when enlarging, the average of the covered area when
        // shrinking, on all cores with the processor's vector instructions
        if (progress && !progress(0))
            return cancelled(kResize);
        // Qt reports no progress of its own, so only 0 and 100 are sent. If scaled returns another
        // format, the result is converted back to match src; a null image at either step counts as
        // out of memory.
        QImage out = src.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!out.isNull() && out.format() != src.format())
            out = out.convertToFormat(src.format());
        if (out.isNull())
            return failure(E::OutOfMemory, T::outOfMemory(), kResize);
        if (progress && !progress(100))
            return cancelled(kResize);
        return success(out, outType);
    }
    const Kernel k = kernelFor(p.method);
    // Both axes use the same kernel, each with its own scale: old width to w, and old height to h.
    const Taps tx = makeTaps(src.width(), w, k);
    const Taps ty = makeTaps(src.height(), h, k);
    const int sh = src.height();
    // horizontal pass into an 8-bit buffer of the new width and the old height
    ImagingError err;
    // Both buffers are allocated before any work begins, so a failure of either returns its error
    // with no partial output.
    QImage mid = allocate(w, sh, src.format(), err, kResize);
    if (mid.isNull())
        return Result{{}, err};
    QImage out = allocate(w, h, src.format(), err, kResize);
    if (out.isNull())
        return Result{{}, err};
    const uchar* sb = src.constBits();
    uchar* mb = mid.bits();
    uchar* ob = out.bits();
    const qsizetype sbpl = src.bytesPerLine(), mbpl = mid.bytesPerLine(), obpl = out.bytesPerLine();
    // the horizontal pass takes the first half of the progress, the vertical the second
    Progress firstHalf = progress ? Progress([&progress](int pc) { return pc >= 100 || progress(pc / 2); }) : Progress();
    Progress secondHalf = progress ? Progress([&progress](int pc) { return pc == 0 || progress(50 + pc / 2); }) : Progress();
    const int sw = src.width();
    // parallelRows gets the row count, a per-row cost of width x taps, the mapped progress, and a
    // body that handles rows first..end-1. A false result means the operation was cancelled. Each
    // body call writes only its own rows of mid and makes its own scratch vectors.
    const bool across = parallelRows(sh, qint64(w) * tx.count, firstHalf, [&](int first, int end) {
        if (tx.positive) {
            // Each source row is unpacked into lanes once, then every output pixel sums its taps
            // from those words.
            std::vector<quint64> rbRow(static_cast<size_t>(sw)), agRow(static_cast<size_t>(sw));
            for (int y = first; y < end; ++y) {
                const QRgb* s = rowOf<QRgb>(sb, sbpl, y);
                for (int x = 0; x < sw; ++x) {
                    rbRow[size_t(x)] = laneRB(s[x]);
                    agRow[size_t(x)] = laneAG(s[x]);
                }
                QRgb* d = rowOf<QRgb>(mb, mbpl, y);
                const int* wt = tx.weights.data();
                for (int x = 0; x < w; ++x, wt += tx.count) {
                    const quint64* rb = &rbRow[size_t(tx.first[size_t(x)])];
                    const quint64* ag = &agRow[size_t(tx.first[size_t(x)])];
                    quint64 srb = 0, sag = 0;
                    for (int i = 0; i < tx.count; ++i) {
                        srb += rb[i] * quint64(wt[i]);
                        sag += ag[i] * quint64(wt[i]);
                    }
                    d[x] = packLanes(srb, sag);
                }
            }
            return;
        }
        // Each channel is summed in its own int, and clampByte rounds and clips; overshoot from
        // negative lobes is clipped to 0..255 in mid before the vertical pass reads it.
        for (int y = first; y < end; ++y) {
            const QRgb* s = rowOf<QRgb>(sb, sbpl, y);
            QRgb* d = rowOf<QRgb>(mb, mbpl, y);
            for (int x = 0; x < w; ++x) {
                const QRgb* sp = s + tx.first[size_t(x)];
                const int* wt = &tx.weights[size_t(x) * size_t(tx.count)];
                int a = 0, r = 0, g = 0, b = 0;
                for (int i = 0; i < tx.count; ++i) {
                    const QRgb c = sp[i];
                    const int k2 = wt[i];
                    a += int(c >> 24) * k2;
                    r += int((c >> 16) & 0xFF) * k2;
                    g += int((c >> 8) & 0xFF) * k2;
                    b += int(c & 0xFF) * k2;
                }
                d[x] = (QRgb(clampByte(a)) << 24) | (QRgb(clampByte(r)) << 16) | (QRgb(clampByte(g)) << 8) |
                       clampByte(b);
            }
        }
    });
    // The vertical pass starts only once every row of mid is written, since each output row reads
    // several mid rows.
    if (!across)
        return cancelled(kResize);
    const bool down = parallelRows(h, qint64(w) * ty.count, secondHalf, [&](int first, int end) {
        if (ty.positive) {
            // Each output row is built by adding whole mid rows times their weights, skipping zero
            // weights.
            std::vector<quint64> accRB(static_cast<size_t>(w)), accAG(static_cast<size_t>(w));
            for (int y = first; y < end; ++y) {
                std::fill(accRB.begin(), accRB.end(), 0);
                std::fill(accAG.begin(), accAG.end(), 0);
                const int* wt = &ty.weights[size_t(y) * size_t(ty.count)];
                for (int i = 0; i < ty.count; ++i) {
                    const quint64 k2 = quint64(wt[i]);
                    if (k2 == 0)
                        continue;
                    // makeTaps keeps first + count within the old height, so every mid row read
                    // here exists.
                    const QRgb* s = rowOf<QRgb>(static_cast<const uchar*>(mb), mbpl, ty.first[size_t(y)] + i);
                    for (int x = 0; x < w; ++x) {
                        accRB[size_t(x)] += laneRB(s[x]) * k2;
                        accAG[size_t(x)] += laneAG(s[x]) * k2;
                    }
                }
                QRgb* d = rowOf<QRgb>(ob, obpl, y);
                for (int x = 0; x < w; ++x)
                    d[x] = packLanes(accRB[size_t(x)], accAG[size_t(x)]);
            }
            return;
        }
        // Four int accumulators per output pixel, alpha, red, green and blue, cleared again for
        // each row.
        std::vector<int> acc(static_cast<size_t>(w) * 4);
        for (int y = first; y < end; ++y) {
            std::fill(acc.begin(), acc.end(), 0);
            const int* wt = &ty.weights[size_t(y) * size_t(ty.count)];
            for (int i = 0; i < ty.count; ++i) {
                const int k2 = wt[i];
                if (k2 == 0)
                    continue;
                const QRgb* s = rowOf<QRgb>(static_cast<const uchar*>(mb), mbpl, ty.first[size_t(y)] + i);
                int* ap = acc.data();
                for (int x = 0; x < w; ++x, ap += 4) {
                    const QRgb c = s[x];
                    ap[0] += int(c >> 24) * k2;
                    ap[1] += int((c >> 16) & 0xFF) * k2;
                    ap[2] += int((c >> 8) & 0xFF) * k2;
                    ap[3] += int(c & 0xFF) * k2;
                }
            }
            QRgb* d = rowOf<QRgb>(ob, obpl, y);
            const int* ap = acc.data();
            for (int x = 0; x < w; ++x, ap += 4)
                d[x] = (QRgb(clampByte(ap[0])) << 24) | (QRgb(clampByte(ap[1])) << 16) |
                       (QRgb(clampByte(ap[2])) << 8) | clampByte(ap[3]);
        }
    });
    if (!down)
        return cancelled(kResize);
    return success(out, outType);
}

}  // namespace quendra::ops
