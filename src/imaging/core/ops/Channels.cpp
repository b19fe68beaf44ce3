#include "imaging/core/ops/Channels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "imaging/ImagingTexts.h"
#include "imaging/core/ops/Colorize.h"

namespace quendra::ops {

// Named, not anonymous: the unity build puts this file together with the other operations.
namespace channel_ops {
namespace E = imaging_errors;
namespace T = imaging::texts;
const QString kSrcAntialias = QStringLiteral("Imaging.Channels.AntialiasAlpha");
const QString kSrcSwap = QStringLiteral("Imaging.Channels.Swap");
const QString kSrcRgb = QStringLiteral("Imaging.Channels.AdjustRGB");
const QString kSrcHsl = QStringLiteral("Imaging.Channels.AdjustHSL");
const QString kSrcShift = QStringLiteral("Imaging.Channels.Shift");

bool isPaletted(const QImage& img)
{
    return img.format() == QImage::Format_Indexed8 || img.format() == QImage::Format_Mono;
}

// The type a picture has once alpha is written into it: its colours as they are, with alpha.
ImageType withAlpha(ImageType t) { return promote(t, !isGreyType(t), true); }

// A new ARGB32 picture whose colours are the input's and whose alpha is alphaAt(x, y, existing).
template <class AlphaAt>
Result mapAlpha(const Picture& in, const Progress& progress, const QString& source, AlphaAt alphaAt)
{
    const QImage src = in.image.convertToFormat(QImage::Format_ARGB32);
    if (src.isNull())
        return failure(E::OutOfMemory, T::outOfMemory(), source);
    const int w = src.width();
    ImagingError err;
    const QImage out = eachRow32(src, 2, progress, err, source, [&](const QRgb* s, QRgb* d, int y) {
        for (int x = 0; x < w; ++x)
            d[x] = (s[x] & 0x00FFFFFFu) | (QRgb(alphaAt(x, y, int(qAlpha(s[x])))) << 24);
    });
    if (out.isNull())
        return Result{{}, err};
    return success(out, withAlpha(in.type));
}

// The type of a result whose colours were recomputed: grey pictures stay grey when every pixel
// still is.
ImageType recolouredType(ImageType from, const QImage& out)
{
    const bool alpha = imaging::typeHasAlpha(from);
    if (!isGreyType(from))
        return promote(from, true, alpha);
    for (int y = 0; y < out.height(); ++y) {
        const QRgb* d = reinterpret_cast<const QRgb*>(out.constScanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (!isGreyColour(d[x]))
                return promote(from, true, alpha);
    }
    return from;
}

// Runs a per-pixel colour function over a 32-bit copy of the picture (palette pictures through
// their palette, keeping their type).
template <class PixelFn>
Result mapPixels(const Picture& in, const Progress& progress, const QString& source, qint64 cost, PixelFn fn)
{
    if (isPaletted(in.image)) {
        QImage out = in.image.convertToFormat(QImage::Format_Indexed8);
        if (out.isNull())
            return failure(E::OutOfMemory, T::outOfMemory(), source);
        auto table = out.colorTable();
        for (auto& c : table)
            c = fn(c);
        out.setColorTable(table);
        bool hasAlpha = false;
        for (QRgb c : table)
            hasAlpha = hasAlpha || qAlpha(c) != 255;
        return success(out, hasAlpha ? ImageType::Palette8Alpha : ImageType::Palette8);
    }
    ImagingError err;
    const QImage out = eachPixel32(working32(in.image), cost, progress, err, source, fn);
    if (out.isNull())
        return Result{{}, err};
    return success(out, recolouredType(in.type, out));
}

int clampByte(double v) { return int(std::clamp(std::nearbyint(v), 0.0, 255.0)); }

// 256-entry table: literal amounts add, percent ones scale the value by (1 + amount / 100).
std::array<uchar, 256> adjustTable(double amount, bool percent)
{
    std::array<uchar, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = uchar(clampByte(percent ? i + i * amount / 100.0 : i + amount));
    return t;
}

// A swap's result once alpha moved into the colours or out of them: it keeps whatever alpha it
// now has.
Result adjustSwapped(const Picture& in, Result r, bool touchesAlpha)
{
    if (r.ok() && touchesAlpha && !r.picture.image.isNull() && r.picture.image.format() != QImage::Format_Indexed8) {
        if (r.picture.image.format() == QImage::Format_RGB32)
            r.picture.image.reinterpretAsFormat(QImage::Format_ARGB32);
        r.picture.type = recolouredType(promote(in.type, false, true), r.picture.image);
    }
    return r;
}

}  // namespace channel_ops

Result antialiasAlpha(const Picture& in, const AntialiasAlphaParams& p, const Progress& progress)
{
    using namespace channel_ops;
    if (!std::isfinite(p.level) || p.level < 0)
        return failure(E::InvalidArgument, T::badParameter(), kSrcAntialias);
    const bool hasAlpha = imaging::typeHasAlpha(in.type);
    const int w = in.image.width(), h = in.image.height();
    const int r = int(std::min(std::nearbyint(p.level), double(std::max(w, h))));
    if (!hasAlpha || r == 0)
        return success(in.image, in.type);
    // the alpha plane, blurred by three box passes each way (the border repeats outward); each
    // pass keeps a running sum, so the cost does not depend on the level
    const QImage src = in.image.convertToFormat(QImage::Format_ARGB32);
    // two planes of one byte a pixel, from the pool of large pictures as the results are: fresh
    // memory would cost a page fault per page each run
    ImagingError err;
    QImage planeImage = allocate(w, h, QImage::Format_Grayscale8, err, kSrcAntialias);
    if (planeImage.isNull())
        return Result{{}, err};
    QImage tmpImage = allocate(w, h, QImage::Format_Grayscale8, err, kSrcAntialias);
    if (tmpImage.isNull())
        return Result{{}, err};
    uchar* const plane = planeImage.bits();
    uchar* const tmp = tmpImage.bits();
    const size_t stride = size_t(planeImage.bytesPerLine());  // the same in both
    // passes: the alpha taken out, three box blurs each way, the alpha put back
    const Phases phases(progress, {1, 2, 2, 2, 2, 2, 2, 1});
    RowProgress gather(phases.phase(0), h);
    for (int y = 0; y < h; ++y) {
        if (!gather.row(y))
            return cancelled(kSrcAntialias);
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        uchar* d = plane + size_t(y) * stride;
        for (int x = 0; x < w; ++x)
            d[x] = uchar(qAlpha(s[x]));
    }
    const quint32 span = quint32(2 * r + 1), half = span / 2;
    // sum / span rounded, as a multiplication: exact for sums below 2^24 and spans up to 2^16
    const quint64 reciprocal = ((quint64(1) << 40) + span - 1) / span;
    auto divide = [reciprocal, half](quint32 sum) { return uchar((quint64(sum + half) * reciprocal) >> 40); };
    auto across = [&](const uchar* from, uchar* to, const Progress& pr) {
        return parallelRows(h, qint64(w) * 2, pr, [&](int first, int end) {
            for (int y = first; y < end; ++y) {
                const uchar* s = from + size_t(y) * stride;
                uchar* d = to + size_t(y) * stride;
                quint32 sum = quint32(r + 1) * s[0];
                for (int i = 1; i <= r; ++i)
                    sum += s[std::min(i, w - 1)];
                for (int x = 0; x < w; ++x) {
                    d[x] = divide(sum);
                    sum += s[std::min(x + r + 1, w - 1)];
                    sum -= s[std::max(x - r, 0)];
                }
            }
        });
    };
    auto down = [&](const uchar* from, uchar* to, const Progress& pr) {
        // by bands of columns, each walking the rows with one running sum per column
        return parallelRows(w, qint64(h) * 2, pr, [&](int first, int end) {
            const int n = end - first;
            std::vector<quint32> sums(static_cast<size_t>(n));
            auto rowAt = [&](int y) { return from + size_t(std::clamp(y, 0, h - 1)) * stride + size_t(first); };
            for (int c = 0; c < n; ++c)
                sums[size_t(c)] = quint32(r + 1) * rowAt(0)[c];
            for (int i = 1; i <= r; ++i) {
                const uchar* s = rowAt(i);
                for (int c = 0; c < n; ++c)
                    sums[size_t(c)] += s[c];
            }
            for (int y = 0; y < h; ++y) {
                uchar* d = to + size_t(y) * stride + size_t(first);
                const uchar* add = rowAt(y + r + 1);
                const uchar* drop = rowAt(y - r);
                for (int c = 0; c < n; ++c) {
                    d[c] = divide(sums[size_t(c)]);
                    sums[size_t(c)] += add[c];
                    sums[size_t(c)] -= drop[c];
                }
            }
        });
    };
    for (int k = 0; k < 3; ++k) {
        if (!across(plane, tmp, phases.phase(1 + 2 * k)) || !down(tmp, plane, phases.phase(2 + 2 * k)))
            return cancelled(kSrcAntialias);
    }
    const uchar* blurred = plane;
    return mapAlpha(in, phases.phase(7), kSrcAntialias,
                    [blurred, stride](int x, int y, int) { return int(blurred[size_t(y) * stride + size_t(x)]); });
}

Result swapChannels(const Picture& in, const SwapChannelsParams& p, const Progress& progress)
{
    using namespace channel_ops;
    for (int s : p.sources)
        if (s < 0 || s > 3)
            return failure(E::InvalidArgument, T::badParameter(), kSrcSwap);
    const auto src = p.sources;
    // where each channel sits in a pixel (red, green, blue, alpha): the new red, green, blue and
    // alpha are shifted out of their sources' places, the same shifts for every pixel
    constexpr int kPlace[4] = {16, 8, 0, 24};
    const int fromR = kPlace[src[0]], fromG = kPlace[src[1]], fromB = kPlace[src[2]], fromA = kPlace[src[3]];
    auto swap = [fromR, fromG, fromB, fromA](auto c) {
        return (((c >> fromA) & 0xFFu) << 24) | (((c >> fromR) & 0xFFu) << 16) | (((c >> fromG) & 0xFFu) << 8) |
               ((c >> fromB) & 0xFFu);
    };
    const bool touchesAlpha = src[3] != 3 || src[0] == 3 || src[1] == 3 || src[2] == 3;
    if (isPaletted(in.image))
        return adjustSwapped(in, mapPixels(in, progress, kSrcSwap, 2, swap), touchesAlpha);
    // four pixels at a time (the compiler's vector extension), the rest one by one
    typedef quint32 Pixels4 __attribute__((vector_size(16)));
    const QImage from = working32(in.image);
    const int w = from.width();
    ImagingError err;
    const QImage out = eachRow32(from, 2, progress, err, kSrcSwap, [&](const QRgb* s, QRgb* d, int) {
        int x = 0;
        for (; x + 4 <= w; x += 4) {
            Pixels4 v;
            std::memcpy(&v, s + x, sizeof v);
            const Pixels4 swapped = swap(v);
            std::memcpy(d + x, &swapped, sizeof swapped);
        }
        for (; x < w; ++x)
            d[x] = swap(s[x]);
    });
    if (out.isNull())
        return Result{{}, err};
    return adjustSwapped(in, success(out, recolouredType(in.type, out)), touchesAlpha);
}

Result adjustRgb(const Picture& in, const AdjustRgbParams& p, const Progress& progress)
{
    using namespace channel_ops;
    if (!std::isfinite(p.red) || !std::isfinite(p.green) || !std::isfinite(p.blue) || !std::isfinite(p.alpha))
        return failure(E::InvalidArgument, T::badParameter(), kSrcRgb);
    const bool hasAlpha = imaging::typeHasAlpha(in.type);
    const auto tr = adjustTable(p.red, p.percent), tg = adjustTable(p.green, p.percent),
               tb = adjustTable(p.blue, p.percent), ta = adjustTable(hasAlpha ? p.alpha : 0.0, p.percent);
    return mapPixels(in, progress, kSrcRgb, 2, [&](QRgb c) {
        return qRgba(tr[size_t(qRed(c))], tg[size_t(qGreen(c))], tb[size_t(qBlue(c))], ta[size_t(qAlpha(c))]);
    });
}

Result adjustHsl(const Picture& in, const AdjustHslParams& p, const Progress& progress)
{
    using namespace channel_ops;
    if (!std::isfinite(p.hue) || !std::isfinite(p.saturation) || !std::isfinite(p.luminance))
        return failure(E::InvalidArgument, T::badParameter(), kSrcHsl);
    // the turn goes round: taken modulo the circle before it becomes a whole number
    const double turn = p.percent ? std::fmod(p.hue, 100.0) * 256.0 / 100.0 : std::fmod(p.hue, 256.0);
    const int hueTurn = int(std::nearbyint(turn)) & 255;
    const auto ts = adjustTable(p.saturation, p.percent), tl = adjustTable(p.luminance, p.percent);
    auto adjust = [&](QRgb c) {
        const Hsl h = rgbToHsl(qRed(c), qGreen(c), qBlue(c));
        const QRgb rgb = hslToRgb((h.hue + hueTurn) & 255, ts[size_t(h.saturation)], tl[size_t(h.luminance)]);
        return (rgb & 0x00FFFFFFu) | (c & 0xFF000000u);
    };
    if (isPaletted(in.image))
        return mapPixels(in, progress, kSrcHsl, 8, adjust);
    const QImage src = working32(in.image);
    const int w = src.width();
    ImagingError err;
    const QImage out = eachRow32(src, 8, progress, err, kSrcHsl, [&](const QRgb* s, QRgb* d, int) {
        // neighbours often share a colour: the last conversion is kept
        QRgb lastIn = ~s[0], lastOut = 0;
        for (int x = 0; x < w; ++x) {
            if (s[x] != lastIn) {
                lastIn = s[x];
                lastOut = adjust(s[x]);
            }
            d[x] = lastOut;
        }
    });
    if (out.isNull())
        return Result{{}, err};
    return success(out, recolouredType(in.type, out));
}

Result shiftChannels(const Picture& in, const ShiftChannelsParams& p, const Progress& progress)
{
    using namespace channel_ops;
    if (p.mask < 0 || p.mask > 7)
        return failure(E::InvalidArgument, T::badParameter(), kSrcShift);
    if ((p.dx == 0 && p.dy == 0) || p.mask == 0)
        return success(in.image, in.type);
    const QImage src = working32(in.image);
    const int w = src.width(), h = src.height();
    QRgb keep = 0xFF000000u;  // the bits that stay in place: alpha and the channels not shifted
    if (!(p.mask & 1))
        keep |= 0x00FF0000u;
    if (!(p.mask & 2))
        keep |= 0x0000FF00u;
    if (!(p.mask & 4))
        keep |= 0x000000FFu;
    const QRgb moved = ~keep;
    const uchar* sb = src.constBits();
    const qsizetype sbpl = src.bytesPerLine();
    const qint64 dx = p.dx, dy = p.dy;
    ImagingError err;
    const QImage out = eachRow32(src, 2, progress, err, kSrcShift, [&](const QRgb* s, QRgb* d, int y) {
        const QRgb* from = rowOf<QRgb>(sb, sbpl, int(std::clamp<qint64>(y - dy, 0, h - 1)));
        for (int x = 0; x < w; ++x)
            d[x] = (s[x] & keep) | (from[std::clamp<qint64>(x - dx, 0, w - 1)] & moved);
    });
    if (out.isNull())
        return Result{{}, err};
    return success(out, recolouredType(in.type, out));
}

}  // namespace quendra::ops
