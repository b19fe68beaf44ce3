#include "common/DateText.h"

#include <QRegularExpression>

namespace quendra {

namespace {

std::optional<QDate> validDate(int y, int m, int d)
{
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

}  // namespace

int expandTwoDigitYear(int yy, int currentYear)
{
    // The window is [currentYear - 89, currentYear + 10]: 100 consecutive years.
    const int top = currentYear + 10;
    int year = top - ((top - yy) % 100 + 100) % 100;
    return year;
}

std::optional<QDate> parseUserDate(const QString& text, int currentYear)
{
    static const QRegularExpression dayFirst(
        QStringLiteral("^([0-9]{1,2})([/.\\-])([0-9]{1,2})\\2([0-9]{4}|[0-9]{2})$"));
    static const QRegularExpression iso(QStringLiteral("^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$"));

    const QString t = text.trimmed();
    if (const auto m = iso.match(t); m.hasMatch())
        return validDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (const auto m = dayFirst.match(t); m.hasMatch()) {
        const QString y = m.captured(4);
        const int year = y.size() == 2 ? expandTwoDigitYear(y.toInt(), currentYear) : y.toInt();
        return validDate(year, m.captured(3).toInt(), m.captured(1).toInt());
    }
    return std::nullopt;
}

std::optional<QDate> parseUserDate(const QString& text)
{
    return parseUserDate(text, QDate::currentDate().year());
}

QString formatDisplayDate(const QDate& date)
{
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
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
    static const QRegularExpression iso(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const auto m = iso.match(s.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    return validDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

}  // namespace quendra
