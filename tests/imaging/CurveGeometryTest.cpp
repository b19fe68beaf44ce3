// The curve tool's computations: the natural cubic spline through the control points and the
// turning of the template picture. Expected values are worked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "imaging/core/CubicSpline.h"
#include "imaging/core/PictureRotation.h"
#include "imaging/core/TemplatePicture.h"

using namespace quendra::imaging;

namespace {

TEST(CubicSpline, ThreePointsEndOnTheEndsAndAreSymmetric)
{
    const std::vector<SplinePoint> pi{{0, 0}, {1, 1}, {2, 0}};
    const auto pc = cubicSpline(pi, 1000);
    ASSERT_EQ(pc.size(), 1000u);
    EXPECT_EQ(pc.front(), (SplinePoint{0, 0}));
    EXPECT_EQ(pc.back(), (SplinePoint{2, 0}));
    for (std::size_t i = 0; i < pc.size(); ++i) {
        const SplinePoint& a = pc[i];
        const SplinePoint& b = pc[pc.size() - 1 - i];
        EXPECT_NEAR(a.x, 2.0 - b.x, 1e-12) << i;
        EXPECT_NEAR(a.y, b.y, 1e-12) << i;
    }
    // with h = 1/2 the interior second derivative is 6·(0 - 2 + 0) = -12 for y; at t = 1/2 the
    // curve passes (1, 1): the sample nearest to it (t = 499/999) lies just below
    EXPECT_LT(pc[499].y, 1.0);
    EXPECT_NEAR(pc[499].y, 1.0, 1e-5);
}

TEST(CubicSpline, InteriorSecondDerivativeOfThreePoints)
{
    // y: 0, 1, 0 -> M = -12 in the middle; segment 1 cubic: c4 = -12/6/0.5 = -4, c3 = 0,
    // c2 = 1/0.5 - (0 - 12)·0.5/6 = 3, c1 = 0
    const auto seg = cubicSplineSegments({{0, 0}, {1, 1}, {2, 0}});
    ASSERT_EQ(seg.size(), 2u);
    EXPECT_DOUBLE_EQ(seg[0][3].y, -4.0);
    EXPECT_DOUBLE_EQ(seg[0][2].y, 0.0);
    EXPECT_DOUBLE_EQ(seg[0][1].y, 3.0);
    EXPECT_DOUBLE_EQ(seg[0][0].y, 0.0);
    EXPECT_DOUBLE_EQ(seg[1][2].y, -6.0);  // M(middle)/2
}

TEST(CubicSpline, CollinearEvenPointsGiveTheLine)
{
    const std::vector<SplinePoint> pi{{0, 1}, {1, 3}, {2, 5}, {3, 7}, {4, 9}};
    const auto pc = cubicSpline(pi, 1000);
    for (std::size_t i = 0; i < pc.size(); ++i) {
        const double t = double(i) / 999.0;
        EXPECT_NEAR(pc[i].x, 4.0 * t, 1e-12) << i;
        EXPECT_NEAR(pc[i].y, 1.0 + 8.0 * t, 1e-12) << i;
    }
}

TEST(CubicSpline, EqualPointsStayPut)
{
    const std::vector<SplinePoint> pi(6, SplinePoint{2.5, -3.25});
    for (const SplinePoint& p : cubicSpline(pi, 1000))
        EXPECT_EQ(p, (SplinePoint{2.5, -3.25}));
}

TEST(CubicSpline, TwoSamplesAreTheEnds)
{
    const auto pc = cubicSpline({{1, 2}, {5, 5}, {3, 4}}, 2);
    ASSERT_EQ(pc.size(), 2u);
    EXPECT_EQ(pc[0], (SplinePoint{1, 2}));
    EXPECT_EQ(pc[1], (SplinePoint{3, 4}));
}

TEST(CubicSpline, RepeatedPointDoesNotBreakTheCurve)
{
    const auto pc = cubicSpline({{0, 0}, {1, 1}, {1, 1}, {2, 0}}, 1000);
    for (const SplinePoint& p : pc)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_EQ(pc.back(), (SplinePoint{2, 0}));
}

TEST(CubicSpline, FivePointsOfUnequalCurvature)
{
    // y: 0, 1, 0, 3, 0 with h = 1/4: D = 96·(P(j+1) - 2P(j) + P(j-1)) = -192, 384, -576;
    // 4a + b = -192, a + 4b + c = 384, b + 4c = -576 give a = -624/7, b = 1152/7, c = -1296/7.
    // x: 0, 1, 2, 3, 4 lies on a line, so its second derivatives are 0.
    const std::vector<SplinePoint> pi{{0, 0}, {1, 1}, {2, 0}, {3, 3}, {4, 0}};
    std::vector<SplinePoint> m(3);
    solveTridiagonal({1, 1, 1}, {4, 4, 4}, {1, 1, 1}, {{0, -192}, {0, 384}, {0, -576}}, m);
    EXPECT_NEAR(m[0].y, -624.0 / 7, 1e-9);
    EXPECT_NEAR(m[1].y, 1152.0 / 7, 1e-9);
    EXPECT_NEAR(m[2].y, -1296.0 / 7, 1e-9);
    const auto seg = cubicSplineSegments(pi);
    ASSERT_EQ(seg.size(), 4u);
    const double half[] = {0.0, -312.0 / 7, 576.0 / 7, -648.0 / 7};  // M/2 at each segment's start
    for (std::size_t s = 0; s < 4; ++s) {
        EXPECT_NEAR(seg[s][2].y, half[s], 1e-9) << s;
        EXPECT_NEAR(seg[s][2].x, 0.0, 1e-9) << s;
    }
    // the cubic of segment 1 (from point 1 to 2) at its end, u = 1/4, meets point 2
    const auto& c = seg[1];
    const double u = 0.25;
    EXPECT_NEAR(c[0].y + c[1].y * u + c[2].y * u * u + c[3].y * u * u * u, 0.0, 1e-9);
}

TEST(Tridiagonal, ZeroFirstPivotLeavesTheSolution)
{
    std::vector<SplinePoint> x{{7, 7}, {8, 8}};
    solveTridiagonal({1, 1}, {0, 4}, {1, 1}, {{1, 1}, {2, 2}}, x);
    EXPECT_EQ(x[0], (SplinePoint{7, 7}));
    EXPECT_EQ(x[1], (SplinePoint{8, 8}));
}

QImage filled(int w, int h, QRgb c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

TEST(PictureRotation, SquareSide)
{
    EXPECT_EQ(rotationSquareSide(4, 4), 8);   // 5.657 + 2
    EXPECT_EQ(rotationSquareSide(2, 2), 5);   // 2.828 + 2
    EXPECT_EQ(rotationSquareSide(3, 4), 7);   // 5 + 2
}

TEST(PictureRotation, AnOddSquareIsPlacedWithItsHalfRoundedToEven)
{
    // 3 x 4: d = 7, c = 3.5. About (10, 10) the square starts at 6.5, which goes to 6, and the
    // picture at angle 0 fills columns 8..10 and rows 8..11; about (11, 11) it starts at 7.5,
    // which goes to 8, and the picture fills columns 10..12 and rows 10..13.
    QImage src(3, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            src.setPixel(x, y, qRgb(x * 40, y * 40, 9));
    ASSERT_EQ(rotationSquareSide(3, 4), 7);
    for (const int centre : {10, 11}) {
        SCOPED_TRACE(centre);
        const int at = centre == 10 ? 8 : 10;
        QImage dest = filled(24, 24, qRgb(255, 255, 255));
        drawRotated(dest, centre, centre, src, 0);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const bool inside = x >= at && x < at + 3 && y >= at && y < at + 4;
                EXPECT_EQ(dest.pixel(x, y), inside ? src.pixel(x - at, y - at) : qRgb(255, 255, 255))
                    << x << "," << y;
            }
    }
}

TEST(PictureRotation, QuarterTurnIsClockwise)
{
    // A B        C A
    // C D   ->   D B
    const QRgb a = qRgb(255, 0, 0), b = qRgb(0, 255, 0), c = qRgb(0, 0, 255), d = qRgb(9, 9, 9);
    QImage src(2, 2, QImage::Format_RGB32);
    src.setPixel(0, 0, a);
    src.setPixel(1, 0, b);
    src.setPixel(0, 1, c);
    src.setPixel(1, 1, d);
    QImage dest = filled(10, 10, qRgb(255, 255, 255));
    drawRotated(dest, 5, 5, src, 90);
    // find the top-left of the drawn 2 x 2 block
    QPoint at(-1, -1);
    for (int y = 0; y < 10 && at.x() < 0; ++y)
        for (int x = 0; x < 10; ++x)
            if (dest.pixel(x, y) != qRgb(255, 255, 255)) {
                at = QPoint(x, y);
                break;
            }
    ASSERT_GE(at.x(), 0);
    EXPECT_EQ(dest.pixel(at), c);
    EXPECT_EQ(dest.pixel(at + QPoint(1, 0)), a);
    EXPECT_EQ(dest.pixel(at + QPoint(0, 1)), d);
    EXPECT_EQ(dest.pixel(at + QPoint(1, 1)), b);
    int drawn = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            drawn += dest.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(drawn, 4);
}

TEST(PictureRotation, ZeroAngleKeepsThePictureWholeAndCentred)
{
    QImage src(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            src.setPixel(x, y, qRgb(x * 10, y * 10, 100));
    QImage dest = filled(8, 8, qRgb(255, 255, 255));
    drawRotated(dest, 4, 4, src, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            EXPECT_EQ(dest.pixel(x, y), inside ? src.pixel(x - 2, y - 2) : qRgb(255, 255, 255))
                << x << "," << y;
        }
}

TEST(PictureRotation, HalfTurnAndFullTurns)
{
    QImage src(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            src.setPixel(x, y, qRgb(x * 50, y * 50, 1));
    QImage half = filled(20, 20, 0xffffffff);
    QImage zero = half, full = half, back = half;
    drawRotated(half, 10, 10, src, 180);
    drawRotated(zero, 10, 10, src, 0);
    drawRotated(full, 10, 10, src, 360);
    drawRotated(back, 10, 10, src, -720);
    EXPECT_EQ(full, zero);
    EXPECT_EQ(back, zero);
    // the half turn maps the top-left source pixel to the bottom-right of the block
    QRect block;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (half.pixel(x, y) != 0xffffffff)
                block |= QRect(x, y, 1, 1);
    ASSERT_EQ(block.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(half.pixel(block.left() + 2 - x, block.top() + 1 - y) & 0xffffff,
                      src.pixel(x, y) & 0xffffff);
}

TEST(PictureRotation, NullSourceDrawsNothingAndEdgesCut)
{
    QImage dest = filled(6, 6, 0xffffffff);
    const QImage before = dest;
    drawRotated(dest, 3, 3, QImage(), 10);
    EXPECT_EQ(dest, before);
    drawRotated(dest, 0, 0, filled(40, 40, qRgb(0, 0, 0)), 30);  // larger, at the corner: no crash
    EXPECT_EQ(dest.pixel(0, 0), qRgb(0, 0, 0));
}

TEST(TemplatePicture, CentimetreTicksLieAt75Dpi)
{
    const QImage t = makeTemplatePicture();
    EXPECT_EQ(t.pixel(0, 0), qRgb(255, 255, 255));
    // only the centimetre ticks (12 pixels long) reach 10 pixels above the ruler's line, which
    // lies 30 pixels above the bottom edge; at 75 DPI a centimetre is 29.53 pixels
    const int y = t.height() - 30 - 10;
    std::vector<int> ticks;
    for (int x = 0; x < t.width(); ++x)
        if (qGray(t.pixel(x, y)) < 128)
            ticks.push_back(x);
    ASSERT_EQ(ticks.size(), 11u);
    for (std::size_t k = 0; k < ticks.size(); ++k)
        EXPECT_NEAR(ticks[k], 30 + k * 75.0 / 2.54, 1.0) << k;
}

}  // namespace
