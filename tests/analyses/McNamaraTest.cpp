// The McNamara analysis: its rows against an independent reckoning, the comparative results it
// writes, the worked examples of its judgements and its drawing order.
#include <gtest/gtest.h>

#include <functional>

#include "AnalysesFixture.h"
#include "Expected.h"
#include "analyses/core/AnalysesTexts.h"
#include "analyses/core/McNamara.h"
#include "common/LocaleText.h"

using namespace quendra;
using namespace quendra::analyses;
using namespace quendra::test;
using P = quendra::RecordPunti;

namespace {

// Form is the McNamara report whose rows the helpers below read. Zav is the comparative report,
// where the analysis also writes captions.
constexpr Report Form = Report::McNamara;
constexpr Report Zav = Report::Comparative;

QString result(const AnalysisOutput& out, int row)
{
    return rowResult(out, Form, mcNamaraRows(), row);
}
// The judgement cell of McNamara row `row`, with its text and colour. It is null when the analysis
// judged nothing there, as the test without a sex expects.
const CellWrite* diagnosis(const AnalysisOutput& out, int row)
{
    return rowDiagnosis(out, Form, mcNamaraRows(), row);
}

TEST(McNamara, RowsMatchAnIndependentReckoning)
{
    // Each check runs with factor 1.0 and with 1.1, so a result that ignored the factor, or
    // applied it twice, fails at one of them.
    for (const double factor : {1.0, 1.1}) {
        Points pts = samplePoints();
        const auto out = mcNamara(sampleInput(pts, factor));
        expectRows(out, Form, mcNamaraRows(), mcNamaraExpected(pts, factor));
        // The two comparative results, never multiplied and never judged.
        EXPECT_NEAR(*parseNumber(caption(out, Zav, QStringLiteral("Label167(1)"))),
                    angleAt(pts[P::PC], pts[P::GO], pts[P::S]), 0.0501);
        // A tolerance of 0.0501 allows the 0.05 rounding of a one-decimal caption plus a little
        // float error.
        EXPECT_NEAR(*parseNumber(caption(out, Zav, QStringLiteral("Label167(0)"))),
                    angleAt(pts[P::A], pts[P::PG], pts[P::N]), 0.0501);
        EXPECT_EQ(caption(out, Zav, QStringLiteral("Label165(0)")), QStringLiteral("<none>"));
        EXPECT_EQ(caption(out, Form, QStringLiteral("lblLabels(2)")), QStringLiteral("Mc Namara"));
    }
}

// One worked case: `place` moves a landmark in fresh sample points. Row `row` must then show
// `shown`, localized, judged with `text`, in red when `red` and in black otherwise.
struct Example {
    const char* what;
    std::function<void(Points&)> place;
    int row;
    const char* shown;
    QString text;
    bool red;
};

TEST(McNamara, WorkedExamplesAndLimits)
{
    using namespace texts::mcnamara;
    // A point whose foot on Frankfort lies `d` from the foot of N (positive: greater x).
    auto fromN = [](int slot, double d, double below) {
        // u is the unit vector from PO toward OR, and (-u.y, u.x) is u turned a quarter turn. The
        // slot lands `d` along Frankfort from N's foot and `below` off it; for example d = 3.0
        // puts A 3.0 past N's foot.
        return [=](Points& p) {
            const QPointF fn = footOf(p[P::PO], p[P::OR], p[P::N]);
            const QPointF u = (p[P::OR] - p[P::PO]) / dist(p[P::PO], p[P::OR]);
            p[slot] = fn + d * u + below * QPointF(-u.y(), u.x());
        };
    };
    auto upperIncisor = [](double d) {
        return [d](Points& p) { p[P::IS] = besideLine(p[P::N], p[P::A], 70, d); };
    };
    // The cases pair values around each limit, and the shown value counts as normal: A 3.0 is
    // normal but 3.1 high, -1.0 normal but -1.1 low. U1 normal runs from 3.0 to 5.0, and Pg -4.0
    // and -8.0 are normal while -9.0 is low.
    const Example cases[] = {
        {"Pg -9.0 at nine", fromN(P::PG, -9.0, 95), 2, "-9.0", Pg.low, true},
        {"Pg -4.0 at nine", fromN(P::PG, -4.0, 95), 2, "-4.0", Pg.normal, false},
        {"Pg -8.0 at nine", fromN(P::PG, -8.0, 95), 2, "-8.0", Pg.normal, false},
        {"A 3.0", fromN(P::A, 3.0, 34), 1, "3.0", A.normal, false},
        {"A 3.1", fromN(P::A, 3.1, 34), 1, "3.1", A.high, true},
        {"A behind N", fromN(P::A, -2.5, 34), 1, "-2.5", A.low, true},
        {"A -1.0", fromN(P::A, -1.0, 34), 1, "-1.0", A.normal, false},
        {"A -1.1", fromN(P::A, -1.1, 34), 1, "-1.1", A.low, true},
        {"U1 2.9", upperIncisor(2.9), 5, "2.9", UpperIncisorNA.low, true},
        {"U1 3.0", upperIncisor(3.0), 5, "3.0", UpperIncisorNA.normal, false},
        {"U1 5.0", upperIncisor(5.0), 5, "5.0", UpperIncisorNA.normal, false},
        {"U1 5.1", upperIncisor(5.1), 5, "5.1", UpperIncisorNA.high, true},
    };
    for (const Example& c : cases) {
        Points pts = samplePoints();
        c.place(pts);
        const auto out = mcNamara(sampleInput(pts));
        // A failing ASSERT returns from the whole test body, not just from this case.
        ASSERT_TRUE(out.ok()) << c.what;
        EXPECT_EQ(result(out, c.row), localized(c.shown)) << c.what;
        const CellWrite* d = diagnosis(out, c.row);
        // ASSERT rather than EXPECT, because `d` is dereferenced just below.
        ASSERT_NE(d, nullptr) << c.what;
        EXPECT_EQ(d->text, c.text) << c.what;
        EXPECT_EQ(d->color, c.red ? QColor(255, 0, 0) : QColor(0, 0, 0)) << c.what;
    }
}

TEST(McNamara, CalibrationStraightProfileAndUnwrittenNorms)
{
    Points pts = samplePoints();
    const QPointF u = (pts[P::N] - pts[P::TMJ]) / dist(pts[P::N], pts[P::TMJ]);
    // SNA lands 80 from TMJ along u rotated by the angle whose cosine is 0.8 and sine 0.6. With
    // factor 1.1, row 8 reads 80 × 1.1 = 88.0.
    pts[P::SNA] = pts[P::TMJ] + 80 * QPointF(u.x() * 0.8 - u.y() * 0.6, u.x() * 0.6 + u.y() * 0.8);
    pts[P::A] = pts[P::N] + 0.35 * (pts[P::PG] - pts[P::N]);  // A on N-PG: a straight profile
    auto in = sampleInput(pts, 1.1);
    auto out = mcNamara(in);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(result(out, 8), localized("88.0"));
    // A lies between N and PG, so the three points are collinear and the comparative angle reads
    // 180.0.
    EXPECT_EQ(caption(out, Zav, QStringLiteral("Label167(0)")), localized("180.0"));

    // No sex ever ticked: the sex-dependent norms are empty and their rows stay unjudged.
    in = sampleInput(samplePoints(), 1.0, 108, Sex::None);
    ASSERT_TRUE(in.norms.maxillaLength.isEmpty());
    out = mcNamara(in);
    ASSERT_TRUE(out.ok());
    // Rows 8 to 10 still get a result but no judgement, while row 7 is still judged. Only the
    // sex-dependent rows lose their diagnosis.
    for (int row : {8, 9, 10}) {
        EXPECT_EQ(diagnosis(out, row), nullptr) << row;
        EXPECT_NE(result(out, row), QStringLiteral("<none>")) << row;
    }
    EXPECT_NE(diagnosis(out, 7), nullptr);
}

TEST(McNamara, TraceInDrawingOrder)
{
    const auto out = mcNamara(sampleInput());
    ASSERT_TRUE(out.ok());
    // The expected string fixes the exact order of the drawing calls, so moving any call changes
    // it.
    EXPECT_EQ(traceWords(out.trace),
              QStringLiteral("L L S0 Fr C T[     N ] C T[    S] C T[    A ] "
                             "L L "
                             "Fc G Fr L Fc G Fr "
                             "Fc G Fr L Fc G Fr "
                             "L L C T[    Tmj ] "
                             "L C T[    Pg] "
                             "C T[    Sna ] L "
                             "C T[    Po ] C T[    Or ] L L L"));
}

TEST(McNamara, UndefinedIsOneError)
{
    Points pts = samplePoints();
    // PG on A leaves a zero divisor: the run reports only that error and writes no cell.
    pts[P::PG] = pts[P::A];
    const auto out = mcNamara(sampleInput(pts));
    EXPECT_EQ(out.error, texts::ZeroDivisor);
    EXPECT_TRUE(out.cells.empty());
}

}  // namespace
