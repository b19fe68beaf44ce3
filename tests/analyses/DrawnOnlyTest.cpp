// A construction an analysis only draws, with no value depending on it, may be undefined (the
// palatal plane parallel to the mandibular plane, the Frankfort plane parallel to it): it is left
// out of the drawing, and the analysis still gives every value.
#include <gtest/gtest.h>

#include <functional>

#include "AnalysesFixture.h"
#include "analyses/core/Downs.h"
#include "analyses/core/Ricketts.h"
#include "analyses/core/Steiner.h"

using namespace quendra;
using namespace quendra::analyses;
using namespace quendra::test;
using P = quendra::RecordPunti;

namespace {

struct Case {
    const char* name;
    std::function<AnalysisOutput(const AnalysisInput&)> run;
    // the lines of the constructions left out
    int linesLeftOut;
};

int linesOf(const AnalysisOutput& out)
{
    int n = 0;
    for (const DrawCommand& c : out.trace)
        n += std::holds_alternative<draw::Line>(c) ? 1 : 0;
    return n;
}

// GO-GN and SNA-SNP run the same way, (54, 27); nothing else of the sample is parallel.
std::map<int, QPointF> palatalParallel()
{
    auto pts = samplePoints();
    pts[P::GO] = {68, 150};
    pts[P::GN] = {122, 177};
    pts[P::SNA] = {131, 100};
    pts[P::SNP] = {77, 73};
    return pts;
}

// The same, with SNP a little off the parallel: every construction is defined.
std::map<int, QPointF> palatalCrossing()
{
    auto pts = palatalParallel();
    pts[P::SNP] = {77, 75};
    return pts;
}

class DrawnOnly : public ::testing::TestWithParam<Case> {};

TEST_P(DrawnOnly, AnUndefinedPalatalCrossingIsLeftOutOfTheDrawing)
{
    const AnalysisOutput crossing = GetParam().run(sampleInput(palatalCrossing()));
    ASSERT_TRUE(crossing.ok());
    const AnalysisOutput parallel = GetParam().run(sampleInput(palatalParallel()));
    ASSERT_TRUE(parallel.ok()) << parallel.error.toStdString();
    EXPECT_EQ(linesOf(parallel), linesOf(crossing) - GetParam().linesLeftOut);
    // every result and judgement is written, as with the planes crossing
    EXPECT_EQ(parallel.cells.size(), crossing.cells.size());
    for (const DrawCommand& c : parallel.trace) {
        if (const auto* l = std::get_if<draw::Line>(&c)) {
            EXPECT_TRUE(std::isfinite(l->from.x()) && std::isfinite(l->from.y()));
            EXPECT_TRUE(std::isfinite(l->to.x()) && std::isfinite(l->to.y()));
        }
    }
}

// Frankfort (PO-OR) parallel to GO-GN as well: Downs leaves that crossing out too.
TEST(DrawnOnlyDowns, AnUndefinedFrankfortCrossingIsLeftOut)
{
    auto pts = palatalCrossing();
    pts[P::PO] = {40, 80};
    pts[P::OR] = {118, 119};  // (78, 39), the way of GO-GN
    const AnalysisOutput out = downs(sampleInput(pts), true);
    ASSERT_TRUE(out.ok()) << out.error.toStdString();
    pts[P::OR] = {118, 118};
    const AnalysisOutput crossing = downs(sampleInput(pts), true);
    ASSERT_TRUE(crossing.ok());
    EXPECT_EQ(linesOf(out), linesOf(crossing) - 2);
}

INSTANTIATE_TEST_SUITE_P(
    , DrawnOnly,
    ::testing::Values(Case{"Steiner", [](const AnalysisInput& in) { return steiner(in); }, 2},
                      Case{"Downs", [](const AnalysisInput& in) { return downs(in, true); }, 2},
                      Case{"Ricketts", [](const AnalysisInput& in) { return ricketts(in); }, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
