#pragma once
// Field values between their stored form and the form a bound control shows.
//
// Stored: numbers as text with '.' decimals (the digits the user wrote), dates as ISO text
// (yyyy-MM-dd), yes/no as 0 / 1, pictures as their bytes, text and rich text as they are, an
// empty field as NULL. Shown: numbers and dates in the locale (`common/NumberText`,
// `common/DateText`), yes/no as bool, pictures as bytes (empty for none), every other kind as
// text ("" for an empty field). Rich text given as its UTF-8 bytes (a table's note as read, a
// rich-text box's text to store) stays those bytes both ways.
//
// A shown value that cannot be read in its kind is never lost: a number that is no number and a
// date that is no date are stored as typed; `storable()` then tells the caller not to write a
// date field (the data control refuses the save), while a foreign text in a number field is
// written and shown again unchanged. Widget-free: the data control and its tests use it alike.
#include <QLocale>
#include <QVariant>
#include <optional>

#include "platform/Database.h"

namespace quendra::fieldcodec {

// The stored value as a bound control shows it.
QVariant shown(FieldKind kind, const QVariant& stored, const QLocale& loc = QLocale());

// What a bound control shows, in stored form (NULL for an empty control).
QVariant stored(FieldKind kind, const QVariant& shown, const QLocale& loc = QLocale());

// False for a value a field of that kind must not be given: a date field's text that is no
// stored date. NULL is always storable.
bool storable(FieldKind kind, const QVariant& stored);

// A key given as text or number, blanks around it ignored; no value when it is no whole number.
std::optional<qint64> key(const QVariant& value);

// A text with every lone UTF-16 surrogate replaced by U+FFFD (any other value unchanged).
// SQLite reads a high surrogate and the unit after it as one pair, so a lone one would take the
// next character with it.
QVariant wellFormedText(const QVariant& value);

// Equality of two stored values as a search compares them: NULL only equals NULL, two numbers
// by value, anything else as text without regard to case.
bool sameValue(const QVariant& a, const QVariant& b);

}  // namespace quendra::fieldcodec
