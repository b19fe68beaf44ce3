#pragma once
// The judgement of a result against its norm. A result below norm - tolerance is low, above
// norm + tolerance high, anything else normal. The comparison is made in decimals, on the values
// as shown: the result at one decimal, in whole tenths, and the norm and tolerance as the
// decimals they are written with (up to six), so a result shown equal to a limit is normal and
// no binary rounding (84.3 - 3 held as 81.29999..., 82.3 + 0.1 as 82.39999...) can tip it over.
#include <QColor>
#include <QLocale>
#include <QString>
#include <algorithm>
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

// A norm or tolerance in whole millionths, the decimals it was written with; kept within a range
// where the sums below cannot overflow (far beyond any measurement).
inline qint64 millionths(double v)
{
    constexpr qint64 kLimit = 4'000'000'000'000'000'000;
    return std::clamp(roundedScaled(v, 6), -kLimit, kLimit);
}

// Against norm +- tolerance: the result shown at one decimal, the norm and the tolerance as
// decimals. Low is tested first, so it wins where both hold (a negative tolerance).
inline Judgement judge(double result, double norm, double tolerance)
{
    constexpr qint64 kTenthLimit = 40'000'000'000'000;
    const qint64 r = std::clamp(tenths(result), -kTenthLimit, kTenthLimit) * 100'000;
    const qint64 n = millionths(norm);
    const qint64 k = millionths(tolerance);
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
