/*
 * Paints the program's pictures in code, with no image files: a splash emblem, the start window's
 * background, a side panel, two start-menu buttons, the card icon and toolbar icons picked by key.
 * All but startBackground begin on blank's transparent pixmap, so anything not painted stays
 * see-through. Most of them reuse drawProfile, which maps a fixed 100 by 100 design onto any
 * rectangle, so one outline serves sizes from a 13-pixel icon corner to a full-height background.
 */
#include "patients/StartPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace quendra::startpictures {

namespace {

// Outline colours shared by several of the pictures below.
const QColor Teal(0, 128, 128);
const QColor DarkTeal(0, 64, 64);

// A skull profile in side view with a few landmark dots, the program's emblem.
void drawProfile(QPainter& p, const QRectF& r, const QColor& line, bool dots)
{
    // save and restore wrap the transform, pen and brush changes, so a caller such as cardIcon can
    // go on drawing in its own pixel coordinates after the profile.
    p.save();
    p.translate(r.topLeft());
    // The path is laid out in a 0 to 100 square. With r at 14,12 and 68 by 70, as in splashEmblem,
    // x 50 lands at 14 + 50 × 0.68 = 48 pixels. Pen widths scale as well, so the 3.0 pen is about
    // 2 pixels wide there.
    p.scale(r.width() / 100.0, r.height() / 100.0);
    QPainterPath skull;
    skull.moveTo(70, 88);
    skull.cubicTo(78, 70, 92, 60, 90, 40);
    skull.cubicTo(88, 14, 64, 4, 44, 8);
    skull.cubicTo(22, 12, 10, 30, 14, 50);
    skull.cubicTo(16, 60, 20, 62, 22, 66);
    skull.lineTo(18, 72);
    skull.cubicTo(22, 76, 24, 78, 26, 80);
    skull.cubicTo(26, 90, 34, 94, 46, 92);
    skull.lineTo(52, 92);
    QPen pen(line, 3.0);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(skull);
    QPen thin(line, 1.5, Qt::DashLine);
    p.setPen(thin);
    p.drawLine(QPointF(24, 40), QPointF(74, 52));  // a reference plane
    p.drawLine(QPointF(30, 78), QPointF(70, 66));
    // The six red landmark dots are drawn only on request; the background and the card icon leave
    // them out.
    if (dots) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 30));
        for (const QPointF& d : {QPointF(16, 38), QPointF(24, 66), QPointF(34, 90), QPointF(62, 36),
                                 QPointF(74, 52), QPointF(46, 60)})
            p.drawEllipse(d, 2.6, 2.6);
    }
    p.restore();
}

// QPixmap's pixels are undefined until painted, so every picture that leaves some pixels unpainted
// starts from this transparent fill.
QPixmap blank(int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

}  // namespace

QPixmap splashEmblem()
{
    QPixmap pm = blank(96, 96);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Centre 48,48 is the middle of the 90-wide circle drawn at 3,3, so the gradient's radius of
    // 46 reaches just past its edge.
    QRadialGradient g(48, 48, 46);
    g.setColorAt(0, QColor(235, 250, 250));
    g.setColorAt(1, QColor(170, 215, 215));
    p.setBrush(g);
    p.setPen(QPen(Teal, 2));
    p.drawEllipse(QRectF(3, 3, 90, 90));
    drawProfile(p, QRectF(14, 12, 68, 70), DarkTeal, true);
    return pm;
}

QPixmap startBackground(const QSize& size)
{
    // blank is not used here because the gradient fills every pixel.
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(18, 40, 44));
    g.setColorAt(1, QColor(4, 14, 16));
    p.fillRect(pm.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    // At 10% opacity the profile is a faint watermark. Its rectangle is square, 0.9 of the height
    // on a side, starting at 55% of the width: at 800 by 600 it spans x 440 to 980, so part of it
    // falls beyond the right edge.
    p.setOpacity(0.10);
    drawProfile(p, QRectF(size.width() * 0.55, size.height() * 0.05, size.height() * 0.9, size.height() * 0.9),
                QColor(120, 220, 220), false);
    return pm;
}

QPixmap sidePicture()
{
    QPixmap pm = blank(120, 200);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 200);
    g.setColorAt(0, QColor(30, 60, 66));
    g.setColorAt(1, QColor(10, 24, 28));
    p.setBrush(g);
    p.setPen(QPen(Teal, 2));
    p.drawRoundedRect(QRectF(2, 2, 116, 196), 8, 8);
    drawProfile(p, QRectF(8, 40, 104, 110), QColor(150, 230, 230), true);
    return pm;
}

QPixmap imageProcessingButton()
{
    QPixmap pm = blank(56, 48);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(225, 235, 240));
    p.drawRect(QRectF(5, 5, 46, 38));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 120, 170));
    QPolygonF hills{QPointF(7, 41), QPointF(20, 22), QPointF(30, 33), QPointF(38, 26), QPointF(49, 41)};
    p.drawPolygon(hills);
    p.setBrush(QColor(240, 190, 40));
    p.drawEllipse(QPointF(40, 14), 5, 5);
    return pm;
}

QPixmap methodologyButton()
{
    QPixmap pm = blank(56, 48);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(250, 248, 235));
    p.drawRect(QRectF(8, 4, 40, 40));
    p.setPen(QPen(QColor(200, 30, 30), 2));
    p.drawLine(QPointF(14, 36), QPointF(28, 12));
    p.drawLine(QPointF(28, 12), QPointF(42, 34));
    p.setPen(QPen(QColor(30, 90, 160), 2));
    // Qt gives arc angles in sixteenths of a degree: this arc starts at 200° and sweeps 140°.
    p.drawArc(QRectF(18, 16, 20, 20), 200 * 16, 140 * 16);
    p.setBrush(QColor(40, 40, 40));
    p.setPen(Qt::NoPen);
    // The dots sit on the two line ends and the apex they share.
    for (const QPointF& d : {QPointF(14, 36), QPointF(28, 12), QPointF(42, 34)})
        p.drawEllipse(d, 2.5, 2.5);
    return pm;
}

QIcon cardIcon()
{
    QPixmap pm = blank(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 250, 245));
    p.setPen(QPen(DarkTeal, 1.5));
    p.drawRoundedRect(QRectF(2, 4, 28, 24), 3, 3);
    // The profile is squeezed into 13 by 18 on the card's left; the three lines at x 19 to 27 fill
    // the right side.
    drawProfile(p, QRectF(4, 7, 13, 18), Teal, false);
    p.setPen(QPen(DarkTeal, 1.5));
    for (int y : {12, 17, 22})
        p.drawLine(QPointF(19, y), QPointF(27, y));
    return QIcon(pm);
}

// Keys are matched exactly. A key that matches no branch gets a transparent 32 by 32 icon, because
// nothing is painted on it.
QIcon toolbarIcon(const QString& key)
{
    QPixmap pm = blank(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen ink(QColor(30, 30, 30), 2);
    p.setPen(ink);
    if (key == QLatin1String("Schermo")) {  // a monitor
        p.setBrush(QColor(170, 210, 235));
        p.drawRect(QRectF(4, 5, 24, 17));
        p.drawLine(QPointF(16, 22), QPointF(16, 27));
        p.drawLine(QPointF(10, 27), QPointF(22, 27));
    } else if (key == QLatin1String("Camera")) {
        p.setBrush(QColor(90, 90, 100));
        p.drawRoundedRect(QRectF(3, 9, 26, 17), 3, 3);
        p.setBrush(QColor(190, 220, 240));
        p.drawEllipse(QPointF(16, 17.5), 5.5, 5.5);
        p.setBrush(QColor(90, 90, 100));
        p.drawRect(QRectF(10, 5, 9, 4));
    } else if (key == QLatin1String("Cancella")) {  // a red cross
        p.setPen(QPen(QColor(200, 20, 20), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 7), QPointF(25, 25));
        p.drawLine(QPointF(25, 7), QPointF(7, 25));
    } else if (key == QLatin1String("Cerca")) {  // a magnifying glass
        p.setBrush(QColor(210, 235, 245));
        p.drawEllipse(QPointF(13, 13), 8, 8);
        p.setPen(QPen(QColor(30, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(19, 19), QPointF(27, 27));
    } else if (key == QLatin1String("Elenco")) {  // a list
        // For each row a small teal square sits to the left of the line, centred on the same y.
        for (int y : {8, 15, 22}) {
            p.setBrush(QColor(0, 128, 128));
            p.drawRect(QRectF(4, y - 2, 4, 4));
            p.drawLine(QPointF(11, y), QPointF(28, y));
        }
    } else if (key == QLatin1String("CartellaCl")) {  // a folder
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(3, 9, 26, 18));
        p.drawRect(QRectF(3, 6, 11, 4));
    } else if (key == QLatin1String("Nuovo")) {  // a sheet with a plus
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 3, 18, 25));
        p.setPen(QPen(QColor(0, 140, 0), 3));
        p.drawLine(QPointF(21, 20), QPointF(29, 20));
        p.drawLine(QPointF(25, 16), QPointF(25, 24));
    } else if (key == QLatin1String("Menu")) {  // a house
        p.setBrush(QColor(230, 230, 220));
        p.drawPolygon(QPolygonF{QPointF(4, 16), QPointF(16, 5), QPointF(28, 16)});
        p.drawRect(QRectF(8, 16, 16, 12));
    } else if (key == QLatin1String("Analisi")) {  // a profile with landmarks
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 3, 26, 26));
        // The same emblem as the splash, with its dots, scaled into 22 by 22 on a white square.
        drawProfile(p, QRectF(5, 5, 22, 22), QColor(0, 100, 100), true);
    }
    return QIcon(pm);
}

}  // namespace quendra::startpictures
