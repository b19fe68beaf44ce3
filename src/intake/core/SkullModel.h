#pragma once
// A schematic lateral skull, face to the right, drawn by our own code: the outlines of bone, teeth
// and soft tissue and the positions of the cephalometric landmarks on them. The help-card pictures
// and the demonstration radiograph are both drawn from it, so a landmark is shown and placed at
// the same anatomical spot everywhere.
//
// Model coordinates are millimetres with the origin at the centre of the pituitary fossa (S),
// x growing toward the face, y growing downward.
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QVector>

namespace quendra::intake::skull {

enum class Part {
    SoftProfile,  // forehead, nose, lips, chin, neck
    NoseWing,
    FrontalOuter,
    FrontalInner,
    FrontalSinus,
    CranialBase,  // planum, sella, clivus down to basion
    Mastoid,      // occipital outline that crosses the ramus
    Orbit,
    EarRod,
    PterygoidFissure,
    NasalFloor,   // nasal spine to posterior nasal spine
    MaxillaFront, // anterior nasal spine, A point, alveolar crest, palate back to PNS
    KeyRidge,
    Mandible,
    Symphysis,    // lingual outline of the symphysis
    UpperIncisor,
    LowerIncisor,
    UpperMolar,
    LowerMolar,
    UpperSecondMolar,
    LowerSecondMolar,
    UpperPremolar1,
    UpperPremolar2,
    LowerPremolar1,
    LowerPremolar2,
    Airway,
    Vertebra2,
    Vertebra3,
    Vertebra4,
    Hyoid,
};

struct Outline {
    Part part;
    QVector<QPointF> points;  // model millimetres
    bool closed;
    bool smooth;  // drawn as a smooth curve through the points, else as a polygon
};

// Every outline, in drawing order.
const QVector<Outline>& outlines();
const Outline& outline(Part part);

// Model position of a landmark by its abbreviation (the 30 placed landmarks and LS); a null point
// for anything else.
QPointF landmark(const QString& name);
bool hasLandmark(const QString& name);

// The construction rectangle of XI (tangent to the ramus borders, the notch and the lower border).
QRectF ramusRectangle();

// A path through the outline's points after mapping each point with `map`.
template <typename Map>
QPainterPath path(const Outline& o, Map map)
{
    QVector<QPointF> p;
    p.reserve(o.points.size());
    for (const QPointF& q : o.points)
        p.push_back(map(q));
    QPainterPath result;
    if (p.isEmpty())
        return result;
    result.moveTo(p[0]);
    const int n = p.size();
    if (!o.smooth || n < 3) {
        for (int i = 1; i < n; ++i)
            result.lineTo(p[i]);
        if (o.closed)
            result.closeSubpath();
        return result;
    }
    // Catmull-Rom through every point, turned into cubic segments.
    auto at = [&](int i) {
        if (o.closed)
            return p[((i % n) + n) % n];
        return p[qBound(0, i, n - 1)];
    };
    const int segments = o.closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const QPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        result.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    if (o.closed)
        result.closeSubpath();
    return result;
}

}  // namespace quendra::intake::skull
