#pragma once
// The small rules of the personal analyses' data: how codes travel in list entries and stored
// point fields, which landmarks and measures are protected, and the point-store keys.
//
// A list entry shows a name, a fixed run of blanks and a number; the number is read back from all
// the digits the entry ends with (common/CodedItems.h), so an ID of any length comes back whole,
// whichever list it came from.
#include <QString>
#include <optional>

#include "common/CodedItems.h"
#include "common/PointStoreKey.h"

namespace quendra::personal {

// The word a measure's point field holds when the measure does not use that point.
inline const QString kExcludedPoint = QStringLiteral("EXCLUDED");

// Blanks between a measure's description and its ID: the measure editor's picker, and the method
// editor's lists and the method files.
inline constexpr int kMeasurePickerBlanks = 9;
inline constexpr int kMethodEntryBlanks = 10;

// "description, nine blanks, ID" (the measure editor's picker).
inline QString measurePickerEntry(const QString& description, qint64 id)
{
    return codedEntry(description, kMeasurePickerBlanks, id);
}

// "description, ten blanks, ID" (the method lists and each line of a method file).
inline QString methodEntry(const QString& description, qint64 id)
{
    return codedEntry(description, kMethodEntryBlanks, id);
}

// The measure ID an entry of a list or a method file ends with; no value when it ends in no digit.
inline std::optional<qint64> measureIdFromEntry(const QString& entry)
{
    return codeFromEntry(entry);
}

// True when a point field says the point is not used: the word "EXCLUDED", blanks around it
// ignored. A landmark whose name merely begins with E is an ordinary point.
inline bool isExcludedPoint(const QString& pointField)
{
    return pointField.trimmed() == kExcludedPoint;
}

// The point code of a point field (a landmark entry, name + nine blanks + code); 0 for "EXCLUDED",
// an empty field or any field that ends in no digit.
inline qint64 pointCodeOf(const QString& pointField)
{
    return codeFromEntry(pointField).value_or(0);
}

// Library codes 1 to 100 are the reserved ones that other parts of the program refer to by
// number: such a landmark cannot be deleted and its name locks when the user clicks into it.
inline constexpr qint64 kFirstReservedCode = 1;
inline constexpr qint64 kLastReservedCode = 100;
inline constexpr bool isReservedLandmarkCode(qint64 code)
{
    return code >= kFirstReservedCode && code <= kLastReservedCode;
}

// A mouse move over the library window unlocks the name box while the shown code lies from 50 to
// 500.
inline constexpr bool unlocksLandmarkName(qint64 code)
{
    return code >= 50 && code <= 500;
}

// The measure that cannot be deleted.
inline constexpr qint64 kProtectedMeasureId = 1;

}  // namespace quendra::personal
