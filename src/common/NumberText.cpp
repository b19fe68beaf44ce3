#include "common/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace quendra {

namespace {

// The locale as used for every shown number: its signs, without digit grouping.
QLocale ungrouped(const QLocale& loc)
{
    QLocale l(loc);
    l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return l;
}

// Locales that write numbers with ASCII digits, a one-character decimal sign and '-' (nearly all
// of them) get their numbers written and read by the short routes below; the results are the
// locale's own, only without building its parser for every number.
struct PlainSigns {
    bool plain = false;
    QChar decimal;
};

PlainSigns plainSigns(const QLocale& loc)
{
    // Asking a locale for its signs costs more than the rest of the work: the last locale's
    // answer is kept (comparing locales is cheap).
    thread_local QLocale last = QLocale::c();
    thread_local PlainSigns lastSigns{true, QLatin1Char('.')};
    if (loc == last)
        return lastSigns;
    const QString dec = loc.decimalPoint();
    PlainSigns signs;
    if (dec.size() == 1 && loc.zeroDigit() == QLatin1String("0") &&
        loc.negativeSign() == QLatin1String("-"))
        signs = {true, dec.front()};
    last = loc;
    lastSigns = signs;
    return signs;
}

// "-12.5", "82", "3,7" (with the locale's decimal sign or '.'): digits, an optional leading '-'
// and at most one decimal sign between digits. No value for any other shape, which then goes the
// general way.
std::optional<double> readPlainDecimal(QStringView t, QChar decimal)
{
    constexpr qsizetype MaxLen = 40;
    if (t.isEmpty() || t.size() > MaxLen)
        return std::nullopt;
    char buf[MaxLen + 1];
    qsizetype n = 0;
    qsizetype i = 0;
    if (t[0] == QLatin1Char('-'))
        buf[n++] = '-', ++i;
    auto isDigit = [&](qsizetype k) {
        return k < t.size() && t[k] >= QLatin1Char('0') && t[k] <= QLatin1Char('9');
    };
    const qsizetype intStart = i;
    while (isDigit(i))
        buf[n++] = char(t[i++].unicode());
    const qsizetype intDigits = i - intStart;
    if (intDigits == 0 || (intDigits > 1 && t[intStart] == QLatin1Char('0')))
        return std::nullopt;
    if (i < t.size()) {
        if (t[i] != decimal && t[i] != QLatin1Char('.'))
            return std::nullopt;
        buf[n++] = '.';
        ++i;
        const qsizetype fracStart = i;
        while (isDigit(i))
            buf[n++] = char(t[i++].unicode());
        if (i == fracStart || i != t.size())
            return std::nullopt;
    }
    double v = 0;
    const auto res = std::from_chars(buf, buf + n, v);
    if (res.ec != std::errc() || res.ptr != buf + n || !std::isfinite(v))
        return std::nullopt;
    return v;
}

constexpr qint64 pow10i(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

}  // namespace

qint64 roundedScaled(double v, int decimals)
{
    if (!std::isfinite(v) || v == 0.0)
        return 0;
    // Far beyond any measurement the decimal digits no longer matter: plain arithmetic, kept
    // inside the range of the result.
    const double plain = v * (decimals >= 0 && decimals <= 18 ? double(pow10i(decimals))
                                                              : std::pow(10.0, decimals));
    if (std::fabs(plain) >= 1e17) {
        if (std::fabs(plain) >= 9.2e18)
            return plain < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        return static_cast<qint64>(std::round(plain));
    }

    // Well clear of a half, the 15-digit decimal of v rounds the same way as v itself: that
    // decimal lies within 5e-15 (relative) of v, and the scaling adds one rounding error.
    {
        const double a = std::fabs(plain);
        const double fl = std::floor(a);
        const double frac = a - fl;
        if (std::fabs(frac - 0.5) > a * 1e-13 + 1e-300) {
            const qint64 r = static_cast<qint64>(fl) + (frac > 0.5 ? 1 : 0);
            return v < 0 ? -r : r;
        }
    }

    // 15 significant digits: d.dddddddddddddde[+-]xx
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v),
                                   std::chars_format::scientific, 14);
    *res.ptr = '\0';
    qint64 mantissa = 0;  // the 15 digits as a whole number
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            mantissa = mantissa * 10 + (*p - '0');
    const int exponent = std::atoi(p + 1);

    // value = mantissa * 10^(exponent - 14); scaled = mantissa * 10^(exponent - 14 + decimals)
    const int shift = exponent - 14 + decimals;
    qint64 scaled = 0;
    if (shift >= 0) {
        scaled = mantissa * pow10i(shift);  // below 1e17 by the test above
    } else if (-shift <= 18) {
        const qint64 div = pow10i(-shift);
        scaled = mantissa / div;
        if ((mantissa % div) * 2 >= div)
            ++scaled;  // half away from zero (the sign is applied below)
    }
    return v < 0 ? -scaled : scaled;
}

QString formatFixed(double v, int decimals, const QLocale& loc)
{
    if (!std::isfinite(v) || std::fabs(v) * std::pow(10.0, decimals) >= 1e17)
        return ungrouped(loc).toString(v, 'f', decimals);
    const qint64 scaled = roundedScaled(v, decimals);
    // scaled / 10^decimals is the double nearest the rounded decimal, so fixed formatting with
    // the same number of decimals reproduces it exactly; a zero is always written unsigned.
    const PlainSigns signs = plainSigns(loc);
    if (signs.plain) {
        const quint64 u = scaled < 0 ? quint64(-(scaled + 1)) + 1 : quint64(scaled);
        // The digits of u with the decimal sign `decimals` places from the right.
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, u).ptr;
        qsizetype len = end - digits;
        qsizetype intLen = len > decimals ? len - decimals : 1;
        const qsizetype total = (scaled < 0 ? 1 : 0) + intLen + (decimals > 0 ? 1 + decimals : 0);
        QString s(total, Qt::Uninitialized);
        QChar* out = s.data();
        if (scaled < 0)
            *out++ = QLatin1Char('-');
        // Leading zeros make up the places u lacks ("0.5", "0.05").
        const qsizetype pad = intLen + decimals - len;
        for (qsizetype k = 0; k < intLen + decimals; ++k) {
            if (k == intLen)
                *out++ = signs.decimal;
            *out++ = QLatin1Char(k < pad ? '0' : digits[k - pad]);
        }
        return s;
    }
    const double r = scaled == 0 ? 0.0 : double(scaled) / double(pow10i(decimals));
    return ungrouped(loc).toString(r, 'f', decimals);
}

QString formatOneDecimal(double v, const QLocale& loc)
{
    return formatFixed(v, 1, loc);
}

QString formatCalibration(double v, const QLocale& loc)
{
    return formatFixed(v, 3, loc);
}

QString formatGeneral(double v, const QLocale& loc)
{
    if (v == 0.0)
        v = 0.0;  // drops the sign of -0
    return ungrouped(loc).toString(v, 'g', 15);
}

QString formatSingle(float v, const QLocale& loc)
{
    if (v == 0.0f)
        v = 0.0f;
    return ungrouped(loc).toString(double(v), 'g', 7);
}

std::optional<double> parseNumber(const QString& text, const QLocale& loc)
{
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (const PlainSigns signs = plainSigns(loc); signs.plain)
        if (const auto v = readPlainDecimal(t, signs.decimal))
            return v;
    bool ok = false;
    double v = ungrouped(loc).toDouble(t, &ok);
    if (!ok)
        v = ungrouped(QLocale::c()).toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double readPlainNumber(const QString& text)
{
    // Collect the longest leading number, blanks dropped, then convert it at once.
    QByteArray digits;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') ||
                         text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r')))
            ++i;
    };
    auto isDigit = [&](qsizetype k) {
        return k < n && text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9');
    };
    auto takeDigits = [&] {
        bool any = false;
        for (skipBlanks(); isDigit(i); skipBlanks()) {
            digits += char(text[i].unicode());
            ++i;
            any = true;
        }
        return any;
    };

    skipBlanks();
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        digits += char(text[i++].unicode());
    bool any = takeDigits();
    if (i < n && text[i] == QLatin1Char('.')) {
        digits += '.';
        ++i;
        any = takeDigits() || any;
    }
    if (!any)
        return 0.0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        // An exponent only when digits follow it; otherwise the number ends before the 'e'.
        const qsizetype mark = i;
        const qsizetype markLen = digits.size();
        digits += 'e';
        ++i;
        skipBlanks();
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            digits += char(text[i++].unicode());
        if (!takeDigits()) {
            i = mark;
            digits.truncate(markLen);
        }
    }
    double v = 0.0;
    const char* first = digits.constData();
    if (*first == '+')
        ++first;
    const auto res = std::from_chars(first, digits.constData() + digits.size(), v);
    if (res.ec != std::errc() || !std::isfinite(v))
        return 0.0;
    return v == 0.0 ? 0.0 : v;
}

QString toStoredNumber(double v)
{
    if (!std::isfinite(v))
        return QString();
    if (v == 0.0)
        return QStringLiteral("0");
    char buf[400];  // a double in fixed notation needs at most about 330 characters
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (res.ec != std::errc())
        return QString();
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

std::optional<double> fromStoredNumber(const QString& s)
{
    const QByteArray t = s.trimmed().toLatin1();
    if (t.isEmpty())
        return std::nullopt;
    double v = 0;
    const char* first = t.constData();
    const char* last = first + t.size();
    if (*first == '+')
        ++first;
    const auto res = std::from_chars(first, last, v, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(v))
        return std::nullopt;
    return v;
}

namespace {

// A plain decimal as people write it: an optional sign, digits, and optionally a decimal sign
// followed by digits. Such a text keeps its digits between the shown and the stored form, so
// "100.0" and "1.000" come back as they were written.
struct PlainDecimal {
    bool negative = false;
    QString whole;
    QString fraction;  // without the decimal sign; empty when there is none
    bool hasPoint = false;
};

std::optional<PlainDecimal> splitPlainDecimal(const QString& t, const QStringList& minusSigns,
                                              const QStringList& plusSigns, const QStringList& points)
{
    PlainDecimal d;
    qsizetype i = 0;
    for (const QString& m : minusSigns)
        if (!m.isEmpty() && t.startsWith(m)) {
            d.negative = true;
            i = m.size();
            break;
        }
    if (i == 0)
        for (const QString& p : plusSigns)
            if (!p.isEmpty() && t.startsWith(p)) {
                i = p.size();
                break;
            }
    auto digitsFrom = [&](QString& out) {
        while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
            out += t[i++];
    };
    digitsFrom(d.whole);
    if (d.whole.isEmpty())
        return std::nullopt;
    if (i < t.size()) {
        for (const QString& p : points)
            if (!p.isEmpty() && QStringView(t).mid(i).startsWith(p)) {
                i += p.size();
                d.hasPoint = true;
                break;
            }
        if (!d.hasPoint)
            return std::nullopt;
        digitsFrom(d.fraction);
        if (d.fraction.isEmpty() || i != t.size())
            return std::nullopt;
    }
    return d;
}

bool allZero(const PlainDecimal& d)
{
    for (const QChar c : d.whole + d.fraction)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

}  // namespace

std::optional<QString> storedFromDisplay(const QString& display, const QLocale& loc)
{
    const QString t = display.trimmed();
    if (t.isEmpty())
        return QString();
    const auto v = parseNumber(t, loc);
    if (!v)
        return std::nullopt;
    const auto d = splitPlainDecimal(t, {loc.negativeSign(), QStringLiteral("-")},
                                     {loc.positiveSign(), QStringLiteral("+")},
                                     {loc.decimalPoint(), QStringLiteral(".")});
    if (!d)
        return toStoredNumber(*v);
    // The digits as written; a zero never keeps a minus sign.
    QString out = (d->negative && !allZero(*d)) ? QStringLiteral("-") : QString();
    out += d->whole;
    if (d->hasPoint)
        out += QLatin1Char('.') + d->fraction;
    return out;
}

QString displayFromStored(const QString& stored, const QLocale& loc)
{
    const QString t = stored.trimmed();
    if (t.isEmpty())
        return QString();
    const auto v = fromStoredNumber(t);
    if (!v)
        return stored;
    if (const auto d = splitPlainDecimal(t, {QStringLiteral("-")}, {QStringLiteral("+")},
                                         {QStringLiteral(".")})) {
        QString out = (d->negative && !allZero(*d)) ? loc.negativeSign() : QString();
        out += d->whole;
        if (d->hasPoint)
            out += loc.decimalPoint() + d->fraction;
        return out;
    }
    double x = *v;
    if (x == 0.0)
        x = 0.0;
    return ungrouped(loc).toString(x, 'f', QLocale::FloatingPointShortest);
}

}  // namespace quendra
