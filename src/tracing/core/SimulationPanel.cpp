#include "tracing/core/SimulationPanel.h"

#include <cmath>

namespace quendra::tracing {

QString growthPeriodCaption(int position)
{
    static const std::array<const char*, 10> captions{
        "Growth Period", "6 Months",  "12 Months",   "18 Months",  "24 Months",
        "30 Months",     "36 Months", "Four Years ", "Five Years", "Growth Period Completed"};
    if (position < 0 || position >= int(captions.size()))
        return {};
    return QString::fromLatin1(captions[size_t(position)]);
}

std::optional<double> growthMultiplier(int position)
{
    static const std::array<double, 8> multipliers{0.5, 1, 1.5, 2, 2.5, 3, 4, 5};
    if (position < 1 || position > int(multipliers.size()))
        return std::nullopt;
    return multipliers[size_t(position - 1)];
}

const GrowthValues& yearlyGrowthRates()
{
    static const GrowthValues rates{1, 0.7, 0.7, 0.8, 1.6, 1};
    return rates;
}

std::optional<GrowthValues> growthIncrements(int position)
{
    const std::optional<double> m = growthMultiplier(position);
    if (!m)
        return std::nullopt;
    GrowthValues out{};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = yearlyGrowthRates()[i] * *m;
    return out;
}

int roundHalfToEven(double v)
{
    const double below = std::floor(v);
    const double rest = v - below;
    double r = below;
    if (rest > 0.5)
        r = below + 1;
    else if (rest == 0.5)
        r = std::fmod(below, 2.0) == 0 ? below : below + 1;
    return int(r);
}

std::optional<int> suggestedRotation(double cranialBaseAngle)
{
    if (cranialBaseAngle > RotationForwardAbove)
        return 1;
    if (cranialBaseAngle < RotationBackwardBelow)
        return -1;
    return std::nullopt;
}

}  // namespace quendra::tracing
