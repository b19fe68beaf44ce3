/*
 * Maps a growth-period slider position to its caption, and rounds a box value to the whole number
 * a slider takes, with exact halves going to the even neighbour.
 */
#include "tracing/core/SimulationPanel.h"

#include <array>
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

}  // namespace quendra::tracing
