#pragma once
// Dates as text. Shown and typed day first (dd/MM/yyyy), stored as ISO dates (yyyy-MM-dd).
#include <QDate>
#include <QString>
#include <optional>

namespace quendra {

// Reads a date typed by the user. Accepted, blanks around the text ignored:
//   d/M/yyyy, d-M-yyyy, d.M.yyyy   day first, one or two digits for day and month;
//   d/M/yy,   d-M-yy,   d.M.yy     two-digit year, placed by the window below;
//   yyyy-M-d                       ISO order, as stored (month and day may have one digit).
// The separators of one date must agree. A day or month that does not exist gives no value.
//
// Two-digit years: the program holds birth dates (patients of any age) and recent radiograph
// dates, so a two-digit year means the year with those last two digits in the window from 89
// years before the current year to 10 years after it (in 2025: 36..99 -> 1936..1999 and
// 00..35 -> 2000..2035). A four-digit year is always taken as written.
std::optional<QDate> parseUserDate(const QString& text);

// The same reading with the window placed around `currentYear` instead of today's year.
std::optional<QDate> parseUserDate(const QString& text, int currentYear);

// The year meant by a two-digit year yy (0..99) in the window around currentYear.
int expandTwoDigitYear(int yy, int currentYear);

// dd/MM/yyyy (always four year digits); an invalid date gives "".
QString formatDisplayDate(const QDate& date);

// yyyy-MM-dd; an invalid date gives "".
QString toStoredDate(const QDate& date);

// Reads the stored form strictly (yyyy-MM-dd, blanks around it ignored); anything else, the
// empty text included, gives no value.
std::optional<QDate> fromStoredDate(const QString& s);

}  // namespace quendra
