/*
 * Plane geometry in screen coordinates, where y grows downward: absolute differences, angles in
 * degrees, distances, perpendicular feet, line intersections, signed point-to-line distances and
 * midpoints. The float overloads work through the helpers direction, foot and intersection, which
 * compute in double and convert each intermediate result to float through single; the QPointF
 * overloads convert their inputs with toSingle and take the same paths. Undefined geometry (a
 * zero-length line or ray, parallel lines, a result that is not finite) throws GeometryError
 * instead of returning a value.
 */
#include "common/Geometry.h"

#include <cmath>
#include <numbers>

#include "common/SinglePrecision.h"

namespace quendra {

namespace {

// Feet and intersections are returned in float, so the QPointF overloads also carry
// float-precision values.
struct PointS {
    float x;
    float y;
};

// Throws when the converted value is not finite, so an overflowing slope or quotient never reaches
// a caller as infinity or NaN.
float single(double v)
{
    const float f = toSingle(v);
    if (!std::isfinite(f))
        throw GeometryError("geometry: result out of range");
    return f;
}

// Screen direction of the ray from (x1, y1) to (x, y) in degrees, 0 to 360, counter-clockwise
// as seen on the screen. The slope angle t (0 to 90) is placed by quadrant; a ray along an axis
// joins the quadrant that gives it its exact direction (0, 90, 180 or 270).
double direction(float x1, float y1, float x, float y)
{
    const double dx = double(x) - double(x1);
    const double dy = double(y) - double(y1);  // negative: up on the screen
    if (dx == 0.0 && dy == 0.0)
        throw GeometryError("geometry: ray of zero length");
    // t is the angle of the absolute slope, 0 to 90, and the branches below place it by quadrant.
    // From (0,0) to (1,-1) t is 45 and the first branch gives 45; to (0,1) no earlier branch
    // holds, so the last gives 360 - 90 = 270, straight down.
    const double t = ArcoTangGradi(DiffAssoluta(y, y1), DiffAssoluta(x, x1));
    if (dx > 0 && dy <= 0)
        return t;  // up and right, or straight right
    if (dx <= 0 && dy < 0)
        return 180.0 - t;  // up and left, or straight up
    if (dx < 0 && dy >= 0)
        return 180.0 + t;  // down and left, or straight left
    return 360.0 - t;  // down and right, or straight down
}

// The foot of the perpendicular from (x3, y3) to the line through the first two points. A vertical
// or horizontal line is answered directly, because one of the two slopes would be infinite.
PointS foot(float x1, float y1, float x2, float y2, float x3, float y3)
{
    if (x1 == x2 && y1 == y2)
        throw GeometryError("geometry: line of zero length");
    if (x1 == x2)
        return {x1, y3};
    if (y1 == y2)
        return {x3, y1};
    // Slope m and perpendicular slope n meet at x. Line (0,0)-(2,2) with point (0,2): m 1, n -1, x
    // = (0 - 0 - 0 + 2) / 2 = 1, y = 1.
    const float m = single((double(y2) - y1) / (double(x2) - x1));
    const float n = single(-1.0 / m);
    const float x = single((double(m) * x1 - double(n) * x3 - y1 + y3) / (double(m) - double(n)));
    const float y = single(double(m) * x - double(m) * x1 + y1);
    return {x, y};
}

PointS intersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    if ((x1 == x2 && y1 == y2) || (x3 == x4 && y3 == y4))
        throw GeometryError("geometry: line of zero length");
    const bool vertical1 = x1 == x2;
    const bool vertical2 = x3 == x4;
    if (vertical1 && vertical2)
        throw GeometryError("geometry: parallel lines");
    // A vertical line fixes x, and the other line's slope gives y there.
    if (vertical1) {
        const float m2 = single((double(y4) - y3) / (double(x4) - x3));
        return {x1, single(double(m2) * x1 - double(m2) * x4 + y4)};
    }
    const float m1 = single((double(y2) - y1) / (double(x2) - x1));
    if (vertical2)
        return {x3, single(double(m1) * x3 - double(m1) * x1 + y1)};
    const float m2 = single((double(y4) - y3) / (double(x4) - x3));
    // Equal float slopes throw even when the two lines coincide. For (0,0)-(2,2) and (0,2)-(2,0):
    // m1 1, m2 -1, x = (0 + 2 - 0 + 0) / 2 = 1, y = 1.
    if (m1 == m2)
        throw GeometryError("geometry: parallel lines");
    const float x = single((double(m1) * x1 - double(m2) * x4 - y1 + y4) / (double(m1) - double(m2)));
    return {x, single(double(m1) * x - double(m1) * x1 + y1)};
}

}  // namespace

double DiffAssoluta(double a, double b)
{
    return std::fabs(a - b);
}

// atan(a / b) in degrees, between -90 and 90; with b zero the sign of a picks 90 or -90, and a
// zero vector throws.
double ArcoTangGradi(double a, double b)
{
    if (b == 0.0) {
        if (a == 0.0)
            throw GeometryError("geometry: angle of a zero vector");
        return a > 0 ? 90.0 : -90.0;
    }
    return std::atan(a / b) * 180.0 / std::numbers::pi;
}

// The counter-clockwise screen angle from the ray toward (x2, y2) to the ray toward (x3, y3), 0 up
// to 360. Directions 350 and 10 give -340, wrapped to 20; swapping the two points gives 340.
double AngoloVertice(float x1, float y1, float x2, float y2, float x3, float y3)
{
    const double theta2 = direction(x1, y1, x2, y2);
    const double theta3 = direction(x1, y1, x3, y3);
    const double r = theta3 - theta2;
    return r < 0 ? 360.0 + r : r;
}

double Distanza(double x1, double y1, double x2, double y2)
{
    const double dx = DiffAssoluta(x1, x2);
    const double dy = DiffAssoluta(y1, y2);
    return std::sqrt(dx * dx + dy * dy);
}

float ProiezioneX(float x1, float y1, float x2, float y2, float x3, float y3)
{
    return foot(x1, y1, x2, y2, x3, y3).x;
}

float ProiezioneY(float x1, float y1, float x2, float y2, float x3, float y3)
{
    return foot(x1, y1, x2, y2, x3, y3).y;
}

float IntersezioneX(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    return intersection(x1, y1, x2, y2, x3, y3, x4, y4).x;
}

float IntersezioneY(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    return intersection(x1, y1, x2, y2, x3, y3, x4, y4).y;
}

// Signed by which side of the foot the point lies: positive when it is right of the foot, negative
// when left. Line (0,0)-(2,2) with point (0,2): foot (1,1), distance √2, point left, so -√2. Only
// a horizontal line puts the point straight above or below its foot; there a greater y, lower on
// the screen, is positive.
double DistanzaPuntoRetta(float x1, float y1, float x2, float y2, float x3, float y3)
{
    const PointS f = foot(x1, y1, x2, y2, x3, y3);
    const double d = Distanza(f.x, f.y, x3, y3);
    if (x3 > f.x)
        return d;
    if (x3 < f.x)
        return -d;
    if (y3 == f.y)
        return 0.0;  // on the line
    return y3 > f.y ? d : -d;  // straight below or above the foot: a horizontal line
}

float PuntoMedioX(float x1, float y1, float x2, float y2)
{
    return single(std::fabs(double(x1) + double(x2)) / 2.0);
}

float PuntoMedioY(float x1, float y1, float x2, float y2)
{
    return single(std::fabs(double(y1) + double(y2)) / 2.0);
}

double AngoloVertice(QPointF vertex, QPointF p2, QPointF p3)
{
    // Converts each coordinate with toSingle, so a QPointF caller gets the same angle as the float
    // overload.
    return AngoloVertice(toSingle(vertex.x()), toSingle(vertex.y()), toSingle(p2.x()), toSingle(p2.y()),
                         toSingle(p3.x()), toSingle(p3.y()));
}

double Distanza(QPointF p1, QPointF p2)
{
    return Distanza(p1.x(), p1.y(), p2.x(), p2.y());
}

QPointF Proiezione(QPointF p1, QPointF p2, QPointF p3)
{
    const PointS f = foot(toSingle(p1.x()), toSingle(p1.y()), toSingle(p2.x()), toSingle(p2.y()),
                          toSingle(p3.x()), toSingle(p3.y()));
    return {f.x, f.y};
}

QPointF Intersezione(QPointF p1, QPointF p2, QPointF p3, QPointF p4)
{
    const PointS c = intersection(toSingle(p1.x()), toSingle(p1.y()), toSingle(p2.x()), toSingle(p2.y()),
                                  toSingle(p3.x()), toSingle(p3.y()), toSingle(p4.x()), toSingle(p4.y()));
    return {c.x, c.y};
}

double DistanzaPuntoRetta(QPointF p1, QPointF p2, QPointF p3)
{
    return DistanzaPuntoRetta(toSingle(p1.x()), toSingle(p1.y()), toSingle(p2.x()), toSingle(p2.y()),
                              toSingle(p3.x()), toSingle(p3.y()));
}

QPointF PuntoMedio(QPointF p1, QPointF p2)
{
    const float x1 = toSingle(p1.x()), y1 = toSingle(p1.y()), x2 = toSingle(p2.x()), y2 = toSingle(p2.y());
    return {PuntoMedioX(x1, y1, x2, y2), PuntoMedioY(x1, y1, x2, y2)};
}

}  // namespace quendra
