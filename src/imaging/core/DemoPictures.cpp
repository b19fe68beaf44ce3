/*
 * Draws the head-and-shoulders sample picture on white and writes it as a JPEG. demoGirlWhitePatch
 * is the single source of the teeth rectangle, and makeDemoGirlPicture paints that same rectangle,
 * so the place reported to callers and the pixels drawn always agree.
 */
#include "imaging/core/DemoPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

namespace quendra::imaging {

QRect demoGirlWhitePatch()
{
    return QRect(110, 130, 13, 7);
}

QImage makeDemoGirlPicture()
{
    QImage img(240, 300, QImage::Format_RGB32);
    // White comes first because a Format_RGB32 image starts uninitialised and the background must
    // be pure white.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);

    // shoulders and a blouse, down to the lower edge
    QPainterPath body;
    // Shapes are painted in order, each over the ones before it, so the order below sets the
    // layering.
    body.moveTo(16, 300);
    body.cubicTo(18, 222, 60, 196, 96, 186);
    body.lineTo(140, 186);
    body.cubicTo(180, 196, 222, 222, 224, 300);
    body.closeSubpath();
    p.setBrush(QColor(176, 62, 84));
    p.drawPath(body);
    // neck
    p.setBrush(QColor(222, 176, 146));
    p.drawRect(QRectF(100, 150, 36, 46));
    p.drawEllipse(QRectF(94, 176, 48, 20));
    // hair behind the head, falling to the shoulders
    p.setBrush(QColor(92, 58, 34));
    p.drawEllipse(QRectF(62, 34, 110, 136));
    p.drawRect(QRectF(64, 100, 106, 92));
    // face
    p.setBrush(QColor(232, 188, 156));
    p.drawEllipse(QRectF(76, 52, 80, 104));
    // fringe
    p.setBrush(QColor(92, 58, 34));
    QPainterPath fringe;
    fringe.moveTo(74, 96);
    fringe.cubicTo(76, 52, 108, 40, 118, 42);
    fringe.cubicTo(140, 40, 160, 58, 158, 96);
    fringe.cubicTo(148, 72, 128, 66, 116, 66);
    fringe.cubicTo(100, 68, 84, 76, 74, 96);
    p.drawPath(fringe);
    // eyes and brows
    p.setBrush(QColor(60, 48, 40));
    p.drawEllipse(QRectF(96, 98, 10, 7));
    p.drawEllipse(QRectF(126, 98, 10, 7));
    p.setPen(QPen(QColor(92, 58, 34), 2));
    p.drawLine(QPointF(94, 92), QPointF(108, 90));
    p.drawLine(QPointF(124, 90), QPointF(138, 92));
    // nose
    p.setPen(QPen(QColor(196, 146, 118), 2));
    p.drawLine(QPointF(116, 106), QPointF(113, 120));
    p.drawLine(QPointF(113, 120), QPointF(119, 121));
    // the smile: lips round pure-white teeth
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(186, 70, 80));
    p.drawEllipse(QRectF(104, 126, 25, 15));
    // With antialiasing off, the patch's edges come out as whole pure-white pixels rather than
    // blends with the lips around them.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::white);
    // The patch covers x 110..122 and y 130..136, all inside the lips ellipse drawn just before
    // it, so lip colour rings it on every side.
    p.drawRect(demoGirlWhitePatch());
    p.end();
    return img;
}

QString demoGirlRelativePath()
{
    return QStringLiteral("images/girl.jpg");
}

bool writeDemoGirlPicture(const QString& path)
{
    // The result of mkpath is not checked; if the folder cannot be made, the save fails and the
    // function returns false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // the best quality keeps the white background and the patch pure white
    return makeDemoGirlPicture().save(path, "JPG", 100);
}

}  // namespace quendra::imaging
