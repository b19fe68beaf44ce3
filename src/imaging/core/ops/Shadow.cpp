#include "imaging/core/ops/Shadow.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "imaging/ImagingTexts.h"
#include "imaging/core/ops/Filters.h"

namespace quendra::ops {

namespace {
namespace E = imaging_errors;
namespace T = imaging::texts;
const QString kShadow = QStringLiteral("Imaging.Effects.DropShadow");
}  // namespace

Result dropShadow(const Picture& in, const DropShadowParams& p, const Progress& progress)
{
    if (in.image.isNull())
        return failure(E::NoImage, T::noImage(), kShadow);
    if (!std::isfinite(p.blur) || p.blur < 0 || p.blur > 255)
        return failure(E::InvalidArgument, T::badParameter(), kShadow);
    const int w = in.image.width(), h = in.image.height();
    const double sigma = p.blur / 255.0 * 5.0;  // the edge softens over about two sigmas
    const int margin = p.increaseCanvas ? int(std::ceil(sigma * 2)) : 0;
    const qint64 W = p.increaseCanvas ? qint64(w) + std::abs(qint64(p.offsetX)) + margin : w;
    const qint64 H = p.increaseCanvas ? qint64(h) + std::abs(qint64(p.offsetY)) + margin : h;
    if (const ImagingError err = checkEditSize(W, H, kShadow); err.isSet())
        return Result{{}, err};
    const bool alpha = in.image.hasAlphaChannel();
    // where the picture and its shadow land on the canvas
    const int px = p.increaseCanvas ? std::max(0, -p.offsetX) + (p.offsetX < 0 ? margin : 0) : 0;
    const int py = p.increaseCanvas ? std::max(0, -p.offsetY) + (p.offsetY < 0 ? margin : 0) : 0;
    // on a canvas of the picture's size a shadow moved further than the picture is wide shows
    // nothing: held there, the places it is drawn at stay whole numbers
    const int offX = std::clamp(p.offsetX, -w - margin, int(W)), offY = std::clamp(p.offsetY, -h - margin, int(H));

    // the canvas, the shadow, its shape and its blur at 4 bytes a pixel each
    if (const ImagingError err = checkWorkingMemory(W, H, 16, kShadow); err.isSet())
        return Result{{}, err};
    // passes: the shape coloured, the shadow laid, its blur, the picture laid over it
    const Phases phases(progress, {1, 1, sigma > 0 ? 6 : 0, 2});
    QImage shadow(int(W), int(H), QImage::Format_ARGB32_Premultiplied);
    if (shadow.isNull())
        return failure(E::OutOfMemory, T::outOfMemory(), kShadow);
    shadow.fill(Qt::transparent);
    const QColor c = QColor::fromRgba(p.colour);
    if (alpha) {
        // the shape: the picture's alpha, coloured
        QImage shape = in.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (!paintInBands(shape, phases.phase(0), [&](QPainter& s) {
                s.setCompositionMode(QPainter::CompositionMode_SourceIn);
                s.fillRect(shape.rect(), QColor(c.red(), c.green(), c.blue()));
            }))
            return cancelled(kShadow);
        if (!paintInBands(shadow, phases.phase(1), [&](QPainter& g) {
                g.setOpacity(c.alphaF());
                g.drawImage(px + offX, py + offY, shape);
            }))
            return cancelled(kShadow);
    } else {
        if (!paintInBands(shadow, phases.phase(1), [&](QPainter& g) { g.fillRect(QRect(px + offX, py + offY, w, h), c); }))
            return cancelled(kShadow);
    }
    if (sigma > 0) {
        Result blurred = gaussianBlur(Picture{shadow.convertToFormat(QImage::Format_ARGB32), ImageType::Rgba32},
                                      GaussianParams{sigma, true}, phases.phase(2));
        if (!blurred.ok())
            return blurred;
        shadow = blurred.picture.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    QImage out(int(W), int(H), alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (out.isNull())
        return failure(E::OutOfMemory, T::outOfMemory(), kShadow);
    out.fill(alpha ? QColor(Qt::transparent) : QColor(Qt::white));
    const QImage picture = working32(in.image);
    if (!paintInBands(out, phases.phase(3), [&](QPainter& g) {
            g.drawImage(0, 0, shadow);
            g.drawImage(px, py, picture);
        }))
        return cancelled(kShadow);
    if (alpha)
        out = out.convertToFormat(QImage::Format_ARGB32);
    return success(out, promote(in.type, !isGreyColour(p.colour), alpha));
}

}  // namespace quendra::ops

namespace quendra::ops {

Result gauzy(const Picture& in, const GauzyParams& p, const Progress& progress)
{
    static const QString kGauzy = QStringLiteral("Imaging.Effects.Gauzy");
    if (in.image.isNull())
        return failure(imaging_errors::NoImage, imaging::texts::noImage(), kGauzy);
    auto inRange = [](int v) { return v >= 0 && v <= 100; };
    if (!inRange(p.blur) || !inRange(p.sharpen) || !inRange(p.clarity) || p.mode < 0 || p.mode > 4)
        return failure(imaging_errors::InvalidArgument, imaging::texts::badParameter(), kGauzy);
    // working memory: the picture in 32-bit lines, held throughout, and two pictures at once
    // beside it: the sharpening's blur and its result, then the sharp picture and the glow (the
    // sharp picture becomes the result in its place; without sharpening the result is new)
    if (const ImagingError err =
            checkWorkingMemory(in.image.width(), in.image.height(), working32Bytes(in.image) + 4 + 4, kGauzy);
        err.isSet())
        return Result{{}, err};
    const Picture base{working32(in.image), in.type};
    // passes: the sharpening, the glow, the two laid together
    const Phases phases(progress, {p.sharpen > 0 ? 3 : 0, 5, 2});
    Result sharp = p.sharpen > 0 ? unsharpMask(base, {0, 1.0, p.sharpen / 50.0}, phases.phase(0)) : success(base.image, in.type);
    if (!sharp.ok())
        return sharp;
    Result glow = gaussianBlur(base, {p.blur / 10.0, false}, phases.phase(1));
    if (!glow.ok())
        return glow;
    const QImage g = working32(glow.picture.image);
    const int w = base.image.width(), h = base.image.height();
    // the sharp picture (the picture itself without sharpening)
    QImage sharpImage = working32(sharp.picture.image);
    sharp = Result{};
    QImage out;
    if (p.sharpen > 0 && sharpImage.format() == base.image.format()) {
        out = std::exchange(sharpImage, QImage());  // no one else holds it: written in place
    } else {
        ImagingError err;
        out = allocate(w, h, base.image.format(), err, kGauzy);
        if (out.isNull())
            return Result{{}, err};
    }
    uchar* db = out.bits();
    const qsizetype dbpl = out.bytesPerLine();
    const uchar* sb = sharpImage.isNull() ? db : sharpImage.constBits();
    const qsizetype sbpl = sharpImage.isNull() ? dbpl : sharpImage.bytesPerLine();
    const int keep = p.clarity;  // percent of the sharp picture
    RowProgress rows(phases.phase(2), h);
    for (int y = 0; y < h; ++y) {
        if (!rows.row(y))
            return cancelled(kGauzy);
        const QRgb* a = rowOf<QRgb>(sb, sbpl, y);
        const QRgb* b = reinterpret_cast<const QRgb*>(g.constScanLine(y));
        QRgb* d = rowOf<QRgb>(db, dbpl, y);
        for (int x = 0; x < w; ++x) {
            int sc[3] = {qRed(a[x]), qGreen(a[x]), qBlue(a[x])};
            int gc[3] = {qRed(b[x]), qGreen(b[x]), qBlue(b[x])};
            if (p.mode == 0) {
                const int grey = (gc[0] * 299 + gc[1] * 587 + gc[2] * 114) / 1000;
                gc[0] = gc[1] = gc[2] = grey;
            }
            int o[3];
            for (int k = 0; k < 3; ++k) {
                int m;
                switch (p.mode) {
                case 2: m = std::clamp((gc[k] - 128) * 2 + 128, 0, 255); m = 255 - (255 - sc[k]) * (255 - m) / 255; break;
                case 3: m = std::max(sc[k], gc[k]); break;
                case 4: m = std::min(sc[k], gc[k]); break;
                default: m = 255 - (255 - sc[k]) * (255 - gc[k]) / 255; break;  // screen: the glow lightens
                }
                o[k] = (sc[k] * keep + m * (100 - keep) + 50) / 100;
            }
            d[x] = qRgba(o[0], o[1], o[2], qAlpha(a[x]));
        }
    }
    if (!rows.done())
        return cancelled(kGauzy);
    return success(out, mixedType(in.type, qRgb(0, 0, 0), in.image.hasAlphaChannel()));
}

}  // namespace quendra::ops
