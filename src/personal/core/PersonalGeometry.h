#pragma once
// The geometry of the personal analyses: the one geometry family of common/Geometry.h (the same
// formulas as every analysis, exact on lines parallel to the axes), with a result that carries its
// failure as a value. A case with no answer (two coincident points, parallel lines) gives an
// Undefined result; nothing is shown, deleted or ended here: the run decides what to do with it.
#include <QPointF>

namespace quendra::personal {

template <class T>
struct GeometryResult {
    T value{};
    bool defined = false;

    bool ok() const { return defined; }
    explicit operator bool() const { return defined; }
};

using GeometryNumber = GeometryResult<double>;
using GeometryPoint = GeometryResult<QPointF>;

// The angle at `vertex` from the ray to p2 to the ray to p3, counter-clockwise as seen on the
// screen, 0 to 360 degrees. Undefined when p2 or p3 lies on the vertex.
GeometryNumber angleAt(QPointF vertex, QPointF p2, QPointF p3);

// The distance of two points (always defined).
GeometryNumber distance(QPointF p1, QPointF p2);

// The midpoint of two points (|x1 + x2| / 2, |y1 + y2| / 2).
GeometryPoint midpoint(QPointF p1, QPointF p2);

// The foot of the perpendicular from p3 to the line p1p2. Undefined when p1 = p2.
GeometryPoint projection(QPointF p1, QPointF p2, QPointF p3);

// The intersection of the line p1p2 with the line p3p4. Undefined for a line of zero length and
// for parallel (or identical) lines.
GeometryPoint intersection(QPointF p1, QPointF p2, QPointF p3, QPointF p4);

// The distance of p3 from the line p1p2, never negative: from p3 to the foot of its
// perpendicular. Undefined when p1 = p2.
GeometryNumber distanceFromLine(QPointF p1, QPointF p2, QPointF p3);

}  // namespace quendra::personal
