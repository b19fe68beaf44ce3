#pragma once
// What the simulation panel adds to the forecast's own arithmetic (SimulationConstruction.h):
// the caption each growth period shows and the whole number a slider takes from its value box.
#include <QString>

namespace quendra::tracing {

// Positions of the growth-period slider: 0 no period set, 1..8 a forecast period, 9 completed.
inline constexpr int GrowthPeriodNone = 0;
inline constexpr int GrowthPeriodCompleted = 9;

// The caption shown under the growth-period slider at `position` (0..9); empty outside.
QString growthPeriodCaption(int position);

// The whole number nearest to `v`, a half going to the even neighbour (0.5 to 0, 1.5 to 2,
// 2.5 to 2, -1.5 to -2), as a slider takes the value of its box.
int roundHalfToEven(double v);

}  // namespace quendra::tracing
