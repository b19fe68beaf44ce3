/*
 * Geometric operations on a Picture: mirroring, turning by any angle, cropping to a rectangle or
 * to the extent of content that differs from a border colour, placing on a new canvas, skewing and
 * a local line warp. Each one checks its parameters, gets its output from allocate, walks the rows
 * while RowProgress or parallelRows reports progress and checks for cancelling, and returns
 * success, failure or cancelled tagged with the operation's name. RGB32 and ARGB32 pictures are
 * handled by direct pixel loops. Other formats either go through Qt's own mirrored, transformed or
 * copy, or are first converted by working32. Sub-pixel placement in skew and lineWarp uses lerp,
 * which mixes two packed pixels in steps of 1/256, and sampleBilinear, which reads positions in
 * 16.16 fixed point.
 */
#include "imaging/core/ops/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QPainter>

#include "imaging/ImagingTexts.h"

namespace quendra::ops {

namespace {
namespace E = imaging_errors;
namespace T = imaging::texts;

// The operation names attached to every failure, cancellation and allocation error of the
// functions below.
const QString kFlip = QStringLiteral("Imaging.Effects.Flip");
const QString kRotate = QStringLiteral("Imaging.Effects.Rotate");
const QString kCrop = QStringLiteral("Imaging.Effects.Crop");
const QString kCanvas = QStringLiteral("Imaging.Effects.ResizeCanvas");
const QString kSkew = QStringLiteral("Imaging.Effects.Skew");
const QString kAutoCrop = QStringLiteral("Imaging.Effects.AutoCrop");
const QString kWarp = QStringLiteral("Imaging.Effects.LineWarp");

// Only these two formats have their pixels read and written directly as QRgb in the loops below.
// Premultiplied and other formats take Qt's paths instead.
bool is32(const QImage& img)
{
    return img.format() == QImage::Format_RGB32 || img.format() == QImage::Format_ARGB32;
}

// Red/blue and alpha/green are each worked as two 16-bit lanes in one 32-bit multiply. Since 255 ×
// 256 fits in a lane, no channel spills into the next. The alpha/green lanes stay scaled by 256,
// and the mask alone moves them back into place. Example: a channel going from 0 towards 200 with
// w = 128 gives 200 × 128 >> 8 = 100. w = 0 returns a, and w = 256 returns b exactly.
inline QRgb lerp(QRgb a, QRgb b, unsigned w)  // w in 0..256 towards b
{
    const unsigned iw = 256 - w;
    const unsigned rb = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const unsigned ag = ((((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w)) & 0xFF00FF00u;
    return rb | ag;
}

// Rotation by a quarter turn of a 32-bit picture, in tiles so both sides stay in the cache.
Result rotateFree(const Picture& in, double degrees, QRgb background, const Progress& progress);

// A quarter of 1 moves the top left corner to the top right (clockwise on screen), 3 moves it to
// the bottom left, and 2 turns the picture half way. Each source pixel has exactly one
// destination, so bands of source rows write disjoint pixels and can run in parallel.
Result rotate90(const QImage& src, int quarter, ImageType type, const Progress& progress)
{
    const int w = src.width(), h = src.height();
    const bool swap = quarter != 2;
    ImagingError err;
    QImage out = allocate(swap ? h : w, swap ? w : h, src.format(), err, kRotate);
    if (out.isNull())
        return Result{{}, err};
    // Strides are counted in pixels, not bytes, because both pictures hold whole 32-bit pixels per
    // row.
    const qsizetype sbpl = src.bytesPerLine() / 4, dbpl = out.bytesPerLine() / 4;
    const QRgb* s = reinterpret_cast<const QRgb*>(src.constBits());
    QRgb* d = reinterpret_cast<QRgb*>(out.bits());
    constexpr int tile = 32;
    // bands of source rows, in tiles so both sides stay in the cache
    const bool ok = parallelRows((h + tile - 1) / tile, qint64(w) * tile, progress, [&](int firstTile, int endTile) {
        for (int ty = firstTile * tile; ty < std::min(h, endTile * tile); ty += tile) {
            const int ey = std::min(h, ty + tile);
            for (int tx = 0; tx < w; tx += tile) {
                const int ex = std::min(w, tx + tile);
                for (int y = ty; y < ey; ++y) {
                    const QRgb* line = s + y * sbpl;
                    switch (quarter) {
                    case 1:
                        for (int x = tx; x < ex; ++x)
                            d[qsizetype(x) * dbpl + (h - 1 - y)] = line[x];
                        break;
                    case 3:
                        for (int x = tx; x < ex; ++x)
                            d[qsizetype(w - 1 - x) * dbpl + y] = line[x];
                        break;
                    default: {
                        QRgb* o = d + qsizetype(h - 1 - y) * dbpl + (w - 1);
                        for (int x = tx; x < ex; ++x)
                            o[-x] = line[x];
                        break;
                    }
                    }
                }
            }
        }
    });
    if (!ok)
        return cancelled(kRotate);
    return success(out, type);
}
}  // namespace

Result flip(const Picture& in, const FlipParams& p, const Progress& progress)
{
    if (p.direction != 0 && p.direction != 1)
        return failure(E::InvalidArgument, T::badParameter(), kFlip);
    const QImage& src = in.image;
    // Direction 0 mirrors left to right and 1 top to bottom. This matches the direct loop below.
    if (!is32(src)) {
        QImage out = src.mirrored(p.direction == 0, p.direction == 1);
        if (out.isNull())
            return failure(E::OutOfMemory, T::outOfMemory(), kFlip);
        return success(out, in.type);
    }
    const int w = src.width(), h = src.height();
    ImagingError err;
    QImage out = allocate(w, h, src.format(), err, kFlip);
    if (out.isNull())
        return Result{{}, err};
    const uchar* sb = src.constBits();
    uchar* db = out.bits();
    const qsizetype sbpl = src.bytesPerLine(), dbpl = out.bytesPerLine();
    const bool ok = parallelRows(h, w, progress, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const QRgb* s = rowOf<QRgb>(sb, sbpl, y);
            // A top-to-bottom flip copies each whole row into its mirrored row. A left-to-right
            // flip fills the destination row backwards from its end.
            if (p.direction == 1) {
                std::memcpy(rowOf<QRgb>(db, dbpl, h - 1 - y), s, size_t(w) * 4);
            } else {
                QRgb* d = rowOf<QRgb>(db, dbpl, y) + w;
                for (int x = 0; x < w; ++x)
                    *--d = s[x];
            }
        }
    });
    if (!ok)
        return cancelled(kFlip);
    return success(out, in.type);
}

// fx and fy are 16.16 fixed point. Only the top 8 bits of each fraction are used as the weight, so
// a weight runs from 0 to 255. Example: fx = 1.5 × 65536 gives x0 = 1 and a weight of 128, half
// way to x = 2. Any neighbour outside the picture counts as `outside`. The rows are read as 32-bit
// pixels.
QRgb sampleBilinear(const QImage& src, qint64 fx, qint64 fy, QRgb outside)
{
    const int w = src.width(), h = src.height();
    const qint64 x0 = fx >> 16, y0 = fy >> 16;
    const unsigned wx = unsigned((fx & 0xFFFF) >> 8), wy = unsigned((fy & 0xFFFF) >> 8);
    // x0 may still be -1, because its right neighbour x0 + 1 = 0 lies inside. Any further out, all
    // four neighbours are outside.
    if (x0 < -1 || y0 < -1 || x0 >= w || y0 >= h)
        return outside;
    auto px = [&](qint64 x, qint64 y) -> QRgb {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return outside;
        return reinterpret_cast<const QRgb*>(src.constScanLine(int(y)))[x];
    };
    const QRgb top = lerp(px(x0, y0), px(x0 + 1, y0), wx);
    const QRgb bottom = lerp(px(x0, y0 + 1), px(x0 + 1, y0 + 1), wx);
    return lerp(top, bottom, wy);
}

Result rotate(const Picture& in, const RotateParams& p, const Progress& progress)
{
    if (!std::isfinite(p.degrees))
        return failure(E::InvalidArgument, T::badParameter(), kRotate);
    // fmod keeps the sign, so -90 gives -90, which becomes 270. 450 gives 90.
    double a = std::fmod(p.degrees, 360.0);
    if (a < 0)
        a += 360.0;
    if (a == 0.0)
        return success(in.image, in.type);
    // Only exact quarter turns take the lossless path. Anything else is resampled.
    if (a == 90.0 || a == 180.0 || a == 270.0) {
        const int quarter = int(a / 90.0);
        if (is32(in.image))
            return rotate90(in.image, quarter, in.type, progress);
        // For formats other than RGB32 and ARGB32, Qt's transform turns the picture by the same
        // quarter.
        QImage out = in.image.transformed(QTransform().rotate(a));
        if (out.isNull())
            return failure(E::OutOfMemory, T::outOfMemory(), kRotate);
        return success(out, in.type);
    }
    return rotateFree(in, a, p.background, progress);
}

namespace {
// Any other angle: Qt's painter draws the picture turned, with smooth (bilinear) sampling, onto
// the background colour; it uses the processor's vector instructions, which a loop of ours does not.
Result rotateFree(const Picture& in, double a, QRgb background, const Progress& progress)
{
    const QImage src = working32(in.image);
    const double rad = a * M_PI / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const int w = src.width(), h = src.height();
    // This is the bounding box of the turned picture. The 1e-6 keeps rounding noise such as
    // 100.0000001 from adding a pixel. Example: 100 × 50 at 30° gives ow = ceil(86.6 + 25) = 112
    // and oh = ceil(50 + 43.3) = 94.
    const int ow = int(std::ceil(std::abs(w * c) + std::abs(h * s) - 1e-6));
    const int oh = int(std::ceil(std::abs(w * s) + std::abs(h * c) - 1e-6));
    // The output carries alpha only if the source has it or the background is translucent.
    // Otherwise the background is forced opaque.
    const bool alpha = src.hasAlphaChannel() || qAlpha(background) != 255;
    ImagingError err;
    QImage out = allocate(ow, oh, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32, err, kRotate);
    if (out.isNull())
        return Result{{}, err};
    const QRgb bg = alpha ? background : (background | 0xFF000000u);
    out.fill(bg);
    // in bands of rows, so that the turn reports and can be stopped
    const bool painted = paintInBands(
        out, progress,
        [&](QPainter& painter) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // The transforms apply to the drawing in reverse order. The source is centred on the
            // origin, turned, then moved to the output's centre, so both centres coincide.
            painter.translate(ow / 2.0, oh / 2.0);
            painter.rotate(a);
            painter.translate(-w / 2.0, -h / 2.0);
            painter.drawImage(0, 0, src);
        },
        32, Banding::Clip);
    if (!painted)
        return cancelled(kRotate);
    return success(out, mixedType(in.type, bg, alpha));
}
}  // namespace

Result crop(const Picture& in, const CropParams& p, const Progress& progress)
{
    // normalized accepts rectangles given with negative width or height. Parts outside the picture
    // are dropped before the empty check.
    const QRect r = p.rect.normalized().intersected(in.image.rect());
    if (r.isEmpty())
        return failure(E::InvalidArgument, T::emptyCrop(), kCrop);
    // The output is built in the source's own format, so its colour table, resolution, offset and
    // text are carried over too.
    QImage out(r.size(), in.image.format());
    if (out.isNull())
        return failure(E::OutOfMemory, T::outOfMemory(), kCrop);
    out.setColorTable(in.image.colorTable());
    out.setDotsPerMeterX(in.image.dotsPerMeterX());
    out.setDotsPerMeterY(in.image.dotsPerMeterY());
    out.setOffset(in.image.offset());
    for (const QString& key : in.image.textKeys())
        out.setText(key, in.image.text(key));
    // a strip of rows at a time (Qt's copy knows every format's bit order), with progress
    const int band = std::max(1, (r.height() + 31) / 32);
    RowProgress rp(progress, r.height());
    for (int first = 0; first < r.height(); first += band) {
        if (!rp.row(first))
            return cancelled(kCrop);
        const int rows = std::min(band, r.height() - first);
        const QImage strip = in.image.copy(QRect(r.x(), r.y() + first, r.width(), rows));
        if (strip.isNull())
            return failure(E::OutOfMemory, T::outOfMemory(), kCrop);
        // The strip and the output have the same width and format. Taking the smaller line length
        // keeps the copy within both buffers.
        const qsizetype bytes = std::min(strip.bytesPerLine(), out.bytesPerLine());
        for (int y = 0; y < rows; ++y)
            std::memcpy(out.scanLine(first + y), strip.constScanLine(y), size_t(bytes));
    }
    if (!rp.done())
        return cancelled(kCrop);
    return success(out, in.type);
}

Result canvas(const Picture& in, const CanvasParams& p, const Progress& progress)
{
    const QImage src = working32(in.image);
    const bool alpha = src.hasAlphaChannel() || qAlpha(p.colour) != 255;
    ImagingError err;
    QImage out = allocate(p.width, p.height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32, err, kCanvas);
    if (out.isNull())
        return Result{{}, err};
    out.fill(alpha ? p.colour : (p.colour | 0xFF000000u));
    // an offset beyond the canvas leaves only the new colour; held so the arithmetic stays in range
    const int offX = std::clamp(p.offsetX, -2 * kMaxSide, 2 * kMaxSide);
    const int offY = std::clamp(p.offsetY, -2 * kMaxSide, 2 * kMaxSide);
    const QRect target = QRect(offX, offY, src.width(), src.height()).intersected(out.rect());
    RowProgress rp(progress, target.height());
    // When the source lies wholly off the canvas, the target is empty and no row is copied.
    for (int y = target.top(); y <= target.bottom(); ++y) {
        if (!rp.row(y - target.top()))
            return cancelled(kCanvas);
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y - offY)) + (target.left() - offX);
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y)) + target.left();
        // RGB32 pixels copied into an ARGB32 canvas have their alpha byte set to opaque.
        if (alpha && !src.hasAlphaChannel()) {
            for (int x = 0; x < target.width(); ++x)
                d[x] = s[x] | 0xFF000000u;
        } else {
            std::memcpy(d, s, size_t(target.width()) * 4);
        }
    }
    if (!rp.done())
        return cancelled(kCanvas);
    return success(out, mixedType(in.type, p.colour, alpha));
}

Result skew(const Picture& in, const SkewParams& p, const Progress& progress)
{
    if (p.direction != 0 && p.direction != 1)
        return failure(E::InvalidArgument, T::badParameter(), kSkew);
    const QImage src = working32(in.image);
    const int w = src.width(), h = src.height();
    // beyond the largest side the size guard refuses the picture anyway (and |INT_MIN| is none)
    const int extra = int(std::min<qint64>(std::abs(qint64(p.offset)), qint64(kMaxSide) + 1));
    const bool horizontal = p.direction == 0;
    const bool alpha = src.hasAlphaChannel() || qAlpha(p.background) != 255;
    ImagingError err;
    QImage out = allocate(horizontal ? qint64(w) + extra : w, horizontal ? h : qint64(h) + extra,
                          alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32, err, kSkew);
    if (out.isNull())
        return Result{{}, err};
    const QRgb bg = alpha ? p.background : (p.background | 0xFF000000u);
    out.fill(bg);
    const int lines = horizontal ? h : w;
    // the shift of line i, in 1/256 pixel: from 0 to |offset| (or back) across the lines
    auto shift = [&](int i) -> qint64 {
        const double t = lines > 1 ? double(i) / (lines - 1) : 0.0;
        const double s = p.offset >= 0 ? t * extra : (1.0 - t) * extra;
        return p.fast ? qint64(std::lround(s)) * 256 : qint64(std::lround(s * 256.0));
    };
    RowProgress rp(progress, h);
    if (horizontal) {
        for (int y = 0; y < h; ++y) {
            if (!rp.row(y))
                return cancelled(kSkew);
            const qint64 sh = shift(y);
            const int whole = int(sh >> 8);
            const unsigned frac = unsigned(sh & 0xFF);
            const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
            // out[x + whole] mixes s[x] and s[x - 1] by frac
            for (int x = 0; x <= w; ++x) {
                const QRgb cur = x < w ? s[x] : bg;
                const QRgb prev = x > 0 ? s[x - 1] : bg;
                const int ox = x + whole;
                if (ox < out.width() && (x < w || frac))
                    d[ox] = frac ? lerp(cur, prev, frac) : cur;
            }
        }
    } else {
        for (int y = 0; y < h; ++y) {
            if (!rp.row(y))
                return cancelled(kSkew);
            const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            const QRgb* sp = y > 0 ? reinterpret_cast<const QRgb*>(src.constScanLine(y - 1)) : nullptr;
            for (int x = 0; x < w; ++x) {
                // Vertical skew shifts each column by its own amount. Each output pixel blends its
                // source with the pixel above it, or with the background in the first row.
                const qint64 sh = shift(x);
                const int whole = int(sh >> 8);
                const unsigned frac = unsigned(sh & 0xFF);
                QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y + whole));
                d[x] = frac ? lerp(s[x], sp ? sp[x] : bg, frac) : s[x];
                // Only after the last source row does the pixel below it receive frac of that row
                // over the background, closing the bottom edge of each column.
                if (frac && y == h - 1 && y + whole + 1 < out.height())
                    reinterpret_cast<QRgb*>(out.scanLine(y + whole + 1))[x] = lerp(bg, s[x], frac);
            }
        }
    }
    if (!rp.done())
        return cancelled(kSkew);
    return success(out, mixedType(in.type, bg, alpha));
}

Result autoCrop(const Picture& in, const AutoCropParams& p, const Progress& progress)
{
    const QImage src = working32(in.image);
    const int w = src.width(), h = src.height();
    // Without a given colour, the top left pixel sets the border colour.
    const QRgb ref = p.useColour ? p.colour : src.pixel(0, 0);
    // The tolerance percentage maps onto 0..255. Example: 10 gives lround(25.5) = 26. A pixel is
    // border only if red, green and blue all lie within it. Alpha is not compared.
    const int tol = int(std::lround(std::clamp(p.tolerance, 0.0, 100.0) * 255.0 / 100.0));
    auto border = [&](QRgb c) {
        return std::abs(qRed(c) - qRed(ref)) <= tol && std::abs(qGreen(c) - qGreen(ref)) <= tol &&
               std::abs(qBlue(c) - qBlue(ref)) <= tol;
    };
    int left = w, right = -1, top = h, bottom = -1;
    RowProgress rp(progress, h);
    for (int y = 0; y < h; ++y) {
        if (!rp.row(y))
            return cancelled(kAutoCrop);
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (!border(s[x])) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (!rp.done())
        return cancelled(kAutoCrop);
    if (right < 0)  // nothing but border: nothing to cut
        return success(in.image, in.type);
    // The corners are inclusive. The final crop runs without the caller's progress.
    return crop(in, CropParams{QRect(QPoint(left, top), QPoint(right, bottom))});
}

Result lineWarp(const Picture& in, const LineWarpParams& p, const Progress& progress)
{
    const QImage src = working32(in.image);
    const int w = src.width(), h = src.height();
    // Content is dragged from (x1, y1) towards (x2, y2). Only pixels within `reach` of the end
    // point change.
    const double vx = double(p.x2) - p.x1, vy = double(p.y2) - p.y1;
    const double reach = std::hypot(vx, vy);
    if (reach < 0.5)
        return success(in.image, in.type);
    ImagingError err;
    QImage out = allocate(w, h, src.format(), err, kWarp);
    if (out.isNull())
        return Result{{}, err};
    const double r2 = reach * reach;
    RowProgress rp(progress, h);
    for (int y = 0; y < h; ++y) {
        if (!rp.row(y))
            return cancelled(kWarp);
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        const double ey = y - double(p.y2);
        for (int x = 0; x < w; ++x) {
            const double ex = x - double(p.x2);
            // q is the squared distance from the end point as a fraction of reach². At q ≥ 1 the
            // pixel stays as it is.
            const double q = (ex * ex + ey * ey) / r2;
            if (q >= 1.0) {
                d[x] = s[x];
                continue;
            }
            // The falloff is 1 at the end point, so that pixel samples (x1, y1). At half the
            // reach, q = 0.25 and f = 0.5625. It falls to 0 smoothly at the edge of the circle.
            const double f = (1.0 - q) * (1.0 - q);
            const double sx = x - vx * f, sy = y - vy * f;
            // Sample positions are clamped into the picture. A neighbour past the last column or
            // row can only get weight 0, and it falls back to the pixel's own value.
            const double cx = std::clamp(sx, 0.0, double(w - 1)), cy = std::clamp(sy, 0.0, double(h - 1));
            d[x] = sampleBilinear(src, qint64(cx * 65536.0), qint64(cy * 65536.0), s[x]);
        }
    }
    if (!rp.done())
        return cancelled(kWarp);
    return success(out, mixedType(in.type, qRgb(0, 0, 0), src.hasAlphaChannel()));
}

}  // namespace quendra::ops
