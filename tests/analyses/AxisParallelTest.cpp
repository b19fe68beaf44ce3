// Tracings where landmarks share an x or a y are ordinary: N and A on one vertical, PO and OR on
// one horizontal. Every analysis computes every row, each as the geometry says (no 0.0 or 180.0
// standing in for a value that could not be had), and the driver's CF lies straight above or
// below PT.
#include <gtest/gtest.h>

#include "AnalysesFixture.h"
#include "Expected.h"
#include "analyses/core/Downs.h"
#include "analyses/core/McNamara.h"
#include "analyses/core/Ricketts.h"
#include "analyses/core/Steiner.h"

using namespace quendra;
using namespace quendra::analyses;
using namespace quendra::test;
using P = quendra::RecordPunti;

namespace {

Points axisParallel()
{
    Points pts = samplePoints();
    pts[P::A] = {pts[P::N].x(), 110.7};   // A straight below N
    pts[P::OR] = {118.9, pts[P::PO].y()};  // Frankfort level
    return pts;
}

TEST(AxisParallel, EveryAnalysisComputesEveryRow)
{
    const Points pts = axisParallel();
    const auto in = sampleInput(pts, 1.2);
    expectRows(steiner(in), Report::Steiner, steinerRows(),
               steinerExpected(pts, 1.2), "Steiner");
    expectRows(downs(in, true), Report::Downs, downsRows(), downsExpected(pts, 1.2),
               "Downs");
    expectRows(mcNamara(in), Report::McNamara, mcNamaraRows(),
               mcNamaraExpected(pts, 1.2), "McNamara");
    expectRows(ricketts(in), Report::Ricketts, rickettsRows(),
               rickettsExpected(pts, 1.2), "Ricketts");

    // CF: the foot of PT on a level Frankfort line.
    EXPECT_EQ(float(*in.landmarks.coordinate(P::CF)), float(pts.at(P::PT).x()));
    EXPECT_EQ(float(*in.landmarks.coordinate(P::CFY)), float(pts.at(P::PO).y()));
    // SNA with A straight below N is a real angle, not a missing one.
    const auto s = steiner(in);
    EXPECT_EQ(caption(s, Report::Steiner, QStringLiteral("Label13(0)")),
              one(angleAt(pts.at(P::N), pts.at(P::S), pts.at(P::A))));
}

}  // namespace
