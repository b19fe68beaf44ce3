// The working tracing's arithmetic: the registration on sella, the six hand adjustments and the
// frozen copy, on plain records.
#include <gtest/gtest.h>

#include <cmath>

#include "common/NumberText.h"
#include "tracing/core/WorkingTracing.h"

using namespace quendra;
using namespace quendra::tracing;

namespace {

// English writes a decimal point and Italian a decimal comma, so the same numbers give different
// texts; each helper takes the locale to both read and write them.
const QLocale En(QLocale::English);
const QLocale It(QLocale::Italian);

// A record with every point the registration needs: x = 10 + slot, y = 50 + slot (LS empty, as
// landmark capture leaves it), S at (45.2, 30.7), an ID and a spare slot written.
RecordPunti fullRecord(const QLocale& loc = En)
{
    // Every working point gets x = 10 + slot and y = 50 + slot, which keeps the expected values
    // easy to trace. Slot N reads "10" in the tests below, so it sits at slot 0.
    RecordPunti r;
    for (int x : workingPointSlots()) {
        if (x == RecordPunti::LS)
            continue;
        r.setText(x, formatGeneral(10 + x, loc));
        r.setText(RecordPunti::yOf(x), formatGeneral(50 + x, loc));
    }
    // S is overwritten after the loop so the registration offset is a plain difference: a click at
    // (9.5, 30.7) moves every x by 9.5 − 45.2 = −35.7.
    r.setText(RecordPunti::S, formatGeneral(45.2, loc));
    r.setText(RecordPunti::yOf(RecordPunti::S), formatGeneral(30.7, loc));
    r.setText(RecordPunti::ID, QStringLiteral("7"));
    // A spare slot with text, used to show that slots outside the working points never reach the
    // output.
    r.setText(64, QStringLiteral("spare"));
    return r;
}

double num(const RecordPunti& r, int slot, const QLocale& loc = En)
{
    // A slot that does not parse fails the test, naming the slot and its text. NaN is returned so
    // the caller's comparison also fails instead of dereferencing an empty value.
    const auto v = parseNumber(r.text(slot), loc);
    EXPECT_TRUE(v.has_value()) << "slot " << slot << ": " << r.text(slot).toStdString();
    return v.value_or(qQNaN());
}

RecordPunti withPoint(double x, double y, const QLocale& loc = En)
{
    // Every working point is zero, so no needed slot is unreadable and an adjustment is never
    // refused. Slots 0 and 30 then carry the one point whose x and y the tests read back.
    RecordPunti r;
    for (int s : workingPointSlots()) {
        r.setText(s, formatGeneral(0, loc));
        r.setText(RecordPunti::yOf(s), formatGeneral(0, loc));
    }
    r.setText(0, formatGeneral(x, loc));
    r.setText(30, formatGeneral(y, loc));
    return r;
}

// The windows read a record's texts once and write the numbers back only where they are shown;
// these do the same around the arithmetic, so the digits checked below are those a user sees.
void writePoints(RecordPunti& r, const LandmarkSet& points, const QLocale& loc)
{
    for (int x : workingPointSlots())
        for (int slot : {x, RecordPunti::yOf(x)}) {
            // A coordinate the set does not hold is written as empty text. Slots outside the
            // working points are never touched, so the ID and spare slots keep their text.
            const auto v = points.coordinate(slot);
            r.setText(slot, v ? formatGeneral(*v, loc) : QString());
        }
}

std::optional<int> firstUnreadableSlot(const RecordPunti& r, const QLocale& loc)
{
    return tracing::firstUnreadableSlot(LandmarkSet(r, loc));
}

std::optional<RecordPunti> registeredOnSella(const RecordPunti& r, double clickX, double clickY,
                                             const RecordPunti& base, const QLocale& loc)
{
    // The output starts from `base`, not from `r`. The ID and spare slots therefore come from the
    // working tracing, and slot 64 comes back empty because `base` never had it.
    const auto out =
        tracing::registeredOnSella(LandmarkSet(r, loc), clickX, clickY, LandmarkSet(base, loc));
    if (!out)
        return std::nullopt;
    RecordPunti written = base;
    writePoints(written, *out, loc);
    return written;
}

bool adjust(RecordPunti& r, Adjustment how, const QLocale& loc)
{
    LandmarkSet points(r, loc);
    // On refusal the record is left exactly as it was, which the unreadable-slot test checks with
    // an equality.
    if (!tracing::adjust(points, how))
        return false;
    writePoints(r, points, loc);
    return true;
}

RecordPunti frozenFrom(const RecordPunti& working, const RecordPunti& frozen)
{
    // Always parsed and written in English. Only the point slots come from `working`; everything
    // else is `frozen`'s.
    RecordPunti out = frozen;
    writePoints(out, tracing::frozenFrom(LandmarkSet(working, En), LandmarkSet(frozen, En)), En);
    return out;
}

}  // namespace

TEST(WorkingTracing, RegistrationPutsSellaOnTheClickAndLsOnThePlaceholder)
{
    const RecordPunti live = fullRecord();
    RecordPunti base;
    base.setText(RecordPunti::ID, QStringLiteral("ID"));
    struct Case {
        double clickX, clickY;
    } cases[] = {{45.2, 30.7}, {9.5, 12.25}, {0, 0}, {56.2, 56.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clickX);
        const auto out = registeredOnSella(live, c.clickX, c.clickY, base, En);
        ASSERT_TRUE(out.has_value());
        // The offsets are kept in single precision. For the click at 9.5, float(−35.7) is not
        // exactly −35.7, so each expected text carries that error in its digits.
        const float dx = float(c.clickX - 45.2), dy = float(c.clickY - 30.7);
        EXPECT_NEAR(num(*out, RecordPunti::S), c.clickX, 1e-5);
        EXPECT_NEAR(num(*out, 49), c.clickY, 1e-5);
        for (int x : workingPointSlots()) {
            const int y = RecordPunti::yOf(x);
            // LS has no captured value and gets the placeholder 0.001 plus the offset.
            const double ex = x == RecordPunti::LS ? 0.001 : *parseNumber(live.text(x), En);
            const double ey = x == RecordPunti::LS ? 0.001 : *parseNumber(live.text(y), En);
            // the unrounded sum in general form (15 significant digits)
            EXPECT_EQ(out->text(x), formatGeneral(ex + double(dx), En)) << x;
            EXPECT_EQ(out->text(y), formatGeneral(ey + double(dy), En)) << y;
        }
        // the spare slots and the ID are the working tracing's own
        EXPECT_EQ(out->text(RecordPunti::ID), "ID");
        EXPECT_TRUE(out->text(64).isEmpty());
    }
    // a click on S itself: the record as it is, 0.001 in the LS pair
    const auto same = registeredOnSella(live, 45.2, 30.7, base, En);
    // With a zero offset, N keeps 10 + 0 and the LS pair reads 0.001 in both slots; slot 35 is the
    // other half of that pair.
    EXPECT_EQ(same->text(RecordPunti::N), "10");
    EXPECT_EQ(same->text(RecordPunti::LS), "0.001");
    EXPECT_EQ(same->text(35), "0.001");
    // the offset is the numeric difference of the two numbers, whatever their digits
    const auto moved = registeredOnSella(live, 9.5, 30.7, base, En);
    EXPECT_NEAR(num(*moved, RecordPunti::S), 9.5, 1e-5);
    // N's x is 10 in the record, so with the offset of −35.7 it must read about −25.7.
    EXPECT_NEAR(num(*moved, RecordPunti::N), 10 - 35.7, 1e-5);
    // the sums are written unrounded, not with one decimal
    EXPECT_GT(moved->text(RecordPunti::S).size(), 4);
}

TEST(WorkingTracing, RegistrationRefusesARecordWithAnUnreadableSlot)
{
    const RecordPunti good = fullRecord();
    EXPECT_FALSE(firstUnreadableSlot(good, En).has_value());
    struct Case {
        int slot;
        const char* text;
    } cases[] = {{RecordPunti::N, ""},   {RecordPunti::CC, ""},  {69, "abc"},
                 {RecordPunti::TMJY, ""}, {RecordPunti::S, "x"}, {59, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        RecordPunti r = good;
        r.setText(c.slot, QString::fromLatin1(c.text));
        EXPECT_EQ(firstUnreadableSlot(r, En), c.slot);
        EXPECT_FALSE(registeredOnSella(r, 1, 1, RecordPunti(), En).has_value());
    }
    // LS, the spare slots and the ID are never needed
    RecordPunti r = good;
    r.setText(RecordPunti::LS, QStringLiteral("junk"));
    r.setText(65, QStringLiteral("junk"));
    r.setText(RecordPunti::ID, QString());
    EXPECT_FALSE(firstUnreadableSlot(r, En).has_value());
}

TEST(WorkingTracing, RegistrationReadsAndWritesTheLocale)
{
    const RecordPunti live = fullRecord(It);
    // The click moves y by 31.2 − 30.7, which rounds to exactly 0.5 in single precision. Slot 30
    // therefore reads 50 + 0.5, written with a comma, and N's x stays "10".
    const auto out = registeredOnSella(live, 45.2, 31.2, RecordPunti(), It);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->text(RecordPunti::LS), "0,001");
    EXPECT_EQ(out->text(RecordPunti::N), "10");
    EXPECT_EQ(out->text(30), "50,5");
    EXPECT_TRUE(out->text(30).contains(QLatin1Char(','))) << out->text(30).toStdString();
}

TEST(WorkingTracing, MovesAddTheStepToEveryPoint)
{
    struct Case {
        Adjustment how;
        // Each move is a step of 0.3. Up lowers y, so y grows downward on the surface.
        double dx, dy;
    } cases[] = {{Adjustment::Right, 0.3, 0},
                 {Adjustment::Left, -0.3, 0},
                 {Adjustment::Up, 0, -0.3},
                 {Adjustment::Down, 0, 0.3}};
    // Registration happens first, and the spare and ID texts are added afterwards so the moves
    // alone must keep them.
    RecordPunti start = *registeredOnSella(fullRecord(), 20, 20, RecordPunti(), En);
    start.setText(66, QStringLiteral("spare"));
    start.setText(RecordPunti::ID, QStringLiteral("ID"));
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.how));
        RecordPunti r = start;
        ASSERT_TRUE(adjust(r, c.how, En));
        for (int x : workingPointSlots()) {
            const int y = RecordPunti::yOf(x);
            EXPECT_NEAR(num(r, x), num(start, x) + c.dx, 1e-12) << x;
            EXPECT_NEAR(num(r, y), num(start, y) + c.dy, 1e-12) << y;
        }
        EXPECT_EQ(r.text(66), "spare");
        EXPECT_EQ(r.text(RecordPunti::ID), "ID");
    }
}

TEST(WorkingTracing, MovesWriteTheGeneralForm)
{
    RecordPunti r = withPoint(10, 0.2);
    // Ten additions of 0.3 drift a little in double precision, but the 15-significant-digit
    // general form prints the sum as "13". Likewise 0.2 − 0.3 prints as "-0.1".
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(adjust(r, Adjustment::Right, En));
    EXPECT_EQ(r.text(0), "13");
    r = withPoint(0.3, 0.2);
    adjust(r, Adjustment::Left, En);
    EXPECT_EQ(r.text(0), "0");
    adjust(r, Adjustment::Up, En);
    EXPECT_EQ(r.text(30), "-0.1");
    // the step that does not move x still rewrites it in general form
    r = withPoint(0, 0);
    // Trailing zeros vanish even though an Up step leaves x unchanged, because every point slot is
    // rewritten.
    r.setText(0, QStringLiteral("12.50"));
    adjust(r, Adjustment::Up, En);
    EXPECT_EQ(r.text(0), "12.5");
    // comma decimals in and out
    r = withPoint(10, 0.2, It);
    adjust(r, Adjustment::Down, It);
    EXPECT_EQ(r.text(30), "0,5");
}

TEST(WorkingTracing, TurnsAboutTheSurfaceOrigin)
{
    struct Case {
        double x, y;
        Adjustment how;
        const char* ex;
        const char* ey;
    } cases[] = {
        {0, 10, Adjustment::Clockwise, "-0.0157074935409313", "9.99998766372472"},
        {0, 10, Adjustment::Anticlockwise, "0.0157074935409313", "9.99998766372472"},
        {30, 40, Adjustment::Clockwise, "29.9371330170104", "40.0470731355217"},
        {0, 0, Adjustment::Clockwise, "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ex);
        RecordPunti r = withPoint(c.x, c.y);
        ASSERT_TRUE(adjust(r, c.how, En));
        EXPECT_EQ(r.text(0), QString::fromLatin1(c.ex));
        EXPECT_EQ(r.text(30), QString::fromLatin1(c.ey));
    }
    // a turn and its opposite come back
    RecordPunti r = withPoint(30, 40);
    // The turn and its inverse drift only below 15 significant digits, so the texts come back as
    // "30" and "40".
    adjust(r, Adjustment::Clockwise, En);
    adjust(r, Adjustment::Anticlockwise, En);
    EXPECT_EQ(r.text(0), "30");
    EXPECT_EQ(r.text(30), "40");
    // above the top edge it stays on its side; on the x axis it turns downward
    r = withPoint(20, -5);
    adjust(r, Adjustment::Clockwise, En);
    EXPECT_NEAR(num(r, 0), 20.00783, 1e-5);
    EXPECT_NEAR(num(r, 30), -4.96858, 1e-5);
    r = withPoint(10, 0);
    adjust(r, Adjustment::Clockwise, En);
    EXPECT_NEAR(num(r, 0), 9.99999, 1e-5);
    EXPECT_NEAR(num(r, 30), 0.01571, 1e-5);
    // 2000 turns: 3.1415 rad, just short of a half turn
    r = withPoint(0, 10);
    // 2000 steps of 0.00157075 rad add up to 3.1415 rad, and the repeated rounding stays within
    // 1e-9.
    for (int i = 0; i < 2000; ++i)
        adjust(r, Adjustment::Anticlockwise, En);
    EXPECT_NEAR(num(r, 0), 10 * std::sin(3.1415), 1e-9);
    EXPECT_NEAR(num(r, 30), 10 * std::cos(3.1415), 1e-9);
}

TEST(WorkingTracing, NothingMovesWithoutATracingOrWithAnUnreadableSlot)
{
    RecordPunti empty;
    // Only LS and B hold values, which is not a tracing, so all six adjustments are refused.
    empty.setText(RecordPunti::LS, QStringLiteral("1"));
    empty.setText(RecordPunti::B, QStringLiteral("1"));
    for (Adjustment how : {Adjustment::Right, Adjustment::Left, Adjustment::Up, Adjustment::Down,
                           Adjustment::Clockwise, Adjustment::Anticlockwise}) {
        RecordPunti r = empty;
        EXPECT_FALSE(adjust(r, how, En));
        EXPECT_EQ(r, empty);
        RecordPunti broken = withPoint(5, 5);
        // An unreadable point slot also refuses every adjustment, and the record must compare
        // equal to its copy taken before.
        broken.setText(70, QStringLiteral("x"));
        const RecordPunti before = broken;
        EXPECT_FALSE(adjust(broken, how, En));
        EXPECT_EQ(broken, before);
    }
}

TEST(WorkingTracing, FreezingCopiesThePointsOnly)
{
    RecordPunti working = *registeredOnSella(fullRecord(), 12, 13, RecordPunti(), En);
    // The working tracing's own spare slot and ID must not reach the frozen copy; the frozen one
    // keeps its own ID "ID".
    working.setText(65, QStringLiteral("w"));
    working.setText(RecordPunti::ID, QStringLiteral("working"));
    RecordPunti frozen;
    frozen.setText(RecordPunti::ID, QStringLiteral("ID"));
    const RecordPunti out = frozenFrom(working, frozen);
    for (int x : workingPointSlots()) {
        EXPECT_EQ(out.text(x), working.text(x));
        EXPECT_EQ(out.text(RecordPunti::yOf(x)), working.text(RecordPunti::yOf(x)));
    }
    EXPECT_TRUE(out.text(65).isEmpty());
    EXPECT_EQ(out.text(RecordPunti::ID), "ID");
}
