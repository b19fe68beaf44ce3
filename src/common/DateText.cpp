/*
 * Converts dates between QDate and text: the locale-ordered form the user types and sees, and the
 * ISO yyyy-MM-dd form that is stored. dateOrder reads the field order from the locale's short date
 * format, and both parseUserDate and formatDisplayDate switch on it; formatDisplayDate also takes
 * its separator from that format. Parsing and stored reading end in validDate, so a well-formed
 * text naming a day that does not exist gives no value.
 */
#include "common/DateText.h"

#include <QRegularExpression>

namespace quendra {

namespace {

// QDate rejects days that do not exist, so 2023-02-30 gives no value here instead of a rolled-over
// date.
std::optional<QDate> validDate(int y, int m, int d)
{
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// The separator between the first two fields of the locale's short date format.
QChar dateSeparator(const QLocale& loc)
{
    // The first character after the leading run of letters: "dd.MM.yy" gives '.', while "d MMM
    // yyyy" gives a blank, which falls back to '/'.
    const QString f = loc.dateFormat(QLocale::ShortFormat);
    qsizetype i = 0;
    while (i < f.size() && f[i].isLetter())
        ++i;
    const QChar c = i < f.size() ? f[i] : QLatin1Char('/');
    if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.'))
        return c;
    return QLatin1Char('/');
}

}  // namespace

// Compares where the first 'd', 'M' and 'y' stand: "M/d/yy" has M at 0, d at 2 and y at 4, so
// month first; a format lacking any of the three counts as day first.
DateOrder dateOrder(const QLocale& loc)
{
    const QString f = loc.dateFormat(QLocale::ShortFormat);
    const qsizetype d = f.indexOf(QLatin1Char('d'));
    const qsizetype m = f.indexOf(QLatin1Char('M'));
    const qsizetype y = f.indexOf(QLatin1Char('y'));
    if (d < 0 || m < 0 || y < 0)
        return DateOrder::DayMonthYear;
    if (y < m && y < d)
        return DateOrder::YearMonthDay;
    if (m < d)
        return DateOrder::MonthDayYear;
    return DateOrder::DayMonthYear;
}

int expandTwoDigitYear(int yy, int currentYear)
{
    // Go back from the current year to the nearest year ending in yy.
    const int back = ((currentYear % 100 - yy) % 100 + 100) % 100;
    return currentYear - back;
}

std::optional<QDate> parseUserDate(const QString& text, int currentYear, const QLocale& loc)
{
    // The backreference \2 makes the second separator repeat the first, so "1/2-2023" does not
    // match.
    static const QRegularExpression threeGroups(
        QStringLiteral("^([0-9]{1,4})([/.\\-])([0-9]{1,4})\\2([0-9]{1,4})$"));
    const auto m = threeGroups.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QString a = m.captured(1);
    const QString b = m.captured(3);
    const QString c = m.captured(4);
    // Only four or two digits make a year; one or three digits give no value.
    const auto year = [currentYear](const QString& y) -> std::optional<int> {
        if (y.size() == 4)
            return y.toInt();
        if (y.size() == 2)
            return expandTwoDigitYear(y.toInt(), currentYear);
        return std::nullopt;
    };
    const auto dayOrMonth = [](const QString& s) { return s.size() <= 2; };

    // The stored order is understood everywhere.
    if (a.size() == 4 && m.captured(2) == QLatin1String("-")) {
        if (!dayOrMonth(b) || !dayOrMonth(c))
            return std::nullopt;
        return validDate(a.toInt(), b.toInt(), c.toInt());
    }
    switch (dateOrder(loc)) {
    case DateOrder::YearMonthDay: {
        const auto y = year(a);
        if (!y || !dayOrMonth(b) || !dayOrMonth(c))
            return std::nullopt;
        return validDate(*y, b.toInt(), c.toInt());
    }
    case DateOrder::MonthDayYear: {
        const auto y = year(c);
        if (!y || !dayOrMonth(a) || !dayOrMonth(b))
            return std::nullopt;
        return validDate(*y, a.toInt(), b.toInt());
    }
    case DateOrder::DayMonthYear:
        break;
    }
    const auto y = year(c);
    if (!y || !dayOrMonth(a) || !dayOrMonth(b))
        return std::nullopt;
    // Day first: a is the day and b the month, so "06/05/2023" is 6 May.
    return validDate(*y, b.toInt(), a.toInt());
}

std::optional<QDate> parseUserDate(const QString& text, const QLocale& loc)
{
    return parseUserDate(text, QDate::currentDate().year(), loc);
}

QString formatDisplayDate(const QDate& date, const QLocale& loc)
{
    if (!date.isValid())
        return QString();
    // Zero-padding keeps the width fixed: 5 March of year 7 in a day-first locale gives
    // "05/03/0007".
    const QString d = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    const QString m = QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
    const QString y = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    const QChar s = dateSeparator(loc);
    switch (dateOrder(loc)) {
    case DateOrder::YearMonthDay:
        return y + s + m + s + d;
    case DateOrder::MonthDayYear:
        return m + s + d + s + y;
    case DateOrder::DayMonthYear:
        break;
    }
    return d + s + m + s + y;
}

QString toStoredDate(const QDate& date)
{
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

std::optional<QDate> fromStoredDate(const QString& s)
{
    // Exactly two digits for month and day, unlike parseUserDate, so "2023-5-6" gives no value
    // here.
    static const QRegularExpression iso(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const auto m = iso.match(s.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    return validDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

}  // namespace quendra
