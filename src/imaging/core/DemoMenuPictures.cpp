/*
 * Draws the four demonstration pictures with QPainter, saves them into a folder and reads them
 * back, falling back to a drawn picture. Each make function builds its image anew, at a fixed size
 * and with fixed colours, and shares no state with the others. The name functions give the file
 * each picture is kept under. QImage::save picks the format from that suffix, so the ball and logo
 * are written as BMP and the background and balloon as PNG, which keeps the balloon's
 * transparency. writeDemoPictures draws all four before saving any. loadDemoPicture looks for one
 * of those names across folders in order and returns the caller's drawn picture when no folder
 * yields one.
 */
#include "imaging/core/DemoMenuPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "imaging/core/ChosenFile.h"
#include "imaging/core/ImageTypes.h"
#include "imaging/core/PictureGuard.h"

namespace quendra::imaging::demo {

QImage makeBallPicture()
{
    // drawn in colour, then brought to a palette of 256 entries: black stays exactly black,
    // the key colour the balls are drawn with
    QImage rgb(49, 49, QImage::Format_RGB32);
    // The fill matters because a new Format_RGB32 image starts uninitialised, and every pixel
    // outside the ellipse must be the exact black that becomes palette entry 0.
    rgb.fill(qRgb(0, 0, 0));
    QPainter p(&rgb);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The focal point sits up and to the left of the centre, so the white highlight falls there
    // and the rim fades to the dark blue stop.
    QRadialGradient g(QPointF(18, 17), 30, QPointF(16, 14));
    g.setColorAt(0.0, QColor(255, 255, 255));
    g.setColorAt(0.25, QColor(170, 200, 255));
    g.setColorAt(1.0, QColor(20, 40, 140));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, 46, 46));
    p.end();
    // no pixel of the ball itself may be taken for the black key
    for (int y = 0; y < rgb.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(rgb.scanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = line[x];
            // Pixels whose channels sum to less than 24, the dimmest antialiased fringe, are
            // snapped to exact black and join the key: (4, 8, 10) sums to 22 and turns black,
            // while (10, 10, 10) sums to 30 and keeps its colour.
            if (c != qRgb(0, 0, 0) && qRed(c) + qGreen(c) + qBlue(c) < 24)
                line[x] = qRgb(0, 0, 0);
        }
    }
    // the palette: black, then 255 steps along the ball's own gradient
    QVector<QRgb> table{qRgb(0, 0, 0)};
    const QColor stops[3] = {QColor(255, 255, 255), QColor(170, 200, 255), QColor(20, 40, 140)};
    for (int i = 0; i < 255; ++i) {
        // t runs from 0 to 1 over the 255 entries, blending white to light blue below 0.25 and
        // light blue to dark blue above it; for i = 127, t = 0.5 and u = 1/3, which rounds to
        // (120, 147, 217).
        const double t = i / 254.0;
        const double u = t < 0.25 ? t / 0.25 : (t - 0.25) / 0.75;
        const QColor& a = stops[t < 0.25 ? 0 : 1];
        const QColor& b = stops[t < 0.25 ? 1 : 2];
        table.push_back(qRgb(int(std::lround(a.red() + (b.red() - a.red()) * u)),
                             int(std::lround(a.green() + (b.green() - a.green()) * u)),
                             int(std::lround(a.blue() + (b.blue() - a.blue()) * u))));
    }
    // The table has black at index 0 plus 255 gradient steps, 256 entries in all; the flags ask
    // for no dithering, so the black surround is not scattered with other entries.
    return rgb.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither | Qt::AvoidDither);
}

QImage makeLogoPicture()
{
    QImage img(71, 34, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 71, 34);
    g.setColorAt(0, QColor(30, 90, 200));
    g.setColorAt(1, QColor(10, 30, 90));
    // The gradient covers the whole image, so the uninitialised buffer never shows; antialiasing
    // is switched on only after this fill, for the frame and the shapes.
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(255, 255, 255), 2));
    p.setBrush(Qt::NoBrush);
    // The 2-pixel pen is centred on a rectangle inset by 2, so the frame's outer edge falls at 1
    // and 70, inside the 71 x 34 image.
    p.drawRoundedRect(QRectF(2, 2, 67, 30), 6, 6);
    // a stylised tooth: the practice's mark
    QPainterPath tooth;
    tooth.moveTo(14, 9);
    tooth.cubicTo(8, 9, 8, 18, 12, 20);
    tooth.lineTo(14, 27);
    tooth.lineTo(17, 21);
    tooth.lineTo(20, 27);
    tooth.lineTo(22, 20);
    tooth.cubicTo(26, 18, 26, 9, 20, 9);
    tooth.cubicTo(18, 10, 16, 10, 14, 9);
    // The tooth is filled without an outline, and the two amber circles that follow keep the same
    // no-pen setting.
    p.setBrush(QColor(255, 255, 255));
    p.setPen(Qt::NoPen);
    p.drawPath(tooth);
    p.setBrush(QColor(255, 210, 60));
    p.drawEllipse(QRectF(33, 10, 14, 14));
    p.drawEllipse(QRectF(50, 10, 14, 14));
    p.end();
    return img;
}

QImage makeDragBackground()
{
    QImage img(640, 480, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, 330);
    sky.setColorAt(0, QColor(70, 130, 210));
    sky.setColorAt(1, QColor(190, 220, 250));
    // The sky stops at y 330, and every control point of both hill curves lies at or above that
    // line, so the closed hill shape covers everything below it and no pixel is left unpainted.
    p.fillRect(QRect(0, 0, 640, 330), sky);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    // Alpha 220 lets the sky show faintly through; where two cloud ellipses overlap, the white is
    // laid twice and looks denser.
    p.setBrush(QColor(255, 255, 255, 220));
    for (const QRectF& cloud : {QRectF(60, 60, 120, 40), QRectF(110, 45, 90, 45), QRectF(400, 90, 150, 45),
                                QRectF(450, 70, 90, 45)})
        p.drawEllipse(cloud);
    QPainterPath hills;
    hills.moveTo(0, 330);
    hills.cubicTo(160, 250, 300, 300, 420, 280);
    hills.cubicTo(520, 265, 600, 300, 640, 290);
    hills.lineTo(640, 480);
    hills.lineTo(0, 480);
    hills.closeSubpath();
    p.setBrush(QColor(80, 150, 70));
    p.drawPath(hills);
    // This band covers the lowest 80 rows and is painted after the hills, so it lies on top of
    // them.
    p.fillRect(QRect(0, 400, 640, 80), QColor(60, 120, 55));
    p.end();
    return img;
}

QImage makeBalloonPicture()
{
    QImage img(96, 144, QImage::Format_ARGB32);
    // The image starts fully transparent, so only the balloon, knot and string are opaque.
    img.fill(qRgba(0, 0, 0, 0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QRadialGradient g(QPointF(36, 34), 60, QPointF(30, 28));
    g.setColorAt(0, QColor(255, 170, 170));
    g.setColorAt(0.4, QColor(230, 40, 40));
    g.setColorAt(1, QColor(120, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(8, 4, 80, 92));
    QPainterPath knot;
    knot.moveTo(44, 95);
    knot.lineTo(52, 95);
    // The knot's lower tip at (48, 102) is where the string starts; the string ends at y 142,
    // inside the 144-pixel height.
    knot.lineTo(48, 102);
    knot.closeSubpath();
    p.setBrush(QColor(150, 10, 10));
    p.drawPath(knot);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath string;
    string.moveTo(48, 102);
    string.cubicTo(40, 115, 56, 125, 46, 142);
    p.drawPath(string);
    p.end();
    return img;
}

QString ballFileName() { return QStringLiteral("ball.bmp"); }
QString logoFileName() { return QStringLiteral("logo.bmp"); }
QString backgroundFileName() { return QStringLiteral("background.png"); }
QString balloonFileName() { return QStringLiteral("balloon.png"); }
QString picturesFolderName() { return QStringLiteral("demos"); }

bool writeDemoPictures(const QString& folder, QString* error)
{
    QDir dir(folder);
    // The folder is made only when it is missing; if making it fails, `error` gets the folder's
    // path rather than a file's.
    if (!dir.exists() && !QDir().mkpath(folder)) {
        if (error)
            *error = folder;
        return false;
    }
    // All four pictures are drawn here, before the first save.
    const std::pair<QString, QImage> pictures[] = {
        {ballFileName(), makeBallPicture()},
        {logoFileName(), makeLogoPicture()},
        {backgroundFileName(), makeDragBackground()},
        {balloonFileName(), makeBalloonPicture()},
    };
    for (const auto& [name, picture] : pictures) {
        const QString path = dir.filePath(name);
        // Saving stops at the first failure, and `error` gets that file's path; files saved before
        // it stay on disk.
        if (!picture.save(path)) {
            if (error)
                *error = path;
            return false;
        }
    }
    return true;
}

QImage loadDemoPicture(const QStringList& folders, const QString& fileName, const QImage& drawn)
{
    // Folders are tried in the given order and the first file that reads and decodes wins; an
    // empty list goes straight to `drawn`.
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo::exists(path))
            continue;
        // a file beside the program is still a file: read as any chosen one, decoded through the gate
        QByteArray bytes;
        // The read is capped at maxPictureBytes(); a file that fails to read is passed over like a
        // missing one, and the search moves to the next folder.
        if (readChosenFile(path, maxPictureBytes(), &bytes) != ChosenFile::Ok)
            continue;
        const QImage img = decodeGuarded(bytes);
        // A file that decodes to a null image is also passed over rather than returned.
        if (!img.isNull())
            return img;
    }
    return drawn;
}

}  // namespace quendra::imaging::demo
