#pragma once
// How the image editor's commands read what was typed into their dialogs: the leading number of
// a text, the nearest whole number with halves going to the even neighbour, and bytes that must
// lie within 0..255 (anything else is an overflow).
#include <QString>
#include <optional>

#include "imaging/core/ImagingError.h"

namespace quendra::imaging::command {

// The number a text begins with: blanks are skipped, an optional sign, digits with a point as
// decimal sign and an optional exponent ("1.5e3"). A text that does not begin with a number
// reads as 0 ("abc" -> 0, "12px" -> 12, " - 3" -> -3).
double leadingNumber(const QString& text);

// The whole number nearest to v, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4);
// nothing when the result does not fit a 32-bit whole number (or v is not finite).
std::optional<int> nearestWhole(double v);
// The same for a byte argument: nothing outside 0..255 (255.5 -> 256 is outside).
std::optional<int> nearestByte(double v);

// The error a value that does not fit raises: number 6, "Overflow".
ImagingError overflowError(const QString& source);
constexpr long kOverflow = 6;

}  // namespace quendra::imaging::command
