/*
 * Computes the calibration factor from two clicked points and a marker length, and serves the
 * combo box's fixed table of factors by scan resolution. Coordinate texts are read in stored form
 * first and in the locale's form second. Every failure comes back as a FactorResult with its error
 * set and the factor left at zero.
 */
#include "patients/core/Calibration.h"

#include <cmath>

#include "common/NumberText.h"

namespace quendra::calibration {

namespace {
// quickComboItems lists these entries in this order, and quickFactor takes the first entry whose
// text matches.
constexpr QuickEntry kQuick[] = {
    {"50 DPI", 1.899}, {"60 DPI", 1.575}, {"70 DPI", 1.355}, {"75 DPI", 1.264},
    {"80 DPI", 1.185}, {"90 DPI", 1.065}, {"100 DPI", 0.954},
};

FactorResult fail(FactorError e)
{
    FactorResult r;
    r.error = e;
    return r;
}
}  // namespace

double Distanza(double x1, double x2, double y1, double y2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

FactorResult twoPointFactor(double x1, double y1, double x2, double y2, const QString& marker, const QLocale& loc)
{
    const std::optional<double> length = parseNumber(marker, loc);
    // The negated comparison also turns away NaN, which fails every comparison.
    if (!length || !(*length > 0.0) || !std::isfinite(*length))
        return fail(FactorError::BadMarker);
    const double d = Distanza(x1, x2, y1, y2);
    if (!std::isfinite(d))
        return fail(FactorError::NotPositive);
    if (d == 0.0)
        return fail(FactorError::SamePlace);
    // For example, marker "10" and points (0,0) and (3,4) give d = 5 and a factor of 2, shown as
    // 2.000.
    const double factor = *length / d;
    // a factor that shows as 0.000 would turn every distance into nothing
    if (!std::isfinite(factor) || roundedScaled(factor, 3) <= 0)
        return fail(FactorError::NotPositive);
    FactorResult r;
    r.factor = factor;
    r.text = formatCalibration(factor, loc);
    return r;
}

FactorResult twoPointFactor(const QStringList& xs, const QStringList& ys, const QString& marker, const QLocale& loc)
{
    if (xs.size() < 2 || ys.size() < 2)
        return fail(FactorError::TooFewPoints);
    double v[4];
    // Taken in the order x1, y1, x2, y2 to match the numeric overload's parameters.
    const QString* texts[4] = {&xs[0], &ys[0], &xs[1], &ys[1]};
    for (int i = 0; i < 4; ++i) {
        std::optional<double> n = fromStoredNumber(*texts[i]);
        if (!n)
            n = parseNumber(*texts[i], loc);
        // A coordinate that reads in neither form counts as a missing point.
        if (!n)
            return fail(FactorError::TooFewPoints);
        v[i] = *n;
    }
    return twoPointFactor(v[0], v[1], v[2], v[3], marker, loc);
}

bool isUsableFactor(const QString& text, const QLocale& loc)
{
    const std::optional<double> n = parseNumber(text, loc);
    return n && *n > 0.0 && std::isfinite(*n);
}

const QuickEntry* quickTable(int* count)
{
    if (count)
        *count = int(std::size(kQuick));
    return kQuick;
}

QStringList quickComboItems()
{
    QStringList out;
    for (const QuickEntry& e : kQuick)
        out << QString::fromLatin1(e.comboText);
    return out;
}

std::optional<double> quickFactor(const QString& comboText)
{
    for (const QuickEntry& e : kQuick)
        if (comboText == QLatin1String(e.comboText))
            return e.factor;
    return std::nullopt;
}

QString quickTakenText(const QString& comboText)
{
    QString out = comboText;
    // For example, "75 DPI" becomes "75  DPI", which quickFactor no longer matches.
    out.replace(QStringLiteral(" DPI"), QStringLiteral("  DPI"));
    return out;
}

}  // namespace quendra::calibration
