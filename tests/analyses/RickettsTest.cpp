// The Ricketts analysis: its rows against an independent reckoning, what it writes besides its
// report, the worked examples of its judgements and its drawing order.
#include <gtest/gtest.h>

#include <functional>

#include "AnalysesFixture.h"
#include "Expected.h"
#include "analyses/core/AnalysesTexts.h"
#include "analyses/core/Ricketts.h"
#include "common/LocaleText.h"

using namespace quendra;
using namespace quendra::analyses;
using namespace quendra::test;
using P = quendra::RecordPunti;

namespace {

// Every result and judgement read by the helpers below comes from the Ricketts report's cells;
// only the caption check in the first test names another report (the comparative one).
constexpr Report Form = Report::Ricketts;

// Finds the row by its number in the Ricketts row table and returns the text of its result cell;
// callers parse it with parseNumber or compare it with a localised literal.
QString result(const AnalysisOutput& out, int row)
{
    return rowResult(out, Form, rickettsRows(), row);
}
// Returns the cell holding the row's judgement; callers assert it is not null before reading its
// text or colour.
const CellWrite* diagnosis(const AnalysisOutput& out, int row)
{
    return rowDiagnosis(out, Form, rickettsRows(), row);
}

TEST(Ricketts, RowsMatchAnIndependentReckoning)
{
    // At both factors, every row must agree with rickettsExpected, computed separately from the
    // same points, and the comparative caption Label13(0) must match the angle N-S-A to within
    // 0.0501, just over half of the one shown decimal.
    for (const double factor : {1.0, 2.0}) {
        Points pts = samplePoints();
        const auto out = ricketts(sampleInput(pts, factor));
        expectRows(out, Form, rickettsRows(), rickettsExpected(pts, factor));
        EXPECT_NEAR(*parseNumber(caption(out, Report::Comparative, QStringLiteral("Label13(0)"))),
                    angleAt(pts[P::N], pts[P::S], pts[P::A]), 0.0501);
        EXPECT_EQ(caption(out, Form, QStringLiteral("lblLabels(2)")), QStringLiteral("Ricketts"));
    }
    const auto one = ricketts(sampleInput(samplePoints(), 1.0));
    const auto two = ricketts(sampleInput(samplePoints(), 2.0));
    // Calibrated rows scale with the factor: a row showing 40.0 at factor 1 must show about 80.0
    // at factor 2, within 0.1 because both are rounded to one decimal. Rows not marked calibrated
    // must not change at all.
    for (const auto& row : rickettsRows()) {
        const double a = *parseNumber(result(one, row.number)),
                     b = *parseNumber(result(two, row.number));
        if (row.calibrated)
            EXPECT_NEAR(b, 2 * a, 0.1) << row.number;
        else
            EXPECT_EQ(a, b) << row.number;
    }
}

TEST(Ricketts, StoresCCAndCFAsTheDriverDoes)
{
    auto in = sampleInput();
    const auto out = ricketts(in);
    ASSERT_TRUE(out.ok());
    // Besides its cells, the analysis writes exactly four slots, in the order CC, CCY, CF, CFY.
    ASSERT_EQ(out.slotWrites.size(), 4u);
    EXPECT_EQ(out.slotWrites[0].slot, P::CC);
    EXPECT_EQ(out.slotWrites[1].slot, P::CCY);
    EXPECT_EQ(out.slotWrites[2].slot, P::CF);
    EXPECT_EQ(out.slotWrites[3].slot, P::CFY);
    // Each written text must parse to the coordinate held at that slot in the input's landmarks;
    // parseNumber yields an optional, so a text that does not parse fails the comparison.
    for (const SlotWrite& w : out.slotWrites)  // what the driver wrote
        EXPECT_EQ(parseNumber(w.text), in.landmarks.coordinate(w.slot)) << w.slot;
}

// One worked case: place moves landmarks of fresh sample points, row is the report row that shows
// the measurement, shown is the expected result before localised(), text is the expected
// judgement, and red says whether it is drawn in 255,0,0 rather than black.
struct Example {
    const char* what;
    std::function<void(Points&)> place;
    int row;
    const char* shown;
    QString text;
    bool red;
};

TEST(Ricketts, WorkedExamplesAndLimits)
{
    using namespace texts::ricketts;
    // GN-GO through a point of Frankfort at the given FMA.
    auto fma = [](double deg) {
        return [deg](Points& p) {
            // k lies 30% of the way from PO to OR. GN is set by atAngle from k at the negated
            // angle and a distance of 110, and GO is the midpoint of k and GN, so the GO-GN line
            // passes through k on Frankfort.
            const QPointF k = p[P::PO] + 0.3 * (p[P::OR] - p[P::PO]);
            p[P::GN] = atAngle(k, p[P::OR], -deg, 110);
            p[P::GO] = k + 0.5 * (p[P::GN] - k);
        };
    };
    auto convexity = [](double d) {
        // A is moved to offset d beside the N-PG line, so the convexity row reads d.
        return [d](Points& p) { p[P::A] = besideLine(p[P::N], p[P::PG], 58, d); };
    };
    auto molar = [](double d) {
        // Only the x of M6S moves, to PT's x plus d; the y is left as it was.
        return [d](Points& p) { p[P::M6S] = {p[P::PT].x() + d, p[P::M6S].y()}; };
    };
    // The cases sit on both sides of each limit. FMA has norm 26.0 and tolerance ±3 (checked at
    // the end), so 29.0 is normal while 29.5 and 22.9 are not. A molar at -12.5 shows 12.5 without
    // its sign and is judged normal. Literal expected texts keep their trailing spaces exactly as
    // written.
    const Example cases[] = {
        // norms at nine: FMA 26.0, convexity 2.0, molar 12.0
        {"FMA 29.0", fma(29.0), 4, "29.0", Vertical.normal, false},
        {"FMA 29.5", fma(29.5), 4, "29.5", QStringLiteral("Dolichofacial "), true},
        {"FMA 22.9", fma(22.9), 4, "22.9", QStringLiteral("Brachifacial"), true},
        {"convexity 4.0", convexity(4.0), 7, "4.0", Convexity.normal, false},
        {"convexity 4.1", convexity(4.1), 7, "4.1", Convexity.high, true},
        {"convexity -0.1", convexity(-0.1), 7, "-0.1", Convexity.low, true},
        {"6S 14.1", molar(14.1), 10, "14.1",
         QStringLiteral("Advanced position of upper first molar "), true},
        {"6S 9.9", molar(9.9), 10, "9.9", QStringLiteral("Back position of first upper molar"),
         true},
        {"6S behind PT", molar(-12.5), 10, "12.5", Molar.normal, false},
    };
    for (const Example& c : cases) {
        // Each case starts from fresh sample points, so moves from earlier cases never carry over.
        Points pts = samplePoints();
        c.place(pts);
        const auto out = ricketts(sampleInput(pts));
        ASSERT_TRUE(out.ok()) << c.what;
        EXPECT_EQ(result(out, c.row), localized(c.shown)) << c.what;
        const CellWrite* d = diagnosis(out, c.row);
        ASSERT_NE(d, nullptr) << c.what;
        EXPECT_EQ(d->text, c.text) << c.what;
        EXPECT_EQ(d->color, c.red ? QColor(255, 0, 0) : QColor(0, 0, 0)) << c.what;
    }
    // The row 4 tolerance of ±3 is what puts the FMA 29.0 case inside the normal band and 29.5
    // outside it.
    EXPECT_EQ(toleranceText(rowNumber(rickettsRows(), 4)), QStringLiteral("±3"));
}

TEST(Ricketts, OnlyTheXOf6SIsRead)
{
    auto in = sampleInput();
    // With the y of M6S cleared, the analysis must still succeed, because only the x of 6S is
    // read.
    in.landmarks.setCoordinate(RecordPunti::yOf(P::M6S), std::nullopt);
    EXPECT_TRUE(ricketts(in).ok());
}

TEST(Ricketts, TraceInDrawingOrder)
{
    const auto out = ricketts(sampleInput());
    ASSERT_TRUE(out.ok());
    // Each word is one drawing step, in order. The padding inside each T[ ] belongs to the drawn
    // label, so the spacing in the expected string must match exactly.
    EXPECT_EQ(traceWords(out.trace),
              QStringLiteral("L S0 Fr C T[     N ] C T[    S] C T[    A ] "
                             "L L C T[    Ba ] "
                             "Fg G T[    CC ] Fr "
                             "Fg G T[    CF ] Fr "
                             "L "
                             "L L C T[    Pg] "
                             "C T[    Po ] C T[    Or ] L L L "
                             "L "
                             "C T[    Sna ] C T[    Snp ] L L "
                             "L L "
                             "L L "
                             "L L C T[    Xi ] C T[    Pm ] "
                             "L C T[    Dc ] "
                             "L L "
                             "L"));
}

TEST(Ricketts, UndefinedIsOneError)
{
    Points pts = samplePoints();
    // With XI placed on PM, the two points coincide and the analysis reports ZeroDivisor. It then
    // produces no cells and no slot writes, not a partial report.
    pts[P::XI] = pts[P::PM];
    const auto out = ricketts(sampleInput(pts));
    EXPECT_EQ(out.error, texts::ZeroDivisor);
    EXPECT_TRUE(out.cells.empty());
    EXPECT_TRUE(out.slotWrites.empty());
}

}  // namespace
