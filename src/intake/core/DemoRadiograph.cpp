#include "intake/core/DemoRadiograph.h"

#include "intake/core/SkullModel.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

namespace quendra::intake {
namespace {

using skull::Part;

constexpr double kMmPerPixel = 25.4 / 96.0;
// The model's origin (S) on the picture, in picture millimetres.
constexpr double kSx = 33.0;
constexpr double kSy = 26.0;

QPointF toMm(QPointF m)
{
    return QPointF(kSx + demoRadiographScale * m.x(), kSy + demoRadiographScale * m.y());
}

QPointF toPx(QPointF m)
{
    return toMm(m) / kMmPerPixel;
}

QPainterPath pathOf(Part part)
{
    return skull::path(skull::outline(part), toPx);
}

QColor grey(int v, int alpha = 255)
{
    return QColor(v, v, v, alpha);
}

// Passes of a 3x3 box blur soften the drawn edges like film does. Works on 8-bit grey.
void blur(QImage& img, int passes)
{
    const int w = img.width(), h = img.height();
    std::vector<int> src(size_t(w) * h), dst(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const uchar* line = img.constScanLine(y);
        for (int x = 0; x < w; ++x)
            src[size_t(y) * w + x] = line[x];
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sum = 0, n = 0;
                for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1); ++yy)
                    for (int xx = std::max(0, x - 1); xx <= std::min(w - 1, x + 1); ++xx) {
                        sum += src[size_t(yy) * w + xx];
                        ++n;
                    }
                dst[size_t(y) * w + x] = sum / n;
            }
        std::swap(src, dst);
    }
    for (int y = 0; y < h; ++y) {
        uchar* line = img.scanLine(y);
        for (int x = 0; x < w; ++x)
            line[x] = uchar(src[size_t(y) * w + x]);
    }
}

// Film grain from a fixed seed, so every installation gets the same picture.
void grain(QImage& img)
{
    quint32 state = 20240611u;
    for (int y = 0; y < img.height(); ++y) {
        uchar* line = img.scanLine(y);
        for (int x = 0; x < img.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = uchar(std::clamp(int(line[x]) + int((state >> 24) % 13) - 6, 0, 255));
        }
    }
}

}  // namespace

QPointF demoLandmarkMm(const QString& landmark)
{
    if (!skull::hasLandmark(landmark))
        return {};
    return toMm(skull::landmark(landmark));
}

QImage drawDemoRadiograph()
{
    const int n = demoRadiographPixels;
    QImage img(n, n, QImage::Format_RGB32);
    img.fill(grey(10));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Soft tissue: everything behind the profile, denser toward the back of the head.
    {
        QPainterPath soft = pathOf(Part::SoftProfile);
        soft.lineTo(toPx(QPointF(-80, 145)));
        soft.lineTo(toPx(QPointF(-80, -60)));
        soft.lineTo(toPx(QPointF(66, -60)));
        soft.closeSubpath();
        QLinearGradient g(toPx(QPointF(-40, 0)), toPx(QPointF(90, 0)));
        g.setColorAt(0, grey(78));
        g.setColorAt(1, grey(46));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(soft);
        p.setPen(QPen(grey(70), 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(pathOf(Part::SoftProfile));
        p.setPen(QPen(grey(62), 1.5));
        p.drawPath(pathOf(Part::NoseWing));
    }

    // Bone of the skull and the upper face, bounded by the frontal outline, the nose, the maxilla
    // and the cranial base.
    {
        QPainterPath bone = pathOf(Part::FrontalOuter);
        for (QPointF q : {QPointF(73, 14), QPointF(70, 28), QPointF(71, 44), QPointF(68, 52),
                          QPointF(70, 63), QPointF(55, 56), QPointF(30, 52), QPointF(21, 47),
                          QPointF(14, 46), QPointF(2, 46), QPointF(-12, 41), QPointF(-25, 40),
                          QPointF(-50, 46), QPointF(-80, 46), QPointF(-80, -60), QPointF(55, -60)})
            bone.lineTo(toPx(q));
        bone.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(grey(112));
        p.drawPath(bone);

        // Brain space inside the vault, above the cranial base: thinner than the bone around it.
        QPainterPath brain = pathOf(Part::FrontalInner);
        const skull::Outline& base = skull::outline(Part::CranialBase);
        for (QPointF q : base.points)
            brain.lineTo(toPx(q));
        brain.lineTo(toPx(QPointF(-80, 44)));
        brain.lineTo(toPx(QPointF(-80, -60)));
        brain.lineTo(toPx(QPointF(45, -60)));
        brain.closeSubpath();
        QRadialGradient rg(toPx(QPointF(-10, -40)), 100 / kMmPerPixel);
        rg.setColorAt(0, grey(66));
        rg.setColorAt(1, grey(88));
        p.setBrush(rg);
        p.drawPath(brain);

        // Air spaces: nasal cavity, maxillary sinus, frontal sinus, the pharynx.
        QPainterPath nasal;
        nasal.moveTo(toPx(QPointF(77, 9)));
        for (QPointF q : {QPointF(66, 12), QPointF(50, 16), QPointF(34, 20), QPointF(25, 26),
                          QPointF(23, 38), QPointF(22, 45.5), QPointF(55, 44.2), QPointF(70.5, 43.6),
                          QPointF(74, 34), QPointF(79, 20)})
            nasal.lineTo(toPx(q));
        nasal.closeSubpath();
        p.setBrush(grey(74));
        p.drawPath(nasal);
        p.setBrush(grey(82));
        p.drawEllipse(QRectF(toPx(QPointF(28, 26)), toPx(QPointF(50, 43))));
        p.setBrush(grey(70));
        p.drawPath(pathOf(Part::FrontalSinus));
        p.setBrush(grey(88));
        p.drawPath(pathOf(Part::Orbit));
        p.setBrush(grey(22));
        p.drawPath(pathOf(Part::Airway));
    }

    // Outlines of the cortical bone.
    p.setBrush(Qt::NoBrush);
    auto stroke = [&](Part part, int v, double w) {
        p.setPen(QPen(grey(v), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(pathOf(part));
    };
    stroke(Part::FrontalOuter, 190, 4);
    stroke(Part::FrontalInner, 160, 3);
    stroke(Part::FrontalSinus, 150, 1.5);
    stroke(Part::CranialBase, 175, 3.5);
    stroke(Part::Mastoid, 140, 2.5);
    stroke(Part::Orbit, 160, 2.5);
    stroke(Part::PterygoidFissure, 165, 2);
    stroke(Part::KeyRidge, 150, 2);

    // Palate and upper alveolar bone.
    {
        QPainterPath palate = pathOf(Part::MaxillaFront);
        palate.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(grey(140));
        p.drawPath(palate);
        stroke(Part::NasalFloor, 185, 3);
        stroke(Part::MaxillaFront, 185, 3);
    }

    // Cervical vertebrae and hyoid.
    for (Part v : {Part::Vertebra2, Part::Vertebra3, Part::Vertebra4, Part::Hyoid}) {
        p.setPen(QPen(grey(165), 2.5));
        p.setBrush(grey(118));
        p.drawPath(pathOf(v));
    }

    // Mandible: body, ramus and condyle, with its cortex and the lingual symphysis outline.
    p.setPen(QPen(grey(190), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(grey(128));
    p.drawPath(pathOf(Part::Mandible));
    stroke(Part::Symphysis, 175, 3);

    // Teeth: dense roots, denser enamel.
    for (Part t : {Part::UpperSecondMolar, Part::LowerSecondMolar, Part::UpperPremolar2,
                   Part::LowerPremolar2, Part::UpperPremolar1, Part::LowerPremolar1,
                   Part::UpperMolar, Part::LowerMolar, Part::LowerIncisor, Part::UpperIncisor}) {
        p.setPen(QPen(grey(235), 1.5));
        p.setBrush(grey(200));
        p.drawPath(pathOf(t));
    }

    // The ear rod of the head holder: a metal ring, the brightest thing on the film.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(grey(245), 3));
    p.drawPath(pathOf(Part::EarRod));
    p.setPen(QPen(grey(225), 2));
    p.drawEllipse(toPx(QPointF(-20, 27)), 9 * demoRadiographScale / kMmPerPixel,
                  9 * demoRadiographScale / kMmPerPixel);
    p.end();

    QImage grey8 = img.convertToFormat(QImage::Format_Grayscale8);
    blur(grey8, 2);
    grain(grey8);
    return grey8;
}

QByteArray demoRadiographPng()
{
    static QByteArray cached;
    if (!cached.isEmpty())
        return cached;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    drawDemoRadiograph().save(&buffer, "PNG");
    cached = bytes;
    return bytes;
}

}  // namespace quendra::intake
