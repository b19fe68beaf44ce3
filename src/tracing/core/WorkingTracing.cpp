/*
 * Implements the working tracing's arithmetic on a LandmarkSet: registering a copy on S by
 * translation, the six hand adjustments, and freezing the working tracing. All three walk the same
 * 34 x slots from workingPointSlots and pair each with its y slot through RecordPunti::yOf.
 * Registration and adjustment write every result through keptDigits, so each stored coordinate is
 * its 15-significant-digit form. The functions keep no state. Registration and adjustment read
 * every needed slot before writing any, so a missing value gives no result or false and leaves the
 * input untouched.
 */
#include "tracing/core/WorkingTracing.h"

#include <QString>
#include <cmath>

#include "common/SinglePrecision.h"

namespace quendra::tracing {

namespace {

// This is true for the LS x slot and for its y slot, so callers can test either coordinate of the
// pair.
bool isLs(int slot)
{
    return slot == RecordPunti::LS || slot == RecordPunti::yOf(RecordPunti::LS);
}

}  // namespace

const std::array<int, 34>& workingPointSlots()
{
    // The array is built once, on the first call: slots 0..29 in order, then the four slots from
    // RecordPunti::CF.
    static const std::array<int, 34> all = [] {
        std::array<int, 34> s{};
        for (int i = 0; i < 30; ++i)
            s[size_t(i)] = i;
        for (int i = 0; i < 4; ++i)
            s[size_t(30 + i)] = RecordPunti::CF + i;
        return s;
    }();
    return all;
}

double keptDigits(double v)
{
    // the digits of the general form, locale aside
    const double kept = QString::number(v, 'g', 15).toDouble();
    // "-0" reads back as -0.0, which compares equal to 0.0, so any zero comes back as +0.0. For
    // example, 0.1 + 0.2 is 0.30000000000000004, which prints as "0.3" at 15 digits and returns
    // 0.3.
    return kept == 0.0 ? 0.0 : kept;  // no -0
}

double singleDigits(float v)
{
    // For example, 0.1f holds 0.100000001490116. At 7 digits it prints as "0.1" and comes back as
    // the double 0.1.
    const double kept = QString::number(double(v), 'g', 7).toDouble();
    return kept == 0.0 ? 0.0 : kept;
}

std::optional<int> firstUnreadableSlot(const LandmarkSet& points)
{
    // x slots first, then y slots, as the copy reads them
    for (int pass = 0; pass < 2; ++pass)
        for (int x : workingPointSlots()) {
            const int slot = pass == 0 ? x : RecordPunti::yOf(x);
            if (!isLs(slot) && !points.coordinate(slot))
                return slot;
        }
    return std::nullopt;
}

std::optional<LandmarkSet> registeredOnSella(const LandmarkSet& points, double clickX,
                                             double clickY, const LandmarkSet& base)
{
    // With every x and y slot of the 34 points present, the reads of those points below all have
    // values.
    if (firstUnreadableSlot(points))
        return std::nullopt;
    const double sx = *points.coordinate(RecordPunti::S);
    const double sy = *points.coordinate(RecordPunti::yOf(RecordPunti::S));
    // the offsets are single-precision numbers
    const float dx = toSingle(clickX - sx);
    const float dy = toSingle(clickY - sy);
    // Starting from base keeps every slot outside the 34 points as the working tracing had it.
    LandmarkSet out = base;
    for (int x : workingPointSlots()) {
        const int y = RecordPunti::yOf(x);
        // LS is never read from points: both coordinates start at 0.001 and still take the offset,
        // so dx = 2 gives 2.001.
        const double vx = isLs(x) ? LsPlaceholder : *points.coordinate(x);
        const double vy = isLs(y) ? LsPlaceholder : *points.coordinate(y);
        out.setCoordinate(x, keptDigits(vx + double(dx)));
        out.setCoordinate(y, keptDigits(vy + double(dy)));
    }
    return out;
}

bool adjust(LandmarkSet& tracing, Adjustment how)
{
    if (!tracing.coordinate(RecordPunti::N))
        return false;
    // every point is read before anything is written, so a slot without a value leaves the
    // whole tracing as it was
    struct Point {
        double x, y;
    };
    // These are buffered so that the return on a missing value below happens before the first
    // write.
    std::array<Point, 34> points{};
    for (size_t i = 0; i < points.size(); ++i) {
        const int xs = workingPointSlots()[i];
        const auto x = tracing.coordinate(xs);
        const auto y = tracing.coordinate(RecordPunti::yOf(xs));
        if (!x || !y)
            return false;
        points[i] = {*x, *y};
    }
    // The cosine and sine are taken once, so every point turns by the same angle about (0, 0).
    const double c = std::cos(TurnAngle);
    const double s = std::sin(TurnAngle);
    for (size_t i = 0; i < points.size(); ++i) {
        const auto [x, y] = points[i];
        double nx = x, ny = y;
        switch (how) {
        // Each step goes through keptDigits, so three moves right from 1.0 hold 1.3, 1.6 and 1.9
        // rather than the drifted binary sums.
        case Adjustment::Right: nx = x + MoveStep; break;
        case Adjustment::Left: nx = x - MoveStep; break;
        case Adjustment::Up: ny = y - MoveStep; break;
        case Adjustment::Down: ny = y + MoveStep; break;
        // with y growing downward, turning the angle from the y axis back is clockwise on screen
        case Adjustment::Clockwise:
            // The angle is about 0.00157075 rad. A point at (100, 0) goes to about (99.9998766,
            // 0.157075), moving down the screen, which is clockwise.
            nx = x * c - y * s;
            ny = x * s + y * c;
            break;
        case Adjustment::Anticlockwise:
            nx = x * c + y * s;
            ny = -x * s + y * c;
            break;
        }
        const int xs = workingPointSlots()[i];
        tracing.setCoordinate(xs, keptDigits(nx));
        tracing.setCoordinate(RecordPunti::yOf(xs), keptDigits(ny));
    }
    return true;
}

LandmarkSet frozenFrom(const LandmarkSet& working, const LandmarkSet& frozen)
{
    // Values are copied as they are, without keptDigits, and every slot outside the 34 points
    // keeps the frozen tracing's value.
    LandmarkSet out = frozen;
    for (int x : workingPointSlots()) {
        out.setCoordinate(x, working.coordinate(x));
        out.setCoordinate(RecordPunti::yOf(x), working.coordinate(RecordPunti::yOf(x)));
    }
    return out;
}

}  // namespace quendra::tracing
