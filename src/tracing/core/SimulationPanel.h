#pragma once
// The growth period and the value boxes of the simulation panel, without a window: the caption
// and the multiplier of each growth period, the yearly growth rates, the increments they give,
// the whole number a slider takes from its box, and the mandibular rotation the cranial base
// angle suggests.
#include <array>
#include <optional>
#include <QString>

namespace quendra::tracing {

// Positions of the growth-period slider: 0 no period set, 1..8 a forecast period, 9 completed.
inline constexpr int GrowthPeriodNone = 0;
inline constexpr int GrowthPeriodCompleted = 9;

// The caption shown under the growth-period slider at `position` (0..9); empty outside.
QString growthPeriodCaption(int position);

// The multiplier of the yearly rates at `position`: 0.5 per half year up to three years, then 4
// and 5; none at 0, at 9 and outside.
std::optional<double> growthMultiplier(int position);

// The six growth increments in their panel order: N, Ba, Dc, Xi, Pm, En.
enum GrowthPoint { GrowthN, GrowthBa, GrowthDc, GrowthXi, GrowthPm, GrowthEn, GrowthPointCount };
using GrowthValues = std::array<double, GrowthPointCount>;

// Millimetres of growth a year of each point. Held as numbers, so no locale can misread them.
const GrowthValues& yearlyGrowthRates();

// The increments of a growth period: each yearly rate times the period's multiplier; none where
// the position has no multiplier.
std::optional<GrowthValues> growthIncrements(int position);

// The whole number nearest to `v`, a half going to the even neighbour (0.5 to 0, 1.5 to 2,
// 2.5 to 2, -1.5 to -2), as a slider takes the value of its box.
int roundHalfToEven(double v);

// Cranial base angles (N-S-Ba, degrees) above this suggest a forward mandibular rotation of one
// degree, below `RotationBackwardBelow` a backward one; in between none.
inline constexpr double RotationForwardAbove = 135;
inline constexpr double RotationBackwardBelow = 123;
// The rotation (+1 or -1 degree) the angle suggests; none from 123 to 135 inclusive.
std::optional<int> suggestedRotation(double cranialBaseAngle);

}  // namespace quendra::tracing
