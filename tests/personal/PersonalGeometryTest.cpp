// The personal measures' geometry: the shared family, with undefined cases as values.
#include <cmath>
#include <gtest/gtest.h>

#include "personal/core/PersonalGeometry.h"

namespace quendra::personal {
namespace {

TEST(PersonalGeometry, AnglesOnAxisParallelRaysAreExact)
{
    // y grows downward: a ray "up on the screen" has a smaller y; angles turn counter-clockwise
    // as seen on the screen, from the ray to P2 to the ray to P3.
    const QPointF v(10, 10);
    const struct {
        QPointF p2, p3;
        double degrees;
    } cases[] = {
        {{20, 10}, {10, 0}, 90},    // right, then up
        {{20, 10}, {0, 10}, 180},   // right, then left
        {{20, 10}, {10, 25}, 270},  // right, then down
        {{10, 0}, {20, 10}, 270},   // up, then right
        {{10, 20}, {10, 0}, 180},   // down, then up: the ray to P2 has no x difference
        {{20, 10}, {30, 10}, 0},    // the same direction
        {{20, 10}, {20, 0}, 45},
    };
    for (const auto& c : cases) {
        const GeometryNumber a = angleAt(v, c.p2, c.p3);
        ASSERT_TRUE(a.ok()) << c.degrees;
        EXPECT_DOUBLE_EQ(a.value, c.degrees);
    }
}

TEST(PersonalGeometry, DistancesFeetAndIntersections)
{
    EXPECT_DOUBLE_EQ(distance({0, 0}, {3, 4}).value, 5.0);
    EXPECT_DOUBLE_EQ(distance({2, 1}, {2, 8}).value, 7.0);
    EXPECT_TRUE(distance({2, 1}, {2, 1}).ok());  // two points at one place are 0 apart
    EXPECT_EQ(distance({2, 1}, {2, 1}).value, 0.0);

    // the foot on a vertical and on a horizontal line
    EXPECT_EQ(projection({2, 0}, {2, 10}, {7, 4}).value, QPointF(2, 4));
    EXPECT_EQ(projection({0, 3}, {10, 3}, {7, 9}).value, QPointF(7, 3));
    // the distance from a line is never negative
    EXPECT_DOUBLE_EQ(distanceFromLine({2, 0}, {2, 10}, {7, 4}).value, 5.0);
    EXPECT_DOUBLE_EQ(distanceFromLine({2, 0}, {2, 10}, {-3, 4}).value, 5.0);
    EXPECT_DOUBLE_EQ(distanceFromLine({0, 3}, {10, 3}, {7, 0}).value, 3.0);
    EXPECT_DOUBLE_EQ(distanceFromLine({0, 0}, {10, 10}, {5, 5}).value, 0.0);
    EXPECT_NEAR(distanceFromLine({0, 0}, {10, 20}, {5, 5}).value, std::sqrt(5.0), 1e-5);

    EXPECT_EQ(intersection({2, 0}, {2, 10}, {0, 3}, {10, 3}).value, QPointF(2, 3));
    EXPECT_EQ(intersection({0, 0}, {10, 10}, {0, 10}, {10, 0}).value, QPointF(5, 5));
    EXPECT_EQ(midpoint({10, 4}, {30, 8}).value, QPointF(20, 6));
}

TEST(PersonalGeometry, UndefinedCasesAreValuesNotEnds)
{
    EXPECT_FALSE(angleAt({5, 5}, {5, 5}, {9, 9}).ok());          // P2 on the vertex
    EXPECT_FALSE(angleAt({5, 5}, {9, 9}, {5, 5}).ok());          // P3 on the vertex
    EXPECT_FALSE(projection({1, 1}, {1, 1}, {4, 4}).ok());       // a line of no length
    EXPECT_FALSE(distanceFromLine({1, 1}, {1, 1}, {4, 4}).ok());
    EXPECT_FALSE(intersection({0, 0}, {10, 10}, {0, 5}, {10, 15}).ok());  // parallel
    EXPECT_FALSE(intersection({2, 0}, {2, 10}, {4, 0}, {4, 10}).ok());    // both vertical
    EXPECT_FALSE(intersection({0, 0}, {10, 10}, {0, 0}, {10, 10}).ok());  // the same line
}

}  // namespace
}  // namespace quendra::personal
