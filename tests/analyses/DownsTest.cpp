// The Downs analysis: its rows against an independent reckoning, the worked examples of its
// judgements, its drawing order, and that it changes nothing unless chosen.
#include <gtest/gtest.h>

#include <functional>

#include "AnalysesFixture.h"
#include "Expected.h"
#include "analyses/core/AnalysesTexts.h"
#include "analyses/core/Downs.h"
#include "common/LocaleText.h"

using namespace quendra;
using namespace quendra::analyses;
using namespace quendra::test;
using P = quendra::RecordPunti;

namespace {

constexpr Report Form = Report::Downs;

// The shown result caption of a Downs row, found through the row table by its row number, which
// counts from 1.
QString result(const AnalysisOutput& out, int row)
{
    return rowResult(out, Form, downsRows(), row);
}
// The last diagnosis write for that row, or null when the analysis wrote none for it.
const CellWrite* diagnosis(const AnalysisOutput& out, int row)
{
    return rowDiagnosis(out, Form, downsRows(), row);
}

TEST(Downs, RowsMatchAnIndependentReckoningAndIgnoreTheFactor)
{
    const auto out = downs(sampleInput(samplePoints(), 1.0), true);
    expectRows(out, Form, downsRows(), downsExpected(samplePoints(), 1.0));
    // With factor 1.7 the cells must equal those for 1.0: every Downs row is an angle or a
    // difference of angles, so no value is scaled.
    const auto calibrated = downs(sampleInput(samplePoints(), 1.7), true);
    EXPECT_EQ(calibrated.cells, out.cells);
    EXPECT_EQ(out.method, QStringLiteral("Downs"));
}

TEST(Downs, NotChosenChangesNothing)
{
    // A false second argument means Downs is not chosen: the output is still ok but holds no
    // cells, slot writes or trace.
    const auto out = downs(sampleInput(), false);
    EXPECT_TRUE(out.ok());
    EXPECT_TRUE(out.cells.empty());
    EXPECT_TRUE(out.slotWrites.empty());
    EXPECT_TRUE(out.trace.empty());
}

// One boundary case: how to move the landmarks, the row to read, the caption before localizing,
// the expected judgement text, and whether that text is red rather than black.
struct Example {
    const char* what;
    std::function<void(Points&)> place;
    int row;
    const char* shown;
    QString text;
    bool red;
};

TEST(Downs, WorkedExamplesAndLimits)
{
    using namespace texts::downs;
    // N and PG on one line through Frankfort at the given facial angle.
    auto facial = [](double deg) {
        return [deg](Points& p) {
            // i lies 95% of the way from PO to OR. PG is placed 95 from i at deg from i->PO, and N
            // opposite it at 0.27 of that span, so N-PG crosses Frankfort at i and the facial
            // angle there is deg.
            const QPointF i = p[P::PO] + 0.95 * (p[P::OR] - p[P::PO]);
            p[P::PG] = atAngle(i, p[P::PO], deg, 95);
            p[P::N] = i - 0.27 * (p[P::PG] - i);
        };
    };
    // The lower incisor axis through a point of GO-GN at the given IMPA.
    auto impa = [](double deg) {
        return [deg](Points& p) {
            // i is 80% of the way along GO->GN. II sits 40 from i at 180-deg, and AII midway, so
            // the incisor axis meets GO-GN at i, and 180 minus the angle there gives back deg.
            const QPointF i = p[P::GO] + 0.8 * (p[P::GN] - p[P::GO]);
            p[P::II] = atAngle(i, p[P::GN], 180 - deg, 40);
            p[P::AII] = i + 0.5 * (p[P::II] - i);
        };
    };
    auto convexity = [](double deg) {
        // N is placed 58 from A at deg from A->PG, so the angle at A from PG to N, row 5, equals
        // deg.
        return [deg](Points& p) { p[P::N] = atAngle(p[P::A], p[P::PG], deg, 58); };
    };
    auto sna = [](double deg) {
        // A is placed 58 from N at deg from N->S, so SNA, row 1, equals deg.
        return [deg](Points& p) { p[P::A] = atAngle(p[P::N], p[P::S], deg, 58); };
    };
    // Each pair sits 0.1 on either side of a limit. The facial angle is normal from 84.3 through
    // 90.3, that is the norm 87.3 plus or minus 3.0, and IMPA from 87.0 through 99.0. Just outside
    // a limit, the judgement turns red.
    const Example cases[] = {
        // a ten-year-old: norm 87.3
        {"facial 84.3", facial(84.3), 4, "84.3", FacialAngle.normal, false},
        {"facial 84.2", facial(84.2), 4, "84.2", QStringLiteral("Back position of mandible"), true},
        {"facial 90.3", facial(90.3), 4, "90.3", FacialAngle.normal, false},
        {"facial 90.4", facial(90.4), 4, "90.4", QStringLiteral("Advanced position of mandible"),
         true},
        {"IMPA 86.9", impa(86.9), 9, "86.9", QStringLiteral("Endoinclination  of lower incisor "),
         true},
        {"IMPA 87.0", impa(87.0), 9, "87.0", Impa.normal, false},
        {"IMPA 99.0", impa(99.0), 9, "99.0", Impa.normal, false},
        {"IMPA 99.1", impa(99.1), 9, "99.1", QStringLiteral("Esoinclination of lower incisor"),
         true},
        {"convexity 178.9", convexity(178.9), 5, "178.9", QStringLiteral("Back position of A point"),
         true},
        {"SNA 79.9", sna(79.9), 1, "79.9", QStringLiteral("Back position of A point"), true},
        {"SNA 84.1", sna(84.1), 1, "84.1", QStringLiteral("Advanced position of A point "), true},
    };
    for (const Example& c : cases) {
        Points pts = samplePoints();
        c.place(pts);
        // 120 months makes the patient ten; the last line checks that this age gives the
        // facial-angle norm 87.3.
        const auto out = downs(sampleInput(pts, 1.0, 120), true);
        ASSERT_TRUE(out.ok()) << c.what;
        EXPECT_EQ(result(out, c.row), localized(c.shown)) << c.what;
        const CellWrite* d = diagnosis(out, c.row);
        ASSERT_NE(d, nullptr) << c.what;
        EXPECT_EQ(d->text, c.text) << c.what;
        // Black marks a judgement within the norm, red one outside it.
        EXPECT_EQ(d->color, c.red ? QColor(255, 0, 0) : QColor(0, 0, 0)) << c.what;
    }
    EXPECT_EQ(sampleInput(samplePoints(), 1.0, 120).norms.facialAngle, localized("87.3"));
}

TEST(Downs, TraceInDrawingOrder)
{
    const auto out = downs(sampleInput(), true);
    ASSERT_TRUE(out.ok());
    // Each landmark's circle is followed by its label. Each Fg G Fr group switches the fill to
    // green for one green circle and then back to red.
    EXPECT_EQ(traceWords(out.trace),
              QStringLiteral("L L S0 Fr C T[     N ] C T[    S] C T[    A ] "
                             "L L C T[    B ] "
                             "L L C T[    Pg] "
                             "C T[    Po ] C T[    Or ] L L L "
                             "Fg G Fr Fg G Fr L "
                             "C T[    Sna ] C T[    Snp ] L L "
                             "L L "
                             "L L "
                             "L L "
                             "L L "
                             "L"));
}

TEST(Downs, UndefinedIsOneError)
{
    Points pts = samplePoints();
    // With AII on II the lower incisor axis has no length. The analysis then reports a single
    // ZeroDivisor error and writes neither cells nor trace.
    pts[P::AII] = pts[P::II];
    const auto out = downs(sampleInput(pts), true);
    EXPECT_EQ(out.error, texts::ZeroDivisor);
    EXPECT_TRUE(out.cells.empty());
    EXPECT_TRUE(out.trace.empty());
}

}  // namespace
