/*
 * Turns dialog text into numbers for the editor's commands. leadingNumber parses a text's leading
 * number, nearestWhole rounds a double to an int, and nearestByte narrows that result to 0..255.
 * Both rounding helpers return nothing when the value does not fit, and overflowError builds the
 * error for that case.
 */
#include "imaging/core/CommandValues.h"

#include <cmath>
#include <limits>

namespace quendra::imaging::command {

double leadingNumber(const QString& text)
{
    // blanks may stand anywhere in the number ("1 000" reads 1000)
    QString s;
    s.reserve(text.size());
    // Space, tab, CR and LF are dropped everywhere before parsing, so blanks between the sign and
    // the digits do not end the number.
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            s.append(c);
    int i = 0;
    const int n = int(s.size());
    QString num;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        num.append(s[i++]);
    int digits = 0;
    // The ASCII test matters because isDigit alone also accepts other scripts' decimal digits.
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        num.append(s[i++]);
        ++digits;
    }
    if (i < n && s[i] == QLatin1Char('.')) {
        num.append(s[i++]);
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            num.append(s[i++]);
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    // A d or D exponent reads like e ("1.5d2" -> 150). An exponent letter with no digits after it
    // is left off, so "12e" reads 12.
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E') || s[i] == QLatin1Char('d') ||
                  s[i] == QLatin1Char('D'))) {
        QString exp = QStringLiteral("e");
        int j = i + 1;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exp.append(s[j++]);
        int expDigits = 0;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) {
            exp.append(s[j++]);
            ++expDigits;
        }
        if (expDigits > 0)
            num.append(exp);
    }
    bool ok = false;
    const double v = num.toDouble(&ok);  // C locale: the point is the decimal sign
    return ok ? v : 0.0;
}

std::optional<int> nearestWhole(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    const double r = std::nearbyint(v);  // the default rounding mode sends halves to the even neighbour
    // The range is tested on the rounded value, so 2147483647.4 still fits.
    if (r < double(std::numeric_limits<int>::min()) || r > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(r);
}

std::optional<int> nearestByte(double v)
{
    const auto w = nearestWhole(v);
    // -0.5 rounds to -0, which converts to 0 and is kept.
    if (!w || *w < 0 || *w > 255)
        return std::nullopt;
    return w;
}

ImagingError overflowError(const QString& source)
{
    return ImagingError{kOverflow, QStringLiteral("Overflow"), source};
}

}  // namespace quendra::imaging::command
