#pragma once
// Dates as text. Shown and typed in the order of the user's locale (its short date format: day
// first, month first or year first), always with four year digits when shown; stored as ISO
// dates (yyyy-MM-dd).
#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

namespace quendra {

// The order of day, month and year in a locale's short date format. A format that names the
// month (the C locale's "d MMM yyyy") counts by where its fields stand, like any other.
enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };
DateOrder dateOrder(const QLocale& loc = QLocale());

// Reads a date typed by the user. Accepted, blanks around the text ignored: three groups of
// digits joined by one separator ('/', '-' or '.', the same twice) in the locale's order, the
// day and month with one or two digits, the year with four or two (placed by the rule below);
// and yyyy-M-d, the stored ISO order, in every locale. A day or month that does not exist gives
// no value.
//
// Two-digit years: the latest year with those last two digits that is not in the future (typed
// in 2026, "36" is 1936 and "26" is 2026). A four-digit year is always taken as written.
std::optional<QDate> parseUserDate(const QString& text, const QLocale& loc = QLocale());

// The same reading with `currentYear` in place of today's year.
std::optional<QDate> parseUserDate(const QString& text, int currentYear, const QLocale& loc = QLocale());

// The year meant by a two-digit year yy (0..99) typed in currentYear.
int expandTwoDigitYear(int yy, int currentYear);

// The date in the locale's order with two-digit day and month and four year digits, joined by
// the locale's separator when it is '/', '-' or '.', else by '/' (dd/MM/yyyy in the C locale);
// an invalid date gives "".
QString formatDisplayDate(const QDate& date, const QLocale& loc = QLocale());

// yyyy-MM-dd; an invalid date gives "".
QString toStoredDate(const QDate& date);

// Reads the stored form strictly (yyyy-MM-dd, blanks around it ignored); anything else, the
// empty text included, gives no value.
std::optional<QDate> fromStoredDate(const QString& s);

}  // namespace quendra
