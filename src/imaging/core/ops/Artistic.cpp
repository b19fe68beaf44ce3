/*
 * Implements bevel, crackle, motion blur and emboss on a 32-bit working copy of the input, and two
 * noise generators that ignore the input and build a new greyscale picture. Each effect checks its
 * parameters, gets a same-sized output from allocate, and then fills it row by row. The row loop
 * runs either through RowProgress or through parallelRows, and cancellation returns cancelled()
 * tagged with the effect's source name. On success the result type comes from promote, using the
 * input type, whether colour was introduced and whether alpha exists. Shared fixed-point helpers
 * work in 1/256 steps, and hash2 supplies the deterministic randomness, so the same parameters
 * always give the same picture.
 */
#include "imaging/core/ops/Artistic.h"

#include <algorithm>
#include <cmath>

#include "imaging/ImagingTexts.h"

namespace quendra::ops {

namespace {
namespace E = imaging_errors;
namespace T = imaging::texts;
// These names label the errors and cancellations each effect reports through allocate, failure and
// cancelled.
const QString kBevel = QStringLiteral("Imaging.Effects.Bevel");
const QString kCrackle = QStringLiteral("Imaging.Effects.Crackle");
const QString kMotion = QStringLiteral("Imaging.Effects.MotionBlur");
const QString kEmboss = QStringLiteral("Imaging.Effects.EmbossShape");
const QString kHugo = QStringLiteral("Imaging.Effects.HugoNoise");
const QString kPerlin = QStringLiteral("Imaging.Effects.PerlinNoise");

inline int clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Gives a deterministic 32-bit mix of a coordinate pair and a seed, so cells and lattice points
// get the same value on every run. Negative coordinates are fine because the conversion to quint32
// and all the unsigned arithmetic wrap.
inline quint32 hash2(int x, int y, quint32 seed = 0x9E3779B9u)
{
    quint32 h = quint32(x) * 0x8DA6B343u ^ quint32(y) * 0xD8163841u ^ seed;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

// Scales each colour channel by factor256/256 with +128 rounding and keeps alpha. For example, red
// 200 with factor 128 gives (25600+128)>>8 = 100, and with factor 384 it gives 300, which is
// clamped to 255. Equal channels stay equal, so grey stays grey.
inline QRgb scaleRgb(QRgb c, int factor256)  // factor in 1/256
{
    return (c & 0xFF000000u) | (QRgb(clamp255((qRed(c) * factor256 + 128) >> 8)) << 16) |
           (QRgb(clamp255((qGreen(c) * factor256 + 128) >> 8)) << 8) | QRgb(clamp255((qBlue(c) * factor256 + 128) >> 8));
}

// The two weights sum to 256, so each channel stays within 0..255 without clamping. The shift
// truncates: with weight 128, base 0 and over 255 give 127. Alpha always comes from base.
inline QRgb blendOver(QRgb base, QRgb over, int weight256)  // weight 0..256 towards over's colour
{
    const int iw = 256 - weight256;
    return (base & 0xFF000000u) | (QRgb((qRed(base) * iw + qRed(over) * weight256) >> 8) << 16) |
           (QRgb((qGreen(base) * iw + qGreen(over) * weight256) >> 8) << 8) |
           QRgb((qBlue(base) * iw + qBlue(over) * weight256) >> 8);
}

// value(x, y) is expected in 0..1 and is scaled, rounded and clamped to 0..255. If allocation
// fails, allocate's error is returned unchanged.
Result noiseImage(int width, int height, const QString& source, const Progress& progress,
                  const std::function<double(int x, int y)>& value)
{
    ImagingError err;
    QImage out = allocate(width, height, QImage::Format_Grayscale8, err, source);
    if (out.isNull())
        return Result{{}, err};
    RowProgress rp(progress, height);
    for (int y = 0; y < height; ++y) {
        if (!rp.row(y))
            return cancelled(source);
        uchar* d = out.scanLine(y);
        for (int x = 0; x < width; ++x)
            d[x] = uchar(clamp255(int(std::lround(value(x, y) * 255.0))));
    }
    if (!rp.done())
        return cancelled(source);
    return success(out, ImageType::Grey8);
}

// Smoothstep, 3t²−2t³: it maps 0, 0.5 and 1 to themselves and has zero slope at both ends, so
// interpolated noise shows no creases at cell borders.
inline double smooth(double t) { return t * t * (3 - 2 * t); }
}  // namespace

// A separable box blur of radius r, done in place on a plane of w*h bytes stored row by row. The
// horizontal pass writes into tmp and the vertical pass writes back into plane. Pixels beyond the
// border repeat the edge pixel, and the averages truncate. Any r ≤ 0 leaves the plane unchanged.
void boxBlurPlane(std::vector<uchar>& plane, int w, int h, int r)
{
    if (r <= 0 || w <= 0 || h <= 0)
        return;
    std::vector<uchar> tmp(plane.size());
    const int n = 2 * r + 1;
    for (int y = 0; y < h; ++y) {
        const uchar* s = &plane[size_t(y) * size_t(w)];
        uchar* d = &tmp[size_t(y) * size_t(w)];
        int sum = 0;
        // Seeds the window for x = 0 with clamped indices, so the first pixel counts r+1 times.
        // For r = 1 and the row [10,20,30], the sum is 40 and d[0] becomes 13.
        for (int i = -r; i <= r; ++i)
            sum += s[std::clamp(i, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            d[x] = uchar(sum / n);
            // Slides the window by adding the entering pixel and dropping the leaving one, both
            // clamped. Continuing the example, the sum goes 40→60→80, so the output is 13, 20, 26.
            sum += s[std::min(x + r + 1, w - 1)] - s[std::max(x - r, 0)];
        }
    }
    // The vertical pass keeps one running sum per column, seeded the same way from rows -r..r
    // clamped to the picture.
    std::vector<int> sums(size_t(w), 0);
    for (int i = -r; i <= r; ++i) {
        const uchar* s = &tmp[size_t(std::clamp(i, 0, h - 1)) * size_t(w)];
        for (int x = 0; x < w; ++x)
            sums[size_t(x)] += s[x];
    }
    for (int y = 0; y < h; ++y) {
        uchar* d = &plane[size_t(y) * size_t(w)];
        const uchar* add = &tmp[size_t(std::min(y + r + 1, h - 1)) * size_t(w)];
        const uchar* sub = &tmp[size_t(std::max(y - r, 0)) * size_t(w)];
        for (int x = 0; x < w; ++x) {
            d[x] = uchar(sums[size_t(x)] / n);
            sums[size_t(x)] += add[x] - sub[x];
        }
    }
}

// Pixels within size of an edge are scaled by that edge's percent, fading to unchanged deeper in.
// Each pixel uses only its nearest edge, and ties go to the earlier of left, top, right, bottom
// because the comparison is strict.
Result bevel(const Picture& in, const BevelParams& p, const Progress& progress)
{
    if (!std::isfinite(p.smoothness) || p.size < 0)
        return failure(E::InvalidArgument, T::badParameter(), kBevel);
    const QImage src = working32(in.image);
    const int w = src.width(), h = src.height();
    ImagingError err;
    QImage out = allocate(w, h, src.format(), err, kBevel);
    if (out.isNull())
        return Result{{}, err};
    // a band wider than the picture is the whole picture: the table never grows beyond it
    const int size = std::clamp(p.size, 1, std::max(w, h));
    // Smoothness 0..500 becomes an exponent of 0..5. Exponent 0 makes the weight 1 across the
    // whole band, and larger exponents make it fall off faster with depth.
    const double exponent = std::clamp(p.smoothness, 0.0, 500.0) / 100.0;
    // the brightness factor (in 1/256) of each edge's band by depth into the band
    const int pct[4] = {p.leftPercent, p.topPercent, p.rightPercent, p.bottomPercent};
    std::vector<int> factors(static_cast<size_t>(size) * 4);
    for (int e = 0; e < 4; ++e)
        for (int d = 0; d < size; ++d) {
            // For example, size 10, depth 5 and exponent 1 give a weight of 0.5. Percent 150 then
            // gives 256*(1+0.5*0.5) = 320. Percent 100 always gives 256, which means no change.
            const double weight = std::pow(1.0 - double(d) / size, exponent);
            // held to 0..256 times: below none every channel is 0, beyond 256 times every one
            // but 0 is 255 already, and the products stay within whole numbers
            factors[size_t(e) * size_t(size) + size_t(d)] =
                int(std::clamp(256.0 * (1.0 + (double(pct[e]) - 100) / 100.0 * weight), 0.0, 65536.0) + 0.5);
        }
    RowProgress rp(progress, h);
    for (int y = 0; y < h; ++y) {
        if (!rp.row(y))
            return cancelled(kBevel);
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int dist[4] = {x, y, w - 1 - x, h - 1 - y};
            int edge = 0;
            for (int e = 1; e < 4; ++e)
                if (dist[e] < dist[edge])
                    edge = e;
            // A size of 0 passes validation and is raised to 1 for the table, but this test still
            // leaves every pixel untouched.
            if (dist[edge] >= size || p.size <= 0) {
                d[x] = s[x];
                continue;
            }
            d[x] = scaleRgb(s[x], factors[size_t(edge) * size_t(size) + size_t(dist[edge])]);
        }
    }
    if (!rp.done())
        return cancelled(kBevel);
    return success(out, promote(in.type, !isGreyType(in.type), src.hasAlphaChannel()));
}

Result crackle(const Picture& in, const CrackleParams& p, const Progress& progress)
{
    if (p.mode < 0 || p.mode > 4)
        return failure(E::InvalidArgument, T::badParameter(), kCrackle);
    const QImage src = working32(in.image);
    const int w = src.width(), h = src.height();
    ImagingError err;
    QImage out = allocate(w, h, src.format(), err, kCrackle);
    if (out.isNull())
        return Result{{}, err};
    static const int cells[5] = {12, 20, 32, 48, 64};
    const int cell = cells[p.mode];
    const double depth = std::clamp(p.depth, 1, 100) / 100.0;
    // Three extra cells cover cell -1 through w/cell+1, so the 3x3 search around any pixel stays
    // inside the grid. For example, w = 100 and cell 12 give gw = 11, and x = 99 searches up to
    // index 10.
    const int gw = w / cell + 3, gh = h / cell + 3;
    // one feature point per cell, cells -1..gw-2 by -1..gh-2
    std::vector<float> fx(size_t(gw) * size_t(gh)), fy(fx.size());
    for (int j = 0; j < gh; ++j)
        for (int i = 0; i < gw; ++i) {
            // Grid index i stands for cell i-1. The low and high 16 bits of the hash place the
            // point within its cell.
            const quint32 hh = hash2(i - 1, j - 1);
            fx[size_t(j) * size_t(gw) + size_t(i)] = float((i - 1) * cell + double(hh & 0xFFFF) / 65536.0 * cell);
            fy[size_t(j) * size_t(gw) + size_t(i)] = float((j - 1) * cell + double(hh >> 16) / 65536.0 * cell);
        }
    constexpr double width = 1.5;  // crack width in pixels
    RowProgress rp(progress, h);
    for (int y = 0; y < h; ++y) {
        if (!rp.row(y))
            return cancelled(kCrackle);
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        const int cy = y / cell + 1;
        for (int x = 0; x < w; ++x) {
            const int cx = x / cell + 1;
            // These hold the squared distances to the nearest and second-nearest feature points
            // among the nine cells searched.
            float f1 = 1e30f, f2 = 1e30f;
            for (int j = cy - 1; j <= cy + 1; ++j)
                for (int i = cx - 1; i <= cx + 1; ++i) {
                    const size_t k = size_t(j) * size_t(gw) + size_t(i);
                    const float ddx = fx[k] - float(x), ddy = fy[k] - float(y);
                    const float dd = ddx * ddx + ddy * ddy;
                    if (dd < f1) {
                        f2 = f1;
                        f1 = dd;
                    } else if (dd < f2) {
                        f2 = dd;
                    }
                }
            // This is zero exactly on the border between two cells and grows moving inward.
            const double edge = std::sqrt(double(f2)) - std::sqrt(double(f1));
            if (edge >= width) {
                d[x] = s[x];
                continue;
            }
            // Darkening falls off linearly across the crack. At depth 100, an edge of 0 gives
            // factor 0 (black), and an edge of 0.75 gives 128, which halves the colour.
            const double dark = depth * (1.0 - edge / width);
            d[x] = scaleRgb(s[x], int(std::lround(256.0 * (1.0 - dark))));
        }
    }
    if (!rp.done())
        return cancelled(kCrackle);
    return success(out, promote(in.type, !isGreyType(in.type), src.hasAlphaChannel()));
}

Result motionBlur(const Picture& in, const MotionBlurParams& p, const Progress& progress)
{
    // An angle of 0 streaks horizontally, with angles counter-clockwise.
    if (!std::isfinite(p.distance) || !std::isfinite(p.angle) || p.style < 0 || p.style > 2)
        return failure(E::InvalidArgument, T::badParameter(), kMotion);
    const QImage src = working32(in.image);
    const int w = src.width(), h = src.height();
    ImagingError err;
    QImage out = allocate(w, h, src.format(), err, kMotion);
    if (out.isNull())
        return Result{{}, err};
    // Each output pixel averages 2*steps+1 samples placed symmetrically about it, and alpha is
    // averaged like the colours.
    const int steps = std::clamp(p.steps, 1, 64);
    const int samples = 2 * steps + 1;
    // a streak longer than the picture reaches nothing more: it is held to the picture's size
    const double half = std::min(std::abs(p.distance), 2.0 * std::max(w, h)) / 2.0;
    const double rad = p.angle * M_PI / 180.0;
    std::vector<int> ox(static_cast<size_t>(samples)), oy(static_cast<size_t>(samples));
    for (int k = -steps; k <= steps; ++k) {
        // The y offset is negated because image rows grow downward. For example, distance 20,
        // steps 2 and angle 0 give half 10 and x offsets -10, -5, 0, 5, 10, with all y offsets 0.
        const double t = half * k / steps;
        ox[size_t(k + steps)] = int(std::lround(t * std::cos(rad)));
        oy[size_t(k + steps)] = int(std::lround(-t * std::sin(rad)));
    }
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
    const uchar* sb = src.constBits();
    uchar* db = out.bits();
    const qsizetype sbpl = src.bytesPerLine(), dbpl = out.bytesPerLine();
    // the linear streak's reach: pixels this far from the edges need no clamping
    int reachX = 0, reachY = 0;
    for (int k = 0; k < samples; ++k) {
        reachX = std::max(reachX, std::abs(ox[size_t(k)]));
        reachY = std::max(reachY, std::abs(oy[size_t(k)]));
    }
    // Each range [first, end) gets its own row table and writes only its own output rows. The cost
    // hint is w*samples per row, and the call returns false when cancelled.
    const bool ok = parallelRows(h, qint64(w) * samples, progress, [&](int first, int end) {
        std::vector<const QRgb*> rows(static_cast<size_t>(samples));
        for (int y = first; y < end; ++y) {
            QRgb* d = rowOf<QRgb>(db, dbpl, y);
            // For the straight streak, the sample rows depend only on y, so they are looked up and
            // clamped once per row.
            if (p.style == 0)
                for (int k = 0; k < samples; ++k)
                    rows[size_t(k)] = rowOf<QRgb>(sb, sbpl, std::clamp(y + oy[size_t(k)], 0, h - 1));
            for (int x = 0; x < w; ++x) {
                int a = 0, r = 0, g = 0, b = 0;
                auto add = [&](QRgb c) {
                    a += int(c >> 24);
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                };
                auto take = [&](int sx, int sy) {
                    add(rowOf<QRgb>(sb, sbpl, std::clamp(sy, 0, h - 1))[std::clamp(sx, 0, w - 1)]);
                };
                if (p.style == 0) {
                    if (x >= reachX && x < w - reachX) {
                        for (int k = 0; k < samples; ++k)
                            add(rows[size_t(k)][x + ox[size_t(k)]]);
                    } else {
                        for (int k = 0; k < samples; ++k)
                            add(rows[size_t(k)][std::clamp(x + ox[size_t(k)], 0, w - 1)]);
                    }
                } else {
                    const double vx = x - cx, vy = y - cy;
                    // Holding the radius to at least 1 avoids a division by zero at the centre.
                    // There vx and vy are 0, so every style-1 and style-2 sample is the centre
                    // pixel itself.
                    const double radius = std::max(1.0, std::hypot(vx, vy));
                    if (p.style == 1) {
                        // along the circle through the pixel: an arc of `distance` pixels
                        const double step = (half / radius) / steps;
                        const double cs = std::cos(step), sn = std::sin(step);
                        const double c0 = std::cos(-step * steps), s0 = std::sin(-step * steps);
                        double rx = vx * c0 - vy * s0, ry = vx * s0 + vy * c0;
                        for (int k = 0; k < samples; ++k) {
                            take(int(std::lround(cx + rx)), int(std::lround(cy + ry)));
                            const double nx = rx * cs - ry * sn;
                            ry = rx * sn + ry * cs;
                            rx = nx;
                        }
                    } else {
                        // along the ray to the centre
                        const double ux = -vx / radius, uy = -vy / radius;
                        for (int k = -steps; k <= steps; ++k) {
                            const double t = half * k / steps;
                            take(int(std::lround(x + ux * t)), int(std::lround(y + uy * t)));
                        }
                    }
                }
                // Integer division truncates each averaged channel.
                d[x] = (QRgb(a / samples) << 24) | (QRgb(r / samples) << 16) | (QRgb(g / samples) << 8) |
                       QRgb(b / samples);
            }
        }
    });
    if (!ok)
        return cancelled(kMotion);
    return success(out, promote(in.type, !isGreyType(in.type), src.hasAlphaChannel()));
}

Result embossShape(const Picture& in, const EmbossShapeParams& p, const Progress& progress)
{
    const QImage src = working32(in.image);
    const int w = src.width(), h = src.height();
    ImagingError err;
    QImage out = allocate(w, h, src.format(), err, kEmboss);
    if (out.isNull())
        return Result{{}, err};
    // The weights 77, 150 and 29 sum to 256, so the shift yields luminance in 0..255.
    std::vector<uchar> lum(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        uchar* l = &lum[size_t(y) * size_t(w)];
        for (int x = 0; x < w; ++x)
            l[x] = uchar((qRed(s[x]) * 77 + qGreen(s[x]) * 150 + qBlue(s[x]) * 29) >> 8);
    }
    // a blur wider than the picture is held to its size, so typed values cannot make it crawl
    boxBlurPlane(lum, w, h, std::min(std::max(0, p.softness) / 25, std::max(w, h)));
    const double rad = p.angle * M_PI / 180.0;
    const int depth = std::clamp(p.depth, 0, 1000);
    // The slope is sampled depth pixels ahead and behind along the angle. Depth 0 makes both
    // samples the same pixel, so g is always 0 and the picture is unchanged.
    const int ddx = int(std::lround(depth * std::cos(rad))), ddy = int(std::lround(-depth * std::sin(rad)));
    const int shadowA = qAlpha(p.shadow), lightA = qAlpha(p.highlight);
    const uchar* sb = src.constBits();
    uchar* db = out.bits();
    const qsizetype sbpl = src.bytesPerLine(), dbpl = out.bytesPerLine();
    const bool ok = parallelRows(h, w, progress, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const QRgb* s = rowOf<QRgb>(sb, sbpl, y);
            QRgb* d = rowOf<QRgb>(db, dbpl, y);
            const uchar* towards = &lum[size_t(std::clamp(y + ddy, 0, h - 1)) * size_t(w)];
            const uchar* away = &lum[size_t(std::clamp(y - ddy, 0, h - 1)) * size_t(w)];
            for (int x = 0; x < w; ++x) {
                const int g = int(towards[std::clamp(x + ddx, 0, w - 1)]) - int(away[std::clamp(x - ddx, 0, w - 1)]);
                // A luminance difference of 128 or more gives full weight. For example, g = 64
                // gives t = 128, and with highlight alpha 255 that is a blend weight of 128,
                // halfway.
                const int t = std::clamp(g * 2, -256, 256);  // slope, 256 = full
                if (t > 0)
                    d[x] = blendOver(s[x], p.highlight, (t * lightA) / 255);
                else if (t < 0)
                    d[x] = blendOver(s[x], p.shadow, (-t * shadowA) / 255);
                else
                    d[x] = s[x];
            }
        }
    });
    if (!ok)
        return cancelled(kEmboss);
    // The result counts as colour if the input is colour or either shade is not grey.
    const bool colour = !isGreyType(in.type) || !isGreyColour(p.shadow) || !isGreyColour(p.highlight);
    return success(out, promote(in.type, colour, src.hasAlphaChannel()));
}

// Value noise sums several octaves of random lattice values, each bilinearly interpolated with
// smooth(). The cell size halves every octave but never drops below 1, and each octave's amplitude
// is multiplied by persistence. Dividing by the total amplitude keeps the result in 0..1.
Result hugoNoise(const Picture&, const HugoNoiseParams& p, const Progress& progress)
{
    const int octaves = std::clamp(p.octaves, 1, 16);
    // Persistence 0 still counts the first octave, because pow(0, 0) is 1, so totalAmp is 1 and
    // only the base octave shows.
    const double persistence = std::clamp(p.smoothness, 0, 100) / 100.0;
    const double base = 1.0 + std::clamp(p.size, 0, 100);
    double totalAmp = 0;
    for (int o = 0; o < octaves; ++o)
        totalAmp += std::pow(persistence, o);
    // Each octave gets its own seed, so its lattice values are independent of the other octaves.
    auto lattice = [](int x, int y, int o) { return double(hash2(x, y, 0x1234567u + quint32(o) * 7919u) & 0xFFFF) / 65535.0; };
    return noiseImage(p.width, p.height, kHugo, progress, [&](int x, int y) {
        double v = 0, amp = 1, cell = base;
        for (int o = 0; o < octaves; ++o) {
            const double fx = x / cell, fy = y / cell;
            const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
            const double tx = smooth(fx - ix), ty = smooth(fy - iy);
            const double a = lattice(ix, iy, o), b = lattice(ix + 1, iy, o);
            const double c = lattice(ix, iy + 1, o), dd = lattice(ix + 1, iy + 1, o);
            v += amp * ((a + (b - a) * tx) * (1 - ty) + (c + (dd - c) * tx) * ty);
            amp *= persistence;
            cell = std::max(1.0, cell / 2);
        }
        return totalAmp > 0 ? v / totalAmp : 0.0;
    });
}

// Single-octave gradient noise: each lattice point gets a direction from the hash, and its
// contribution is the dot product with the pixel's offset from that point. The four contributions
// are blended with smooth(). A pixel exactly on a lattice point gives v = 0, which is mid grey
// (128).
Result perlinNoise(const Picture&, const PerlinNoiseParams& p, const Progress& progress)
{
    const double cell = 1.0 + std::clamp(p.size, 0, 100);
    auto grad = [](int ix, int iy, double dx, double dy) {
        const quint32 hh = hash2(ix, iy, 0xABCDEFu);
        const double a = (hh & 0xFFFF) / 65536.0 * 2 * M_PI;
        return std::cos(a) * dx + std::sin(a) * dy;
    };
    return noiseImage(p.width, p.height, kPerlin, progress, [&](int x, int y) {
        const double fx = x / cell, fy = y / cell;
        const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        const double dx = fx - ix, dy = fy - iy;
        const double tx = smooth(dx), ty = smooth(dy);
        const double n00 = grad(ix, iy, dx, dy), n10 = grad(ix + 1, iy, dx - 1, dy);
        const double n01 = grad(ix, iy + 1, dx, dy - 1), n11 = grad(ix + 1, iy + 1, dx - 1, dy - 1);
        const double v = (n00 + (n10 - n00) * tx) * (1 - ty) + (n01 + (n11 - n01) * tx) * ty;
        // The result is centred on 0.5 and clamped, so it always falls in 0..1.
        return std::clamp(0.5 + v * 0.7071, 0.0, 1.0);
    });
}

}  // namespace quendra::ops
