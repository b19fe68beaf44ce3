// The simulation panel without a window: the growth periods' captions and the rounding a slider
// takes from its box.
#include <gtest/gtest.h>

#include "tracing/core/SimulationPanel.h"

using namespace quendra::tracing;

// Periods 0 to 9 each map to one caption, compared exactly, and the index is streamed so a failing
// check names the period.
TEST(SimulationPanel, EachGrowthPeriodHasItsCaption)
{
    const char* captions[] = {"Growth Period", "6 Months",  "12 Months",   "18 Months",
                              "24 Months",     "30 Months", "36 Months",   "Four Years ",
                              "Five Years",    "Growth Period Completed"};
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ(growthPeriodCaption(p), QString::fromLatin1(captions[p])) << p;
    // Indices just past either end, 10 and -1, give an empty string rather than a caption.
    EXPECT_EQ(growthPeriodCaption(10), QString());
    EXPECT_EQ(growthPeriodCaption(-1), QString());
}

TEST(SimulationPanel, ASliderTakesTheNearestWholeNumberAHalfGoingToTheEvenOne)
{
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Any other
    // value goes to the nearest whole number, so 2.4999 gives 2 and 1.75 gives 2.
    const std::pair<double, int> cases[] = {{0.5, 0},   {1.5, 2},  {2.5, 2},  {3.5, 4},
                                            {1.75, 2},  {0.35, 0}, {2.4999, 2}, {-0.5, 0},
                                            {-1.5, -2}, {-2.5, -2}, {-1.6, -2}, {7, 7}};
    for (const auto& [v, expected] : cases)
        EXPECT_EQ(roundHalfToEven(v), expected) << v;
}
