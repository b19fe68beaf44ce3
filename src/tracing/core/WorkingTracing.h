#pragma once
// The arithmetic of the working tracing on the plain background, without a window:
//  - the registration on sella: a landmark set translated so that S lies on a clicked point;
//  - the six hand adjustments: a step of 0.3 units up, down, left or right, or a turn of
//    3.1415 / 2000 rad about the surface origin (the top-left corner, y growing downward);
//  - the freezing of the working tracing as the first tracing of a superimposition.
// Everything here works on numbers. A working tracing keeps every coordinate to 15 significant
// digits, the digits it is shown and stored with, so a value read back from its text is the value
// held and a series of moves gives the same digits however it is shown in between. Nothing here
// touches the live landmark record.
#include <array>
#include <optional>

#include "common/LandmarkSet.h"
#include "common/RecordPunti.h"

namespace quendra::tracing {

// The 34 points a working tracing holds: the x slots 0..29 and 60..63 (y at RecordPunti::yOf).
const std::array<int, 34>& workingPointSlots();

// LS is never placed; in the working and frozen tracings it counts as this value.
inline constexpr double LsPlaceholder = 0.001;

// `v` kept to 15 significant digits (the general form a working tracing is written in).
double keptDigits(double v);

// `v` kept to the 7 significant digits a single-precision value is written with (CC as the
// sketch measures it).
double singleDigits(float v);

// The first slot the registration needs that has no value (every x and y slot of the 34 points
// but the LS pair); no value when all can be read.
std::optional<int> firstUnreadableSlot(const LandmarkSet& points);

// The registration copy: `points` translated by (clickX - S x, clickY - S y), the offsets taken
// in single precision as the surface's click handler has them, the sums in double precision and
// kept to 15 significant digits. The LS pair counts as LsPlaceholder. Slots 64..67, 72..76 are
// those of `base` (the working tracing as it was). No value when a needed slot has no value.
std::optional<LandmarkSet> registeredOnSella(const LandmarkSet& points, double clickX,
                                             double clickY, const LandmarkSet& base);

// The six buttons.
enum class Adjustment { Right, Left, Up, Down, Clockwise, Anticlockwise };
inline constexpr double MoveStep = 0.3;
inline constexpr double TurnAngle = 3.1415 / 2000;

// Applies one adjustment to every one of the 34 points of `tracing`, each result kept to 15
// significant digits. False, with the set unchanged, when slot 0 has no value (no tracing) or
// any of the 68 slots has none.
bool adjust(LandmarkSet& tracing, Adjustment how);

// The frozen first tracing: slots 0..63 and 68..71 of the working tracing copied unchanged over
// `frozen`; its other slots stay.
LandmarkSet frozenFrom(const LandmarkSet& working, const LandmarkSet& frozen);

}  // namespace quendra::tracing
