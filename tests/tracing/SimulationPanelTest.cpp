// The simulation panel's arithmetic without a window: the growth periods' captions and
// multipliers, the increments they give, the rounding a slider takes from its box and the
// rotation the cranial base angle suggests.
#include <gtest/gtest.h>

#include "tracing/core/SimulationPanel.h"

using namespace quendra::tracing;

TEST(SimulationPanel, EachGrowthPeriodHasItsCaptionAndMultiplier)
{
    struct Case {
        int position;
        const char* caption;
        std::optional<double> multiplier;
    };
    const Case cases[] = {
        {0, "Growth Period", std::nullopt}, {1, "6 Months", 0.5},  {2, "12 Months", 1},
        {3, "18 Months", 1.5},              {4, "24 Months", 2},   {5, "30 Months", 2.5},
        {6, "36 Months", 3},                {7, "Four Years ", 4}, {8, "Five Years", 5},
        {9, "Growth Period Completed", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(growthPeriodCaption(c.position), QString::fromLatin1(c.caption));
        EXPECT_EQ(growthMultiplier(c.position), c.multiplier);
    }
    EXPECT_EQ(growthPeriodCaption(10), QString());
    EXPECT_EQ(growthMultiplier(-1), std::nullopt);
}

TEST(SimulationPanel, IncrementsAreTheYearlyRatesTimesThePeriod)
{
    // N, Ba, Dc, Xi, Pm, En in millimetres, worked out from the rates 1, 0.7, 0.7, 0.8, 1.6, 1.
    struct Case {
        int position;
        GrowthValues expected;
    };
    const Case cases[] = {
        {1, {0.5, 0.35, 0.35, 0.4, 0.8, 0.5}},
        {3, {1.5, 1.05, 1.05, 1.2, 2.4, 1.5}},
        {4, {2, 1.4, 1.4, 1.6, 3.2, 2}},
        {5, {2.5, 1.75, 1.75, 2, 4, 2.5}},
        {8, {5, 3.5, 3.5, 4, 8, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const auto got = growthIncrements(c.position);
        ASSERT_TRUE(got.has_value());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR((*got)[i], c.expected[i], 1e-12) << i;
    }
    EXPECT_FALSE(growthIncrements(0).has_value());
    EXPECT_FALSE(growthIncrements(9).has_value());
}

TEST(SimulationPanel, ASliderTakesTheNearestWholeNumberAHalfGoingToTheEvenOne)
{
    const std::pair<double, int> cases[] = {{0.5, 0},   {1.5, 2},  {2.5, 2},  {3.5, 4},
                                            {1.75, 2},  {0.35, 0}, {2.4999, 2}, {-0.5, 0},
                                            {-1.5, -2}, {-2.5, -2}, {-1.6, -2}, {7, 7}};
    for (const auto& [v, expected] : cases)
        EXPECT_EQ(roundHalfToEven(v), expected) << v;
}

TEST(SimulationPanel, TheCranialBaseAngleSuggestsOneDegreeOfRotationOutsideItsNormalRange)
{
    const std::pair<double, std::optional<int>> cases[] = {
        {140, 1},  {135.1, 1},           {135, std::nullopt}, {130, std::nullopt},
        {123, std::nullopt}, {122.9, -1}, {120, -1},
    };
    for (const auto& [angle, expected] : cases)
        EXPECT_EQ(suggestedRotation(angle), expected) << angle;
}
