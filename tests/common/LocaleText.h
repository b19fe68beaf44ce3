#pragma once
// Expected texts for the current default locale: the tables are written with '.' and '-', and
// this helper swaps in the locale's decimal sign and minus, so the same table holds under any
// locale the test program runs with.
#include <QLocale>
#include <QString>

namespace quendra::test {

inline QString localized(const char* plain)
{
    const QLocale loc;
    QString out;
    for (const QChar c : QString::fromUtf8(plain)) {
        if (c == QLatin1Char('.'))
            out += loc.decimalPoint();
        else if (c == QLatin1Char('-'))
            out += loc.negativeSign();
        else
            out += c;
    }
    return out;
}

}  // namespace quendra::test
