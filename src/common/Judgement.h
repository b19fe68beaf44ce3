#pragma once
// The judgement of a result against its norm. A result below norm - tolerance is low, above
// norm + tolerance high, anything else normal. The comparison is made on the values as shown,
// one decimal, in whole tenths: a result shown equal to a limit is normal, and no binary
// rounding (84.3 - 3 held as 81.29999...) can tip it over.
#include <QColor>
#include <QLocale>
#include <QString>
#include <optional>

#include "common/NumberText.h"

namespace quendra {

enum class Judgement { Low, Normal, High };

// A value in whole tenths as formatOneDecimal shows it (81.26 -> 813, -0.04 -> 0).
inline qint64 tenths(double v)
{
    return roundedScaled(v, 1);
}

// Against fixed limits: below `low` is Low, above `high` is High; the limits themselves are
// normal.
inline Judgement judgeLimits(double result, double low, double high)
{
    const qint64 r = tenths(result);
    if (r < tenths(low))
        return Judgement::Low;
    if (r > tenths(high))
        return Judgement::High;
    return Judgement::Normal;
}

// Against norm +- tolerance, each taken at one decimal.
inline Judgement judge(double result, double norm, double tolerance)
{
    const qint64 n = tenths(norm);
    const qint64 k = tenths(tolerance);
    const qint64 r = tenths(result);
    if (r < n - k)
        return Judgement::Low;
    if (r > n + k)
        return Judgement::High;
    return Judgement::Normal;
}

// The result and norm read back from their shown texts (locale reading); no value when either
// text is not a number.
inline std::optional<Judgement> judgeTexts(const QString& resultText, const QString& normText,
                                           double tolerance, const QLocale& loc = QLocale())
{
    const auto r = parseNumber(resultText, loc);
    const auto n = parseNumber(normText, loc);
    if (!r || !n)
        return std::nullopt;
    return judge(*r, *n, tolerance);
}

// Low and high judgements are shown in red; a normal one in the caller's normal colour (black in
// the built-in analyses, blue in the personal ones).
inline QColor judgementColor(Judgement j, const QColor& normal = QColor(0, 0, 0))
{
    return j == Judgement::Normal ? normal : QColor(255, 0, 0);
}

}  // namespace quendra
