#include "tracing/core/WorkingTracing.h"

#include <cmath>

#include "common/NumberText.h"

namespace quendra::tracing {

namespace {

bool isLs(int slot)
{
    return slot == RecordPunti::LS || slot == RecordPunti::yOf(RecordPunti::LS);
}

}  // namespace

const std::array<int, 34>& workingPointSlots()
{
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

std::optional<int> firstUnreadableSlot(const RecordPunti& record, const QLocale& loc)
{
    // x slots first, then y slots, as the copy reads them
    for (int pass = 0; pass < 2; ++pass)
        for (int x : workingPointSlots()) {
            const int slot = pass == 0 ? x : RecordPunti::yOf(x);
            if (!isLs(slot) && !parseNumber(record.text(slot), loc))
                return slot;
        }
    return std::nullopt;
}

std::optional<RecordPunti> registeredOnSella(const RecordPunti& record, double clickX,
                                             double clickY, const RecordPunti& base,
                                             const QLocale& loc)
{
    if (firstUnreadableSlot(record, loc))
        return std::nullopt;
    const double sx = *parseNumber(record.text(RecordPunti::S), loc);
    const double sy = *parseNumber(record.text(RecordPunti::yOf(RecordPunti::S)), loc);
    // the offsets are single-precision numbers
    const float dx = float(clickX - sx);
    const float dy = float(clickY - sy);
    RecordPunti out = base;
    for (int x : workingPointSlots()) {
        const int y = RecordPunti::yOf(x);
        const double vx = isLs(x) ? LsPlaceholder : *parseNumber(record.text(x), loc);
        const double vy = isLs(y) ? LsPlaceholder : *parseNumber(record.text(y), loc);
        out.setText(x, formatGeneral(vx + double(dx), loc));
        out.setText(y, formatGeneral(vy + double(dy), loc));
    }
    return out;
}

bool adjust(RecordPunti& tracing, Adjustment how, const QLocale& loc)
{
    if (tracing.text(RecordPunti::N).isEmpty())
        return false;
    // every point is read before anything is written, so a slot that is not a number leaves the
    // whole tracing as it was
    struct Point {
        double x, y;
    };
    std::array<Point, 34> points{};
    for (size_t i = 0; i < points.size(); ++i) {
        const int xs = workingPointSlots()[i];
        const auto x = parseNumber(tracing.text(xs), loc);
        const auto y = parseNumber(tracing.text(RecordPunti::yOf(xs)), loc);
        if (!x || !y)
            return false;
        points[i] = {*x, *y};
    }
    const double c = std::cos(TurnAngle);
    const double s = std::sin(TurnAngle);
    for (size_t i = 0; i < points.size(); ++i) {
        const auto [x, y] = points[i];
        double nx = x, ny = y;
        switch (how) {
        case Adjustment::Right: nx = x + MoveStep; break;
        case Adjustment::Left: nx = x - MoveStep; break;
        case Adjustment::Up: ny = y - MoveStep; break;
        case Adjustment::Down: ny = y + MoveStep; break;
        // with y growing downward, turning the angle from the y axis back is clockwise on screen
        case Adjustment::Clockwise:
            nx = x * c - y * s;
            ny = x * s + y * c;
            break;
        case Adjustment::Anticlockwise:
            nx = x * c + y * s;
            ny = -x * s + y * c;
            break;
        }
        const int xs = workingPointSlots()[i];
        tracing.setText(xs, formatGeneral(nx, loc));
        tracing.setText(RecordPunti::yOf(xs), formatGeneral(ny, loc));
    }
    return true;
}

RecordPunti frozenFrom(const RecordPunti& working, const RecordPunti& frozen)
{
    RecordPunti out = frozen;
    for (int x : workingPointSlots()) {
        out.setText(x, working.text(x));
        out.setText(RecordPunti::yOf(x), working.text(RecordPunti::yOf(x)));
    }
    return out;
}

}  // namespace quendra::tracing
