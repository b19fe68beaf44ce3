#include "imaging/core/ops/Shadow.h"

#include <QPainter>
#include <cmath>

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

    QImage shadow(int(W), int(H), QImage::Format_ARGB32_Premultiplied);
    if (shadow.isNull())
        return failure(E::OutOfMemory, T::outOfMemory(), kShadow);
    shadow.fill(Qt::transparent);
    {
        QPainter g(&shadow);
        const QColor c = QColor::fromRgba(p.colour);
        if (alpha) {
            // the shape: the picture's alpha, coloured
            QImage shape = in.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter s(&shape);
            s.setCompositionMode(QPainter::CompositionMode_SourceIn);
            s.fillRect(shape.rect(), QColor(c.red(), c.green(), c.blue()));
            s.end();
            g.setOpacity(c.alphaF());
            g.drawImage(px + p.offsetX, py + p.offsetY, shape);
        } else {
            g.fillRect(QRect(px + p.offsetX, py + p.offsetY, w, h), c);
        }
    }
    if (sigma > 0) {
        Result blurred = gaussianBlur(Picture{shadow.convertToFormat(QImage::Format_ARGB32), ImageType::Rgba32},
                                      GaussianParams{sigma, true}, progress);
        if (!blurred.ok())
            return blurred;
        shadow = blurred.picture.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    QImage out(int(W), int(H), alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (out.isNull())
        return failure(E::OutOfMemory, T::outOfMemory(), kShadow);
    out.fill(alpha ? QColor(Qt::transparent) : QColor(Qt::white));
    {
        QPainter g(&out);
        g.drawImage(0, 0, shadow);
        g.drawImage(px, py, working32(in.image));
    }
    if (alpha)
        out = out.convertToFormat(QImage::Format_ARGB32);
    return success(out, promote(in.type, !isGreyColour(p.colour), alpha));
}

}  // namespace quendra::ops
