#include "imaging/core/ops/Transforms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "imaging/ImagingTexts.h"

namespace quendra::ops {

namespace {
namespace E = imaging_errors;
namespace T = imaging::texts;

const QString kTransform = QStringLiteral("Imaging.Transforms");
const QString kPerspective = QStringLiteral("Imaging.Effects.Perspective");
const QString kPolygonWarp = QStringLiteral("Imaging.Effects.PolygonWarp");

QString noBumpMap() { return QStringLiteral("No bump map picture has been chosen."); }
QString badQuad() { return QStringLiteral("The four points do not make a quadrilateral."); }

constexpr float kPi = 3.14159265358979f;


// The source as the samplers see it: pointer, stride and size taken once before the threads start.
struct Source {
    const uchar* bits;
    qsizetype bpl;
    int w, h;
    // Bilinear sample at (sx, sy); places beyond the edge take the edge's colour.
    QRgb at(float sx, float sy) const
    {
        // to 1/256 of a pixel, rounded, so a place a hair off a whole pixel takes that pixel
        const int fx = int(std::clamp(sx, 0.0f, float(w - 1)) * 256.0f + 0.5f);
        const int fy = int(std::clamp(sy, 0.0f, float(h - 1)) * 256.0f + 0.5f);
        const int x0 = fx >> 8, y0 = fy >> 8;
        const unsigned wx = unsigned(fx & 255), wy = unsigned(fy & 255);
        const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
        const QRgb* r0 = rowOf<QRgb>(bits, bpl, y0);
        const QRgb* r1 = rowOf<QRgb>(bits, bpl, y1);
        // the four channels side by side in 16-bit lanes of one 64-bit word: four multiplies
        const unsigned w11 = (wx * wy) >> 8, w10 = wx - w11, w01 = wy - w11, w00 = 256 - w11 - w10 - w01;
        const uint64_t acc = spread(r0[x0]) * w00 + spread(r0[x1]) * w10 + spread(r1[x0]) * w01 + spread(r1[x1]) * w11;
        const uint64_t v = (acc >> 8) & 0x00FF00FF00FF00FFull;
        return QRgb(uint32_t(v & 0x00FF00FFu) | uint32_t((v >> 24) & 0xFF00FF00u));
    }
    static uint64_t spread(QRgb p)
    {
        const uint64_t v = p;
        return (v | (v << 24)) & 0x00FF00FF00FF00FFull;
    }
};

// The one remapping: for each pixel (x, y) of the result, map(x, y, sx, sy) gives the place in
// the picture it comes from and returns true, or false when the pixel takes `outside` (or keeps
// its own colour when keepOutside is set).
template <class Map>
Result remap(const Picture& in, const QString& source, const Progress& progress, const Map& map,
             QRgb outside = 0, bool keepOutside = true)
{
    const QImage src = working32(in.image);
    const int w = src.width(), h = src.height();
    if (w <= 0 || h <= 0)
        return failure(E::NoImage, T::noImage(), source);
    ImagingError err;
    QImage out = allocate(w, h, src.format(), err, source);
    if (out.isNull())
        return Result{{}, err};
    const Source s{src.constBits(), src.bytesPerLine(), w, h};
    uchar* dbits = out.bits();
    const qsizetype dbpl = out.bytesPerLine();
    const bool ok = parallelRows(h, w * 8, progress, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            QRgb* d = rowOf<QRgb>(dbits, dbpl, y);
            const QRgb* own = rowOf<QRgb>(s.bits, s.bpl, y);
            for (int x = 0; x < w; ++x) {
                float sx, sy;
                // a place that is no number (an extreme value overflowed on the way) is never
                // sampled: the pixel counts as lying outside
                if (map(x, y, sx, sy) && std::isfinite(sx) && std::isfinite(sy))
                    d[x] = s.at(sx, sy);
                else
                    d[x] = keepOutside ? own[x] : outside;
            }
        }
    });
    if (!ok)
        return cancelled(source);
    const bool alpha = src.hasAlphaChannel();
    return success(out, mixedType(in.type, outside | 0xFF000000u, alpha));
}

inline uint32_t hash2(int x, int y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
inline float unit(uint32_t h) { return float(h & 0xFFFFFF) / float(0xFFFFFF); }  // 0..1

inline float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Gradient noise in -1..1 over a lattice of whole numbers.
float gradientNoise(float x, float y, uint32_t seed)
{
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const float fx = x - float(xi), fy = y - float(yi);
    auto g = [&](int cx, int cy, float dx, float dy) {
        const float a = unit(hash2(cx, cy, seed)) * 2 * kPi;
        return std::cos(a) * dx + std::sin(a) * dy;
    };
    const float n00 = g(xi, yi, fx, fy), n10 = g(xi + 1, yi, fx - 1, fy);
    const float n01 = g(xi, yi + 1, fx, fy - 1), n11 = g(xi + 1, yi + 1, fx - 1, fy - 1);
    const float u = fade(fx), v = fade(fy);
    const float top = n00 + (n10 - n00) * u, bottom = n01 + (n11 - n01) * u;
    return std::clamp((top + (bottom - top) * v) * 1.41421356f, -1.0f, 1.0f);
}

// Value noise in 0..1, summed over octaves (turbulence).
float turbulence(float x, float y, uint32_t seed)
{
    float sum = 0, scale = 1, norm = 0;
    for (int o = 0; o < 4; ++o) {
        const int xi = int(std::floor(x)), yi = int(std::floor(y));
        const float u = fade(x - float(xi)), v = fade(y - float(yi));
        const float a = unit(hash2(xi, yi, seed + o)), b = unit(hash2(xi + 1, yi, seed + o));
        const float c = unit(hash2(xi, yi + 1, seed + o)), d = unit(hash2(xi + 1, yi + 1, seed + o));
        const float top = a + (b - a) * u, bottom = c + (d - c) * u;
        sum += (top + (bottom - top) * v) * scale;
        norm += scale;
        scale *= 0.5f;
        x *= 2;
        y *= 2;
    }
    return sum / norm;
}

inline float triangle(float t)  // -1..1, period 1
{
    const float f = t - std::floor(t);
    return f < 0.5f ? 4 * f - 1 : 3 - 4 * f;
}

inline float wrapInto(float v, int size)
{
    const float s = float(size);
    v = std::fmod(v, s);
    return v < 0 ? v + s : v;
}

// A radial mapping around the centre: within the radius, fn(r, t = r / R, sr, turn) sets the
// source distance sr (r on entry) and the turn (radians, added to the angle the pixel comes
// from); outside it the picture stays. Both depend on the distance alone, so they are worked out
// once per eighth of a pixel of distance into a table of the source vector's scale and turn,
// and each pixel costs one square root and a look-up instead of trigonometry.
template <class Fn>
Result radial(const Picture& in, const TransformParams& p, const Progress& progress, double radius, const Fn& fn)
{
    const int w = in.image.width(), h = in.image.height();
    const double cxd = w / 2.0 + p.offsetX, cyd = h / 2.0 + p.offsetY;
    // the farthest any pixel lies from the centre: the table need not reach further
    double far = 0;
    for (double x : {0.0, double(w)})
        for (double y : {0.0, double(h)})
            far = std::max(far, std::hypot(x - cxd, y - cyd));
    const double reach = std::min(radius, far + 1);
    // nor start nearer than the nearest pixel: a centre moved far away needs only the distances
    // across the picture, never a table as long as the distance itself
    const double nearX = std::clamp(cxd, 0.0, double(w - 1)) - cxd;
    const double nearY = std::clamp(cyd, 0.0, double(h - 1)) - cyd;
    const double near = std::hypot(nearX, nearY);
    constexpr int steps = 8;
    const double first = std::max(0.0, std::floor(near * steps) - 1);
    const size_t n = size_t(std::max(0.0, std::ceil(reach * steps) - first)) + 2;
    std::vector<float> ca(n), sa(n);  // the source vector is (ca dx - sa dy, sa dx + ca dy)
    for (size_t i = 0; i < n; ++i) {
        const float r = std::max(float((first + double(i)) / steps), 1e-3f);
        const float t = std::min(1.0f, r / float(radius));
        float sr = r, turn = 0;
        fn(r, t, sr, turn);
        const float k = sr / r;
        ca[i] = k * std::cos(turn);
        sa[i] = k * std::sin(turn);
    }
    const float cx = float(cxd), cy = float(cyd), R2 = float(radius) * float(radius);
    const float* cat = ca.data();
    const float* sat = sa.data();
    const double last = double(n - 1);
    return remap(in, kTransform, progress, [=](int x, int y, float& sx, float& sy) {
        const float dx = float(x) - cx, dy = float(y) - cy;
        const float r2 = dx * dx + dy * dy;
        if (r2 >= R2)
            return false;
        const size_t i = size_t(std::clamp(std::floor(double(std::sqrt(r2)) * steps + 0.5) - first, 0.0, last));
        sx = cx + cat[i] * dx - sat[i] * dy;
        sy = cy + sat[i] * dx + cat[i] * dy;
        return true;
    });
}

bool finite(const TransformParams& p)
{
    return std::isfinite(p.radius) && std::isfinite(p.angle) && std::isfinite(p.period) &&
           std::isfinite(p.amount) && std::isfinite(p.sizeX) && std::isfinite(p.sizeY);
}

}  // namespace

Result transform(const Picture& in, const TransformParams& p, const Progress& progress)
{
    if (in.image.isNull())
        return failure(E::NoImage, T::noImage(), kTransform);
    if (!finite(p))
        return failure(E::InvalidArgument, T::badParameter(), kTransform);
    const int w = in.image.width(), h = in.image.height();
    const float amount = float(p.amount);
    using K = TransformKind;
    switch (p.kind) {
    case K::Spin:
    case K::SpinWave: {
        if (p.radius <= 0)
            return success(in.image, in.type);
        const float turn = float(p.angle) * kPi / 180, period = float(p.period);
        const bool wave = p.kind == K::SpinWave;
        return radial(in, p, progress, p.radius, [=](float, float t, float&, float& a) {
            a = -(wave ? turn * std::sin(2 * kPi * period * t) * (1 - t) : turn * (1 - t));
        });
    }
    case K::Lens:
        if (p.radius <= 0)
            return success(in.image, in.type);
        return radial(in, p, progress, p.radius, [R = float(p.radius)](float, float t, float& sr, float&) {
            sr = R * std::asin(t) / (kPi / 2);
        });
    case K::Pinch: {
        if (p.radius <= 0)
            return success(in.image, in.type);
        const float e = -amount / 100;
        return radial(in, p, progress, p.radius, [=](float r, float t, float& sr, float&) {
            sr = t > 1e-6f ? r * std::pow(t, e) : 0;
        });
    }
    case K::Ripple: {
        if (p.radius <= 0)
            return success(in.image, in.type);
        if (p.style < 0 || p.style > 4)
            return failure(E::InvalidArgument, T::badParameter(), kTransform);
        const float periods = float(p.period);
        const int style = p.style;
        return radial(in, p, progress, p.radius, [=](float r, float t, float& sr, float&) {
            float damp = 1;
            switch (style) {
            case 1: damp = 1 - t; break;
            case 2: damp = (1 - t) * (1 - t); break;
            case 3: damp = std::sin(kPi * t); break;
            case 4: damp = (1 + std::cos(kPi * t)) / 2; break;
            default: break;
            }
            sr = r + amount * std::sin(2 * kPi * periods * t) * damp;
        });
    }
    case K::Wow: {
        if (p.radius <= 0)
            return success(in.image, in.type);
        if (p.style < 0 || p.style > 1)
            return failure(E::InvalidArgument, T::badParameter(), kTransform);
        const bool stretch = p.style == 0;
        return radial(in, p, progress, p.radius, [=, R = float(p.radius)](float, float t, float& sr, float&) {
            sr = stretch ? R * t * t : R * std::sqrt(t);
        });
    }
    case K::Custom: {
        // a fish-eye over the whole picture
        TransformParams q = p;
        q.offsetX = q.offsetY = 0;
        const double R = std::hypot(double(w), double(h)) / 2 + 1;
        return radial(in, q, progress, R, [Rf = float(R)](float, float t, float& sr, float&) {
            sr = Rf * std::asin(t) / (kPi / 2);
        });
    }
    case K::Random: {
        const float a = amount;
        return remap(in, kTransform, progress, [=](int x, int y, float& sx, float& sy) {
            sx = float(x) + (unit(hash2(x, y, 1)) * 2 - 1) * a;
            sy = float(y) + (unit(hash2(x, y, 2)) * 2 - 1) * a;
            return true;
        });
    }
    case K::LineSlice: {
        if (p.style < 0 || p.style > 1)
            return failure(E::InvalidArgument, T::badParameter(), kTransform);
        const int lo = std::min(p.offsetX, p.offsetY), hi = std::max(p.offsetX, p.offsetY);
        // up to 2^32 shifts: counted in 64 bits, where the widest range does not wrap to none
        const uint64_t span = uint64_t(qint64(hi) - lo + 1);
        const bool rows = p.style == 0;
        // each line slides, wrapping round, by its own amount between the two offsets
        return remap(in, kTransform, progress, [=](int x, int y, float& sx, float& sy) {
            const int line = rows ? y : x;
            const float shift = float(qint64(lo) + qint64(hash2(line, 0, 3) % span));
            sx = rows ? wrapInto(float(x) - shift, w) : float(x);
            sy = rows ? float(y) : wrapInto(float(y) - shift, h);
            return true;
        });
    }
    case K::ZigZag:
    case K::Wave: {
        const int styles = p.kind == K::ZigZag ? 2 : 4;
        if (p.style < 0 || p.style >= styles)
            return failure(E::InvalidArgument, T::badParameter(), kTransform);
        const bool zig = p.kind == K::ZigZag;
        const bool alongX = zig ? p.style == 0 : (p.style == 0 || p.style == 2);  // rows slide sideways
        const bool cosine = !zig && p.style >= 2;
        const float period = float(p.period);
        const float off = zig ? float(std::lround(p.amount)) : amount;
        return remap(in, kTransform, progress, [=](int x, int y, float& sx, float& sy) {
            const float t = alongX ? period * float(y) / float(h) : period * float(x) / float(w);
            const float wave = zig ? triangle(t) : cosine ? std::cos(2 * kPi * t) : std::sin(2 * kPi * t);
            sx = alongX ? float(x) + off * wave : float(x);
            sy = alongX ? float(y) : float(y) + off * wave;
            return true;
        });
    }
    case K::Offset: {
        if (p.style < 0 || p.style > 3)
            return failure(E::InvalidArgument, T::badParameter(), kTransform);
        const bool wrapX = p.style == 1 || p.style == 2, wrapY = p.style == 1 || p.style == 3;
        const float ox = float(p.offsetX), oy = float(p.offsetY);
        const QRgb fill = in.image.hasAlphaChannel() ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 0);
        return remap(
            in, kTransform, progress,
            [=](int x, int y, float& sx, float& sy) {
                sx = float(x) - ox;
                sy = float(y) - oy;
                if (wrapX)
                    sx = wrapInto(sx, w);
                if (wrapY)
                    sy = wrapInto(sy, h);
                return sx >= 0 && sy >= 0 && sx <= float(w - 1) && sy <= float(h - 1);
            },
            fill, false);
    }
    case K::Marble:
    case K::Perlin: {
        // cells finer than a thousandth of a pixel would carry the noise's lattice beyond
        // whole numbers; they are refused like sizes of none
        constexpr double kFinestCell = 0.001;
        if (!(p.sizeX >= kFinestCell && p.sizeY >= kFinestCell))
            return failure(E::InvalidArgument, T::badParameter(), kTransform);
        const float kx = 1.0f / float(p.sizeX), ky = 1.0f / float(p.sizeY);
        if (p.kind == K::Marble)
            return remap(in, kTransform, progress, [=](int x, int y, float& sx, float& sy) {
                const float a = 2 * kPi * turbulence(float(x) * kx, float(y) * ky, 11) * 2;
                sx = float(x) + amount * std::cos(a);
                sy = float(y) + amount * std::sin(a);
                return true;
            });
        return remap(in, kTransform, progress, [=](int x, int y, float& sx, float& sy) {
            sx = float(x) + amount * gradientNoise(float(x) * kx, float(y) * ky, 21);
            sy = float(y) + amount * gradientNoise(float(x) * kx + 31.7f, float(y) * ky + 17.3f, 22);
            return true;
        });
    }
    case K::BumpMap: {
        if (p.bumpMap.isNull())
            return failure(E::InvalidArgument, noBumpMap(), kTransform);
        const QImage relief = p.bumpMap.convertToFormat(QImage::Format_Grayscale8)
                                  .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (relief.isNull())
            return failure(E::OutOfMemory, T::outOfMemory(), kTransform);
        const uchar* rb = relief.constBits();
        const qsizetype rbpl = relief.bytesPerLine();
        const float k = amount / 255.0f;
        return remap(in, kTransform, progress, [=](int x, int y, float& sx, float& sy) {
            const uchar* row = rb + rbpl * y;
            const uchar* up = rb + rbpl * std::max(0, y - 1);
            const uchar* down = rb + rbpl * std::min(h - 1, y + 1);
            const int gx = int(row[std::min(w - 1, x + 1)]) - int(row[std::max(0, x - 1)]);
            const int gy = int(down[x]) - int(up[x]);
            sx = float(x) - k * float(gx);
            sy = float(y) - k * float(gy);
            return true;
        });
    }
    }
    return failure(E::InvalidArgument, T::badParameter(), kTransform);
}

// ---- homography --------------------------------------------------------------------------------

bool squareToQuad(const Quad& q, std::array<double, 9>& m)
{
    // the unit square's (0,0), (1,0), (1,1), (0,1) are q's top-left, top-right, bottom-right,
    // bottom-left
    const double x0 = q[1].x(), y0 = q[1].y(), x1 = q[2].x(), y1 = q[2].y();
    const double x2 = q[3].x(), y2 = q[3].y(), x3 = q[0].x(), y3 = q[0].y();
    for (double v : {x0, y0, x1, y1, x2, y2, x3, y3})
        if (!std::isfinite(v))
            return false;
    const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
    double g = 0, hh = 0;
    if (std::abs(sx) > 1e-12 || std::abs(sy) > 1e-12) {
        const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
        const double den = dx1 * dy2 - dx2 * dy1;
        if (std::abs(den) < 1e-12)
            return false;
        g = (sx * dy2 - dx2 * sy) / den;
        hh = (dx1 * sy - sx * dy1) / den;
    }
    m = {x1 - x0 + g * x1, x3 - x0 + hh * x3, x0, y1 - y0 + g * y1, y3 - y0 + hh * y3, y0, g, hh, 1};
    return true;
}

namespace {

bool invert(const std::array<double, 9>& a, std::array<double, 9>& r)
{
    const double det = a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) +
                       a[2] * (a[3] * a[7] - a[4] * a[6]);
    if (!std::isfinite(det) || std::abs(det) < 1e-12)
        return false;
    const double k = 1 / det;
    r = {(a[4] * a[8] - a[5] * a[7]) * k, (a[2] * a[7] - a[1] * a[8]) * k, (a[1] * a[5] - a[2] * a[4]) * k,
         (a[5] * a[6] - a[3] * a[8]) * k, (a[0] * a[8] - a[2] * a[6]) * k, (a[2] * a[3] - a[0] * a[5]) * k,
         (a[3] * a[7] - a[4] * a[6]) * k, (a[1] * a[6] - a[0] * a[7]) * k, (a[0] * a[4] - a[1] * a[3]) * k};
    return true;
}

// Convex with a real area: the turns at all four corners go the same way, none straight.
bool properQuad(const Quad& q)
{
    int sign = 0;
    double area = 0;
    for (int i = 0; i < 4; ++i) {
        const QPointF a = q[i], b = q[(i + 1) % 4], c = q[(i + 2) % 4];
        if (!std::isfinite(a.x()) || !std::isfinite(a.y()))
            return false;
        const double cross = (b.x() - a.x()) * (c.y() - b.y()) - (b.y() - a.y()) * (c.x() - b.x());
        if (std::abs(cross) < 1e-9)
            return false;
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
        area += a.x() * b.y() - b.x() * a.y();
    }
    return std::abs(area) / 2 >= 0.5;
}

// Maps the target quadrilateral onto the source one: the result pixel (x, y) inside the target
// takes the source place.
Result quadMap(const Picture& in, const Quad& source, const Quad& target, const QString& where,
               const Progress& progress, bool keepOutside)
{
    if (in.image.isNull())
        return failure(E::NoImage, T::noImage(), where);
    std::array<double, 9> toSource{}, toTarget{}, fromTarget{};
    if (!properQuad(source) || !properQuad(target) || !squareToQuad(source, toSource) ||
        !squareToQuad(target, toTarget) || !invert(toTarget, fromTarget))
        return failure(E::InvalidArgument, badQuad(), where);
    const std::array<double, 9> a = toSource, b = fromTarget;
    const QRgb outside = in.image.hasAlphaChannel() ? qRgba(255, 255, 255, 0) : qRgb(255, 255, 255);
    return remap(
        in, where, progress,
        [a, b](int x, int y, float& sx, float& sy) {
            const double px = x, py = y;
            const double wq = b[6] * px + b[7] * py + b[8];
            const double u = (b[0] * px + b[1] * py + b[2]) / wq, v = (b[3] * px + b[4] * py + b[5]) / wq;
            constexpr double e = 1e-9;
            if (!(u >= -e && u <= 1 + e && v >= -e && v <= 1 + e))
                return false;
            const double ws = a[6] * u + a[7] * v + a[8];
            sx = float((a[0] * u + a[1] * v + a[2]) / ws);
            sy = float((a[3] * u + a[4] * v + a[5]) / ws);
            return true;
        },
        outside, keepOutside);
}

}  // namespace

double skewAngle(const QImage& bilevel, const QRect& region)
{
    double angle = 0;
    skewAngle(bilevel, region, {}, angle);
    return angle;
}

bool skewAngle(const QImage& bilevel, const QRect& region, const Progress& progress, double& angle)
{
    // passes: the dark pixels gathered, the coarse angles tried, the fine ones
    const Phases phases(progress, {2, 4, 1});
    angle = 0;
    const QImage img = bilevel.convertToFormat(QImage::Format_Grayscale8);
    const QRect area = region.isEmpty() ? img.rect() : region.intersected(img.rect());
    std::vector<QPointF> dark;
    const int step = std::max<qint64>(1, qint64(area.width()) * area.height() / 2000000) > 1 ? 2 : 1;
    RowProgress gather(phases.phase(0), area.height());
    for (int y = area.top(); y <= area.bottom(); y += step) {
        if (!gather.row(y - area.top()))
            return false;
        const uchar* row = img.constScanLine(y);
        for (int x = area.left(); x <= area.right(); x += step)
            if (row[x] < 128)
                dark.emplace_back(x, y);
    }
    if (dark.size() < 2)
        return gather.done();
    // the lines of text line up when the rows they fall in are most uneven: the sum of squares
    // of the row counts is largest
    auto score = [&](double degrees) {
        const double t = std::tan(degrees * M_PI / 180.0);
        const double spread = std::abs(t) * area.width() + 2;
        const int base = int(std::floor(area.top() - spread));
        std::vector<quint32> rows(size_t(area.height() + 2 * spread + 4), 0);
        for (const QPointF& p : dark) {
            const int r = int(std::lround(p.y() - (p.x() - area.left()) * t)) - base;
            if (r >= 0 && size_t(r) < rows.size())
                ++rows[size_t(r)];
        }
        double sum = 0;
        for (quint32 c : rows)
            sum += double(c) * c;
        return sum;
    };
    double best = 0, bestScore = score(0);
    RowProgress coarseTries(phases.phase(1), 41);
    int tried = 0;
    for (double a = -5; a <= 5.0001; a += 0.25) {
        if (!coarseTries.row(tried++))
            return false;
        if (const double s = score(a); s > bestScore) {
            bestScore = s;
            best = a;
        }
    }
    const double coarse = best;
    RowProgress fineTries(phases.phase(2), 11);
    tried = 0;
    for (double a = coarse - 0.25; a <= coarse + 0.25001; a += 0.05) {
        if (!fineTries.row(tried++))
            return false;
        if (const double s = score(a); s > bestScore) {
            bestScore = s;
            best = a;
        }
    }
    if (!fineTries.done())
        return false;
    angle = best;
    return true;
}

Result deskew(const Picture& in, const DeskewParams& p, const Progress& progress)
{
    static const QString kDeskew = QStringLiteral("Imaging.Effects.Deskew");
    if (in.image.isNull())
        return failure(E::NoImage, T::noImage(), kDeskew);
    if (in.type != ImageType::Bilevel)
        return failure(E::InvalidArgument, T::badParameter(), kDeskew);
    // a grey copy, the 32-bit copy that is turned and the turned one, and the places of the dark
    // pixels of the measured area (16 bytes each; every fourth pixel at most on a large area)
    const qint64 pixels = qint64(in.image.width()) * in.image.height();
    const QRect area = p.region.isEmpty() ? in.image.rect() : p.region.intersected(in.image.rect());
    const qint64 step = qint64(area.width()) * area.height() / 2000000 > 1 ? 2 : 1;
    const qint64 places = ((area.width() + step - 1) / step) * ((area.height() + step - 1) / step);
    const qint64 perPixel = 1 + 4 + 4 + (16 * places + pixels - 1) / pixels;
    if (const ImagingError err = checkWorkingMemory(in.image.width(), in.image.height(), perPixel, kDeskew); err.isSet())
        return Result{{}, err};
    // passes: the skew measured, the picture turned back
    const Phases phases(progress, {1, 1});
    double angle = 0;
    if (!skewAngle(in.image, p.region, phases.phase(0), angle))
        return cancelled(kDeskew);
    if (std::abs(angle) < 1e-9)
        return progress && !progress(100) ? cancelled(kDeskew) : success(in.image, in.type);
    // the rows fall by tan(angle) per pixel to the right: turn them back about the centre
    const float c = float(std::cos(angle * M_PI / 180.0)), s = float(std::sin(angle * M_PI / 180.0));
    const float cx = float(in.image.width()) / 2, cy = float(in.image.height()) / 2;
    const int w = in.image.width() - 1, h = in.image.height() - 1;
    Result r = remap(
        Picture{in.image.convertToFormat(QImage::Format_RGB32), ImageType::Rgb24}, kDeskew, phases.phase(1),
        [=](int x, int y, float& sx, float& sy) {
            const float dx = float(x) - cx, dy = float(y) - cy;
            sx = cx + c * dx - s * dy;
            sy = cy + s * dx + c * dy;
            return sx >= 0 && sy >= 0 && sx <= float(w) && sy <= float(h);
        },
        qRgb(255, 255, 255), false);
    if (!r.ok())
        return r;
    QImage mono = r.picture.image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly);
    if (mono.isNull())
        return failure(E::OutOfMemory, T::outOfMemory(), kDeskew);
    return success(mono, ImageType::Bilevel);
}

Result perspective(const Picture& in, const Quad& corners, const Progress& progress)
{
    const double w = in.image.width() - 1, h = in.image.height() - 1;
    const Quad picture{QPointF(0, h), QPointF(0, 0), QPointF(w, 0), QPointF(w, h)};
    if (w < 1 || h < 1)
        return failure(E::InvalidArgument, badQuad(), kPerspective);
    return quadMap(in, picture, corners, kPerspective, progress, false);
}

Result polygonWarp(const Picture& in, const Quad& source, const Quad& target, const Progress& progress)
{
    return quadMap(in, source, target, kPolygonWarp, progress, true);
}

}  // namespace quendra::ops
