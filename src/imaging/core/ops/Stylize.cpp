#include "imaging/core/ops/Stylize.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <QColor>

#include "imaging/ImagingTexts.h"
#include "imaging/core/ImageTypes.h"
#include "imaging/core/ops/Filters.h"
#include "imaging/core/ops/Palette.h"

namespace quendra::ops {

// Named rather than anonymous: the unity build compiles this file together with other
// operations whose helpers have the same names.
namespace stylize {
namespace E = imaging_errors;
namespace T = imaging::texts;
const QString kCanny = QStringLiteral("Imaging.Filters.Canny");
const QString kDuotone = QStringLiteral("Imaging.Filters.Duotone");
const QString kHalftone = QStringLiteral("Imaging.Filters.Halftone");

// Weighed in whole thousandths so that a grey pixel's brightness is exactly its level: equal
// slopes must compare equal for the edge thinning to choose the same side every time.
double brightness(QRgb c) { return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000.0; }

// The brightness of every pixel, row after row.
std::vector<double> brightnessOf(const QImage& src)
{
    const int w = src.width(), h = src.height();
    std::vector<double> v(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x)
            v[size_t(y) * size_t(w) + size_t(x)] = brightness(s[x]);
    }
    return v;
}
}  // namespace stylize

// The edge finder keeps, beside its input: two planes of doubles while it smooths (the
// brightness and one smoothing pass, then the two passes), the smoothed plane with the slope's
// steepness (a double) and direction (a byte) while it measures the slopes, a byte of marks and
// the list of edge pixels still to follow (4 bytes each at most) while it links the edges.
constexpr qint64 kCannyBytesPerPixel = 8 + 8 + 1 + 1 + 4 + 1;

Result canny(const Picture& in, const CannyParams& p, const Progress& progress)
{
    if (p.intensity < 0 || p.intensity > 100 || p.low < 0 || p.low > 100 || p.high < 0 || p.high > 100)
        return failure(stylize::E::InvalidArgument, stylize::T::badParameter(), stylize::kCanny);
    const QImage src = working32(in.image);
    const int w = src.width(), h = src.height();
    if (const ImagingError err = checkWorkingMemory(w, h, kCannyBytesPerPixel, stylize::kCanny); err.isSet())
        return Result{{}, err};
    // passes: brightness, smoothing across, smoothing down, slopes, thinning, linking, the result
    const Phases phases(progress, {1, 1, 1, 3, 3, 1, 1});
    const size_t n = size_t(w) * size_t(h);
    auto index = [w](int x, int y) { return size_t(y) * size_t(w) + size_t(x); };
    auto at = [&](const std::vector<double>& v, int x, int y) {
        return v[index(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1))];
    };
    std::vector<double> smooth;
    {
        std::vector<double> grey(n);
        RowProgress rows(phases.phase(0), h);
        for (int y = 0; y < h; ++y) {
            if (!rows.row(y))
                return cancelled(stylize::kCanny);
            const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            for (int x = 0; x < w; ++x)
                grey[index(x, y)] = stylize::brightness(s[x]);
        }
        // 1-2-1 smoothing each way, the border repeated outward
        std::vector<double> across(n);
        RowProgress acrossRows(phases.phase(1), h);
        for (int y = 0; y < h; ++y) {
            if (!acrossRows.row(y))
                return cancelled(stylize::kCanny);
            for (int x = 0; x < w; ++x)
                across[index(x, y)] = (at(grey, x - 1, y) + 2 * at(grey, x, y) + at(grey, x + 1, y)) / 4;
        }
        std::vector<double>().swap(grey);
        smooth.resize(n);
        RowProgress downRows(phases.phase(2), h);
        for (int y = 0; y < h; ++y) {
            if (!downRows.row(y))
                return cancelled(stylize::kCanny);
            for (int x = 0; x < w; ++x)
                smooth[index(x, y)] = (at(across, x, y - 1) + 2 * at(across, x, y) + at(across, x, y + 1)) / 4;
        }
    }
    // the slopes: their steepness, and the direction across the edge as one of four steps
    // (0 along x, 1 diagonal down, 2 along y, 3 diagonal up)
    std::vector<double> mag(n);
    std::vector<uchar> direction(n, 0);
    double steepest = 0;
    RowProgress slopeRows(phases.phase(3), h);
    for (int y = 0; y < h; ++y) {
        if (!slopeRows.row(y))
            return cancelled(stylize::kCanny);
        for (int x = 0; x < w; ++x) {
            auto s = [&](int dx, int dy) { return at(smooth, x + dx, y + dy); };
            const double sx = (s(1, -1) + 2 * s(1, 0) + s(1, 1)) - (s(-1, -1) + 2 * s(-1, 0) + s(-1, 1));
            const double sy = (s(-1, 1) + 2 * s(0, 1) + s(1, 1)) - (s(-1, -1) + 2 * s(0, -1) + s(1, -1));
            const size_t i = index(x, y);
            mag[i] = std::hypot(sx, sy);
            steepest = std::max(steepest, mag[i]);
            double angle = std::atan2(sy, sx) * 180.0 / M_PI;
            if (angle < 0)
                angle += 180;
            direction[i] = angle >= 22.5 && angle < 67.5 ? 1 : angle >= 67.5 && angle < 112.5 ? 2
                                                          : angle >= 112.5 && angle < 157.5 ? 3 : 0;
        }
    }
    std::vector<double>().swap(smooth);
    // thinning: a pixel stays when it is steeper than the pixel before it across the edge and
    // at least as steep as the one after it, so a ridge two pixels wide keeps one
    const int lowPct = std::min(p.low, p.high), highPct = std::max(p.low, p.high);
    const double strong = steepest * highPct / 100.0, weak = steepest * lowPct / 100.0;
    constexpr uchar kKept = 1, kEdge = 2;
    qint64 linkable = 0;  // kept pixels at least weak: the most the linking can follow
    std::vector<uchar>& marks = direction;  // each direction is read only at its own pixel, before its mark
    static const int kStepX[4] = {1, 1, 0, -1}, kStepY[4] = {0, 1, 1, 1};
    RowProgress thinRows(phases.phase(4), h);
    for (int y = 0; y < h; ++y) {
        if (!thinRows.row(y))
            return cancelled(stylize::kCanny);
        for (int x = 0; x < w; ++x) {
            const size_t i = index(x, y);
            const int dx = kStepX[marks[i]], dy = kStepY[marks[i]];
            marks[i] = 0;
            if (mag[i] <= 0)
                continue;
            auto m = [&](int xx, int yy) { return (xx < 0 || yy < 0 || xx >= w || yy >= h) ? 0.0 : mag[index(xx, yy)]; };
            if (mag[i] > m(x - dx, y - dy) && mag[i] >= m(x + dx, y + dy)) {
                marks[i] = kKept;
                linkable += mag[i] >= weak;
            }
        }
    }
    // linking: every kept pixel at least weak that touches a strong one through such pixels.
    // Its work is the pixels looked at and the pixels followed (each of which looks at its eight
    // neighbours); the share done is the larger of the rows' share of it and the work done, so
    // that it moves on while one long edge is followed and never leaps over pixels not followed.
    constexpr qint64 kFollowCost = 8;
    const qint64 linkTotal = qint64(w) * h + kFollowCost * linkable;
    std::vector<quint32> todo;  // at most 10^8 pixels: an index fits
    RowProgress linkWork(phases.phase(5), linkTotal);
    qint64 followed = 0;
    auto linkDone = [&](int y) { return std::max(linkTotal * y / h, qint64(y) * w + kFollowCost * followed); };
    for (int y = 0; y < h; ++y) {
        if (!linkWork.row(linkDone(y)))
            return cancelled(stylize::kCanny);
        for (int x = 0; x < w; ++x) {
            const size_t start = index(x, y);
            if (!(marks[start] & kKept) || (marks[start] & kEdge) || !(mag[start] >= strong))
                continue;
            marks[start] |= kEdge;
            todo.push_back(quint32(start));
            while (!todo.empty()) {
                // one edge may run through much of the picture: it reports and may be stopped
                // on the way
                if ((++followed & 0xFFF) == 0 && !linkWork.row(linkDone(y)))
                    return cancelled(stylize::kCanny);
                const size_t i = todo.back();
                todo.pop_back();
                const int cx = int(i % size_t(w)), cy = int(i / size_t(w));
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int xx = cx + dx, yy = cy + dy;
                        if (xx < 0 || yy < 0 || xx >= w || yy >= h)
                            continue;
                        const size_t j = index(xx, yy);
                        if ((marks[j] & kKept) && !(marks[j] & kEdge) && mag[j] >= weak) {
                            marks[j] |= kEdge;
                            todo.push_back(quint32(j));
                        }
                    }
            }
        }
    }
    ImagingError err;
    QImage out = allocate(w, h, QImage::Format_Grayscale8, err, stylize::kCanny);
    if (out.isNull())
        return Result{{}, err};
    const uchar ink = uchar(std::lround(p.intensity * 255 / 100.0));
    RowProgress outRows(phases.phase(6), h);
    for (int y = 0; y < h; ++y) {
        if (!outRows.row(y))
            return cancelled(stylize::kCanny);
        uchar* d = out.scanLine(y);
        for (int x = 0; x < w; ++x)
            d[x] = (marks[index(x, y)] & kEdge) ? ink : 0;
    }
    if (!outRows.done())
        return cancelled(stylize::kCanny);
    return success(out, ImageType::Grey8);
}

Result duotone(const Picture& in, const DuotoneParams& p, const Progress& progress)
{
    const QImage src = working32(in.image);
    const bool alpha = src.hasAlphaChannel();
    ImagingError err;
    QImage out = allocate(src.width(), src.height(), src.format(), err, stylize::kDuotone);
    if (out.isNull())
        return Result{{}, err};
    // one table from brightness to colour, the same for every pixel
    QRgb table[256];
    const int c[3] = {qRed(p.colour), qGreen(p.colour), qBlue(p.colour)};
    for (int l = 0; l < 256; ++l) {
        int v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = l <= 128 ? int(std::lround(c[k] * l / 128.0))
                            : int(std::lround(c[k] + (255 - c[k]) * (l - 128) / 127.0));
        table[l] = qRgb(v[0], v[1], v[2]) & 0x00FFFFFFu;
    }
    RowProgress rows(progress, src.height());
    for (int y = 0; y < src.height(); ++y) {
        if (!rows.row(y))
            return cancelled(stylize::kDuotone);
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int l = std::clamp(int(std::lround(stylize::brightness(s[x]))), 0, 255);
            d[x] = table[l] | (alpha ? (s[x] & 0xFF000000u) : 0xFF000000u);
        }
    }
    if (!rows.done())
        return cancelled(stylize::kDuotone);
    return success(out, mixedType(in.type, p.colour, alpha));
}

Result halftone(const Picture& in, const HalftoneParams& p, const Progress& progress)
{
    if (p.maxDot < 1 || p.maxDot > 64)
        return failure(stylize::E::InvalidArgument, stylize::T::badParameter(), stylize::kHalftone);
    const QImage src = working32(in.image);
    const int w = src.width(), h = src.height(), n = p.maxDot;
    // the brightness plane, a double a pixel, and the result, a byte a pixel
    if (const ImagingError err = checkWorkingMemory(w, h, 8 + 1, stylize::kHalftone); err.isSet())
        return Result{{}, err};
    const std::vector<double> grey = stylize::brightnessOf(src);
    ImagingError err;
    QImage out = allocate(w, h, QImage::Format_Grayscale8, err, stylize::kHalftone);
    if (out.isNull())
        return Result{{}, err};
    RowProgress rows(progress, h);
    for (int top = 0; top < h; top += n) {
        if (!rows.row(top))
            return cancelled(stylize::kHalftone);
        const int bottom = std::min(h, top + n);
        for (int left = 0; left < w; left += n) {
            const int right = std::min(w, left + n);
            double sum = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x)
                    sum += grey[size_t(y) * size_t(w) + size_t(x)];
            const int count = (bottom - top) * (right - left);
            const double dark = 1.0 - sum / count / 255.0;
            // the dot covers the cell's own area times its darkness
            const double r = std::sqrt(std::max(0.0, dark) * count / M_PI);
            const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
            for (int y = top; y < bottom; ++y) {
                uchar* d = out.scanLine(y);
                for (int x = left; x < right; ++x) {
                    double cover;
                    if (p.smooth) {
                        int inside = 0;
                        for (int sy = 0; sy < 4; ++sy)
                            for (int sx = 0; sx < 4; ++sx)
                                inside += std::hypot(x + (sx + 0.5) / 4 - cx, y + (sy + 0.5) / 4 - cy) < r;
                        cover = inside / 16.0;
                    } else {
                        cover = std::hypot(x + 0.5 - cx, y + 0.5 - cy) < r ? 1.0 : 0.0;
                    }
                    d[x] = uchar(std::lround(255 * (1 - cover)));
                }
            }
        }
    }
    if (!rows.done())
        return cancelled(stylize::kHalftone);
    return success(out, ImageType::Grey8);
}

namespace stylize {
const QString kCharcoal = QStringLiteral("Imaging.Filters.Charcoal");
const QString kFlaky = QStringLiteral("Imaging.Filters.FlakyPaint");

// The outlines hold at most two 32-bit pictures at once (a pass's input and its result); the
// two-colour picture and the mask read from it are smaller.
constexpr qint64 kOutlineBytesPerPixel = 4 + 4;

// The outlines of the picture as a mask, one byte a pixel, 255 on an outline: the picture
// without its alpha (after a 10 % edge emphasis when asked), despeckled, through the Night Line
// kernel times 50 and dithered to two colours, the lighter of which marks the outlines. Each
// picture between the passes is let go as soon as the next is made.
bool outlines(const Picture& in, bool emphasise, const Progress& progress, std::vector<uchar>& mask,
              Result& failed)
{
    Picture lines{in.image.convertToFormat(QImage::Format_RGB32), ImageType::Rgb24};
    // passes: the emphasis, the despeckling, the ring kernel, the dithering, the marks read
    const Phases phases(progress, {emphasise ? 2 : 0, 3, 2, 2, 1});
    if (emphasise) {
        // four times the Laplacian blended in by 10 %
        ConvolutionParams edge;
        edge.width = edge.height = 3;
        edge.kernel.assign(9, -0.4);
        edge.kernel[4] = 0.9 + 3.2;
        edge.divisor = 1;
        Result e = convolve(lines, edge, phases.phase(0));
        if (!e.ok()) {
            failed = e;
            return false;
        }
        lines = e.picture;
    }
    Result r = orderStatistic(lines, {3, Rank::Median, true}, phases.phase(1));
    lines = Picture{};
    if (r.ok()) {
        ConvolutionParams ring = kernelFromColumns({{-0.5, 0, -0.5}, {0, 2, 0}, {-0.5, 0, -0.5}});
        ring.divisor = 1.0 / 50;
        ring.channels = 7;
        r = convolve(r.picture, ring, phases.phase(2));
    }
    if (r.ok())
        r = dither(r.picture, 2, phases.phase(3));
    if (!r.ok()) {
        failed = r;
        return false;
    }
    const QImage marks = std::exchange(r.picture.image, QImage());
    if (marks.format() != QImage::Format_Indexed8) {
        failed = failure(E::InvalidArgument, T::badParameter(), kCharcoal);
        return false;
    }
    const QVector<QRgb> table = marks.colorTable();
    uchar bw[256] = {};
    for (qsizetype i = 0; i < table.size() && i < 256; ++i)
        bw[i] = qGray(table[i]) >= 128 ? 255 : 0;
    const int w = marks.width(), h = marks.height();
    mask.assign(size_t(w) * size_t(h), 0);
    RowProgress rows(phases.phase(4), h);
    for (int y = 0; y < h; ++y) {
        if (!rows.row(y)) {
            failed = cancelled(kCharcoal);
            return false;
        }
        const uchar* m = marks.constScanLine(y);
        for (int x = 0; x < w; ++x)
            mask[size_t(y) * size_t(w) + size_t(x)] = bw[m[x]];
    }
    if (!rows.done()) {
        failed = cancelled(kCharcoal);
        return false;
    }
    return true;
}

// a over b by the weight a (0..255)
inline int over(int top, int bottom, int a) { return (top * a + bottom * (255 - a) + 127) / 255; }
}  // namespace stylize

Result charcoal(const Picture& in, const Progress& progress)
{
    // working memory: the outlines' passes; after them the mask (1), the paper in grey (1) and
    // the drawing (4), then the drawing and its blur (4 + 4)
    if (const ImagingError err =
            checkWorkingMemory(in.image.width(), in.image.height(), stylize::kOutlineBytesPerPixel, stylize::kCharcoal);
        err.isSet())
        return Result{{}, err};
    // passes: the outlines, the paper, the outlines laid on it, the blur
    const Phases phases(progress, {8, 1, 1, 2});
    std::vector<uchar> mask;
    Result failed;
    if (!stylize::outlines(in, false, phases.phase(0), mask, failed))
        return failed;
    // the paper: the picture brightened, in grey
    QImage paper;
    {
        Result base = intensity(in, {100}, phases.phase(1));
        if (!base.ok())
            return base;
        paper = imaging::toType(base.picture.image, ImageType::Grey8);
    }
    if (paper.format() != QImage::Format_Grayscale8)
        return failure(stylize::E::OutOfMemory, stylize::T::outOfMemory(), stylize::kCharcoal);
    // the outlines in their negative: black over the paper
    ImagingError err;
    QImage out = allocate(paper.width(), paper.height(), QImage::Format_RGB32, err, stylize::kCharcoal);
    if (out.isNull())
        return Result{{}, err};
    const int w = out.width();
    RowProgress rows(phases.phase(2), out.height());
    for (int y = 0; y < out.height(); ++y) {
        if (!rows.row(y))
            return cancelled(stylize::kCharcoal);
        const uchar* p = paper.constScanLine(y);
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int v = stylize::over(0, p[x], mask[size_t(y) * size_t(w) + size_t(x)]);
            d[x] = qRgb(v, v, v);
        }
    }
    paper = QImage();
    std::vector<uchar>().swap(mask);
    // the 60 % blur: the picture blended with its 3 x 3 mean
    ConvolutionParams soft;
    soft.width = soft.height = 3;
    soft.kernel.assign(9, 0.6 / 9);
    soft.kernel[4] += 0.4;
    soft.divisor = 1;
    Result r = convolve(Picture{std::exchange(out, QImage()), ImageType::Rgb24}, soft, phases.phase(3));
    if (!r.ok())
        return r;
    // the drawing in grey: its three channels are equal, so its red is its grey. Made through
    // allocate, which lets the pool's idle buffer (the drawing before the blur) go first.
    const QImage drawn = std::exchange(r.picture.image, QImage());
    QImage grey = allocate(drawn.width(), drawn.height(), QImage::Format_Grayscale8, err, stylize::kCharcoal);
    if (grey.isNull())
        return Result{{}, err};
    for (int y = 0; y < drawn.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        uchar* d = grey.scanLine(y);
        for (int x = 0; x < w; ++x)
            d[x] = uchar(qRed(s[x]));
    }
    return success(grey, ImageType::Grey8);
}

Result flakyPaint(const Picture& in, const Progress& progress)
{
    // working memory: the outlines' passes, then the mask (1), the picture in 32-bit lines and
    // the result (4)
    const qint64 perPixel = std::max<qint64>(stylize::kOutlineBytesPerPixel, 1 + working32Bytes(in.image) + 4);
    if (const ImagingError err = checkWorkingMemory(in.image.width(), in.image.height(), perPixel, stylize::kFlaky);
        err.isSet())
        return Result{{}, err};
    std::vector<uchar> mask;
    Result failed;
    const Phases phases(progress, {8, 2});  // the outlines, the paint
    if (!stylize::outlines(in, true, phases.phase(0), mask, failed))
        return failed;
    const QImage src = working32(in.image);
    const bool alpha = src.hasAlphaChannel();
    ImagingError err;
    QImage out = allocate(src.width(), src.height(), src.format(), err, stylize::kFlaky);
    if (out.isNull())
        return Result{{}, err};
    const int w = src.width();
    RowProgress rows(phases.phase(1), src.height());
    for (int y = 0; y < src.height(); ++y) {
        if (!rows.row(y))
            return cancelled(stylize::kFlaky);
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // the paint: hue and saturation kept, lightness that of grey 208
            const QColor c(s[x]);
            int hue = c.hslHue(), sat = c.hslSaturation();
            const QRgb pale = QColor::fromHsl(hue < 0 ? 0 : hue, sat, 208).rgb();
            // the picture itself shows through where the outlines are
            const int a = mask[size_t(y) * size_t(w) + size_t(x)];
            d[x] = qRgba(stylize::over(qRed(s[x]), qRed(pale), a), stylize::over(qGreen(s[x]), qGreen(pale), a),
                         stylize::over(qBlue(s[x]), qBlue(pale), a), alpha ? qAlpha(s[x]) : 255);
        }
    }
    if (!rows.done())
        return cancelled(stylize::kFlaky);
    return success(out, promote(in.type, !isGreyType(in.type), alpha));
}

}  // namespace quendra::ops
