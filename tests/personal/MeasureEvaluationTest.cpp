// One measure evaluated without a window: values of the kinds, the edits in their order, the
// judgement, the report line, the drawing, constructions and the built-in formulations. The
// expected values are worked out by hand on small figures (y grows downward; angles turn
// counter-clockwise as seen on the screen).
#include <gtest/gtest.h>

#include <map>

#include "common/NumberText.h"
#include "personal/core/MeasureEvaluation.h"
#include "personal/core/MeasureRules.h"

namespace quendra::personal {
namespace {

// Builds a slot for a point placed at (x, y). Both coordinates pass through toStoredNumber, so the
// exact values expected in the single-precision test further down depend on that conversion and
// not on the literals written here.
PointSlot placed(double x, double y)
{
    return PointSlot{PointState::Placed, 1, toStoredNumber(x), toStoredNumber(y)};
}
// A slot the measure asks for but that has no coordinates. The "missing slot read" case shows that
// reading it ends the evaluation with BadVariable and no value.
PointSlot missing() { return PointSlot{PointState::Missing, 1, {}, {}}; }
// A slot the measure does not use. Unlike missing(), its second field is 0. Reading it is also
// BadVariable, as the angle case with its third slot excluded shows.
PointSlot excluded() { return PointSlot{PointState::Excluded, 0, {}, {}}; }

// Fixture measure of the given kind. Every failure message must contain its id 42 and its
// description. Norm 82 with deviation 2 gives the band 80 to 84 used by the judgement test. The
// labels drawn at the points are taken from the four point names.
MeasureDefinition measure(const QString& kind)
{
    MeasureDefinition m;
    m.id = 42;
    m.description = QStringLiteral("Test measure");
    m.kind = kind;
    // Each point is written as a name, a run of blanks and a library code, here 3, 2, 1 and 5.
    // Only the name before the blanks appears in drawn labels ("    Nasion").
    m.points = {QStringLiteral("Nasion         3"), QStringLiteral("Sella         2"),
                QStringLiteral("Point A         1"), QStringLiteral("Point B         5")};
    m.colour = QStringLiteral("RED");
    m.norm = QStringLiteral("82");
    m.deviation = QStringLiteral("2");
    m.normalText = QStringLiteral("in");
    m.overText = QStringLiteral("over");
    m.underText = QStringLiteral("under");
    return m;
}

// Wraps four slots with a calibration factor and the C locale. The factor is 1.0 unless given. The
// C locale makes results print with a point as the decimal separator ("5.5").
// CalibratedKindsNeedAFactor resets the factor afterwards to test its absence.
MeasureInputs inputs(std::array<PointSlot, 4> pointSlots, double factor = 1.0)
{
    MeasureInputs in;
    in.pointSlots = std::move(pointSlots);
    in.factor = factor;
    in.locale = QLocale::c();
    return in;
}

// The first slot is the vertex. The angle turns counter-clockwise on screen from the ray towards
// the second slot to the ray towards the third. Any angle above 180 is reported as 360 minus it.
// Example: vertex (10, 10), first ray right, third point (20, 0) up-right gives 45.
TEST(MeasureEvaluation, AngleKindsFoldAboveOneEighty)
{
    const struct {
        QString kind;
        std::array<PointSlot, 4> pointSlots;
        QString result;
    } cases[] = {
        {kKindAngle, {placed(10, 10), placed(20, 10), placed(10, 0), excluded()}, "90.0"},
        {kKindAngle, {placed(10, 10), placed(20, 10), placed(0, 10), excluded()}, "180.0"},
        {kKindAngle, {placed(10, 10), placed(20, 10), placed(20, 0), excluded()}, "45.0"},
        // 270 and 225 fold to 90 and 135
        {kKindAngle, {placed(10, 10), placed(20, 10), placed(10, 20), excluded()}, "90.0"},
        {kKindAngle, {placed(10, 10), placed(20, 10), placed(0, 20), excluded()}, "135.0"},
        // the diagonals cross at (5, 5): from the ray up-left to the ray down-left
        {kKindIntersection, {placed(0, 0), placed(10, 10), placed(0, 10), placed(10, 0)}, "90.0"},
    };
    // Every case must finish Done and print one decimal, even a whole 90.
    for (const auto& c : cases) {
        const auto out = evaluateMeasure(measure(c.kind), inputs(c.pointSlots));
        EXPECT_EQ(out.status, MeasureStatus::Done) << c.result.toStdString();
        EXPECT_EQ(out.resultText, c.result);
    }
}

// The edit is applied to the raw value and the factor afterwards. Multiply or divide comes before
// add or subtract. Division is whole-number division. Each ratio distance is rounded to one
// decimal first. Example, sum case: 5 + 3 = 8, then times factor 2 gives 16.0. Difference case: 5
// - 3 = 2.0 with factor 1.
TEST(MeasureEvaluation, DistanceKindsEditsAndFactor)
{
    const struct {
        QString kind;
        std::array<PointSlot, 4> pointSlots;
        double factor;
        bool multiply, divide, add, subtract;
        QString operand;
        QString result;
    } cases[] = {
        {kKindDistance, {placed(0, 0), placed(3, 4), excluded(), excluded()}, 1.1, 0, 0, 0, 0, "", "5.5"},
        // the factor multiplies after the edit: 10 x 2 x 1.1
        {kKindDistance, {placed(0, 0), placed(6, 8), excluded(), excluded()}, 1.1, 1, 0, 0, 0, "2", "22.0"},
        // whole-number division: 25.3 \ 2 = 12
        {kKindDistance, {placed(0, 0), placed(25.3, 0), excluded(), excluded()}, 1, 0, 1, 0, 0, "2", "12.0"},
        {kKindDistance, {placed(0, 0), placed(3, 4), excluded(), excluded()}, 1, 0, 0, 1, 0, "1.5", "6.5"},
        {kKindDistance, {placed(0, 0), placed(3, 4), excluded(), excluded()}, 1, 0, 0, 0, 1, "1.5", "3.5"},
        // multiply comes before add: 5 x 2 + 2
        {kKindDistance, {placed(0, 0), placed(3, 4), excluded(), excluded()}, 1, 1, 0, 1, 0, "2", "12.0"},
        // 12.34 and 24.66 become 12.3 and 24.7 before the ratio
        {kKindRatio, {placed(0, 0), placed(12.34, 0), placed(0, 0), placed(24.66, 0)}, 1, 0, 0, 0, 0, "", "0.5"},
        {kKindDifference, {placed(0, 0), placed(3, 4), placed(0, 0), placed(0, 3)}, 1, 0, 0, 0, 0, "", "2.0"},
        {kKindSum, {placed(0, 0), placed(3, 4), placed(0, 0), placed(0, 3)}, 2, 0, 0, 0, 0, "", "16.0"},
        // the ratio 0.5 edited: 0.5 + 1
        {kKindRatio, {placed(0, 0), placed(5, 0), placed(0, 0), placed(10, 0)}, 1, 0, 0, 1, 0, "1", "1.5"},
        // distance of (5, 5) from the line through (0, 0) and (10, 20): sqrt(5) = 2.236
        {kKindDistanceToVertical, {placed(0, 0), placed(10, 20), placed(5, 5), excluded()}, 1, 0, 0, 0, 0, "", "2.2"},
        {kKindDistanceToVertical, {placed(0, 0), placed(10, 20), placed(5, 5), excluded()}, 2, 0, 0, 0, 0, "", "4.5"},
    };
    // The edit flags and the operand come from the case; the fixture's norm and deviation stay 82
    // and 2, which only affect the judgement, not resultText.
    for (const auto& c : cases) {
        auto m = measure(c.kind);
        m.multiply = c.multiply;
        m.divide = c.divide;
        m.add = c.add;
        m.subtract = c.subtract;
        m.operand = c.operand;
        const auto out = evaluateMeasure(m, inputs(c.pointSlots, c.factor));
        EXPECT_EQ(out.status, MeasureStatus::Done) << c.kind.toStdString() << " " << c.result.toStdString();
        EXPECT_EQ(out.resultText, c.result) << c.kind.toStdString();
    }
}

// Each failure leaves value, report line and drawing empty. Its message names the description and
// "ID =  42", with two blanks. An operand of 0.4 rounds to 0 as a divisor, so ZeroDivisor. An
// empty or non-numeric operand to add is BadVariable. A colour in mixed case such as "Red" is
// refused for an angle, and "Pink" is refused for a line.
TEST(MeasureEvaluation, FailuresGiveAStatusAndNoValue)
{
    // A 3-4-5 segment: a valid distance of 5 whenever nothing else fails.
    const std::array<PointSlot, 4> segment{placed(0, 0), placed(3, 4), excluded(), excluded()};
    const struct {
        const char* what;
        QString kind;
        std::array<PointSlot, 4> pointSlots;
        bool divide, add;
        QString operand;
        QString colour;
        MeasureStatus status;
    } cases[] = {
        {"operand rounds to 0", kKindDistance, segment, true, false, "0.4", "RED", MeasureStatus::ZeroDivisor},
        {"operand empty", kKindDistance, segment, false, true, "", "RED", MeasureStatus::BadVariable},
        {"operand not a number", kKindDistance, segment, false, true, "x", "RED", MeasureStatus::BadVariable},
        {"second distance 0", kKindRatio, {placed(0, 0), placed(3, 4), placed(1, 1), placed(1, 1)}, false, false, "", "RED", MeasureStatus::ZeroDivisor},
        {"ray of no length", kKindAngle, {placed(0, 0), placed(0, 0), placed(10, 0), excluded()}, false, false, "", "RED", MeasureStatus::ZeroDivisor},
        {"parallel lines", kKindIntersection, {placed(0, 0), placed(10, 10), placed(0, 5), placed(10, 15)}, false, false, "", "RED", MeasureStatus::ZeroDivisor},
        {"excluded slot read", kKindAngle, {placed(0, 0), placed(5, 0), excluded(), excluded()}, false, false, "", "RED", MeasureStatus::BadVariable},
        {"missing slot read", kKindDistance, {placed(0, 0), missing(), excluded(), excluded()}, false, false, "", "RED", MeasureStatus::BadVariable},
        {"colour not upper case", kKindAngle, {placed(10, 10), placed(20, 10), placed(10, 0), excluded()}, false, false, "", "Red", MeasureStatus::BadVariable},
        {"colour of a line", kKindLine, segment, false, false, "", "Pink", MeasureStatus::BadVariable},
    };
    for (const auto& c : cases) {
        auto m = measure(c.kind);
        m.divide = c.divide;
        m.add = c.add;
        m.operand = c.operand;
        m.colour = c.colour;
        // Factor 1.0 here, so every failure comes from the case's own field and not from
        // calibration.
        const auto out = evaluateMeasure(m, inputs(c.pointSlots));
        EXPECT_EQ(out.status, c.status) << c.what;
        EXPECT_FALSE(out.value.has_value()) << c.what;
        EXPECT_FALSE(out.reportLine.has_value()) << c.what;
        EXPECT_TRUE(out.drawing.empty()) << c.what;
        EXPECT_TRUE(out.message.contains(QStringLiteral("Test measure"))) << c.what;
        EXPECT_TRUE(out.message.contains(QStringLiteral("ID =  42"))) << c.what;
    }
}

// The band is inclusive. 80 and 84 are "in" and drawn blue; 84.1 is "over" and 79.9 "under", both
// red. With deviation -1 the result 82 is above 82 - 1 = 81 and below 82 + 1 = 83, and the under
// test decides.
TEST(MeasureEvaluation, JudgementAtBelowAndAboveTheLimits)
{
    const struct {
        double result;
        QString deviation;
        QString judgement;
        QColor colour;
    } cases[] = {
        {84.0, "2", "in", Qt::blue},      {80.0, "2", "in", Qt::blue},
        {84.1, "2", "over", Qt::red},     {79.9, "2", "under", Qt::red},
        {82.0, "2", "in", Qt::blue},
        // a negative deviation: both tests hold, the last one wins
        {82.0, "-1", "under", Qt::red},
    };
    for (const auto& c : cases) {
        auto m = measure(kKindDistance);
        m.deviation = c.deviation;
        // The result is made as a horizontal distance from the origin with factor 1, so the
        // measured value is the case's number before rounding.
        const auto out = evaluateMeasure(
            m, inputs({placed(0, 0), placed(c.result, 0), excluded(), excluded()}));
        ASSERT_TRUE(out.reportLine.has_value()) << c.result;
        EXPECT_EQ(out.judgement, c.judgement) << c.result;
        EXPECT_EQ(out.reportLine->judgement, c.judgement);
        EXPECT_EQ(out.reportLine->colour, c.colour) << c.result;
        // The norm text is the norm as written, two blanks, the plus-minus sign and the deviation
        // as written, for example "82  ±2".
        EXPECT_EQ(out.reportLine->normText, QStringLiteral("82  \u00B1") + c.deviation);
        EXPECT_EQ(out.reportLine->description, QStringLiteral("Test measure"));
    }
}

// Which kinds print a report line. A distance with an empty norm prints nothing. An intersection
// prints even with empty norm and deviation. A line draws but never prints, even with an edit flag
// set. A title prints a line flagged as a title, in black, even with an empty description.
TEST(MeasureEvaluation, WhichKindsPrintALine)
{
    auto distanceNoNorm = measure(kKindDistance);
    distanceNoNorm.norm.clear();
    EXPECT_FALSE(evaluateMeasure(distanceNoNorm, inputs({placed(0, 0), placed(3, 4), excluded(), excluded()}))
                     .reportLine);

    // an intersection always prints, judged against 0 +- 0
    auto cross = measure(kKindIntersection);
    cross.norm.clear();
    cross.deviation.clear();
    const auto crossOut =
        evaluateMeasure(cross, inputs({placed(0, 0), placed(10, 10), placed(0, 10), placed(10, 0)}));
    ASSERT_TRUE(crossOut.reportLine);
    // The crossing angle 90 lies above 0 + 0, hence "over".
    EXPECT_EQ(crossOut.reportLine->judgement, QStringLiteral("over"));

    // a line draws and prints nothing, whatever its edits say
    auto line = measure(kKindLine);
    line.multiply = true;
    const auto lineOut = evaluateMeasure(line, inputs({placed(0, 0), placed(3, 4), excluded(), excluded()}));
    EXPECT_EQ(lineOut.status, MeasureStatus::Done);
    EXPECT_FALSE(lineOut.reportLine);
    EXPECT_FALSE(lineOut.drawing.empty());

    auto title = measure(kKindTitle);
    title.description.clear();
    // A title reads no point, so all four slots can be excluded and it still finishes.
    const auto titleOut = evaluateMeasure(title, inputs({excluded(), excluded(), excluded(), excluded()}));
    ASSERT_TRUE(titleOut.reportLine);
    EXPECT_TRUE(titleOut.reportLine->title);
    EXPECT_TRUE(titleOut.reportLine->description.isEmpty());
    EXPECT_EQ(titleOut.reportLine->colour, QColor(Qt::black));
}

// Counts the draw commands whose variant alternative sits at position index. The drawing test uses
// 0 for lines, 1 for circles and 3 for texts, so it depends on the order of DrawCommand's
// alternatives.
int countOf(const std::vector<DrawCommand>& d, size_t index)
{
    int n = 0;
    for (const auto& c : d)
        n += c.index() == index ? 1 : 0;
    return n;
}

TEST(MeasureEvaluation, DrawingOfAnAngle)
{
    // Vertex (10, 10), first ray right, third point straight up: a 90 degree angle with the fourth
    // slot unused.
    const std::array<PointSlot, 4> pointSlots{placed(10, 10), placed(20, 10), placed(10, 0), excluded()};
    const size_t kLine = 0, kCircle = 1, kText = 3;
    const struct {
        bool noDrawing, noFirst, noSecond;
        std::array<bool, 4> noLabel;
        int lines, circles, labels;
    } cases[] = {
        {false, false, false, {}, 2, 3, 3},
        {false, true, false, {}, 1, 3, 3},
        {false, false, true, {false, true, false, false}, 1, 3, 2},
        {true, false, false, {}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto m = measure(kKindAngle);
        m.noDrawing = c.noDrawing;
        m.noFirstSide = c.noFirst;
        m.noSecondSide = c.noSecond;
        m.noLabel = c.noLabel;
        const auto out = evaluateMeasure(m, inputs(pointSlots));
        EXPECT_EQ(countOf(out.drawing, kLine), c.lines);
        EXPECT_EQ(countOf(out.drawing, kCircle), c.circles);
        EXPECT_EQ(countOf(out.drawing, kText), c.labels);
        EXPECT_TRUE(out.reportLine);  // not drawing still judges and prints
    }
    const auto out = evaluateMeasure(measure(kKindAngle), inputs(pointSlots));
    bool sawLabel = false;
    for (const auto& c : out.drawing)
        if (const auto* t = std::get_if<draw::Text>(&c); t && t->at == QPointF(10, 10)) {
            EXPECT_EQ(t->text, QStringLiteral("    Nasion"));
            sawLabel = true;
        }
    EXPECT_TRUE(sawLabel);
    for (const auto& c : out.drawing)
        if (const auto* l = std::get_if<draw::Line>(&c)) {
            // The fixture colour "RED" gives pure red side lines.
            EXPECT_EQ(l->color, QColor(255, 0, 0));
        }
}

// Adds a lookup of library points by code. Codes absent from the map give nullopt, which the
// formulation cases turn into BadVariable. The map is captured by value, so the lambda does not
// depend on the argument's lifetime.
MeasureInputs withFixed(std::map<qint64, QPointF> points, std::array<PointSlot, 4> pointSlots = {})
{
    auto in = inputs(std::move(pointSlots));
    in.fixedPoint = [points](qint64 code) -> std::optional<QPointF> {
        const auto it = points.find(code);
        if (it == points.end())
            return std::nullopt;
        return it->second;
    };
    return in;
}

// Midpoint and its long spelling both give the middle of slots 1 and 2. The projection puts slot
// 3, (0, 10), onto the line through (0, 0) and (10, 10), giving (5, 5); excluding slot 3 is
// BadVariable. Crossing diagonals meet at (5, 5), and parallel lines are ZeroDivisor. Xi and ISII
// are built from library points only. An unknown construction finishes Done with no point.
TEST(MeasureEvaluation, ConstructedLandmarks)
{
    const struct {
        const char* what;
        QString construction, formulation;
        std::array<PointSlot, 4> pointSlots;
        std::optional<QPointF> point;
        MeasureStatus status;
    } cases[] = {
        {"midpoint", kMidpoint, "", {placed(10, 20), placed(30, 40), excluded(), excluded()}, QPointF(20, 30), MeasureStatus::Done},
        {"midpoint, long name", "Midpoint linear measurement", "", {placed(10, 20), placed(30, 40), excluded(), excluded()}, QPointF(20, 30), MeasureStatus::Done},
        {"projection", kProjectionOnLine, "", {placed(0, 0), placed(10, 10), placed(0, 10), excluded()}, QPointF(5, 5), MeasureStatus::Done},
        {"projection, third excluded", kProjectionOnLine, "", {placed(0, 0), placed(10, 10), excluded(), excluded()}, std::nullopt, MeasureStatus::BadVariable},
        {"intersection", kFourPointsIntersection, "", {placed(0, 0), placed(10, 10), placed(0, 10), placed(10, 0)}, QPointF(5, 5), MeasureStatus::Done},
        {"parallel", kFourPointsIntersection, "", {placed(0, 0), placed(10, 10), placed(0, 5), placed(10, 15)}, std::nullopt, MeasureStatus::ZeroDivisor},
        {"Xi", "", "Xi", {}, QPointF(20, 50), MeasureStatus::Done},
        {"ISII", "", "ISII", {}, QPointF(7, 11), MeasureStatus::Done},
        {"unknown construction", "Somewhere", "", {}, std::nullopt, MeasureStatus::Done},
    };
    // Library points by code. AFormulationNeedsTheLibraryPointsItNamesAndNoOthers shows Xi reads
    // 79 to 82 and ISII reads 34 and 35.
    const std::map<qint64, QPointF> fixed{{79, {10, 0}}, {80, {30, 0}}, {81, {0, 40}},
                                          {82, {0, 60}}, {34, {7, 8}},  {35, {9, 11}}};
    for (const auto& c : cases) {
        auto m = measure(kKindConstructed);
        m.construction = c.construction;
        m.formulation = c.formulation;
        // The code of the built point is read from this text, so every successful case expects
        // 120.
        m.constructed = QStringLiteral("Gonion         120");
        const auto out = evaluateMeasure(m, withFixed(fixed, c.pointSlots));
        EXPECT_EQ(out.status, c.status) << c.what;
        EXPECT_EQ(out.constructedPoint, c.point) << c.what;
        // A constructed landmark never prints a report line, whether or not it was built.
        EXPECT_FALSE(out.reportLine) << c.what;
        if (c.point) {
            EXPECT_EQ(out.constructedCode, 120) << c.what;
        }
    }
}

// The built point is drawn as a black circle even though the measure's colour is "Pink". Its label
// is the name with four blanks on each side. With noDrawing the drawing is empty, but the midpoint
// (20, 30) is still returned.
TEST(MeasureEvaluation, ConstructedPointColourAndNoDrawing)
{
    auto m = measure(kKindConstructed);
    m.construction = kMidpoint;
    m.constructed = QStringLiteral("Xi         83");
    m.colour = QStringLiteral("Pink");
    const std::array<PointSlot, 4> pointSlots{placed(10, 20), placed(30, 40), excluded(), excluded()};
    const auto out = evaluateMeasure(m, inputs(pointSlots));
    ASSERT_EQ(out.status, MeasureStatus::Done);
    bool sawCircle = false;
    for (const auto& c : out.drawing) {
        if (const auto* circle = std::get_if<draw::Circle>(&c)) {
            EXPECT_EQ(circle->color, QColor(Qt::black));
            sawCircle = true;
        }
        if (const auto* t = std::get_if<draw::Text>(&c)) {
            EXPECT_EQ(t->text, QStringLiteral("    Xi    "));
        }
    }
    EXPECT_TRUE(sawCircle);

    m.noDrawing = true;
    const auto hidden = evaluateMeasure(m, inputs(pointSlots));
    EXPECT_TRUE(hidden.drawing.empty());
    EXPECT_EQ(hidden.constructedPoint, QPointF(20, 30));
}

// Formulations read only library points and never draw. ANB is S-N-A 90 minus S-N-B 45, giving
// 45.0. Subtracting the operand 2 gives 43.0. When a needed point is absent the result is
// BadVariable with an empty resultText. A report line exists exactly when the status is Done.
TEST(MeasureEvaluation, Formulations)
{
    // S left of N, A straight below N, B down-left: S-N-A 90, S-N-B 45
    const std::map<qint64, QPointF> anb{{1, {0, 10}}, {2, {-10, 0}}, {3, {0, 0}}, {5, {-10, 10}}};
    // Lines 12-11 (y = 0), 35-36 (y = x - 20), 34-37 (y = 40 - x): a1 = 135, a2 = 45,
    // (135 - 55) \ 3 = 26, d = 4, 100 \ 30 = 3.
    const std::map<qint64, QPointF> overjet{{12, {0, 0}},   {11, {10, 0}},  {35, {10, -10}},
                                            {36, {30, 10}}, {34, {30, 10}}, {37, {50, -10}},
                                            {50, {30, 14}}};
    // Copies without point 5 for ANB and point 50 for the overjet, each needed by its formulation.
    auto withoutB = anb;
    withoutB.erase(5);
    auto withoutP50 = overjet;
    withoutP50.erase(50);
    const struct {
        const char* what;
        QString formulation;
        std::map<qint64, QPointF> points;
        bool subtract;
        MeasureStatus status;
        QString result;
    } cases[] = {
        {"ANB", "ANB", anb, false, MeasureStatus::Done, "45.0"},
        {"ANB edited", "ANB", anb, true, MeasureStatus::Done, "43.0"},
        {"ANB, B missing", "ANB", withoutB, false, MeasureStatus::BadVariable, ""},
        {"overjet", "Overjet scheletrico", overjet, false, MeasureStatus::Done, "3.0"},
        {"overjet, 50 missing", "Overjet scheletrico", withoutP50, false, MeasureStatus::BadVariable, ""},
    };
    for (const auto& c : cases) {
        auto m = measure(kKindFormulation);
        m.formulation = c.formulation;
        m.subtract = c.subtract;
        // Operand, norm and deviation are fixed for all cases; only the subtract flag decides
        // whether the operand is applied.
        m.operand = QStringLiteral("2");
        m.norm = QStringLiteral("2");
        m.deviation = QStringLiteral("1");
        const auto out = evaluateMeasure(m, withFixed(c.points));
        EXPECT_EQ(out.status, c.status) << c.what;
        EXPECT_EQ(out.resultText, c.result) << c.what;
        EXPECT_EQ(out.reportLine.has_value(), c.status == MeasureStatus::Done) << c.what;
        EXPECT_TRUE(out.drawing.empty());
    }
}

// The library points a built-in formulation is said to read are exactly those it needs: with
// them alone it is computed, without any one of them it cannot be (the run asks for those points).
TEST(MeasureEvaluation, AFormulationNeedsTheLibraryPointsItNamesAndNoOthers)
{
    // The union of every point read by the formulations and constructions below. Each case copies
    // only the codes formulationPointCodes returns for it.
    const std::map<qint64, QPointF> places{{1, {0, 10}},   {2, {-10, 0}},  {3, {0, 0}},    {5, {-10, 10}},
                                           {12, {0, 0}},   {11, {10, 0}},  {35, {10, -10}}, {36, {30, 10}},
                                           {34, {30, 10}}, {37, {50, -10}}, {50, {30, 14}},
                                           {79, {10, 0}},  {80, {30, 0}},  {81, {0, 40}},  {82, {0, 60}}};
    const struct {
        QString kind, formulation;
        std::vector<qint64> codes;
    } cases[] = {
        {kKindFormulation, "ANB", {1, 2, 3, 5}},
        {kKindFormulation, "Overjet scheletrico", {12, 11, 35, 36, 34, 50, 37}},
        {kKindConstructed, "Xi", {79, 80, 81, 82}},
        {kKindConstructed, "ISII", {34, 35}},
        {kKindFormulation, "Xi", {}},
        {kKindDistance, "ANB", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formulation.toStdString() + " as " + c.kind.toStdString());
        auto m = measure(c.kind);
        m.formulation = c.formulation;
        m.constructed = QStringLiteral("Gonion         120");
        EXPECT_EQ(formulationPointCodes(m), c.codes);
        // With no codes named there is nothing computed from library points, so the evaluation
        // checks are skipped.
        if (c.codes.empty())
            continue;
        std::map<qint64, QPointF> only;
        for (const qint64 code : c.codes)
            only[code] = places.at(code);
        EXPECT_EQ(evaluateMeasure(m, withFixed(only)).status, MeasureStatus::Done);
        // Removing any single named code must turn Done into BadVariable, which shows every listed
        // code is actually needed.
        for (const qint64 code : c.codes) {
            auto without = only;
            without.erase(code);
            EXPECT_EQ(evaluateMeasure(m, withFixed(without)).status, MeasureStatus::BadVariable) << code;
        }
    }
}

// Coordinates are single-precision numbers in every build: the optimised program and the debug
// build compute the same values. The figures have coordinates that are not exact in binary.
TEST(MeasureEvaluation, CoordinatesAreSinglePrecisionInEveryBuild)
{
    // 57.6 - 10.1 is 47.5 in double but 47.49999809 in single: 47 \ 2 = 23 (48 \ 2 would be 24)
    auto halved = measure(kKindDistance);
    halved.divide = true;
    halved.operand = QStringLiteral("2");
    // The points 10.1 and 57.6 go through placed(), so their difference reaches the division with
    // the stored precision.
    const auto out = evaluateMeasure(halved, inputs({placed(10.1, 0), placed(57.6, 0), excluded(), excluded()}));
    EXPECT_EQ(out.status, MeasureStatus::Done);
    EXPECT_EQ(out.resultText, QStringLiteral("23.0"));

    // The skeletal overjet with q = (99.46 - (90 + 10)) \ 3 = 0 and d from (30.1, 15.6) to
    // (30.1, 16.1): 0.5 in single, whose nearest whole number is 0, a zero divisor (in double d is
    // 0.5000000000000018 and the divisor 1).
    const std::map<qint64, QPointF> overjet{{12, {0, 0}},     {11, {10, 0}},   {35, {19, -6}},
                                            {36, {21, 6}},    {34, {30.1, 15.6}}, {37, {30.1, 3.3}},
                                            {50, {30.1, 16.1}}};
    auto m = measure(kKindFormulation);
    m.formulation = QStringLiteral("Overjet scheletrico");
    // With d rounding to 0 as a divisor the overjet cannot finish, even though its angles are
    // valid.
    EXPECT_EQ(evaluateMeasure(m, withFixed(overjet)).status, MeasureStatus::ZeroDivisor);

    // a midpoint is built from the single-precision coordinates: |1.1 + 22.7| / 2 is 11.9 in
    // double, 11.900000572... in single
    auto mid = measure(kKindConstructed);
    mid.construction = kMidpoint;
    mid.constructed = QStringLiteral("Mid         120");
    const auto built = evaluateMeasure(mid, inputs({placed(6.9119, 1.1), placed(3.3, 22.7), excluded(), excluded()}));
    // The expected coordinates are single-precision values widened to double, compared exactly.
    EXPECT_EQ(built.constructedPoint, QPointF(5.105949878692627, 11.90000057220459));
}

// The judgement compares the shown one-decimal result with norm +- deviation taken as the decimals
// they are written with: a result on a limit is normal although 0.7 + 0.2 is 0.8999999999999999
// and 1.1 - 0.2 is 0.9000000000000001 in binary. Every kind that judges gives 0.9 here.
TEST(MeasureEvaluation, AResultOnALimitIsNormalInEveryKind)
{
    // A figure is arranged so that its kind shows 0.9. Fixed points feed the formulations, and
    // slots feed the other kinds.
    struct Figure {
        const char* what;
        QString kind;
        QString formulation;
        std::array<PointSlot, 4> pointSlots;
        std::map<qint64, QPointF> fixed;
        QString subtract;  // an edit that brings the formulation's whole result to 0.9
    };
    // Distance is 1.9 - 1 = 0.9. Ratio is 9 / 10. Difference is 5 - 4.1. Sum is 0.5 + 0.4.
    // Distance to vertical is a point 0.9 off the line x = 0.
    const Figure figures[] = {
        // 0.9 degrees: atan(1.5709 / 100)
        {"angle", kKindAngle, "", {placed(0, 0), placed(100, 0), placed(100, -1.5709), excluded()}, {}, ""},
        {"intersection", kKindIntersection, "",
         {placed(100, 0), placed(-100, 0), placed(100, -1.5709), placed(-100, 1.5709)}, {}, ""},
        {"distance", kKindDistance, "", {placed(1, 1), placed(1, 1.9), excluded(), excluded()}, {}, ""},
        {"ratio", kKindRatio, "", {placed(0, 0), placed(9, 0), placed(0, 0), placed(10, 0)}, {}, ""},
        {"difference", kKindDifference, "", {placed(0, 0), placed(3, 4), placed(0, 0), placed(4.1, 0)}, {}, ""},
        {"sum", kKindSum, "", {placed(0, 0), placed(0.5, 0), placed(0, 0), placed(0, 0.4)}, {}, ""},
        {"distance to vertical", kKindDistanceToVertical, "",
         {placed(0, 0), placed(0, 10), placed(0.9, 5), excluded()}, {}, ""},
        // S-N-A 90 minus S-N-B 89.1
        {"ANB", kKindFormulation, "ANB", {}, {{1, {0, 10}}, {2, {-10, 0}}, {3, {0, 0}}, {5, {-1.5709, 100}}}, ""},
        // the overjet of the formulation test, 3, minus 2.1
        {"overjet", kKindFormulation, "Overjet scheletrico", {},
         {{12, {0, 0}}, {11, {10, 0}}, {35, {10, -10}}, {36, {30, 10}}, {34, {30, 10}}, {37, {50, -10}}, {50, {30, 14}}},
         "2.1"},
    };
    const struct {
        const char* norm;
        const char* deviation;
        const char* judgement;
    } limits[] = {
        {"0.7", "0.2", "in"},     // on the upper limit
        {"0.6", "0.2", "over"},   // a tenth above it
        {"1.1", "0.2", "in"},     // on the lower limit
        {"1.2", "0.2", "under"},  // a tenth below it
    };
    // Nine figures crossed with four limits: 36 evaluations. Each one must finish Done, show "0.9"
    // and be judged exactly as its limit says.
    for (const Figure& f : figures) {
        for (const auto& l : limits) {
            auto m = measure(f.kind);
            m.formulation = f.formulation;
            // Only the overjet subtracts: 3 - 2.1 = 0.9. The others keep an empty operand and no
            // edit.
            m.subtract = !f.subtract.isEmpty();
            m.operand = f.subtract;
            m.norm = QString::fromLatin1(l.norm);
            m.deviation = QString::fromLatin1(l.deviation);
            const auto out = evaluateMeasure(m, withFixed(f.fixed, f.pointSlots));
            ASSERT_EQ(out.status, MeasureStatus::Done) << f.what;
            EXPECT_EQ(out.resultText, QStringLiteral("0.9")) << f.what;
            EXPECT_EQ(out.judgement, QString::fromLatin1(l.judgement)) << f.what << " " << l.norm << " +- " << l.deviation;
        }
    }
}

// Without a working calibration factor a measure that is multiplied by it cannot be computed: it
// gives the error of an unusable variable and no line; angles and ratios of nothing calibrated go on.
TEST(MeasureEvaluation, CalibratedKindsNeedAFactor)
{
    // The four-slot figure gives distances 5 and 3. The three-slot figure is the distance of (5,
    // 5) from the line through (0, 0) and (10, 20).
    const std::array<PointSlot, 4> four{placed(0, 0), placed(3, 4), placed(0, 0), placed(0, 3)};
    const std::array<PointSlot, 4> three{placed(0, 0), placed(10, 20), placed(5, 5), excluded()};
    const struct {
        QString kind;
        std::array<PointSlot, 4> pointSlots;
        MeasureStatus status;
    } cases[] = {
        {kKindDistance, four, MeasureStatus::BadVariable},
        {kKindRatio, four, MeasureStatus::BadVariable},
        {kKindDifference, four, MeasureStatus::BadVariable},
        {kKindSum, four, MeasureStatus::BadVariable},
        {kKindDistanceToVertical, three, MeasureStatus::BadVariable},
        {kKindAngle, {placed(10, 10), placed(20, 10), placed(10, 0), excluded()}, MeasureStatus::Done},
        {kKindLine, four, MeasureStatus::Done},
    };
    for (const auto& c : cases) {
        auto in = inputs(c.pointSlots);
        // An empty factor means no calibration. Only kinds whose result is multiplied by it fail.
        // The angle and the line still finish Done.
        in.factor.reset();
        const auto out = evaluateMeasure(measure(c.kind), in);
        EXPECT_EQ(out.status, c.status) << c.kind.toStdString();
        if (c.status != MeasureStatus::Done) {
            EXPECT_FALSE(out.reportLine) << c.kind.toStdString();
            EXPECT_TRUE(out.drawing.empty()) << c.kind.toStdString();
            // The failure message opens with the program's error sentence, not the description.
            EXPECT_TRUE(out.message.startsWith(QStringLiteral("Quendra has located an error")));
        }
    }
}

TEST(MeasureEvaluation, WholeNumberDivision)
{
    const struct {
        double a, b;
        std::optional<double> q;
    } cases[] = {
        {5.2, 3, 1}, {25.3, 2, 12}, {100, -7, -14}, {2.5, 1, 2}, {3.5, 1, 4},
        {100, 0.4, std::nullopt}, {100, -0.5, std::nullopt}, {7, 1.5, 3},
    };
    // The optional is compared whole, so an empty result must match nullopt exactly.
    for (const auto& c : cases)
        EXPECT_EQ(wholeDivision(c.a, c.b), c.q) << c.a << " \\ " << c.b;
}

}  // namespace
}  // namespace quendra::personal
