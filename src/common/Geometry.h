#pragma once
// The plane-geometry routines every measurement is built from. Points are (x, y) in millimetres
// of the radiograph picture, y growing downward (up on the screen is a smaller y).
//
// Precision: coordinates come in as single-precision numbers; slopes, feet, intersections and
// midpoints are stored in single precision while the arithmetic combining them runs in double;
// distances and angles are returned in double. Callers convert results to single precision.
//
// Errors: a result that does not exist (a ray or line of zero length, two parallel or identical
// lines, or an intermediate out of the single-precision range) throws GeometryError. A
// computation treats it as a division by zero: it stops, reports it and has the landmarks placed
// again. Vertical and horizontal lines and rays are ordinary input and have exact results.
#include <QPointF>
#include <stdexcept>

namespace quendra {

class GeometryError : public std::domain_error {
public:
    using std::domain_error::domain_error;
};

// |a - b|.
double DiffAssoluta(double a, double b);

// arctan(a / b) in degrees. With b = 0 the angle is 90 (a > 0) or -90 (a < 0); a = b = 0 has no
// direction and throws.
double ArcoTangGradi(double a, double b);

// The angle at the vertex P1 from the ray P1->P2 to the ray P1->P3, counter-clockwise as seen on
// the screen, in degrees from 0 (inclusive) to 360 (exclusive). Rays in the same direction give
// 0. Throws when P2 or P3 coincides with P1.
double AngoloVertice(float x1, float y1, float x2, float y2, float x3, float y3);

// sqrt(|x1 - x2|^2 + |y1 - y2|^2).
double Distanza(double x1, double y1, double x2, double y2);

// Foot of the perpendicular from P3 onto the line P1P2: (x1, y3) on a vertical line, (x3, y1) on
// a horizontal one. Throws when P1 = P2.
float ProiezioneX(float x1, float y1, float x2, float y2, float x3, float y3);
float ProiezioneY(float x1, float y1, float x2, float y2, float x3, float y3);

// Intersection of the line P1P2 with the line P3P4; either line may be vertical or horizontal.
// Throws when a line has zero length or the lines are parallel (identical lines included).
float IntersezioneX(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
float IntersezioneY(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);

// Distance of P3 from the line P1P2, signed by the side in x of P3 against its foot: positive
// when P3 lies at a greater x than the foot, negative at a smaller x, 0 on the line. On a
// horizontal line every point lies straight above or below its foot; there the sign follows y:
// positive below the line on the screen (greater y), negative above. Throws when P1 = P2.
double DistanzaPuntoRetta(float x1, float y1, float x2, float y2, float x3, float y3);

// |x1 + x2| / 2 and |y1 + y2| / 2: the midpoint, picture coordinates never being negative.
float PuntoMedioX(float x1, float y1, float x2, float y2);
float PuntoMedioY(float x1, float y1, float x2, float y2);

// The same routines with each point passed as one value (its coordinates taken in single
// precision), in the argument order of the routines above.
double AngoloVertice(QPointF vertex, QPointF p2, QPointF p3);
double Distanza(QPointF p1, QPointF p2);
QPointF Proiezione(QPointF p1, QPointF p2, QPointF p3);
QPointF Intersezione(QPointF p1, QPointF p2, QPointF p3, QPointF p4);
double DistanzaPuntoRetta(QPointF p1, QPointF p2, QPointF p3);
QPointF PuntoMedio(QPointF p1, QPointF p2);

}  // namespace quendra
