/*
 * Drawing operations on a Picture: shapes, flood fill, pasted pictures, text, text boxes, linear
 * gradients and blend-mode merges. Most of them validate DrawSettings with checkDrawSettings and
 * paint with QPainter on a 32-bit copy from drawCanvas, premultiplied when it has alpha. They
 * paint through paintInBands for progress and cancelling, and drawnResult then converts back,
 * restores the colours of untouched pixels and promotes the type. Flood fill and the blend-mode
 * merge work pixel by pixel on non-premultiplied ARGB instead. paintShape, paintText and
 * paintTextBox take a painter and draw without making a canvas of their own.
 */
#include "imaging/core/ops/Draw.h"

#include <limits>

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

#include "imaging/ImagingTexts.h"

namespace quendra::ops {

namespace {
namespace T = imaging::texts;
namespace E = imaging_errors;

// Error sources named in the failures and cancellations of the operations below.
const QString kDrawSource = QStringLiteral("Imaging.Draw");
const QString kFloodSource = QStringLiteral("Imaging.Draw.FloodFill");
const QString kTextSource = QStringLiteral("Imaging.Draw.Text");
const QString kGradientSource = QStringLiteral("Imaging.Effects.GradientLinear");

// The picture as 32-bit pixels that may be painted on (a copy of its own), premultiplied when it
// carries alpha so that QPainter composes correctly.
QImage drawCanvas(const Picture& in)
{
    // QPainter composes in the premultiplied format. drawnResult converts the canvas back
    // afterwards.
    QImage c = working32(in.image).copy();
    if (c.format() == QImage::Format_ARGB32)
        c = c.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return c;
}

// Turns a painted canvas into a Result. It un-premultiplies the canvas, puts back the exact
// colours of pixels the painting did not change, and promotes the type to colour when the drawing
// asks for it. Alpha is promoted only if the input type had alpha.
Result drawnResult(const Picture& in, QImage canvas, bool colour)
{
    if (canvas.format() == QImage::Format_ARGB32_Premultiplied) {
        const QImage painted = canvas;
        canvas = canvas.convertToFormat(QImage::Format_ARGB32);
        // Premultiplying forgets the colour of a transparent pixel (and rounds a faint one):
        // every pixel the drawing left as it was gets its own colour back, so that a later
        // change of the alpha shows the colours the picture had.
        const QImage before = working32(in.image);
        // The restore runs only when the input reads as ARGB32 at the same size, so that each
        // canvas pixel lines up with its original. Example: transparent red 0x00FF0000
        // premultiplies to 0. The painted pixel still equals qPremultiply of the original, so the
        // red comes back instead of black.
        if (!canvas.isNull() && before.format() == QImage::Format_ARGB32 && before.size() == canvas.size()) {
            for (int y = 0; y < canvas.height(); ++y) {
                const QRgb* p = reinterpret_cast<const QRgb*>(painted.constScanLine(y));
                const QRgb* b = reinterpret_cast<const QRgb*>(before.constScanLine(y));
                QRgb* d = reinterpret_cast<QRgb*>(canvas.scanLine(y));
                for (int x = 0; x < canvas.width(); ++x)
                    if (p[x] == qPremultiply(b[x]))
                        d[x] = b[x];
            }
        }
    }
    if (canvas.isNull())
        return failure(E::OutOfMemory, T::outOfMemory(), kDrawSource);
    return success(canvas, promote(in.type, colour, imaging::typeHasAlpha(in.type)));
}

bool colourful(const DrawSettings& s)
{
    // A texture counts as colour without its pixels being looked at.
    return !s.texture.isNull() || !isGreyColour(s.colour);
}

Qt::PenStyle penStyle(LineStyle l)
{
    switch (l) {
    case LineStyle::Dash: return Qt::DashLine;
    case LineStyle::Dot: return Qt::DotLine;
    case LineStyle::DashDot: return Qt::DashDotLine;
    case LineStyle::DashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

QPen drawPen(const DrawSettings& s, bool miter = false)
{
    QPen pen(QColor::fromRgba(s.colour));
    // A thickness of 0 or less still gives a one-pixel pen.
    pen.setWidth(std::max(1, s.thickness));
    pen.setStyle(penStyle(s.lineStyle));
    if (s.thickness <= 1) {
        pen.setCapStyle(Qt::SquareCap);  // a one-pixel line covers both of its end pixels
        pen.setJoinStyle(Qt::MiterJoin);
    } else {
        // With miter set, used for dashed rectangle outlines, ends and corners are square. Other
        // thick lines get round ends and joins.
        pen.setCapStyle(miter ? Qt::SquareCap : Qt::RoundCap);
        pen.setJoinStyle(miter ? Qt::MiterJoin : Qt::RoundJoin);
    }
    return pen;
}

// The brush that fills an area whose bounding box is `area`: the texture laid out by its style,
// or the colour with the fill style's pattern. The texture's opacity goes through the painter.
QBrush textureBrush(const DrawSettings& s, const QRectF& area, QSize pictureSize)
{
    QBrush b(s.texture);
    QTransform t;
    // StretchToImage maps the texture onto the whole picture, and the other stretch style onto the
    // shape's box. Tile keeps the identity transform, so the texture repeats from the picture's
    // origin.
    const QRectF target = s.textureStyle == TextureStyle::StretchToImage ? QRectF(QPointF(0, 0), QSizeF(pictureSize))
                                                                        : area;
    if (s.textureStyle != TextureStyle::Tile && !target.isEmpty() && !s.texture.isNull()) {
        t.translate(target.x(), target.y());
        // Example: a 10 by 10 texture over a 40 by 20 box at (20, 30) is scaled by 4 and 2, so
        // texel (0, 0) lands on the box's corner.
        t.scale(target.width() / s.texture.width(), target.height() / s.texture.height());
    }
    b.setTransform(t);
    return b;
}

// kFillNone gives no brush, so fillWith paints nothing. A texture overrides the hatch pattern, and
// fillStyle indexes the pattern table after clamping to 0..kFillSolid.
QBrush fillBrush(const DrawSettings& s, const QRectF& area, QSize pictureSize)
{
    if (s.fillStyle == kFillNone)
        return Qt::NoBrush;
    if (!s.texture.isNull())
        return textureBrush(s, area, pictureSize);
    static const Qt::BrushStyle styles[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern, Qt::BDiagPattern,
                                            Qt::CrossPattern, Qt::DiagCrossPattern, Qt::SolidPattern};
    return QBrush(QColor::fromRgba(s.colour), styles[std::clamp(s.fillStyle, 0, kFillSolid)]);
}

void fillWith(QPainter& p, const DrawSettings& s, const QPainterPath& path, const QRectF& area, QSize pictureSize)
{
    const QBrush b = fillBrush(s, area, pictureSize);
    if (b.style() == Qt::NoBrush)
        return;
    p.save();
    // With a texture, the colour's alpha becomes the painter's opacity. save and restore keep that
    // opacity from reaching the outline drawn afterwards.
    if (!s.texture.isNull())
        p.setOpacity(qAlpha(s.colour) / 255.0);
    p.fillPath(path, b);
    p.restore();
}

// A texture is stretched over its area (sampled under a scale): painted in bands by a clip, so
// it is sampled at the same places as in one painting.
Banding textureBanding(const DrawSettings& s)
{
    return s.texture.isNull() ? Banding::Rows : Banding::Clip;
}

QRect cornerRect(QPoint a, QPoint b)
{
    // Orders two corners given in any order, so that both points lie on the rectangle's corners.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// The common path for all shapes: validate, make the canvas, paint the shape in bands, and turn
// the canvas into a result. The roundings rx and ry matter only for rectangles.
Result runShape(const Picture& in, const DrawSettings& s, ShapeKind kind, const QPolygon& pts, const Progress& progress,
                int rx = 0, int ry = 0)
{
    const ImagingError bad = checkDrawSettings(s, kDrawSource);
    if (bad.isSet())
        return Result{{}, bad};
    if (pts.isEmpty())
        return failure(E::InvalidArgument, T::badParameter(), kDrawSource);
    QImage canvas = drawCanvas(in);
    if (canvas.isNull())
        return failure(E::OutOfMemory, T::outOfMemory(), kDrawSource);
    const QSize size = canvas.size();
    // every band strokes the whole outline again: a long one is drawn in fewer bands
    const int bands = int(std::clamp<qsizetype>(4000 / std::max<qsizetype>(1, pts.size()), 8, 32));
    if (!paintInBands(canvas, progress, [&](QPainter& p) { paintShape(p, s, kind, pts, size, rx, ry); }, bands,
                      textureBanding(s)))
        return cancelled(kDrawSource);
    return drawnResult(in, canvas, colourful(s));
}

int toleranceLevels(int tolerance)
{
    // Converts a percent tolerance to channel levels: 50 gives lround(127.5) = 128 and 100 gives
    // 255. Values outside 0..100 are clamped.
    return int(std::lround(std::clamp(tolerance, 0, 100) * 255.0 / 100.0));
}

bool near(QRgb a, QRgb b, int tol, bool alphaToo)
{
    // Every colour channel must lie within tol of the other colour. Alpha is compared only when
    // alphaToo is set.
    return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol &&
           std::abs(qBlue(a) - qBlue(b)) <= tol && (!alphaToo || std::abs(qAlpha(a) - qAlpha(b)) <= tol);
}

// Source over destination, both non-premultiplied ARGB, the source's alpha already scaled.
QRgb over(QRgb src, QRgb dst)
{
    const int sa = qAlpha(src);
    if (sa == 255)
        return src;
    if (sa == 0)
        return dst;
    const int da = qAlpha(dst);
    // Source-over in integers. Example: a source of alpha 128 over an opaque destination gives 128
    // + 255 * 127 / 255 = 255.
    const int oa = sa + da * (255 - sa) / 255;
    if (oa == 0)
        return 0;
    // Each channel is the alpha-weighted sum of source and destination divided by the result
    // alpha, and + oa * 127 rounds it. Example: red 255 at alpha 128 over opaque red 0 gives (255
    // * 128 * 255 + 255 * 127) / 65025 = 128.
    auto ch = [&](int s, int d) { return (s * sa * 255 + d * da * (255 - sa) + oa * 127) / (oa * 255); };
    return qRgba(ch(qRed(src), qRed(dst)), ch(qGreen(src), qGreen(dst)), ch(qBlue(src), qBlue(dst)), oa);
}
}  // namespace

ImagingError checkDrawSettings(const DrawSettings& s, const QString& source)
{
    // All ranges are checked at once. Any value out of range gives one InvalidArgument error under
    // the caller's source.
    const bool ok = s.thickness >= 1 && s.thickness <= 1000 && s.antialias >= 0 && s.antialias <= 1000 &&
                    int(s.lineStyle) >= 0 && int(s.lineStyle) <= 4 && s.fillStyle >= kFillNone &&
                    s.fillStyle <= kFillSolid && int(s.textureStyle) >= 0 && int(s.textureStyle) <= 2 &&
                    std::isfinite(s.font.size) && s.font.size > 0 && s.font.size <= 1000 && s.font.weight >= 0 &&
                    s.font.weight <= 9 && s.alphaMergeType >= 0 && s.alphaMergeType <= 2;
    if (ok)
        return {};
    return ImagingError{E::InvalidArgument, T::badParameter(), source};
}

// ---- shapes ---------------------------------------------------------------------------------------

void paintShape(QPainter& p, const DrawSettings& s, ShapeKind kind, const QPolygon& points, QSize pictureSize,
                int roundX, int roundY)
{
    if (points.isEmpty())
        return;
    p.save();
    // antialias acts as on or off here: only 0 turns smoothing off.
    p.setRenderHint(QPainter::Antialiasing, s.antialias > 0);
    const int t = std::max(1, s.thickness);
    const QPointF half(0.5, 0.5);
    switch (kind) {
    case ShapeKind::Rectangle:
    case ShapeKind::Ellipse: {
        // Rectangles and ellipses use only the first and last points.
        const QRect r = cornerRect(points.first(), points.last());
        // (in doubles: corners far apart span more than an int, and the pen widens them further)
        const double x = r.left(), y = r.top();
        const double w = double(r.right()) - x + 1, h = double(r.bottom()) - y + 1;
        const QRectF whole(x, y, w, h);
        // Pixel centres lie at +0.5, so a path through the centres runs through the middle of the
        // corner pixels.
        const QRectF centres(QPointF(r.topLeft()) + half, QPointF(r.bottomRight()) + half);
        if (kind == ShapeKind::Ellipse) {
            QPainterPath inside;
            inside.addEllipse(centres);
            fillWith(p, s, inside, whole, pictureSize);
            p.setPen(drawPen(s));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(centres);
            break;
        }
        // The thickness is split around the edge pixel: inward gets half of t - 1 rounded down,
        // outward gets the rest. Example: t = 4 gives inward 1 and outward 2, so the band runs
        // from x - 2 to x + 1, which is 4 pixels.
        const int inward = (t - 1) / 2, outward = t - 1 - inward;
        const QRectF outer(x - outward, y - outward, w + 2.0 * outward, h + 2.0 * outward);
        const QRectF inner(x + 1 + inward, y + 1 + inward, w - 2 - 2.0 * inward, h - 2 - 2.0 * inward);
        // The roundings are diameters, halved to radii. The inner rectangle's radii shrink by the
        // band's depth, so a rounded band keeps its thickness around the corners.
        const double rx = std::max(0, roundX) / 2.0, ry = std::max(0, roundY) / 2.0;
        auto addRect = [&](QPainterPath& path, const QRectF& rect, double shrink) {
            if (rx > 0 && ry > 0)
                path.addRoundedRect(rect, std::max(0.0, rx - shrink), std::max(0.0, ry - shrink));
            else
                path.addRect(rect);
        };
        // A rectangle too small for an inside gets no fill, and the band then covers it whole.
        if (inner.width() > 0 && inner.height() > 0) {
            QPainterPath inside;
            addRect(inside, inner, t - outward);
            fillWith(p, s, inside, whole, pictureSize);
        }
        if (s.lineStyle == LineStyle::Solid) {
            // the band between two whole-pixel rectangles: exactly its pixels, with or without
            // smoothing
            QPainterPath band;
            // With OddEvenFill the inner rectangle becomes a hole in the outer one.
            band.setFillRule(Qt::OddEvenFill);
            addRect(band, outer, 0);
            if (inner.width() > 0 && inner.height() > 0)
                addRect(band, inner, t - outward);
            p.fillPath(band, QColor::fromRgba(s.colour));
        } else {
            // A dash pattern cannot come from a filled band, so the outline is stroked through the
            // pixel centres with square corners.
            p.setPen(drawPen(s, true));
            p.setBrush(Qt::NoBrush);
            QPainterPath edge;
            addRect(edge, centres, 0);
            p.drawPath(edge);
        }
        break;
    }
    case ShapeKind::Line:
    case ShapeKind::Lines:
    case ShapeKind::Freehand: {
        QPen pen = drawPen(s);
        if (kind == ShapeKind::Freehand && t > 1)
            pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPolygonF line;
        if (kind == ShapeKind::Line)
            line << QPointF(points.first()) + half << QPointF(points.last()) + half;
        else
            for (const QPoint& pt : points)
                line << QPointF(pt) + half;
        // A single point, or a line whose two ends coincide, is drawn as one pen point instead of
        // a polyline.
        if (line.size() == 1 || (line.size() == 2 && line[0] == line[1]))
            p.drawPoint(line[0]);
        else
            p.drawPolyline(line);
        break;
    }
    }
    p.restore();
}

Result drawRectangle(const Picture& in, const DrawSettings& s, QPoint a, QPoint b, int roundX, int roundY,
                     const Progress& progress)
{
    // Each shape wrapper packs its corners or points into a polygon for runShape.
    return runShape(in, s, ShapeKind::Rectangle, QPolygon({a, b}), progress, roundX, roundY);
}

Result drawEllipse(const Picture& in, const DrawSettings& s, QPoint a, QPoint b, const Progress& progress)
{
    return runShape(in, s, ShapeKind::Ellipse, QPolygon({a, b}), progress);
}

Result drawLine(const Picture& in, const DrawSettings& s, QPoint a, QPoint b, const Progress& progress)
{
    return runShape(in, s, ShapeKind::Line, QPolygon({a, b}), progress);
}

Result drawLines(const Picture& in, const DrawSettings& s, const QPolygon& points, const Progress& progress)
{
    return runShape(in, s, ShapeKind::Lines, points, progress);
}

Result drawFreehand(const Picture& in, const DrawSettings& s, const QPolygon& points, const Progress& progress)
{
    return runShape(in, s, ShapeKind::Freehand, points, progress);
}

// ---- flood fill -------------------------------------------------------------------------------------

Result floodFill(const Picture& in, const DrawSettings& s, int x, int y, int tolerance, bool surface,
                 const Progress& progress)
{
    const ImagingError bad = checkDrawSettings(s, kFloodSource);
    if (bad.isSet())
        return Result{{}, bad};
    const int w = in.image.width(), h = in.image.height();
    // A seed outside the picture leaves the picture unchanged and still counts as success.
    if (x < 0 || y < 0 || x >= w || y >= h)
        return success(in.image, in.type);
    // the copy, a mark a pixel, the texture's layer and the runs still to search (at most one a
    // pixel), counted before the copy is made
    if (const ImagingError err = checkWorkingMemory(w, h, 4 + 1 + 4 + 8, kFloodSource); err.isSet())
        return Result{{}, err};
    QImage img = working32(in.image).copy();
    if (img.isNull())
        return failure(E::OutOfMemory, T::outOfMemory(), kFloodSource);
    // Example: tolerance 10 allows each channel to differ by lround(25.5) = 26 levels.
    const int tol = toleranceLevels(tolerance);
    // Alpha joins the colour match only when the copy has an alpha channel.
    const bool alpha = img.hasAlphaChannel();
    const QRgb seed = img.pixel(x, y);
    // In surface mode, pixels near the seed's colour are inside. Otherwise everything is inside
    // except pixels near the drawing colour, which act as the border, with alpha ignored.
    auto inside = [&](QRgb c) { return surface ? near(c, seed, tol, alpha) : !near(c, s.colour, tol, false); };
    std::vector<uchar> mask(size_t(w) * size_t(h), 0);
    // A seed that is not inside itself, such as a seed on the border colour, leaves the picture
    // unchanged.
    if (!inside(seed))
        return success(in.image, in.type);
    // passes: the area searched, the texture laid out, the area filled
    const Phases phases(progress, {4, s.texture.isNull() ? 0 : 1, 2});
    const Progress searching = phases.phase(0);
    if (searching && !searching(0))
        return cancelled(kFloodSource);
    // the search reports by the share of the picture found so far (how much there is to find is
    // not known before)
    const qint64 pixels = qint64(w) * h;
    qint64 found = 0;
    int reported = 0;
    // span filling: each run of a row is taken whole, and the rows above and below are searched
    // for runs that touch it
    std::vector<QPoint> stack{QPoint(x, y)};
    // The bounding box of every marked run. It limits the texture layout and the fill loop.
    QRect box(x, y, 1, 1);
    while (!stack.empty()) {
        const QPoint at = stack.back();
        stack.pop_back();
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(at.y()));
        uchar* m = mask.data() + size_t(at.y()) * size_t(w);
        if (m[at.x()])
            continue;
        int l = at.x(), r = at.x();
        // The run is widened left and right over unmarked inside pixels.
        while (l > 0 && !m[l - 1] && inside(row[l - 1]))
            --l;
        while (r < w - 1 && !m[r + 1] && inside(row[r + 1]))
            ++r;
        // The run is marked before its neighbours are searched, so each pixel is taken once and
        // popped points that are already marked are skipped.
        std::fill(m + l, m + r + 1, uchar(1));
        box |= QRect(l, at.y(), r - l + 1, 1);
        found += r - l + 1;
        // The callback runs only when the whole percent found rises, so it runs at most 100 times
        // here.
        if (searching && int(found * 100 / pixels) > reported) {
            reported = int(found * 100 / pixels);
            if (!searching(reported))
                return cancelled(kFloodSource);
        }
        // The rows above and below are scanned over l..r. One point is pushed at the start of each
        // run of inside pixels, and that point stands for the whole run once it is popped and
        // widened.
        for (int ny : {at.y() - 1, at.y() + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            const QRgb* nrow = reinterpret_cast<const QRgb*>(img.constScanLine(ny));
            const uchar* nm = mask.data() + size_t(ny) * size_t(w);
            bool inRun = false;
            for (int i = l; i <= r; ++i) {
                const bool take = !nm[i] && inside(nrow[i]);
                if (take && !inRun)
                    stack.emplace_back(i, ny);
                inRun = take;
            }
        }
    }
    // what the area is filled with: the colour, or the texture laid over the area's box
    QImage layer;
    if (!s.texture.isNull()) {
        ImagingError err;
        layer = allocate(w, h, QImage::Format_ARGB32_Premultiplied, err, kFloodSource);
        if (layer.isNull())
            return Result{{}, err};
        layer.fill(Qt::transparent);
        DrawSettings solid = s;
        solid.fillStyle = kFillSolid;
        // The texture is laid over the found area's box, or over the picture when its style
        // stretches to the picture.
        const QBrush brush = textureBrush(solid, QRectF(box), img.size());
        if (!paintInBands(layer, phases.phase(1), [&](QPainter& p) { p.fillRect(box, brush); }, 32, Banding::Clip))
            return cancelled(kFloodSource);
        // The layer goes back to non-premultiplied ARGB so that over() can mix it with the copy.
        layer = layer.convertToFormat(QImage::Format_ARGB32);
    }
    const int opacity = qAlpha(s.colour);
    RowProgress rp(phases.phase(2), box.height());
    // Only the box is walked, and the mask selects the filled pixels within it.
    for (int yy = box.top(); yy <= box.bottom(); ++yy) {
        if (!rp.row(yy - box.top()))
            return cancelled(kFloodSource);
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(yy));
        const uchar* m = mask.data() + size_t(yy) * size_t(w);
        const QRgb* tex = layer.isNull() ? nullptr : reinterpret_cast<const QRgb*>(layer.constScanLine(yy));
        for (int xx = box.left(); xx <= box.right(); ++xx) {
            if (!m[xx])
                continue;
            QRgb src = tex ? tex[xx] : s.colour;
            // The source's alpha is scaled by the colour's alpha, so the colour acts as the
            // opacity of textures too. Example: texel alpha 255 with colour alpha 128 gives (32640
            // + 127) / 255 = 128.
            src = (src & 0x00FFFFFFu) | (QRgb((qAlpha(src) * opacity + 127) / 255) << 24);
            const QRgb out = over(src, row[xx]);
            // When the copy has no alpha channel, the result is forced opaque.
            row[xx] = alpha ? out : (out | 0xFF000000u);
        }
    }
    if (!rp.done())
        return cancelled(kFloodSource);
    return success(img, promote(in.type, colourful(s), imaging::typeHasAlpha(in.type)));
}

// ---- pictures ---------------------------------------------------------------------------------------

Result drawImageWithAlpha(const Picture& in, const DrawSettings& s, const QImage& picture, int x, int y,
                          const Progress& progress)
{
    const QString source = QStringLiteral("Imaging.Draw.ImageWithAlpha");
    // A null picture is refused before the settings are checked.
    if (picture.isNull())
        return failure(E::InvalidPicture, T::notSupported(), source);
    const ImagingError bad = checkDrawSettings(s, source);
    if (bad.isSet())
        return Result{{}, bad};
    QImage canvas = drawCanvas(in);
    if (canvas.isNull())
        return failure(E::OutOfMemory, T::outOfMemory(), source);
    // passes: the picture laid on, its alpha merged
    const Phases phases(progress, {3, s.alphaMergeType == 0 ? 0 : 1});
    if (!paintInBands(canvas, phases.phase(0), [&](QPainter& p) { p.drawImage(x, y, picture); }))
        return cancelled(source);
    // The result becomes colour unless the pasted picture is grayscale.
    const bool colour = !picture.isGrayscale();
    // Merge type 0, or a canvas without alpha, keeps QPainter's own composition as the result.
    if (s.alphaMergeType == 0 || !canvas.hasAlphaChannel())
        return drawnResult(in, canvas, colour);
    // the colours compose as usual; the alpha is the more opaque or the more transparent of the
    // two where the picture lies
    const QImage before = working32(in.image);
    const QImage src = picture.convertToFormat(QImage::Format_ARGB32);
    canvas = canvas.convertToFormat(QImage::Format_ARGB32);
    // Only the overlap of the picture and the canvas is touched. The picture's rows and columns
    // are reached through yy - y and xx - x.
    const QRect area = QRect(x, y, src.width(), src.height()).intersected(canvas.rect());
    RowProgress rows(phases.phase(1), area.height());
    for (int yy = area.top(); yy <= area.bottom(); ++yy) {
        if (!rows.row(yy - area.top()))
            return cancelled(source);
        QRgb* d = reinterpret_cast<QRgb*>(canvas.scanLine(yy));
        const QRgb* b = reinterpret_cast<const QRgb*>(before.constScanLine(yy));
        const QRgb* sp = reinterpret_cast<const QRgb*>(src.constScanLine(yy - y));
        for (int xx = area.left(); xx <= area.right(); ++xx) {
            const int a1 = qAlpha(b[xx]), a2 = qAlpha(sp[xx - x]);
            // Type 1 keeps the more opaque of the two alphas, and type 2 the more transparent.
            const int a = s.alphaMergeType == 1 ? std::max(a1, a2) : std::min(a1, a2);
            // The canvas was un-premultiplied just above, so only the alpha byte is replaced and
            // the composed colours stay.
            d[xx] = (d[xx] & 0x00FFFFFFu) | (QRgb(a) << 24);
        }
    }
    if (!rows.done())
        return cancelled(source);
    return drawnResult(in, canvas, colour);
}

Result drawImage(const Picture& in, const QImage& picture, int x, int y, std::optional<QRgb> keyColour, int opacity,
                 const Progress& progress)
{
    const QString source = QStringLiteral("Imaging.Draw.Image");
    if (picture.isNull())
        return failure(E::InvalidPicture, T::notSupported(), source);
    // opacity is an alpha level, so it must lie in 0..255.
    if (opacity < 0 || opacity > 255)
        return failure(E::InvalidArgument, T::badParameter(), source);
    QImage canvas = drawCanvas(in);
    if (canvas.isNull())
        return failure(E::OutOfMemory, T::outOfMemory(), source);
    QImage pic = picture;
    if (keyColour) {
        pic = picture.convertToFormat(QImage::Format_ARGB32);
        // Only red, green and blue are compared. Every pixel of the key colour, whatever its
        // alpha, becomes fully transparent black.
        const QRgb key = *keyColour & 0x00FFFFFFu;
        for (int yy = 0; yy < pic.height(); ++yy) {
            QRgb* row = reinterpret_cast<QRgb*>(pic.scanLine(yy));
            for (int xx = 0; xx < pic.width(); ++xx)
                if ((row[xx] & 0x00FFFFFFu) == key)
                    row[xx] = 0;
        }
    }
    if (!paintInBands(canvas, progress, [&](QPainter& p) {
            // The opacity applies to the whole pasted picture, on top of the picture's own alpha.
            p.setOpacity(opacity / 255.0);
            p.drawImage(x, y, pic);
        }))
        return cancelled(source);
    return drawnResult(in, canvas, !picture.isGrayscale());
}

// ---- text -------------------------------------------------------------------------------------------

QFont drawingFont(const DrawFont& f, bool antialias)
{
    QFont font(f.name);
    // points at 96 dots per inch, as whole pixels, so that a picture, a screen and a test
    // machine all draw the same glyphs
    font.setPixelSize(std::max(1, int(std::lround(f.size * 96.0 / 72.0))));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeThrough);
    // Weights 1..9 become 100..900, and 0 or less is normal weight.
    font.setWeight(f.weight <= 0 ? QFont::Normal : QFont::Weight(std::clamp(f.weight, 1, 9) * 100));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(antialias ? QFont::PreferAntialias : QFont::NoAntialias);
    return font;
}

namespace {
struct LineBox {
    QRect box;      // relative to the top-left corner of the text's line
    double ascent;  // of the font
};

LineBox measureLine(const DrawSettings& s, const QString& text)
{
    // The same font drawingFont gives paintText, so the measurement matches the drawing.
    const QFontMetricsF fm(drawingFont(s.font, s.antialias > 0));
    // The box starts as the advance by the line height, with its top at 0. It is then joined with
    // the ink rectangle, moved so that the baseline lies at ascent, so glyphs that reach past the
    // advance or above the line widen it.
    QRectF box(0, 0, fm.horizontalAdvance(text), fm.height());
    const QRectF ink = fm.boundingRect(text).translated(0, fm.ascent());
    if (!text.isEmpty() && ink.isValid())
        box = box.united(ink);
    // a pixel of room on every side for smoothed edges
    box.adjust(-1, -1, 1, 1);
    // toAlignedRect rounds outward to whole pixels. The box's left and top can be negative, which
    // paintText compensates for.
    return {box.toAlignedRect(), fm.ascent()};
}

// For a texture the pen carries the texture brush and the colour's alpha becomes the opacity.
// Otherwise the pen is the plain colour with its own alpha.
void setTextPen(QPainter& p, const DrawSettings& s, const QRectF& area, QSize pictureSize)
{
    if (!s.texture.isNull()) {
        p.setOpacity(qAlpha(s.colour) / 255.0);
        p.setPen(QPen(textureBrush(s, area, pictureSize), 1));
    } else {
        p.setPen(QColor::fromRgba(s.colour));
    }
}
}  // namespace

QRect textBox(const DrawSettings& s, const QString& text)
{
    const QRect b = measureLine(s, text).box;
    // Moved to the origin so that callers get only the size that paintText fills.
    return QRect(QPoint(0, 0), b.size());
}

QSize calcTextSize(const DrawSettings& s, const QString& text)
{
    return textBox(s, text).size();
}

namespace {
// A box whose far edge lies past the int range lies off every picture (a side is at most 32767):
// it is not drawn, and its corners are never computed in int.
bool boxInRange(int x, int y, QSize size)
{
    // Compared in 64 bits so that the test itself cannot overflow.
    return qint64(x) + size.width() <= std::numeric_limits<int>::max() &&
           qint64(y) + size.height() <= std::numeric_limits<int>::max();
}
}  // namespace

void paintText(QPainter& p, const DrawSettings& s, int x, int y, const QString& text, QSize pictureSize)
{
    const LineBox lb = measureLine(s, text);
    if (!boxInRange(x, y, lb.box.size()))
        return;
    const QRect where(QPoint(x, y), lb.box.size());
    p.save();
    p.setRenderHint(QPainter::Antialiasing, s.antialias > 0);
    p.setRenderHint(QPainter::TextAntialiasing, s.antialias > 0);
    // The clip keeps drawing within the measured box, the same box textBox and calcTextSize
    // report.
    p.setClipRect(where, Qt::IntersectClip);
    if (s.textBackground)
        p.fillRect(where, QColor::fromRgba(*s.textBackground));
    p.setFont(drawingFont(s.font, s.antialias > 0));
    // The texture is stretched to the picture, or to the text box when no picture size is given.
    setTextPen(p, s, QRectF(where), pictureSize.isEmpty() ? where.size() : pictureSize);
    // the line's own top-left corner lies up and left of the box by the box's offset
    p.drawText(QPointF(double(x) - lb.box.left(), double(y) - lb.box.top() + lb.ascent), text);
    p.restore();
}

void paintTextBox(QPainter* p, const DrawSettings& s, int x, int y, int& width, int& height, const QString& text,
                  int alignment, QSize pictureSize)
{
    const QFont font = drawingFont(s.font, s.antialias > 0);
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    // alignment is clamped to the four entries: 0 left, 1 centre, 2 right, 3 justified.
    QTextOption opt(aligns[std::clamp(alignment, 0, 3)]);
    opt.setWrapMode(QTextOption::WordWrap);
    QString plain = text;
    // Carriage returns are dropped, so both \r\n and \n split paragraphs.
    plain.remove(QLatin1Char('\r'));
    const QStringList paragraphs = plain.split(QLatin1Char('\n'));
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    // Lays out every paragraph at width w, stacking the lines from a top of 0. It returns the
    // widest natural line and the total height, and clears the layouts of any earlier run.
    auto layOut = [&](double w) {
        layouts.clear();
        double top = 0, widest = 0;
        for (const QString& par : paragraphs) {
            auto layout = std::make_unique<QTextLayout>(par, font);
            layout->setTextOption(opt);
            layout->beginLayout();
            for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
                line.setLineWidth(w);
                line.setPosition(QPointF(0, top));
                top += line.height();
                widest = std::max(widest, line.naturalTextWidth());
            }
            layout->endLayout();
            layouts.push_back(std::move(layout));
        }
        return std::pair<double, double>(widest, top);
    };
    // The width asked for is at least 1.
    double w = std::max(1, width);
    auto [widest, total] = layOut(w);
    if (widest > w) {  // a word wider than the box widens it
        w = std::ceil(widest);
        // After widening to ceil(widest), the text is laid out again so that the lines and height
        // match the new width.
        std::tie(widest, total) = layOut(w);
    }
    // width and height are written back even when nothing is drawn, so a null painter only
    // measures.
    width = int(w);
    height = int(std::ceil(total));
    // A height of 0 is drawn as 1 here, while the height written back stays 0.
    if (!p || !boxInRange(x, y, QSize(width, std::max(1, height))))
        return;
    const QRect where(x, y, width, std::max(1, height));
    p->save();
    p->setRenderHint(QPainter::Antialiasing, s.antialias > 0);
    p->setRenderHint(QPainter::TextAntialiasing, s.antialias > 0);
    p->setClipRect(where, Qt::IntersectClip);
    if (s.textBackground)
        p->fillRect(where, QColor::fromRgba(*s.textBackground));
    setTextPen(*p, s, QRectF(where), pictureSize.isEmpty() ? where.size() : pictureSize);
    // Each layout's lines were positioned from the top of the box, so all of them are drawn from
    // (x, y).
    for (const auto& layout : layouts)
        layout->draw(p, QPointF(x, y));
    p->restore();
}

Result drawText(const Picture& in, const DrawSettings& s, int x, int y, const QString& text, const Progress& progress)
{
    const ImagingError bad = checkDrawSettings(s, kTextSource);
    if (bad.isSet())
        return Result{{}, bad};
    QImage canvas = drawCanvas(in);
    if (canvas.isNull())
        return failure(E::OutOfMemory, T::outOfMemory(), kTextSource);
    const QSize size = canvas.size();
    if (!paintInBands(canvas, progress, [&](QPainter& p) { paintText(p, s, x, y, text, size); }, 32, textureBanding(s)))
        return cancelled(kTextSource);
    // A background that is not grey also makes the result colour.
    return drawnResult(in, canvas, colourful(s) || (s.textBackground && !isGreyColour(*s.textBackground)));
}

Result drawTextBox(const Picture& in, const DrawSettings& s, int x, int y, int& width, int& height,
                   const QString& text, int alignment, const Progress& progress)
{
    const ImagingError bad = checkDrawSettings(s, kTextSource);
    if (bad.isSet())
        return Result{{}, bad};
    // paintTextBox clamps alignment, but here an alignment outside 0..3 is refused.
    if (alignment < 0 || alignment > 3)
        return failure(E::InvalidArgument, T::badParameter(), kTextSource);
    QImage canvas = drawCanvas(in);
    if (canvas.isNull())
        return failure(E::OutOfMemory, T::outOfMemory(), kTextSource);
    // every band lays out the same box from the size asked for; the last one's answer is kept
    const QSize size = canvas.size();
    const int askedWidth = width, askedHeight = height;
    int gotWidth = width, gotHeight = height;
    if (!paintInBands(
            canvas, progress,
            [&](QPainter& p) {
                // Reset before each band so that every band starts from the size asked for, not
                // from the previous band's answer.
                gotWidth = askedWidth;
                gotHeight = askedHeight;
                paintTextBox(&p, s, x, y, gotWidth, gotHeight, text, alignment, size);
            },
            32, textureBanding(s)))
        return cancelled(kTextSource);
    // width and height are handed back only after every band has finished. A cancelled run leaves
    // them as they were passed in.
    width = gotWidth;
    height = gotHeight;
    return drawnResult(in, canvas, colourful(s) || (s.textBackground && !isGreyColour(*s.textBackground)));
}

// ---- gradient ---------------------------------------------------------------------------------------

Result gradientLinear(const GradientLinearParams& p, const Progress& progress)
{
    // Checked before any memory is taken: at least one colour, a finite positive length, repeat
    // 0..2, a valid type and finite end points.
    if (p.colours.empty() || !std::isfinite(p.length) || p.length <= 0 || p.repeat < 0 || p.repeat > 2 ||
        !imaging::isValidType(int(p.type)) || !std::isfinite(p.start.x()) || !std::isfinite(p.start.y()) ||
        !std::isfinite(p.end.x()) || !std::isfinite(p.end.y()))
        return failure(E::InvalidArgument, T::badParameter(), kGradientSource);
    const ImagingError size = checkEditSize(p.width, p.height, kGradientSource);
    if (size.isSet())
        return Result{{}, size};
    ImagingError err;
    QImage out = allocate(p.width, p.height, QImage::Format_ARGB32, err, kGradientSource);
    if (out.isNull())
        return Result{{}, err};
    out.fill(Qt::transparent);
    // If any colour has a position, all colours are placed and those without one go to 0.
    // Otherwise the colours are spread evenly: three colours sit at 0, 50 and 100.
    const bool anyPlaced = std::any_of(p.colours.begin(), p.colours.end(), [](const GradientColour& c) {
        return c.position.has_value();
    });
    QGradientStops stops;
    const int n = int(p.colours.size());
    for (int i = 0; i < n; ++i) {
        const GradientColour& c = p.colours[size_t(i)];
        double at = anyPlaced ? c.position.value_or(0.0) : (n == 1 ? 0.0 : 100.0 * i / (n - 1));
        if (!std::isfinite(at))
            return failure(E::InvalidArgument, T::badParameter(), kGradientSource);
        // Positions are percent, clamped to 0..100 and scaled to QGradient's 0..1.
        stops.push_back({std::clamp(at, 0.0, 100.0) / 100.0, QColor::fromRgba(c.colour)});
    }
    // stable_sort keeps colours that share a position in their given order.
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // length scales the vector from start to end: 2 makes the gradient run twice as far from
    // start.
    QLinearGradient g(p.start, p.start + (p.end - p.start) * p.length);
    g.setStops(stops);
    // repeat 1 repeats the gradient, 2 reflects it, and 0 pads the rest with the end colours.
    g.setSpread(p.repeat == 1 ? QGradient::RepeatSpread : p.repeat == 2 ? QGradient::ReflectSpread : QGradient::PadSpread);
    const QRect whole = out.rect();
    if (!paintInBands(out, progress, [&](QPainter& painter) {
            // Source mode writes the gradient's colours and alpha as they are instead of blending
            // them over the transparent fill.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(whole, g);
        }))
        return cancelled(kGradientSource);
    return success(out, p.type);
}

// ---- pictures merged by a blend mode ---------------------------------------------------------------

Result drawImageWithMergeOptions(const Picture& in, const QImage& picture, int x, int y, int mergeType, double amount,
                                 const Progress& progress)
{
    const QString source = QStringLiteral("Imaging.Draw.ImageWithMergeOptions");
    // Only fast blend and screen are accepted, with amount in 0..1.
    if (picture.isNull() || (mergeType != kMergeFastBlend && mergeType != kMergeScreen) || !std::isfinite(amount) ||
        amount < 0 || amount > 1)
        return failure(E::InvalidArgument, T::badParameter(), source);
    const QImage base = working32(in.image);
    ImagingError err;
    // out has the base's size and format, and every pixel is written below, so it needs no fill.
    QImage out = allocate(base.width(), base.height(), base.format(), err, source);
    if (out.isNull())
        return Result{{}, err};
    const QImage top = picture.convertToFormat(QImage::Format_ARGB32);
    bool colour = false;
    RowProgress rows(progress, base.height());
    for (int row = 0; row < base.height(); ++row) {
        if (!rows.row(row))
            return cancelled(source);
        const QRgb* b = reinterpret_cast<const QRgb*>(base.constScanLine(row));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(row));
        const int ty = row - y;
        // t is null for rows the picture does not cover, and those rows copy the base.
        const QRgb* t = ty >= 0 && ty < top.height() ? reinterpret_cast<const QRgb*>(top.constScanLine(ty)) : nullptr;
        for (int col = 0; col < base.width(); ++col) {
            const int tx = col - x;
            if (!t || tx < 0 || tx >= top.width()) {
                o[col] = b[col];
                continue;
            }
            // the picture's own alpha weighs in with the amount
            const double k = amount * qAlpha(t[tx]) / 255.0;
            const auto mixChannel = [mergeType, k](int under, int over) {
                // Screen lightens with 255 - (255 - under) (255 - over) / 255; fast blend's target
                // is the picture's own value. Example: under 100 and over 200 in screen mode give
                // 221.57, and with k 0.5 that is 100 + 60.78, which rounds to 161.
                const double target = mergeType == kMergeScreen ? 255.0 - (255.0 - under) * (255.0 - over) / 255.0 : over;
                return std::clamp(int(std::nearbyint(under + (target - under) * k)), 0, 255);
            };
            o[col] = qRgba(mixChannel(qRed(b[col]), qRed(t[tx])), mixChannel(qGreen(b[col]), qGreen(t[tx])),
                           mixChannel(qBlue(b[col]), qBlue(t[tx])), qAlpha(b[col]));
            // The type turns colour only if a picture pixel that is not grey lands on the base.
            colour = colour || !isGreyColour(t[tx]);
        }
    }
    if (!rows.done())
        return cancelled(source);
    // Alpha is not promoted, because the merge never changes alpha.
    return success(out, promote(in.type, colour, false));
}


}  // namespace quendra::ops
