#pragma once
// Texts of the growth and treatment forecast's construction (our own words: the construction
// tells why it drew nothing instead of stopping half-way).
#include <QString>

namespace quendra::tracing::texts {

// %1 names the point (N, BA, CC...).
inline const QString forecastPointMissing = QStringLiteral(
    "The forecast cannot be drawn: the point %1 of the tracing is missing or is not a number. "
    "Compute the analysis of this patient again.");
inline const QString forecastNoFactor = QStringLiteral(
    "The forecast cannot be drawn: the calibration factor is 0 or is not a number.");
// %1 and %2 name the two points that lie on the same spot.
inline const QString forecastSamePoint = QStringLiteral(
    "The forecast cannot be drawn: the points %1 and %2 lie on the same spot, so the direction "
    "of the growth between them is not defined.");
// %1 and %2 name the two ends of the line that does not cross the occlusal plane.
inline const QString forecastNoCrossing = QStringLiteral(
    "The forecast cannot be drawn: the line %1-%2 does not cross the occlusal plane.");

}  // namespace quendra::tracing::texts
