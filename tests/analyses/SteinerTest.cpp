// The Steiner analysis: its rows against an independent reckoning, the worked examples and edge
// cases of its judgements, and its drawing order.
#include <gtest/gtest.h>

#include "AnalysesFixture.h"
#include "Expected.h"
#include "analyses/core/AnalysesTexts.h"
#include "analyses/core/Steiner.h"
#include "common/LocaleText.h"

using namespace quendra;
using namespace quendra::analyses;
using namespace quendra::test;
using P = quendra::RecordPunti;

namespace {

// Every result and judgement read by the helpers below comes from the Steiner report's cells.
constexpr Report Form = Report::Steiner;

// Builds the input from the given points and runs Steiner on it; the factor defaults to 1.0.
AnalysisOutput run(const std::map<int, QPointF>& pts, double factor = 1.0)
{
    return steiner(sampleInput(pts, factor));
}

QString result(const AnalysisOutput& out, int row)
{
    return rowResult(out, Form, steinerRows(), row);
}

const CellWrite* diagnosis(const AnalysisOutput& out, int row)
{
    return rowDiagnosis(out, Form, steinerRows(), row);
}

TEST(Steiner, RowsMatchAnIndependentReckoning)
{
    // At both factors, each of rows 1 to 15 must parse, lie within 0.051 of steinerExpected (which
    // is zero-based, hence row - 1), and carry a non-empty judgement.
    for (const double factor : {1.0, 1.1}) {
        auto pts = samplePoints();
        const auto out = run(pts, factor);
        ASSERT_TRUE(out.ok()) << out.error.toStdString();
        const auto expected = steinerExpected(pts, factor);
        for (int row = 1; row <= 15; ++row) {
            const auto shown = parseNumber(result(out, row));
            ASSERT_TRUE(shown) << row;
            EXPECT_NEAR(*shown, expected[row - 1], 0.051) << "row " << row << " factor " << factor;
            const CellWrite* d = diagnosis(out, row);
            ASSERT_NE(d, nullptr) << row;
            EXPECT_FALSE(d->text.isEmpty()) << row;
        }
        EXPECT_EQ(out.method, texts::Steiner);
        EXPECT_EQ(caption(out, Form, QStringLiteral("lblLabels(2)")), texts::Steiner);
        // Steiner writes no slots.
        EXPECT_TRUE(out.slotWrites.empty());
    }
}

TEST(Steiner, FactorScalesTheCalibratedRowsOnly)
{
    const auto one = run(samplePoints(), 1.0);
    const auto more = run(samplePoints(), 1.1);
    // Calibrated rows must scale by 1.1 to within 0.1, which allows for rounding to one decimal;
    // all other rows must be identical.
    for (int row = 1; row <= 15; ++row) {
        const double a = *parseNumber(result(one, row)), b = *parseNumber(result(more, row));
        if (rowNumber(steinerRows(), row).calibrated)
            EXPECT_NEAR(b, a * 1.1, 0.1) << row;
        else
            EXPECT_EQ(a, b) << row;
    }
    // Rows 7, 8, 12 and 13 must be calibrated, so the loop above really tests that they scale
    // rather than checking that they stay equal.
    for (int row : {7, 8, 12, 13})
        EXPECT_TRUE(rowNumber(steinerRows(), row).calibrated);
}

// A patient whose one measurement is set by moving one landmark.
struct Example {
    const char* what;
    std::function<void(std::map<int, QPointF>&)> place;
    int row;
    // shown may be nullptr; in that case only the judgement and its colour are checked.
    const char* shown;
    QString text;
    bool red;
};

TEST(Steiner, WorkedExamplesAndLimits)
{
    using namespace texts::steiner;
    auto sna = [](double deg) {
        // A is placed 58 from N by atAngle from N-S at the given angle, so SNA reads that angle.
        return [deg](std::map<int, QPointF>& p) { p[P::A] = atAngle(p[P::N], p[P::S], deg, 58); };
    };
    auto snb = [](double deg) {
        // B is placed 100 from N in the same way, so SNB reads the given angle.
        return [deg](std::map<int, QPointF>& p) { p[P::B] = atAngle(p[P::N], p[P::S], deg, 100); };
    };
    // The lower incisor axis through a point of N-B at the given angle to B.
    auto incisorNB = [](double deg) {
        return [deg](std::map<int, QPointF>& p) {
            // i lies 20% of the way from B toward N. AII is placed 30 from i at 360 - deg, and II
            // continues past i by a fifth of the AII-to-i span, so the incisor axis crosses N-B at
            // i.
            const QPointF i = p[P::B] + 0.2 * (p[P::N] - p[P::B]);
            p[P::AII] = atAngle(i, p[P::B], 360 - deg, 30);
            p[P::II] = i + 0.2 * (i - p[P::AII]);
        };
    };
    // PG placed so that its foot on N-S lies `d` from S.
    auto sl = [](double d) {
        return [d](std::map<int, QPointF>& p) {
            // u is the unit vector from S toward N. PG goes d along u and then 110 along its
            // perpendicular, so its foot on N-S lies exactly d from S.
            const QPointF u = (p[P::N] - p[P::S]) / dist(p[P::N], p[P::S]);
            p[P::PG] = p[P::S] + d * u + 110 * QPointF(-u.y(), u.x());
        };
    };
    // The cases sit on both sides of each limit. SNA is normal at 84.0 and 82.04 (shown as 82.0),
    // high at 84.1 and low at 79.9. SL is normal from 46.0 to 56.0 inclusive. For Holdaway, PG
    // lies on the line through II parallel to N-B, which gives 0.0. The upper incisor case sets
    // only a judgement, so its result is not checked. Literal texts keep their leading and
    // trailing spaces.
    const Example cases[] = {
        {"SNA 82.04", sna(82.04), 1, "82.0", SNA.normal, false},
        {"SNA 84.0", sna(84.0), 1, "84.0", SNA.normal, false},
        {"SNA 84.1", sna(84.1), 1, "84.1", SNA.high, true},
        {"SNA 79.9", sna(79.9), 1, "79.9", SNA.low, true},
        {"SNB 78.0", snb(78.0), 2, "78.0", SNB.normal, false},
        {"SNB 77.9", snb(77.9), 2, "77.9", SNB.low, true},
        {"SNB 82.1", snb(82.1), 2, "82.1", SNB.high, true},
        {"NB angle 22.9", incisorNB(22.9), 5, "22.9", QStringLiteral(" Lower incisor retrusion"), true},
        {"NB angle 27.0", incisorNB(27.0), 5, "27.0", LowerIncisorAngle.normal, false},
        {"NB angle 27.1", incisorNB(27.1), 5, "27.1", LowerIncisorAngle.high, true},
        {"SL 45.9", sl(45.9), 13, "45.9",
         QStringLiteral("Back position of anterior part of mandible"), true},
        {"SL 46.0", sl(46.0), 13, "46.0", SL.normal, false},
        {"SL 56.0", sl(56.0), 13, "56.0", SL.normal, false},
        {"SL 56.1", sl(56.1), 13, "56.1",
         QStringLiteral("Advanced position of anterior part of mandible"), true},
        {"Holdaway 0.0",
         [](std::map<int, QPointF>& p) { p[P::PG] = p[P::II] + 0.3 * (p[P::B] - p[P::N]); }, 15,
         "0.0", Holdaway.normal, false},
        {"upper incisor left of N-A",
         [](std::map<int, QPointF>& p) { p[P::IS] = {p[P::A].x() - 6, p[P::A].y() + 24}; }, 8,
         nullptr, UpperIncisorNA.low, true},
    };
    for (const Example& c : cases) {
        // Each case starts from fresh sample points, so moves from earlier cases never carry over.
        auto pts = samplePoints();
        c.place(pts);
        const auto out = run(pts);
        ASSERT_TRUE(out.ok()) << c.what;
        // Only cases with a shown value check the result; every case checks the judgement.
        if (c.shown) {
            EXPECT_EQ(result(out, c.row), localized(c.shown)) << c.what;
        }
        const CellWrite* d = diagnosis(out, c.row);
        ASSERT_NE(d, nullptr) << c.what;
        EXPECT_EQ(d->text, c.text) << c.what;
        EXPECT_EQ(d->color, c.red ? QColor(255, 0, 0) : QColor(0, 0, 0)) << c.what;
    }
}

TEST(Steiner, AnbUsesTheUnroundedAngles)
{
    auto pts = samplePoints();
    pts[P::A] = atAngle(pts[P::N], pts[P::S], 82.04, 58);
    pts[P::B] = atAngle(pts[P::N], pts[P::S], 79.96, 100);
    const auto out = run(pts);
    EXPECT_EQ(result(out, 1), localized("82.0"));
    EXPECT_EQ(result(out, 2), localized("80.0"));
    // SNA and SNB show as 82.0 and 80.0, whose difference is 2.0, yet ANB shows 2.1: it is 82.04 -
    // 79.96 = 2.08 rounded, so it must come from the unrounded angles.
    EXPECT_EQ(result(out, 3), localized("2.1"));
    // An ANB of 2.1 is judged Normal.
    EXPECT_EQ(diagnosis(out, 3)->text, QStringLiteral("Normal"));
}

TEST(Steiner, OneToleranceForEveryRow)
{
    // Rows 5 and 6 both show a tolerance of ±2.
    EXPECT_EQ(toleranceText(rowNumber(steinerRows(), 5)), QStringLiteral("±2"));
    EXPECT_EQ(toleranceText(rowNumber(steinerRows(), 6)), QStringLiteral("±2"));
    EXPECT_EQ(QString::fromUtf8(rowNumber(steinerRows(), 15).unit), QStringLiteral("mm"));
    // Row 15 is in mm but not calibrated, so the factor leaves it unchanged.
    EXPECT_FALSE(rowNumber(steinerRows(), 15).calibrated);
}

TEST(Steiner, TraceInDrawingOrder)
{
    auto pts = samplePoints();
    const auto out = run(pts);
    ASSERT_TRUE(out.ok());
    // Each word is one drawing step, in order; the padding inside each T[ ] must match exactly.
    EXPECT_EQ(traceWords(out.trace),
              QStringLiteral("L L S0 Fr C T[     N ] C T[    S] C T[    A ] "
                             "L L C T[    B ] "
                             "L L C T[     D] "
                             "L C T[    Pg] "
                             "Fg G Fr Fg G Fr L "
                             "C T[    Tmj ] C T[    Sna ] C T[    Snp ] "
                             "L L L L L L "
                             "G T[    E ] G T[    L ] "
                             "L L"));
    // traceLines lists the drawn lines in order. The first runs from N to S, the second ends at
    // A's height, and the last starts at PC's x, each to within 1e-4.
    const auto lines = traceLines(out.trace);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NEAR(lines[0].first.x(), pts[P::N].x(), 1e-4);
    EXPECT_NEAR(lines[0].second.x(), pts[P::S].x(), 1e-4);
    EXPECT_NEAR(lines[1].second.y(), pts[P::A].y(), 1e-4);
    EXPECT_NEAR(lines.back().first.x(), pts[P::PC].x(), 1e-4);
}

TEST(Steiner, UndefinedOrUnreadableIsOneErrorAndNothingElse)
{
    auto pts = samplePoints();
    // With S placed on N, N-S has zero length and the analysis reports ZeroDivisor, with no cells
    // and no trace.
    pts[P::S] = pts[P::N];
    auto out = run(pts);
    EXPECT_EQ(out.error, texts::ZeroDivisor);
    EXPECT_TRUE(out.cells.empty());
    EXPECT_TRUE(out.trace.empty());

    auto in = sampleInput();
    in.landmarks.setCoordinate(P::PGC, std::nullopt);  // no number there
    out = steiner(in);
    // A missing coordinate that the analysis reads gives TypeMismatch instead, and again no cells.
    EXPECT_EQ(out.error, texts::TypeMismatch);
    EXPECT_TRUE(out.cells.empty());
}

}  // namespace
