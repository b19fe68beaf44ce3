/*
 * Renders each help card's picture from the schematic skull. Model millimetres map to card pixels
 * through one scale and origin. Every outline except the airway is stroked in red, and
 * construction lines are added for XI, DC and OCLP. The landmark dot and the labelled box are
 * drawn last, so they lie on top.
 */
#include "intake/core/CardPicture.h"

#include "intake/core/SkullModel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace quendra::intake {
namespace {

// Model millimetres to card pixels: N falls where the first two cards draw their square over it.
constexpr double kScale = 2.5;
constexpr double kOriginX = 191;
constexpr double kOriginY = 76.6;

QPointF toCard(QPointF m)
{
    // Model point (0,0) maps to (191, 76.6); (10,4) maps to (191+25, 76.6+10) = (216, 86.6).
    return QPointF(kOriginX + kScale * m.x(), kOriginY + kScale * m.y());
}

}  // namespace

QSize cardPictureSize()
{
    return QSize(488, 434);
}

QPointF cardPicturePoint(const QString& landmark)
{
    return toCard(skull::landmark(landmark));
}

QImage drawCardPicture(const QString& landmark)
{
    // Checked first, so skull::landmark is never asked for a name it lacks.
    if (!skull::hasLandmark(landmark))
        return {};
    QImage img(cardPictureSize(), QImage::Format_RGB32);
    img.fill(cardGround);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(QPen(QColor::fromRgb(cardLine), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    for (const skull::Outline& o : skull::outlines()) {
        // The airway is left out; only the skull and face outlines appear on cards.
        if (o.part == skull::Part::Airway)
            continue;
        p.drawPath(skull::path(o, toCard));
    }

    // Construction lines of the landmarks that are found by a construction.
    QPen construction(QColor(0, 0, 0), 1.4, Qt::DashLine);
    p.setPen(construction);
    // For XI: the ramus rectangle, mapped corner by corner, with both its diagonals.
    if (landmark == QLatin1String("XI")) {
        const QRectF r = skull::ramusRectangle();
        const QRectF c(toCard(r.topLeft()), toCard(r.bottomRight()));
        p.drawRect(c);
        p.drawLine(c.topLeft(), c.bottomRight());
        p.drawLine(c.topRight(), c.bottomLeft());
    } else if (landmark == QLatin1String("DC")) {
        p.drawLine(toCard(skull::landmark(QStringLiteral("BA"))), toCard(skull::landmark(QStringLiteral("N"))));
    } else if (landmark == QLatin1String("OCLP")) {
        // The offsets are in model millimetres, so at scale 2.5 the line runs 30 px beyond OCLP
        // and 15 px beyond IS.
        p.drawLine(toCard(skull::landmark(QStringLiteral("OCLP")) + QPointF(-12, 1)),
                   toCard(skull::landmark(QStringLiteral("IS")) + QPointF(6, 0)));
    }

    const QPointF at = cardPicturePoint(landmark);
    p.setPen(QPen(Qt::white, 3.0));
    p.setBrush(Qt::black);
    p.drawEllipse(at, 8.0, 8.0);

    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    const QFontMetricsF fm(f);
    // The width is the label's advance plus 20 px of padding and the height is the font height
    // plus 8, placed 8 px from the top-left corner.
    const QRectF box(8, 8, fm.horizontalAdvance(landmark) + 20, fm.height() + 8);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(box);
    p.drawText(box, Qt::AlignCenter, landmark);
    p.end();
    return img;
}

}  // namespace quendra::intake
