#pragma once
// Numbers as text. Values travel through text boxes and captions, so every number has a shown
// form (the user's locale, no digit grouping) and a stored form (fixed, '.' decimals) kept in the
// database. An empty text means "no value" throughout the program.
#include <QLocale>
#include <QString>
#include <optional>

namespace quendra {

// Rounds half away from zero to `decimals` places and returns the result scaled by 10^decimals as
// a whole number (2.15 -> 22 for one decimal). The value is first taken at 15 significant digits,
// so a double that stands for a short decimal (2.15 is held as 2.1499999...) rounds as that
// decimal does. Non-finite values give 0.
qint64 roundedScaled(double v, int decimals);

// A result with exactly one decimal: half away from zero, the locale's decimal sign and minus,
// no digit grouping, never "-0.0" (-0.04 shows as 0.0).
QString formatOneDecimal(double v, const QLocale& loc = QLocale());

// The calibration factor: exactly three decimals, rounded like formatOneDecimal.
QString formatCalibration(double v, const QLocale& loc = QLocale());

// Any fixed number of decimals, rounded like formatOneDecimal.
QString formatFixed(double v, int decimals, const QLocale& loc = QLocale());

// General form of a double: up to 15 significant digits, no trailing zeros, no grouping
// (150 / 12 gives 12.5, 18 gives 18).
QString formatGeneral(double v, const QLocale& loc = QLocale());

// All the digits of a single-precision number: up to seven significant digits (85.10001).
QString formatSingle(float v, const QLocale& loc = QLocale());

// Reads a number typed by the user or shown by the program: blanks around it are ignored, the
// locale's decimal sign and '.' are both accepted, digit grouping is refused ("1,264" under an
// English locale is not a number, never one thousand two hundred...). Empty, unreadable and
// non-finite texts give no value.
std::optional<double> parseNumber(const QString& text, const QLocale& loc = QLocale());

// The plain (lenient) reading used for list codes, norms and some offsets: blanks anywhere are
// skipped, '.' is the only decimal sign, the number ends at the first character that cannot
// continue it (so "1,5" reads 1, "12abc" 12, " 1 2.5" 12.5), and text without a leading number
// reads 0. An exponent (1e3, 1E-2) continues a number. It never fails: a number out of range
// also reads 0.
double readPlainNumber(const QString& text);

// The stored form of a number: '.' decimals, no exponent, no grouping, the shortest digits that
// read back to exactly the same double. -0 is stored as "0"; non-finite values as "".
QString toStoredNumber(double v);

// Reads the stored form back (blanks around it ignored). Empty or unreadable text: no value.
std::optional<double> fromStoredNumber(const QString& s);

// Shown text -> stored text: "" (or blanks) stays ""; an unreadable text gives no value. A plain
// decimal keeps the digits it was written with ("100,0" under a comma locale is stored "100.0",
// "1.000" stays "1.000"); only a zero loses its minus sign. Other readable forms (an exponent)
// are stored in the shortest exact fixed form.
std::optional<QString> storedFromDisplay(const QString& display, const QLocale& loc = QLocale());

// Stored text -> shown text in the locale, with the same digits ("100.0" shows "100,0" under a
// comma locale): "" stays "". A stored text that
// cannot be read is shown unchanged, so nothing is hidden from the user.
QString displayFromStored(const QString& stored, const QLocale& loc = QLocale());

}  // namespace quendra
