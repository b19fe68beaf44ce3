/*
 * Builds the scribble and stipple textures, each from two passes: a line or dot pass and a
 * small-window filter pass. `filterFirst` picks the order, and one progress is split into two
 * equal phases for the two passes. The input is brought to the 32-bit working form once, so both
 * passes read whole QRgb rows. Each pass allocates a fresh output, reports each row and returns a
 * cancelled result when progress asks to stop. The final type comes from mixedType, given the
 * input type, black and whether the input had alpha.
 */
#include "imaging/core/ops/Texture.h"

#include <algorithm>
#include <cmath>

#include "imaging/ImagingTexts.h"
#include "imaging/core/ops/Filters.h"

namespace quendra::ops {

namespace {
namespace E = imaging_errors;
namespace T = imaging::texts;
const QString kScribble = QStringLiteral("Imaging.Effects.Scribble");
const QString kStipple = QStringLiteral("Imaging.Effects.Stipple");

// Integer weights per thousand, truncated. Pure red (255, 0, 0) gives 76245 / 1000 = 76.
int brightness(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000; }

// The arithmetic mean of each channel over the 3 x 3 window, the border pixels repeated outward.
Result boxMean(const Picture& in, const QString& source, const Progress& progress)
{
    const QImage s = working32(in.image);
    const int w = s.width(), h = s.height();
    ImagingError err;
    QImage out = allocate(w, h, s.format(), err, source);
    if (out.isNull())
        return Result{{}, err};
    RowProgress rp(progress, h);
    for (int y = 0; y < h; ++y) {
        if (!rp.row(y))
            return cancelled(source);
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Nine samples of at most 255 sum to at most 2295, so int cannot overflow.
            int sum[4] = {0, 0, 0, 0};
            for (int dy = -1; dy <= 1; ++dy) {
                const QRgb* r = reinterpret_cast<const QRgb*>(s.constScanLine(std::clamp(y + dy, 0, h - 1)));
                for (int dx = -1; dx <= 1; ++dx) {
                    const QRgb c = r[std::clamp(x + dx, 0, w - 1)];
                    sum[0] += qRed(c);
                    sum[1] += qGreen(c);
                    sum[2] += qBlue(c);
                    sum[3] += qAlpha(c);
                }
            }
            // The alpha written is the centre pixel's own, not the window's mean.
            const QRgb own = reinterpret_cast<const QRgb*>(s.constScanLine(y))[x];
            // Adding 4 before dividing by 9 rounds to nearest. A sum of 13 gives 1 (1.44), and a
            // sum of 14 gives 2 (1.56).
            d[x] = qRgba((sum[0] + 4) / 9, (sum[1] + 4) / 9, (sum[2] + 4) / 9, qAlpha(own));
        }
    }
    if (!rp.done())
        return cancelled(source);
    return success(out, in.type);
}

Result scribbleFilter(const Picture& in, ScribbleFilter f, const Progress& progress)
{
    // A value outside the enum matches no case and falls through to the failure below.
    switch (f) {
    case ScribbleFilter::Blurred: return gaussianBlur(in, {1.0, false}, progress);
    case ScribbleFilter::Filtered: return boxMean(in, kScribble, progress);
    case ScribbleFilter::Posterized: return posterize(in, {4}, progress);
    case ScribbleFilter::Despeckled: return orderStatistic(in, {3, Rank::Median, true}, progress);
    }
    return failure(E::InvalidArgument, T::badParameter(), kScribble);
}

Result scribbleLines(const Picture& in, int darkness, const Progress& progress)
{
    const QImage s = working32(in.image);
    const int w = s.width(), h = s.height();
    ImagingError err;
    QImage out = allocate(w, h, s.format(), err, kScribble);
    if (out.isNull())
        return Result{{}, err};
    RowProgress rp(progress, h);
    for (int y = 0; y < h; ++y) {
        if (!rp.row(y))
            return cancelled(kScribble);
        const QRgb* a = reinterpret_cast<const QRgb*>(s.constScanLine(y));
        // The last row compares with itself below, and the last column with itself to the right,
        // so those sides add no edge.
        const QRgb* below = reinterpret_cast<const QRgb*>(s.constScanLine(std::min(y + 1, h - 1)));
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int l = brightness(a[x]);
            const int edge = std::max(std::abs(l - brightness(a[std::min(x + 1, w - 1)])), std::abs(l - brightness(below[x])));
            // each channel loses edge/255 * darkness/100 of itself, rounded
            auto darken = [&](int c) { return c - (c * edge * darkness + 12750) / 25500; };
            d[x] = qRgba(darken(qRed(a[x])), darken(qGreen(a[x])), darken(qBlue(a[x])), qAlpha(a[x]));
        }
    }
    if (!rp.done())
        return cancelled(kScribble);
    return success(out, in.type);
}

Result stippleFilter(const Picture& in, StippleFilter f, const Progress& progress)
{
    switch (f) {
    case StippleFilter::ArithmeticMean: return boxMean(in, kStipple, progress);
    case StippleFilter::Minimum: return orderStatistic(in, {3, Rank::Minimum, true}, progress);
    case StippleFilter::Maximum: return orderStatistic(in, {3, Rank::Maximum, true}, progress);
    case StippleFilter::GeometricMean: return windowMean(in, {3, MeanKind::Geometric, false, true}, progress);
    case StippleFilter::YpMean: return windowMean(in, {3, MeanKind::Yp, false, true}, progress);
    }
    return failure(E::InvalidArgument, T::badParameter(), kStipple);
}

// A fixed pseudo-random number for a place: the same place always gives the same number.
quint32 placeHash(quint32 x, quint32 y, quint32 salt)
{
    quint32 v = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    v ^= v >> 16;
    v *= 0x7FEB352Du;
    v ^= v >> 15;
    v *= 0x846CA68Bu;
    v ^= v >> 16;
    return v;
}

Result stippleDots(const Picture& in, int size, const Progress& progress)
{
    const QImage s = working32(in.image);
    const int w = s.width(), h = s.height();
    // nearbyint uses the current rounding mode; under the default, halves go to even. Size 20
    // gives 2, 15 gives 2 and 25 gives 2. Size 0 gives 0, so every pixel copies itself.
    const int reach = int(std::nearbyint(size / 10.0));
    ImagingError err;
    QImage out = allocate(w, h, s.format(), err, kStipple);
    if (out.isNull())
        return Result{{}, err};
    // A reach of 2 gives span 5, so the offsets run -2..2.
    const quint32 span = quint32(2 * reach + 1);
    RowProgress rp(progress, h);
    for (int y = 0; y < h; ++y) {
        if (!rp.row(y))
            return cancelled(kStipple);
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Salts 1 and 2 give each place separate horizontal and vertical offsets.
            const int dx = int(placeHash(quint32(x), quint32(y), 1) % span) - reach;
            const int dy = int(placeHash(quint32(x), quint32(y), 2) % span) - reach;
            // Offsets pointing past the border are clamped, so border pixels are picked more often
            // near the edges.
            const int sx = std::clamp(x + dx, 0, w - 1), sy = std::clamp(y + dy, 0, h - 1);
            d[x] = reinterpret_cast<const QRgb*>(s.constScanLine(sy))[sx];
        }
    }
    if (!rp.done())
        return cancelled(kStipple);
    return success(out, in.type);
}

}  // namespace

Result scribble(const Picture& in, const ScribbleParams& p, const Progress& progress)
{
    if (in.image.isNull())
        return failure(E::NoImage, T::noImage(), kScribble);
    // The enum range is checked here, so a cast-in value outside it is refused before the switch
    // is reached.
    if (p.darkness < 0 || p.darkness > 100 || int(p.filter) < 0 || int(p.filter) > 3)
        return failure(E::InvalidArgument, T::badParameter(), kScribble);
    // Converted once so that both passes, in either order, start from the same 32-bit picture.
    const Picture base{working32(in.image), in.type};
    const Phases phases(progress, {1, 1});  // the lines and the filter, in the order asked
    Result first = p.filterFirst ? scribbleFilter(base, p.filter, phases.phase(0)) : scribbleLines(base, p.darkness, phases.phase(0));
    if (!first.ok())
        return first;
    Result r = p.filterFirst ? scribbleLines(first.picture, p.darkness, phases.phase(1))
                             : scribbleFilter(first.picture, p.filter, phases.phase(1));
    if (!r.ok())
        return r;
    // Converted again so the result is in the working form whichever pass ran last.
    return success(working32(r.picture.image), mixedType(in.type, qRgb(0, 0, 0), in.image.hasAlphaChannel()));
}

Result stipple(const Picture& in, const StippleParams& p, const Progress& progress)
{
    if (in.image.isNull())
        return failure(E::NoImage, T::noImage(), kStipple);
    // Size and filter are checked against 0..100 and 0..4 before any pass runs.
    if (p.size < 0 || p.size > 100 || int(p.filter) < 0 || int(p.filter) > 4)
        return failure(E::InvalidArgument, T::badParameter(), kStipple);
    const Picture base{working32(in.image), in.type};
    const Phases phases(progress, {1, 1});  // the dots and the filter, in the order asked
    Result first = p.filterFirst ? stippleFilter(base, p.filter, phases.phase(0)) : stippleDots(base, p.size, phases.phase(0));
    if (!first.ok())
        return first;
    Result r = p.filterFirst ? stippleDots(first.picture, p.size, phases.phase(1))
                             : stippleFilter(first.picture, p.filter, phases.phase(1));
    if (!r.ok())
        return r;
    // Converted again so the result is in the working form whichever pass ran last.
    return success(working32(r.picture.image), mixedType(in.type, qRgb(0, 0, 0), in.image.hasAlphaChannel()));
}

}  // namespace quendra::ops
