// The diagnostic sketch: its nine rows against the comparative analysis, CC, and the drawing.
#include <gtest/gtest.h>

#include "ComparativeTracing.h"
#include "analyses/core/AnalysesTexts.h"
#include "common/LocaleText.h"
#include "diagnosis/core/ComparativeAnalysis.h"
#include "diagnosis/core/ComparativeRows.h"
#include "diagnosis/core/DiagnosisTexts.h"
#include "diagnosis/core/DiagnosticSketch.h"

using namespace quendra;
using namespace quendra::diagnosis;
using quendra::test::comparativeTracing;
using quendra::test::localized;
using quendra::test::normsBoyOf9;
using quendra::test::recordOf;
using quendra::test::zavResultWritten;

namespace {

// The nine rows equal what the comparative analysis writes into them, to the last decimal, for
// any working factor (row 31 multiplied by it on both sides).
TEST(DiagnosticSketch, NineRowsEqualTheComparativeValues)
{
    const RecordPunti rec = recordOf(comparativeTracing());
    for (const char* factor : {"1.000", "1.264", "0.875"}) {
        const auto analysis = analisiComparativa(LandmarkSet(rec), parseNumber(localized(factor)), normsBoyOf9());
        ASSERT_TRUE(analysis.ok());
        const auto sketch = disegnaTracciato(LandmarkSet(rec), parseNumber(localized(factor)));
        ASSERT_TRUE(sketch.ok()) << sketch.error.toStdString();
        ASSERT_EQ(sketch.cells.size(), 9u);
        for (size_t i = 0; i < 9; ++i) {
            const ComparativeRow& row = comparativeRow(sketchRows()[i]);
            const QString label = QString::fromUtf8(row.resultLabel);
            EXPECT_EQ(sketch.cells[i].label, label);
            EXPECT_FALSE(sketch.cells[i].color.has_value()) << "the sketch never judges";
            EXPECT_EQ(sketch.cells[i].text, zavResultWritten(analysis.cells, row.row))
                << "row " << row.row << " factor " << factor;
        }
        // CC as the analysis writes it.
        EXPECT_EQ(sketch.slotWrites, analysis.slotWrites);
    }
}

// Row 31 scales with the factor; the angles do not.
TEST(DiagnosticSketch, OnlyTheLipDistanceIsCalibrated)
{
    const RecordPunti rec = recordOf(comparativeTracing());
    const auto one = disegnaTracciato(LandmarkSet(rec), 1.000);
    const auto two = disegnaTracciato(LandmarkSet(rec), 2.000);
    ASSERT_TRUE(one.ok() && two.ok());
    for (size_t i = 0; i < 9; ++i) {
        const auto a = parseNumber(one.cells[i].text);
        const auto b = parseNumber(two.cells[i].text);
        ASSERT_TRUE(a && b);
        if (sketchRows()[i] == 31) {
            EXPECT_NEAR(*b, 2 * *a, 0.1);
        } else {
            EXPECT_EQ(*a, *b);
        }
    }
}

int count(const std::vector<DrawCommand>& trace, auto pred)
{
    int n = 0;
    for (const DrawCommand& c : trace)
        n += pred(c) ? 1 : 0;
    return n;
}

TEST(DiagnosticSketch, DrawingInThePenWithRedLandmarksAndGreenConstructions)
{
    const RecordPunti rec = recordOf(comparativeTracing());
    const auto out = disegnaTracciato(LandmarkSet(rec), 1.000, {sketchPen(QColor(0, 0, 0)), false});
    ASSERT_TRUE(out.ok());
    ASSERT_FALSE(out.trace.empty());
    // The pen first: blue when the tracing colour is black (none chosen).
    EXPECT_EQ(out.trace.front(), DrawCommand(draw::ForeColor{QColor(0, 0, 255)}));
    EXPECT_EQ(sketchPen(QColor()), QColor(0, 0, 255));
    EXPECT_EQ(sketchPen(QColor(0, 128, 0)), QColor(0, 128, 0));

    const auto isRedDot = [](const DrawCommand& c) {
        const auto* d = std::get_if<draw::Circle>(&c);
        return d && d->color == QColor(255, 0, 0) && d->radius == 0.5;
    };
    const auto isGreenDot = [](const DrawCommand& c) {
        const auto* d = std::get_if<draw::Circle>(&c);
        return d && d->color == QColor(0, 255, 0);
    };
    const auto isLine = [](const DrawCommand& c) { return std::holds_alternative<draw::Line>(c); };
    // N S A B Pg Or Po Tmj Sna Snp Go Gn Po Pc Ba.
    EXPECT_EQ(count(out.trace, isRedDot), 15);
    // Feet of A and N on Frankfort, of A and B on the occlusal line, and CC.
    EXPECT_EQ(count(out.trace, isGreenDot), 5);
    EXPECT_EQ(count(out.trace, isLine), 29);
    // Lines are drawn in the pen (no colour of their own).
    for (const DrawCommand& c : out.trace) {
        if (const auto* l = std::get_if<draw::Line>(&c)) {
            EXPECT_FALSE(l->color.has_value());
        }
    }

    // The captions, in drawing order, each printed from its dot's centre.
    QStringList captions;
    for (const DrawCommand& c : out.trace) {
        if (const auto* t = std::get_if<draw::Text>(&c)) {
            EXPECT_FALSE(t->at.has_value());
            captions << t->text;
        }
    }
    EXPECT_EQ(captions, QStringList({"     N ", "    S", "    A ", "    B ", "    Pg", "    Or ",
                                     "    Tmj ", "    Sna ", "    Snp ", "Go ", "Gn ", "    Po ",
                                     "    Ba ", "    CC "}));

    // The fill goes back to red after every green dot and at the end.
    EXPECT_EQ(out.trace.back(), DrawCommand(draw::FillColor{QColor(255, 0, 0)}));

    // The clinical record's sketch adds the E-line, nothing else.
    const auto withELine = disegnaTracciato(LandmarkSet(rec), 1.000, {QColor(0, 0, 255), true});
    EXPECT_EQ(count(withELine.trace, isLine), 30);
    EXPECT_EQ(withELine.cells, out.cells);

    // Drawn twice, the same commands: one drawing lies exactly over the other.
    EXPECT_EQ(disegnaTracciato(LandmarkSet(rec), 1.000, {sketchPen(QColor(0, 0, 0)), false}).trace,
              out.trace);
}

// CC lies on both lines it crosses, as drawn.
TEST(DiagnosticSketch, CcOnTheCrossingOfItsLines)
{
    const auto points = comparativeTracing();
    const auto out = disegnaTracciato(LandmarkSet(recordOf(points)), 1.000);
    ASSERT_TRUE(out.ok());
    ASSERT_EQ(out.slotWrites.size(), 2u);
    EXPECT_EQ(out.slotWrites[0].slot, RecordPunti::CC);
    EXPECT_EQ(out.slotWrites[1].slot, RecordPunti::CCY);
    const double x = *parseNumber(out.slotWrites[0].text);
    const double y = *parseNumber(out.slotWrites[1].text);
    const auto cross = [&](QPointF p, QPointF q) {
        return (q.x() - p.x()) * (y - p.y()) - (q.y() - p.y()) * (x - p.x());
    };
    using P = RecordPunti;
    EXPECT_NEAR(cross(points.at(P::GN), points.at(P::PT)) / 100.0, 0.0, 0.01);
    EXPECT_NEAR(cross(points.at(P::BA), points.at(P::N)) / 100.0, 0.0, 0.01);
}

TEST(DiagnosticSketch, UnreadableLandmarksOrUndefinedGeometryGiveNothing)
{
    auto points = comparativeTracing();
    RecordPunti missing = recordOf(points);
    missing.setText(RecordPunti::GO, QString());
    const auto a = disegnaTracciato(LandmarkSet(missing), 1.000);
    EXPECT_EQ(a.error, analyses::texts::TypeMismatch);
    EXPECT_TRUE(a.cells.empty() && a.trace.empty() && a.slotWrites.empty());

    EXPECT_EQ(disegnaTracciato(LandmarkSet(recordOf(points)), std::nullopt).error, analyses::texts::TypeMismatch);

    points[RecordPunti::GN] = points[RecordPunti::GO];  // the line GO-GN has no length
    const auto b = disegnaTracciato(LandmarkSet(recordOf(points)), 1.000);
    EXPECT_EQ(b.error, analyses::texts::ZeroDivisor);
    EXPECT_TRUE(b.cells.empty() && b.trace.empty());
}

}  // namespace
