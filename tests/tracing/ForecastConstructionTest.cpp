// The growth and treatment forecast without a window: the moved points of a run worked out by
// hand from the construction's rules (growth along the landmark lines, the mandible turned about
// Dc', the maxilla and the occlusal plane lowered by the chin's vertical growth in the second run,
// the incisors placed from the occlusal plane), its failures and its drawing.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineF>
#include <algorithm>
#include <cmath>

#include "common/RecordPunti.h"
#include "tracing/core/SimulationConstruction.h"
#include "tracing/core/WorkingTracing.h"

using namespace quendra;
using namespace quendra::tracing;

namespace {

using P = RecordPunti;

struct Pt {
    int slot;
    double x, y;
};

// A tracing built on 3-4-5 triangles so the growth directions are short fractions:
//   Ba->N (0.8, -0.6) over 75 mm, Ba->En (0.96, -0.28) over 75, N->Dc (-0.8, 0.6) over 60,
//   Dc->Xi (0.6, 0.8) over 25, Xi->Pm (12/13, 5/13) over 39, OCLP->OCLA (0.96, -0.28) over 50.
const std::vector<Pt>& fixturePoints()
{
    static const std::vector<Pt> points = {
        {P::N, 80, 30},    {P::BA, 20, 75},   {P::EN, 92, 54},   {P::DC, 32, 66},
        {P::XI, 47, 86},   {P::PM, 83, 101},  {P::GN, 90, 115},  {P::CC, 55, 55},
        {P::A, 88, 62},    {P::SNA, 92, 58},  {P::SNP, 45, 60},  {P::OCLA, 88, 76},
        {P::OCLP, 40, 90}, {P::IS, 92, 80},   {P::AIS, 84, 60},  {P::II, 90, 82},
        {P::AII, 80, 100}, {P::S, 40, 45},    {P::NM, 86, 40},   {P::LI, 93, 86},
        {P::B, 87, 95},    {P::PG, 91, 108},  {P::ME, 86, 118},  {P::D, 84, 104},
        {P::GO, 40, 100},  {P::PC, 35, 60},   {P::PO, 25, 58},   {P::PT, 42, 62},
        {P::OR, 75, 52},   {P::PGC, 88, 110}, {P::M6S, 60, 84},  {P::CF, 42, 55},
        {P::TMJ, 30, 62},
    };
    return points;
}

LandmarkSet liveRecord()
{
    LandmarkSet s;
    for (const Pt& p : fixturePoints()) {
        s.setCoordinate(p.slot, p.x);
        s.setCoordinate(P::yOf(p.slot), p.y);
    }
    return s;
}

ForecastInput inputWith(const ForecastPanel& panel, double factor = 1)
{
    ForecastInput in;
    in.live = liveRecord();
    in.working = refreshedWorkingCopy(in.live, LandmarkSet());
    in.factor = factor;
    in.panel = panel;
    return in;
}

QPointF at(int slot)
{
    for (const Pt& p : fixturePoints())
        if (p.slot == slot)
            return {p.x, p.y};
    ADD_FAILURE() << "no point " << slot;
    return {};
}

#define EXPECT_AT(actual, ex, ey)                                                              \
    do {                                                                                       \
        const QPointF a_ = (actual);                                                           \
        EXPECT_NEAR(a_.x(), (ex), 1e-3) << #actual;                                            \
        EXPECT_NEAR(a_.y(), (ey), 1e-3) << #actual;                                            \
    } while (0)

#define EXPECT_SAME_POINT(actual, expected) EXPECT_AT(actual, (expected).x(), (expected).y())

// The period-4 increments of the growth slider (2 years at the yearly rates).
ForecastPanel periodFour()
{
    ForecastPanel p;
    p.growthPeriod = 4;
    p.TextNX = 2;
    p.TextBaX = 1.4;
    p.TextDcX = 1.4;
    p.TextXIX = 1.6;
    p.TextPmX = 3.2;
    p.TextEnX = 2;
    return p;
}

template <typename T>
int countOf(const std::vector<DrawCommand>& commands, const T& wanted)
{
    return int(std::count_if(commands.begin(), commands.end(), [&](const DrawCommand& c) {
        const T* t = std::get_if<T>(&c);
        return t && *t == wanted;
    }));
}

}  // namespace

TEST(ForecastConstruction, NoGrowthAndNoTreatmentLeaveEveryPointInPlace)
{
    for (const ForecastMode mode : {ForecastMode::MandibleRotation, ForecastMode::GonialAngle}) {
        ForecastPanel panel;
        panel.mode = mode;
        // the rotation construction runs at period 0 (the window decides when to start it); the
        // gonial one only with a period set
        panel.growthPeriod = mode == ForecastMode::GonialAngle ? 9 : 0;
        const ForecastInput in = inputWith(panel);
        const ForecastRuns runs = runForecastTwice(in);
        for (const ForecastRun* run : {&runs.first, &runs.second}) {
            SCOPED_TRACE(mode == ForecastMode::GonialAngle ? "gonial" : "rotation");
            ASSERT_EQ(run->outcome, ForecastOutcome::Drawn) << run->error.toStdString();
            const ForecastPoints& q = run->points;
            EXPECT_SAME_POINT(q.N1, at(P::N));
            EXPECT_SAME_POINT(q.Ba1, at(P::BA));
            EXPECT_SAME_POINT(q.En1, at(P::EN));
            EXPECT_SAME_POINT(q.Dc1, at(P::DC));
            EXPECT_SAME_POINT(q.Xi1, at(P::XI));
            EXPECT_SAME_POINT(q.Pm1, at(P::PM));
            EXPECT_SAME_POINT(q.A1, at(P::A));
            EXPECT_SAME_POINT(q.SNA1, at(P::SNA));
            EXPECT_SAME_POINT(q.SNP1, at(P::SNP));
            EXPECT_SAME_POINT(q.Xi2, at(P::XI));
            EXPECT_SAME_POINT(q.Pm2, at(P::PM));
            EXPECT_SAME_POINT(q.Gn2, at(P::GN));
            EXPECT_SAME_POINT(q.GnT, at(P::GN));
            EXPECT_SAME_POINT(q.OA, at(P::OCLA));
            EXPECT_SAME_POINT(q.OP, at(P::OCLP));
            // the occlusal segment: 4 mm beyond each occlusal point along OCLP->OCLA
            EXPECT_AT(q.F, 88 + 3.84, 76 - 1.12);
            EXPECT_AT(q.R, 40 - 3.84, 90 + 1.12);
            // the incisors keep their shape: each apex turned by 0 stays where it was carried
            EXPECT_SAME_POINT(*q.lowerApex, q.AII1);
            EXPECT_SAME_POINT(q.upperApex, q.AIS1);
            if (mode == ForecastMode::GonialAngle) {
                EXPECT_SAME_POINT(*q.PmStar, at(P::PM));
                EXPECT_SAME_POINT(*q.GnStar, at(P::GN));
            }
            ASSERT_TRUE(run->panel.TextAX.has_value());
            EXPECT_EQ(*run->panel.TextAX, 0.0);
            EXPECT_EQ(run->panel.CrescitaPostRotate, 0.0);
            // the working tracing is the live record as it was
            EXPECT_EQ(run->working, in.working);
        }
    }
}

// One run's moved points at a growth period and a panel value, worked by hand from the rules:
// each growth moves its point along its line by the increment divided by the factor; the derived
// maxilla move is the mean forward growth of N and Pm in true millimetres, one decimal.
struct MoveCase {
    const char* name;
    ForecastPanel panel;
    double factor;
    int which;  // 0 N', 1 Ba', 2 En', 3 Dc', 4 Xi', 5 Pm', 6 Xi'', 7 Gn'', 8 A', 9 SNA'
    double x, y;
    double derivedA;     // TextAX after the run
    double growth;       // CrescitaPostRotate after the run
};

ForecastPanel with(ForecastPanel p, double ForecastPanel::*field, double value)
{
    p.*field = value;
    return p;
}

ForecastPanel periodOne()
{
    ForecastPanel p;
    p.growthPeriod = 1;
    p.TextNX = 0.5;
    p.TextBaX = 0.35;
    p.TextDcX = 0.35;
    p.TextXIX = 0.4;
    p.TextPmX = 0.8;
    p.TextEnX = 0.5;
    return p;
}

TEST(ForecastConstruction, GrowthAndTurnsMoveThePointsAsWorkedByHand)
{
    ForecastPanel none;
    none.growthPeriod = 4;
    // period 4: Dc' = (32, 66) + 1.4 (-0.8, 0.6); Xi' = Xi + (Dc' - Dc) + 1.6 (0.6, 0.8);
    // Pm' = Pm + (Xi' - Xi) + 3.2 (12/13, 5/13) = (85.79385, 104.35077); h = (1.6 + 2.79385) / 2
    // = 2.197, shown 2.2; Gn' = Gn + (Pm' - Pm), Gn''.y - Gn.y = 3.35 -> 3.4 when not turned.
    const MoveCase cases[] = {
        {"N at period 4", periodFour(), 1, 0, 81.6, 28.8, 2.2, 3.4},
        {"Ba at period 4", periodFour(), 1, 1, 18.88, 75.84, 2.2, 3.4},
        {"En at period 4", periodFour(), 1, 2, 93.92, 53.44, 2.2, 3.4},
        {"Dc at period 4", periodFour(), 1, 3, 30.88, 66.84, 2.2, 3.4},
        {"Xi at period 4", periodFour(), 1, 4, 46.84, 88.12, 2.2, 3.4},
        {"Pm at period 4", periodFour(), 1, 5, 85.79385, 104.35077, 2.2, 3.4},
        // first run: A moves forward by the unrounded h, keeps its height
        {"A at period 4", periodFour(), 1, 8, 88 + 2.19692, 62, 2.2, 3.4},
        // ... while SNA moves by the move as shown, 2.2
        {"SNA at period 4", periodFour(), 1, 9, 92 + 2.2, 58, 2.2, 3.4},
        // factor 2: 1 true mm of N growth is 0.5 picture mm; h = 0.4 / 2 * 2 = 0.4
        {"N slider 1 at factor 2", with(none, &ForecastPanel::TextNX, 1), 2, 0, 80.4, 29.7, 0.4, 0},
        // a Pm slider alone: Pm' = Pm + 4 (12/13, 5/13); h = 3.6923 / 2 = 1.846 -> 1.8
        {"Pm slider 4", with(none, &ForecastPanel::TextPmX, 4), 1, 5, 86.69231, 102.53846, 1.8, 1.5},
        // the maxillary rotation lowers A (picture units)
        {"maxillary rotation 3", with(none, &ForecastPanel::TextRotmax, 3), 1, 8, 88, 65, 0, 0},
        // turning the mandible 5 degrees clockwise about Dc' at period 4:
        // Xi' - Dc' = (15.96, 21.28) turned -> (14.0446, 22.59); Gn'' = (88.0688, 123.5509)
        {"mandible turned 5 at period 4", with(periodFour(), &ForecastPanel::TextRuota, 5), 1, 6,
         44.92459, 89.42999, 2.2, 8.6},
        {"chin turned 5 at period 4", with(periodFour(), &ForecastPanel::TextRuota, 5), 1, 7,
         88.06884, 123.55088, 2.2, 8.6},
        {"chin turned -5 at period 4", with(periodFour(), &ForecastPanel::TextRuota, -5), 1, 7,
         97.04770, 112.75861, 2.2, -2.2},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ForecastRun run = runForecast(inputWith(c.panel, c.factor));
        ASSERT_EQ(run.outcome, ForecastOutcome::Drawn) << run.error.toStdString();
        const ForecastPoints& q = run.points;
        const QPointF got[] = {q.N1, q.Ba1, q.En1, q.Dc1, q.Xi1, q.Pm1, q.Xi2, q.Gn2, q.A1, q.SNA1};
        EXPECT_AT(got[c.which], c.x, c.y);
        ASSERT_TRUE(run.panel.TextAX.has_value());
        EXPECT_DOUBLE_EQ(*run.panel.TextAX, c.derivedA);
        EXPECT_DOUBLE_EQ(run.panel.CrescitaPostRotate, c.growth);
    }
}

TEST(ForecastConstruction, TheSecondRunLowersTheMaxillaAndTheOcclusalPlaneByTheChinsGrowth)
{
    const ForecastPanel panel = with(periodFour(), &ForecastPanel::TextRuota, 5);
    const ForecastRuns runs = runForecastTwice(inputWith(panel));
    ASSERT_EQ(runs.first.outcome, ForecastOutcome::Drawn);
    ASSERT_EQ(runs.second.outcome, ForecastOutcome::Drawn);

    // first run: v = 0, so A keeps its height and the occlusal segment runs through OCLA, OCLP
    EXPECT_AT(runs.first.points.A1, 90.19692, 62);
    EXPECT_AT(runs.first.points.F, 91.84, 74.88);
    // it writes the chin's growth (123.5509 - 115 = 8.55 -> 8.6) and the derived move (2.2)
    EXPECT_DOUBLE_EQ(runs.first.panel.CrescitaPostRotate, 8.6);
    EXPECT_DOUBLE_EQ(*runs.first.panel.TextAX, 2.2);

    // second run: v = 8.6 read back, h = 2.2 read back
    const ForecastPoints& q = runs.second.points;
    EXPECT_AT(q.A1, 88 + 2.2, 62 + 8.6 / 3);
    EXPECT_AT(q.SNA1, 92 + 2.2, 58 + 8.6 / 3);
    EXPECT_AT(q.SNP1, 45 + 2.2, 60 + 8.6 / 3);
    EXPECT_AT(q.OA, 88, 76 + 2 * 8.6 / 3);
    EXPECT_AT(q.OP, 40, 90 + 2 * 8.6 / 3);
    EXPECT_AT(q.F, 91.84, 74.88 + 2 * 8.6 / 3);
    EXPECT_AT(q.R, 36.16, 91.12 + 2 * 8.6 / 3);
    // the chin does not depend on v: the same growth again
    EXPECT_DOUBLE_EQ(runs.second.panel.CrescitaPostRotate, 8.6);
    // K2 on A'-Pm'' and F-R; the lower incisor tip 1 mm right of and above it, the upper 2.5 mm
    // right of and below the lower
    EXPECT_AT(q.K2, 87.14162, 81.98374);
    EXPECT_AT(q.II1, 88.14162, 80.98374);
    EXPECT_AT(q.IS1, 90.64162, 83.48374);
    EXPECT_AT(q.AII1, 80 - 1.85838, 100 - 1.01626);
    EXPECT_AT(q.AIS1, 84 - 1.35838, 60 + 3.48374);

    // a third run changes nothing
    ForecastInput again = inputWith(panel);
    again.working = runs.second.working;
    again.panel = runs.second.panel;
    const ForecastRun third = runForecast(again);
    EXPECT_EQ(third.points, runs.second.points);
    EXPECT_EQ(third.commands, runs.second.commands);
}

TEST(ForecastConstruction, AMaxillaMoveSetOnThePanelIsAddedInPictureUnitsAndKept)
{
    ForecastPanel panel = periodFour();
    panel.TextAX = 3;
    const ForecastRun run = runForecast(inputWith(panel, 2));
    ASSERT_EQ(run.outcome, ForecastOutcome::Drawn);
    EXPECT_AT(run.points.A1, 91, 62);
    EXPECT_AT(run.points.SNA1, 95, 58);
    EXPECT_AT(run.points.SNP1, 48, 60);
    EXPECT_EQ(run.panel.TextAX, std::optional<double>(3));
}

TEST(ForecastConstruction, OcclusalOffsetsAreAddedToTheLiveHeightsOnceWhateverTheRuns)
{
    ForecastPanel panel = periodFour();
    panel.TextPocclAX = 2;
    panel.TextPocclPX = -3;
    ForecastInput in = inputWith(panel);
    for (int i = 0; i < 3; ++i) {
        const ForecastRun run = runForecast(in);
        ASSERT_EQ(run.outcome, ForecastOutcome::Drawn);
        EXPECT_EQ(run.working.coordinate(P::OCLAY), std::optional<double>(78));
        EXPECT_EQ(run.working.coordinate(P::yOf(P::OCLP)), std::optional<double>(87));
        // nothing else of the working tracing changes
        LandmarkSet rest = run.working;
        rest.setCoordinate(P::OCLAY, 76);
        rest.setCoordinate(P::yOf(P::OCLP), 90);
        EXPECT_EQ(rest, inputWith(panel).working);
        in.working = run.working;
        in.panel = run.panel;
    }
}

TEST(ForecastConstruction, TheIncisorsFollowTheFactorAndTurnAboutTheirTips)
{
    // factor 2: the lower tip 0.5 right of and above K2, the upper 1.25 right of and below it
    const ForecastRun half = runForecast(inputWith(periodFour(), 2));
    ASSERT_EQ(half.outcome, ForecastOutcome::Drawn);
    EXPECT_AT(half.points.II1, half.points.K2.x() + 0.5, half.points.K2.y() - 0.5);
    EXPECT_AT(half.points.IS1, half.points.II1.x() + 1.25, half.points.II1.y() + 1.25);

    // no growth, lower turned 10, upper -10, arches 1.5 to the right:
    // K2 = (86.1354, 76.5438); II' = K2 + (1 + 1.5, -1); the lower axis (-10, 18) turned
    // clockwise by 10 degrees is (-12.9738, 15.9901); the upper axis from the tip
    // (-8, -20) turned counter-clockwise by 10 degrees is (-11.3514, -18.3069)
    ForecastPanel panel;
    panel.TextIncInf = 10;
    panel.TextIncSup = -10;
    panel.Textall = 1.5;
    const ForecastRun run = runForecast(inputWith(panel));
    ASSERT_EQ(run.outcome, ForecastOutcome::Drawn);
    const ForecastPoints& q = run.points;
    EXPECT_AT(q.K2, 86.13542, 76.54375);
    EXPECT_AT(q.II1, 88.63542, 75.54375);
    EXPECT_AT(q.AII1, 78.63542, 93.54375);
    ASSERT_TRUE(q.lowerApex.has_value());
    EXPECT_AT(*q.lowerApex, 75.66166, 91.53390);
    EXPECT_AT(q.IS1, 91.13542, 78.04375);
    EXPECT_AT(q.upperApex, 79.78398, 59.73687);
}

TEST(ForecastConstruction, ALowerApexAboveItsTipIsNotDrawnTheUpperAxisAlwaysIs)
{
    // the apex above the tip (82), and level with it: only an apex below the tip is drawn
    for (const double apexY : {70.0, 82.0}) {
        SCOPED_TRACE(apexY);
        ForecastInput in = inputWith(periodFour());
        in.working.setCoordinate(P::yOf(P::AII), apexY);
        const ForecastRun run = runForecast(in);
        ASSERT_EQ(run.outcome, ForecastOutcome::Drawn);
        EXPECT_FALSE(run.points.lowerApex.has_value());
        // one wide (axis) line: the upper incisor's
        EXPECT_EQ(countOf(run.commands, draw::DrawWidth{2}), 1);
    }
    const ForecastRun normal = runForecast(inputWith(periodFour()));
    EXPECT_EQ(countOf(normal.commands, draw::DrawWidth{2}), 2);
}

TEST(ForecastConstruction, GonialModeTurnsTheBodyAboutXiAndNeedsAGrowthPeriod)
{
    // no period: nothing at all (the picture keeps what it shows)
    ForecastPanel idle;
    idle.mode = ForecastMode::GonialAngle;
    idle.TextAngGon = 10;
    const ForecastRun skipped = runForecast(inputWith(idle));
    EXPECT_EQ(skipped.outcome, ForecastOutcome::Skipped);
    EXPECT_TRUE(skipped.commands.empty());

    // period 1, gonial angle 10: Pm* and Gn* turned about Xi' = (46.96, 86.53)
    ForecastPanel panel = periodOne();
    panel.mode = ForecastMode::GonialAngle;
    panel.TextAngGon = 10;
    const ForecastRun run = runForecast(inputWith(panel));
    ASSERT_EQ(run.outcome, ForecastOutcome::Drawn);
    ASSERT_TRUE(run.points.PmStar && run.points.GnStar);
    EXPECT_AT(*run.points.PmStar, 80.48224, 107.98468);
    EXPECT_AT(*run.points.GnStar, 84.94474, 122.98746);
    EXPECT_DOUBLE_EQ(run.panel.CrescitaPostRotate, 8.0);
    EXPECT_AT(run.points.K2, 85.99036, 76.58607);
    // the mandibular rotation still turns Xi'' and Pm'' (drawn), not the body used from K1 on
    EXPECT_SAME_POINT(run.points.Pm2, run.points.Pm1);
    // a mandibular rotation moves Xi'' away from Xi', and the body still turns about Xi'
    panel.TextRuota = 5;
    const ForecastRun rotated = runForecast(inputWith(panel));
    ASSERT_EQ(rotated.outcome, ForecastOutcome::Drawn);
    ASSERT_TRUE(rotated.points.PmStar && rotated.points.GnStar);
    EXPECT_GT(QLineF(rotated.points.Xi2, rotated.points.Xi1).length(), 1.0);
    EXPECT_AT(*rotated.points.PmStar, 80.48224, 107.98468);
    EXPECT_AT(*rotated.points.GnStar, 84.94474, 122.98746);
    panel.TextRuota = 0;

    // gonial angle 0: the same forecast as the rotation mode
    panel.TextAngGon = 0;
    const ForecastRun flat = runForecast(inputWith(panel));
    ForecastPanel rotation = periodOne();
    const ForecastRun turned = runForecast(inputWith(rotation));
    ASSERT_EQ(flat.outcome, ForecastOutcome::Drawn);
    EXPECT_SAME_POINT(flat.points.K1, turned.points.K1);
    EXPECT_SAME_POINT(flat.points.K2, turned.points.K2);
    EXPECT_SAME_POINT(flat.points.II1, turned.points.II1);
    EXPECT_EQ(flat.panel.CrescitaPostRotate, turned.panel.CrescitaPostRotate);
}

// The point along a line is exact on vertical and horizontal lines (no jump to the origin, no
// division by zero); only coincident points have no direction.
TEST(ForecastConstruction, PointBeyondAlongTheLine)
{
    struct Case {
        QPointF p1, p2;
        double d;
        double x, y;
    } cases[] = {
        {{50, 50}, {20, 80}, 5, 53.53553, 46.46447},
        {{50, 50}, {80, 20}, 5, 46.46447, 53.53553},
        {{50, 50}, {50, 80}, 5, 50, 45},  // vertical, P2 below
        {{50, 50}, {50, 20}, 5, 50, 55},  // vertical, P2 above
        {{50, 50}, {20, 50}, 5, 55, 50},  // horizontal
        {{50, 50}, {80, 50}, 2.5, 47.5, 50},
        {{50, 50}, {50.005, 80}, 5, 49.99917, 45},  // nearly vertical: no skew
        {{50, 50}, {20, 80}, 0, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1.x() << "," << c.p1.y() << " from " << c.p2.x()
                                        << "," << c.p2.y() << " by " << c.d);
        const auto r = PuntoSuRetta(c.p1, c.p2, c.d);
        ASSERT_TRUE(r.has_value());
        EXPECT_NEAR(r->x(), c.x, 1e-4);
        EXPECT_NEAR(r->y(), c.y, 1e-4);
    }
    EXPECT_FALSE(PuntoSuRetta({50, 50}, {50, 50}, 5).has_value());
    EXPECT_FALSE(PuntoSuRetta({50, 50}, {50, 50}, 0).has_value());
}

TEST(ForecastConstruction, TurnAboutACentre)
{
    struct Case {
        QPointF c, p;
        double t;
        double x, y;
    } cases[] = {
        // r = sqrt(925), 9.4623 degrees right of the downward vertical, then 5 degrees back or on
        {{30, 40}, {35, 70}, 5, 32.3663, 70.32162},
        {{30, 40}, {35, 70}, -5, 37.59565, 69.45006},
        {{30, 40}, {30, 50}, 90, 20, 40},  // straight below, a quarter clockwise: to the left
        {{30, 40}, {40, 40}, 90, 30, 50},  // level to the right: down
        {{30, 40}, {20, 40}, 0, 20, 40},   // level to the left, no turn: in place
        {{30, 40}, {30, 30}, 180, 30, 50},
        {{30, 40}, {30, 40}, 45, 30, 40},  // the centre itself
    };
    for (const Case& c : cases) {
        const QPointF r = turnedAbout(c.c, c.p, c.t);
        EXPECT_NEAR(r.x(), c.x, 1e-3) << c.t;
        EXPECT_NEAR(r.y(), c.y, 1e-3) << c.t;
    }
}

// Every point the construction makes is held in single precision, in the optimised build too. The
// coordinates are not exact in binary; the values were worked out with each coordinate rounded to
// the nearest single-precision number before and after the arithmetic.
TEST(ForecastConstruction, PointsAreHeldInSinglePrecision)
{
    const auto beyond = PuntoSuRetta({6.9119, 1.1}, {3.3, 22.7}, 5);
    ASSERT_TRUE(beyond.has_value());
    // 7.736538295352382 before the rounding
    EXPECT_EQ(*beyond, QPointF(7.736538410186768, -3.831528425216675));
    EXPECT_EQ(turnedAbout({30.1, 40.3}, {35.7, 70.9}, 5), QPointF(33.01172637939453, 71.2716293334961));
}

TEST(ForecastConstruction, HorizontalSkullBaseAndVerticalRamusAreExact)
{
    ForecastInput in = inputWith(periodFour());
    // N level with Ba, Xi straight below Dc, Dc level with N
    in.working.setCoordinate(P::yOf(P::N), 75);
    in.working.setCoordinate(P::yOf(P::DC), 75);
    in.working.setCoordinate(P::XI, 32);
    in.live = in.working;
    const ForecastRun run = runForecast(in);
    ASSERT_EQ(run.outcome, ForecastOutcome::Drawn) << run.error.toStdString();
    EXPECT_AT(run.points.N1, 82, 75);
    EXPECT_AT(run.points.Ba1, 18.6, 75);
    EXPECT_AT(run.points.Dc1, 30.6, 75);   // away from N, level
    EXPECT_AT(run.points.XiT, 30.6, 86);
    EXPECT_AT(run.points.Xi1, 30.6, 87.6);  // straight down the ramus
}

TEST(ForecastConstruction, CoincidentPointsGiveOneMessageAndChangeNothing)
{
    struct Case {
        const char* name;
        int slot;
        QPointF to;
    } cases[] = {
        {"En on Ba", P::EN, {20, 75}},
        {"Xi on Dc", P::XI, {32, 66}},
        // OCLA 2 mm above OCLP: the anterior offset of 2 brings it onto it
        {"OCLA on OCLP once offset", P::OCLA, {40, 88}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForecastPanel panel = periodFour();
        panel.TextPocclAX = 2;
        panel.CrescitaPostRotate = 1.5;
        ForecastInput in = inputWith(panel);
        in.working.setCoordinate(c.slot, c.to.x());
        in.working.setCoordinate(P::yOf(c.slot), c.to.y());
        in.live = in.working;
        const ForecastRuns runs = runForecastTwice(in);
        for (const ForecastRun* run : {&runs.first, &runs.second}) {
            EXPECT_EQ(run->outcome, ForecastOutcome::Failed);
            EXPECT_FALSE(run->error.isEmpty());
            EXPECT_TRUE(run->commands.empty());
            EXPECT_EQ(run->working, in.working);
            EXPECT_FALSE(run->panel.TextAX.has_value());
            EXPECT_EQ(run->panel.CrescitaPostRotate, 1.5);
        }
    }
}

TEST(ForecastConstruction, AMissingPointOrNoFactorGivesAMessageAndChangesNothing)
{
    ForecastInput noCc = inputWith(periodFour());
    noCc.working.setCoordinate(P::CC, std::nullopt);
    const ForecastRun a = runForecast(noCc);
    EXPECT_EQ(a.outcome, ForecastOutcome::Failed);
    EXPECT_TRUE(a.error.contains(QStringLiteral("CC")));
    EXPECT_EQ(a.working, noCc.working);

    for (const double factor : {0.0, std::nan("")}) {
        const ForecastRun b = runForecast(inputWith(periodFour(), factor));
        EXPECT_EQ(b.outcome, ForecastOutcome::Failed);
        EXPECT_TRUE(b.commands.empty());
    }

    // the palatal points and A's x are read leniently: missing, they count as 0
    ForecastInput noSnp = inputWith(periodFour());
    noSnp.working.setCoordinate(P::SNP, std::nullopt);
    const ForecastRun c = runForecast(noSnp);
    ASSERT_EQ(c.outcome, ForecastOutcome::Drawn);
    EXPECT_NEAR(c.points.SNP1.x(), 2.19692, 1e-4);
    ForecastInput noAx = inputWith(periodFour());
    noAx.working.setCoordinate(P::A, std::nullopt);
    const ForecastRun d = runForecast(noAx);
    ASSERT_EQ(d.outcome, ForecastOutcome::Drawn) << d.error.toStdString();
    EXPECT_AT(d.points.A1, 2.19692, 62);
    // ... but A's height is read as every landmark's
    ForecastInput noAy = inputWith(periodFour());
    noAy.working.setCoordinate(P::yOf(P::A), std::nullopt);
    const ForecastRun e = runForecast(noAy);
    EXPECT_EQ(e.outcome, ForecastOutcome::Failed);
    EXPECT_EQ(e.working, noAy.working);
}

TEST(ForecastConstruction, RefreshCopiesTheLiveRecordWithThePlaceholderOnlyInTheCopy)
{
    const LandmarkSet live = liveRecord();
    LandmarkSet working;
    working.setCoordinate(64, 12);  // a spare slot stays
    working.setCoordinate(P::N, 1);
    const LandmarkSet copy = refreshedWorkingCopy(live, working);
    for (int s = 0; s <= 63; ++s) {
        if (s != P::LS && s != P::yOf(P::LS)) {
            EXPECT_EQ(copy.coordinate(s), live.coordinate(s)) << s;
        }
    }
    for (int s = 68; s <= 71; ++s)
        EXPECT_EQ(copy.coordinate(s), live.coordinate(s)) << s;
    EXPECT_EQ(copy.coordinate(P::LS), std::optional<double>(0.001));
    EXPECT_EQ(copy.coordinate(P::yOf(P::LS)), std::optional<double>(0.001));
    EXPECT_EQ(copy.coordinate(64), std::optional<double>(12));
    EXPECT_FALSE(live.coordinate(P::LS).has_value());
}

TEST(ForecastConstruction, GrowthIncrementsPerPeriod)
{
    EXPECT_EQ(growthIncrements(0), std::nullopt);
    EXPECT_EQ(growthIncrements(9), std::nullopt);
    const struct {
        int period;
        GrowthIncrements expected;
    } cases[] = {
        {1, {0.5, 0.35, 0.35, 0.4, 0.8, 0.5}},
        {2, {1, 0.7, 0.7, 0.8, 1.6, 1}},
        {4, {2, 1.4, 1.4, 1.6, 3.2, 2}},
        {5, {2.5, 1.75, 1.75, 2, 4, 2.5}},
        {6, {3, 2.1, 2.1, 2.4, 4.8, 3}},
        {7, {4, 2.8, 2.8, 3.2, 6.4, 4}},
        {8, {5, 3.5, 3.5, 4, 8, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(growthIncrements(c.period), c.expected) << c.period;
}

TEST(ForecastConstruction, AutomaticRotationFromThisPatientsCranialBase)
{
    // S at (40, 45), N straight right; Ba 10 mm from S at 220, 230 and 240 degrees
    // counter-clockwise from the ray to N give angles N-S-Ba of 140, 130 and 120
    const struct {
        double bax, bay;
        double angle;
        std::optional<int> turn;
    } cases[] = {
        {40 - 7.66044, 45 + 6.42788, 140, 1},
        {40 - 6.42788, 45 + 7.66044, 130, std::nullopt},
        {40 - 5, 45 + 8.66025, 120, -1},
    };
    for (const auto& c : cases) {
        LandmarkSet s = liveRecord();
        s.setCoordinate(P::N, 90);
        s.setCoordinate(P::yOf(P::N), 45);
        s.setCoordinate(P::BA, c.bax);
        s.setCoordinate(P::yOf(P::BA), c.bay);
        const auto a = posteriorCranialBaseAngle(s);
        ASSERT_TRUE(a.has_value());
        EXPECT_DOUBLE_EQ(*a, c.angle);
        EXPECT_EQ(automaticMandibleTurn(*a), c.turn) << c.angle;
    }
    LandmarkSet noS = liveRecord();
    noS.setCoordinate(P::S, std::nullopt);
    EXPECT_FALSE(posteriorCranialBaseAngle(noS).has_value());

    const struct {
        double angle;
        std::optional<int> turn;
    } limits[] = {{135, std::nullopt}, {135.1, 1}, {123, std::nullopt}, {122.9, -1}};
    for (const auto& l : limits)
        EXPECT_EQ(automaticMandibleTurn(l.angle), l.turn) << l.angle;
}

TEST(ForecastConstruction, DrawingGoesOverTheReceivedPictureInMillimetres)
{
    QImage picture(400, 400, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const ForecastRun run = runForecast(inputWith(periodFour()));
    ASSERT_EQ(run.outcome, ForecastOutcome::Drawn);
    const double scale = 3;  // pixels per millimetre
    const QImage drawn = drawnForecast(picture, run.commands, scale);
    const auto pixel = [&](QPointF mm) { return drawn.pixelColor((mm * scale).toPoint()); };
    // the ramus point as it was: filled red; En' filled yellow; a far corner untouched
    EXPECT_EQ(pixel(at(P::DC)), QColor(255, 0, 0));
    EXPECT_EQ(pixel(run.points.En1), QColor(255, 255, 0));
    EXPECT_EQ(drawn.pixelColor(2, 398), QColor(Qt::white));
    EXPECT_EQ(drawn.size(), picture.size());
    // the commands start by clearing: drawing them twice gives the same picture
    std::vector<DrawCommand> twice = run.commands;
    twice.insert(twice.end(), run.commands.begin(), run.commands.end());
    EXPECT_EQ(drawnForecast(picture, twice, scale), drawn);
}

TEST(ForecastConstruction, TheDrawingStartsFromTheRamusAndEndsWithTheGrowthAxis)
{
    const ForecastRun run = runForecast(inputWith(periodFour()));
    ASSERT_EQ(run.outcome, ForecastOutcome::Drawn);
    const QColor red(255, 0, 0), blue(0, 0, 255), yellow(255, 255, 0);
    const QPointF xi = at(P::XI), dc = at(P::DC), pm = at(P::PM);
    // cleared; the ramus points as they are, filled red, joined in blue; then red dotted lines
    // and yellow fill for the rest
    const std::vector<DrawCommand> opening = {
        draw::Cls{},
        draw::DrawStyle{0},
        draw::FillStyle{0},
        draw::FillColor{red},
        draw::Circle{xi, 0.7, red},
        draw::Circle{dc, 0.7, red},
        draw::Circle{pm, 0.7, red},
        draw::ForeColor{blue},
        draw::Line{xi, pm, std::nullopt, LineBox::None},
        draw::Line{xi, dc, std::nullopt, LineBox::None},
        draw::ForeColor{red},
        draw::DrawStyle{2},
        draw::FillColor{yellow},
    };
    ASSERT_GE(run.commands.size(), opening.size() + 3);
    EXPECT_TRUE(std::equal(opening.begin(), opening.end(), run.commands.begin()));
    // last: the dotted line Gn'-N', then a solid circle at Gn'
    const std::vector<DrawCommand> closing = {
        draw::DrawStyle{2},
        draw::Line{run.points.GnT, run.points.N1, std::nullopt, LineBox::None},
        draw::DrawStyle{0},
        draw::Circle{run.points.GnT, 0.7, red},
    };
    EXPECT_TRUE(std::equal(closing.begin(), closing.end(), run.commands.end() - 4));
    // the circles: Xi, Dc, Pm; En', N', Ba', Dc', Xi'; A', SNA', SNP'; Xi'', Pm''; K1, Gn'';
    // K2; II', the lower apex, the upper apex and tip; Gn': 21, every one outlined red
    int circles = 0;
    for (const DrawCommand& c : run.commands) {
        if (const auto* circle = std::get_if<draw::Circle>(&c)) {
            ++circles;
            EXPECT_EQ(circle->color, std::optional<QColor>(red));
        }
    }
    EXPECT_EQ(circles, 21);
}
