#pragma once
// The arithmetic of the working tracing on the plain background, without a window:
//  - the registration on sella: a landmark record translated so that S lies on a clicked point;
//  - the six hand adjustments: a step of 0.3 units up, down, left or right, or a turn of
//    3.1415 / 2000 rad about the surface origin (the top-left corner, y growing downward);
//  - the freezing of the working tracing as the first tracing of a superimposition.
// Coordinates are texts in the locale (read also with '.'), written back in the general form of
// a double (up to 15 significant digits). Nothing here touches the live landmark record.
#include <QLocale>
#include <QString>
#include <array>
#include <optional>

#include "common/RecordPunti.h"

namespace quendra::tracing {

// The 34 points a working tracing holds: the x slots 0..29 and 60..63 (y at RecordPunti::yOf).
const std::array<int, 34>& workingPointSlots();

// LS is never placed; where a record is read as numbers it counts as this value.
inline constexpr double LsPlaceholder = 0.001;

// The first slot the registration needs that is empty or not a number (every x and y slot of
// the 34 points but the LS pair); no value when all can be read.
std::optional<int> firstUnreadableSlot(const RecordPunti& record, const QLocale& loc = QLocale());

// The registration copy: `record` translated by (clickX - S x, clickY - S y), the offsets taken
// in single precision as the surface's click handler has them, the sums in double precision and
// written in general form. The LS pair counts as LsPlaceholder. Slots 64..67, 72..76 are those
// of `base` (the working tracing as it was). No value when a needed slot cannot be read.
std::optional<RecordPunti> registeredOnSella(const RecordPunti& record, double clickX,
                                             double clickY, const RecordPunti& base,
                                             const QLocale& loc = QLocale());

// The six buttons.
enum class Adjustment { Right, Left, Up, Down, Clockwise, Anticlockwise };
inline constexpr double MoveStep = 0.3;
inline constexpr double TurnAngle = 3.1415 / 2000;

// Applies one adjustment to every one of the 34 points of `tracing`. False, with the record
// unchanged, when slot 0 is empty (no tracing) or any of the 68 slots is not a number.
bool adjust(RecordPunti& tracing, Adjustment how, const QLocale& loc = QLocale());

// The frozen first tracing: the texts of slots 0..63 and 68..71 of the working tracing copied
// unchanged over `frozen`; its other slots stay.
RecordPunti frozenFrom(const RecordPunti& working, const RecordPunti& frozen);

}  // namespace quendra::tracing
