#include "common/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace quendra;

namespace {

constexpr double kAngleTol = 5e-4;  // the examples are given to three decimals

TEST(Geometry, AngleAtAVertexIsCounterClockwiseOnTheScreen)
{
    const struct {
        float x1, y1, x2, y2, x3, y3;
        double expected;
    } cases[] = {
        {50, 50, 60, 40, 40, 40, 90.000},    // both rays 45 degrees up, right and left
        {50, 50, 40, 40, 60, 40, 270.000},   // the same, swapped
        {50, 50, 40, 60, 30, 55, 329.036},   // both down-left, the ray to P2 the steeper
        {0, 0, 1, -2, 10, -3, 313.264},      // both up-right, P3 farther right and higher
        {0, 0, 10, -3, 1, -2, 46.736},       // the same, swapped
        {0, 0, 1, 1, 2, 2, 0.0},             // same direction
        {0, 0, 1, -1, -1, 1, 180.0},         // opposite directions
        // quadrant pairs away from the axes
        {0, 0, 1, -1, -1, -1, 90.0},
        {0, 0, -1, -1, -1, 1, 90.0},
        {0, 0, -1, 1, 1, 1, 90.0},
        {0, 0, 1, 1, 1, -1, 90.0},
        {0, 0, 1, -1, 1, 1, 270.0},
        // rays along the axes are ordinary input
        {50, 50, 60, 50, 50, 40, 90.0},      // right, then up
        {50, 50, 50, 40, 40, 50, 90.0},      // up, then left
        {50, 50, 40, 50, 50, 60, 90.0},      // left, then down
        {50, 50, 50, 60, 60, 50, 90.0},      // down, then right
        {50, 50, 60, 50, 40, 50, 180.0},     // right, then left
        {50, 50, 50, 40, 50, 60, 180.0},     // up, then down
        {50, 50, 60, 50, 60, 40, 45.0},      // right, then up-right
        {50, 50, 60, 40, 60, 50, 315.0},     // up-right, then right
        {50, 50, 50, 40, 60, 60, 225.0},     // up, then down-right
        {50, 50, 60, 50, 60, 50, 0.0},       // the same horizontal ray twice
    };
    for (const auto& c : cases) {
        const double a = AngoloVertice(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
        EXPECT_NEAR(a, c.expected, kAngleTol)
            << "(" << c.x1 << "," << c.y1 << ") (" << c.x2 << "," << c.y2 << ") (" << c.x3 << ","
            << c.y3 << ")";
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 360.0);
    }
    // Axis-parallel rays give exact right angles.
    EXPECT_EQ(AngoloVertice(50, 50, 60, 50, 50, 40), 90.0);
    EXPECT_EQ(AngoloVertice(50, 50, 50, 60, 50, 40), 180.0);
}

TEST(Geometry, ArctangentUsesTruePi)
{
    EXPECT_NEAR(ArcoTangGradi(1, 1), 45.0, 1e-12);
    EXPECT_NEAR(ArcoTangGradi(-1, std::sqrt(3.0)), -30.0, 1e-12);
    EXPECT_EQ(ArcoTangGradi(5, 0), 90.0);
    EXPECT_EQ(ArcoTangGradi(-5, 0), -90.0);
    EXPECT_EQ(ArcoTangGradi(0, 5), 0.0);
    EXPECT_THROW(ArcoTangGradi(0, 0), GeometryError);
    EXPECT_EQ(DiffAssoluta(3, 10), 7.0);
    EXPECT_EQ(DiffAssoluta(10, 3), 7.0);
}

TEST(Geometry, DistanceAndMidpoint)
{
    EXPECT_EQ(Distanza(0, 0, 3, 4), 5.0);
    EXPECT_EQ(Distanza(3, 4, 0, 0), 5.0);
    EXPECT_EQ(Distanza(1, 1, 1, 1), 0.0);
    EXPECT_EQ(PuntoMedioX(10, 20, 30, 40), 20.0f);
    EXPECT_EQ(PuntoMedioY(10, 20, 30, 40), 30.0f);
    EXPECT_EQ(PuntoMedioX(10.1f, 0, 10.2f, 0), float((double(10.1f) + double(10.2f)) / 2));
    EXPECT_EQ(PuntoMedio(QPointF(10, 20), QPointF(30, 40)), QPointF(20, 30));
}

TEST(Geometry, FootOfThePerpendicular)
{
    const struct {
        float x1, y1, x2, y2, x3, y3;
        float fx, fy;
    } cases[] = {
        {0, 0, 10, 10, 10, 0, 5, 5},
        {0, 0, 10, 10, 0, 10, 5, 5},
        {0, 0, 10, 10, 5, 5, 5, 5},        // a point on the line is its own foot
        {10, 0, 10, 20, 3, 7, 10, 7},      // vertical line: (x1, y3)
        {10, 20, 10, 0, 30, -5, 10, -5},
        {0, 4, 20, 4, 7, 30, 7, 4},        // horizontal line: (x3, y1)
        {20, 4, 0, 4, -3, 0, -3, 4},
        {0, 0, 10, 5, 5, 10, 8, 4},        // (5,10) - (8,4) is perpendicular to (10,5)
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ProiezioneX(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3), c.fx, 1e-5);
        EXPECT_NEAR(ProiezioneY(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3), c.fy, 1e-5);
        const QPointF f = Proiezione({c.x1, c.y1}, {c.x2, c.y2}, {c.x3, c.y3});
        EXPECT_NEAR(f.x(), c.fx, 1e-5);
        EXPECT_NEAR(f.y(), c.fy, 1e-5);
    }
}

TEST(Geometry, SignedDistanceFromALine)
{
    const struct {
        float x1, y1, x2, y2, x3, y3;
        double expected;
    } cases[] = {
        {0, 0, 10, 10, 10, 0, 7.0710678},    // foot (5, 5), 10 > 5
        {0, 0, 10, 10, 0, 10, -7.0710678},   // 0 < 5
        {0, 0, 10, 10, 5, 5, 0.0},           // on the line
        {10, 0, 10, 20, 13, 7, 3.0},         // vertical line, point to the right
        {10, 0, 10, 20, 6, 7, -4.0},         // to the left
        {10, 0, 10, 20, 10, 50, 0.0},        // on the vertical line, beyond its ends
        {0, 4, 20, 4, 7, 10, 6.0},           // horizontal line: below on the screen
        {0, 4, 20, 4, 7, 1, -3.0},           // above
        {0, 4, 20, 4, 30, 4, 0.0},           // on it
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(DistanzaPuntoRetta(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3), c.expected, 1e-5)
            << "(" << c.x3 << "," << c.y3 << ")";
        EXPECT_NEAR(DistanzaPuntoRetta(QPointF(c.x1, c.y1), QPointF(c.x2, c.y2), QPointF(c.x3, c.y3)),
                    c.expected, 1e-5);
    }
}

TEST(Geometry, IntersectionOfTwoLines)
{
    const struct {
        float x1, y1, x2, y2, x3, y3, x4, y4;
        float ix, iy;
    } cases[] = {
        {0, 0, 10, 10, 0, 10, 10, 0, 5, 5},
        {0, 0, 2, 1, 10, 0, 10, 1, 10, 5},    // second line vertical
        {10, 0, 10, 1, 0, 0, 2, 1, 10, 5},    // first line vertical
        {0, 3, 10, 3, 0, 0, 1, 1, 3, 3},      // first line horizontal
        {0, 0, 1, 1, 4, 3, 9, 3, 3, 3},       // second line horizontal
        {5, 0, 5, 9, 0, 7, 1, 7, 5, 7},       // vertical with horizontal
        {0, 0, 1, 2, 0, 6, 1, 5, 2, 4},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(IntersezioneX(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.ix, 1e-5);
        EXPECT_NEAR(IntersezioneY(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.iy, 1e-5);
        const QPointF p = Intersezione({c.x1, c.y1}, {c.x2, c.y2}, {c.x3, c.y3}, {c.x4, c.y4});
        EXPECT_NEAR(p.x(), c.ix, 1e-5);
        EXPECT_NEAR(p.y(), c.iy, 1e-5);
    }
}

TEST(Geometry, OnlyTrulyUndefinedGeometryIsAnError)
{
    const struct {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"ray to P2 of zero length", [] { AngoloVertice(5, 5, 5, 5, 9, 1); }},
        {"ray to P3 of zero length", [] { AngoloVertice(5, 5, 9, 1, 5, 5); }},
        {"foot on a zero-length line", [] { ProiezioneX(3, 3, 3, 3, 0, 0); }},
        {"foot y on a zero-length line", [] { ProiezioneY(3, 3, 3, 3, 0, 0); }},
        {"distance from a zero-length line", [] { DistanzaPuntoRetta(3, 3, 3, 3, 0, 0); }},
        {"parallel lines", [] { IntersezioneX(0, 0, 10, 10, 0, 5, 10, 15); }},
        {"parallel lines, y", [] { IntersezioneY(0, 0, 10, 10, 0, 5, 10, 15); }},
        {"a line with itself", [] { IntersezioneX(0, 0, 10, 10, 0, 0, 10, 10); }},
        {"two vertical lines", [] { IntersezioneX(1, 0, 1, 9, 4, 0, 4, 9); }},
        {"the same vertical line", [] { IntersezioneY(1, 0, 1, 9, 1, 2, 1, 5); }},
        {"two horizontal lines", [] { IntersezioneY(0, 1, 9, 1, 0, 4, 9, 4); }},
        {"first line of zero length", [] { IntersezioneX(2, 2, 2, 2, 0, 0, 1, 5); }},
        {"second line of zero length", [] { IntersezioneX(0, 0, 1, 5, 2, 2, 2, 2); }},
        {"point form, zero-length ray", [] { AngoloVertice(QPointF(1, 1), QPointF(1, 1), QPointF(2, 2)); }},
    };
    for (const auto& c : cases)
        EXPECT_THROW(c.call(), GeometryError) << c.what;

    // The error is a std::exception, so a handler for any failure also sees it.
    try {
        IntersezioneX(0, 0, 10, 10, 0, 5, 10, 15);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()), "");
    }
}

}  // namespace

namespace {

// The point forms take each coordinate in single precision, whatever the optimiser does with a
// point's two conversions. The figures have coordinates that are not exact in binary; the values
// were worked out with every coordinate first rounded to the nearest single-precision number
// (6.9119 is 6.911900043487549) and every stored intermediate rounded again.
TEST(Geometry, PointFormsTakeTheirCoordinatesInSinglePrecision)
{
    const QPointF p1(6.9119, 1.1), p2(3.3, 22.7), p3(40.3, 7.7), p4(12.1, 35.9);

    // (|6.9119 + 3.3| / 2, |1.1 + 22.7| / 2): 11.9 in double, 11.900000572... in single
    EXPECT_EQ(PuntoMedio(p1, p2), QPointF(5.105949878692627, 11.90000057220459));
    EXPECT_EQ(Proiezione(p1, p2, p3), QPointF(6.746478080749512, 2.089261770248413));
    EXPECT_EQ(Intersezione(p1, p2, p3, p4), QPointF(-1.1174651384353638, 49.117469787597656));
    EXPECT_NEAR(AngoloVertice(p1, p2, p3), 88.31123369271114, 1e-11);
}

}  // namespace
