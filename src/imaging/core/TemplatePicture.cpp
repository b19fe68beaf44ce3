/*
 * Draws the curve template into a new 360-pixel square white picture at 75 DPI: a 100 mm ruler
 * along the bottom, a half-circle protractor above its middle with ticks every 5 degrees and
 * numbers every 30, and five tooth outlines along the top. The helper tooth builds one outline as
 * a path of curves from its bottom-centre point, and makeTemplatePicture sizes everything from
 * millimetres through kPxPerMm and keeps no state, so each call draws afresh.
 */
#include "imaging/core/TemplatePicture.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace quendra::imaging {

namespace {
constexpr double kDpi = 75.0;
// About 2.953 pixels a millimetre, so the 100 mm ruler spans about 295 pixels, from x 30 to about
// 325.
constexpr double kPxPerMm = kDpi / 25.4;

// The outline leaves base at 0.45 of the half-width, swells to the full half-width and comes back
// at 0.45 on the right; a molar gets two cusps meeting in a dip at 0.9 of the height, any other
// tooth one crown whose control point at 1.15 of the height lifts it above heightPx.
void tooth(QPainter& p, QPointF base, double widthPx, double heightPx, bool molar)
{
    QPainterPath path;
    const double w = widthPx / 2;
    path.moveTo(base + QPointF(-w * 0.45, 0));
    path.cubicTo(base + QPointF(-w * 0.6, -heightPx * 0.45), base + QPointF(-w, -heightPx * 0.6),
                 base + QPointF(-w * 0.9, -heightPx * 0.85));
    if (molar) {
        path.quadTo(base + QPointF(-w * 0.45, -heightPx * 1.05), base + QPointF(0, -heightPx * 0.9));
        path.quadTo(base + QPointF(w * 0.45, -heightPx * 1.05), base + QPointF(w * 0.9, -heightPx * 0.85));
    } else {
        path.quadTo(base + QPointF(0, -heightPx * 1.15), base + QPointF(w * 0.9, -heightPx * 0.85));
    }
    path.cubicTo(base + QPointF(w, -heightPx * 0.6), base + QPointF(w * 0.6, -heightPx * 0.45),
                 base + QPointF(w * 0.45, 0));
    p.drawPath(path);
}
}  // namespace

QImage makeTemplatePicture()
{
    const int side = 360;  // 4.8 inches at 75 DPI
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(9);
    p.setFont(f);

    // ruler along the bottom: 100 mm
    const double x0 = 30;
    const double y0 = side - 30;
    p.drawLine(QPointF(x0, y0), QPointF(x0 + 100 * kPxPerMm, y0));
    for (int mm = 0; mm <= 100; ++mm) {
        const double x = x0 + mm * kPxPerMm;
        // Ticks are 12 pixels long at each centimetre, 8 at each half centimetre and 4 at other
        // millimetres.
        const double len = mm % 10 == 0 ? 12 : (mm % 5 == 0 ? 8 : 4);
        p.drawLine(QPointF(x, y0), QPointF(x, y0 - len));
        if (mm % 10 == 0) {
            const QString t = QString::number(mm / 10);
            p.drawText(QRectF(x - 10, y0 + 2, 20, 12), Qt::AlignHCenter | Qt::AlignTop, t);
        }
    }
    p.drawText(QRectF(x0 + 100 * kPxPerMm + 4, y0 + 2, 24, 12), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("cm"));

    // protractor: a half circle of radius 45 mm over the ruler's middle
    const QPointF centre(side / 2.0, side / 2.0 + 40);
    const double r = 45 * kPxPerMm;
    // drawArc takes sixteenths of a degree, so 0 to 180 * 16 is the upper half; with r about 132.9
    // and centre (180, 220) the arc reaches up to about y 87.
    p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 0, 180 * 16);
    p.drawLine(QPointF(centre.x() - r, centre.y()), QPointF(centre.x() + r, centre.y()));
    for (int deg = 0; deg <= 180; deg += 5) {
        const double a = deg * M_PI / 180.0;
        const double len = deg % 10 == 0 ? 10 : 5;
        // Sine is negated because image y grows downward, so 90 degrees points straight up.
        const QPointF dir(std::cos(a), -std::sin(a));
        p.drawLine(centre + dir * r, centre + dir * (r - len));
        if (deg % 30 == 0) {
            const QPointF at = centre + dir * (r - 20);
            p.drawText(QRectF(at.x() - 12, at.y() - 6, 24, 12), Qt::AlignCenter, QString::number(deg));
        }
    }
    p.drawEllipse(centre, 2, 2);

    // generic tooth outlines along the top: incisors to a molar, about life size
    double x = 40;
    const double base = 70;
    const struct { double w, h; bool molar; } teeth[] = {
        {8.5, 10.5, false}, {6.5, 9.5, false}, {7.5, 10, false}, {7, 8, false}, {10, 7.5, true}};
    for (const auto& t : teeth) {
        const double wPx = t.w * kPxPerMm;
        tooth(p, QPointF(x + wPx / 2, base), wPx, t.h * kPxPerMm, t.molar);
        x += wPx + 12;
    }
    return img;
}

}  // namespace quendra::imaging
