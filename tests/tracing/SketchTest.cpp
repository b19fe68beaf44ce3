// The sketches of the working and the frozen tracing on the plain background: their drawing,
// colours, CC and nine comparative rows, in the core and on the tracing form.
#include <gtest/gtest.h>

#include "SketchFixture.h"
#include "common/LocaleText.h"
#include "diagnosis/core/ComparativeAnalysis.h"
#include "diagnosis/core/ComparativeRows.h"
#include "diagnosis/core/DiagnosticSketch.h"
#include "platform/Forms.h"
#include "tracing/core/PlainSketch.h"
#include "tracing/frmSovrapp.h"
#include "tracing/frmTrace.h"

using namespace quendra;
using namespace quendra::tracing;
using quendra::test::comparativeTracing;
using quendra::test::describe;
using quendra::test::localized;
using quendra::test::markers;
using quendra::test::namedPoints;
using quendra::test::normsBoyOf9;
using quendra::test::recordOf;
using quendra::test::smallTracing;
using quendra::test::zavResultWritten;
using P = quendra::RecordPunti;

namespace {

const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kYellow(255, 255, 0), kBlack(0, 0, 0),
    kDark(1, 0, 0);

// The working and the frozen sketch draw the same elements in the same order.
const QStringList kSketchOrder = {
    "L N-S",    "L N-A",    "M N",      "M S",     "M A",           "L N-S",    "L N-B",
    "M B",      "L A-N",    "L A-PG",   "M PG",    "M OR",          "L PO-OR",  "L X1-OR",
    "L X1-PG",  "M PO",     "M FA",     "M FN",    "L FA-OR",       "M WA",     "M WB",
    "L OCLA-OCLP", "L SNA-TMJ", "M TMJ", "L PG-TMJ", "M SNA",        "M SNP",    "L X2-GN",
    "L X2-SNA", "M PO",     "L X3-GN",  "L X3-OR", "L X4-N",        "L X4-GO",  "L X5-S",
    "L X5-GO",  "L IS-AIS", "L II-AII", "L EN-PGC", "L PC-S",       "M PC",     "L GO-PC",
    "L PC-GO",  "L N-GO",   "L BA-N",   "L GN-PT", "M BA",          "M CC"};

TEST(PlainSketch, WorkingTracingInItsOrderAndColours)
{
    const auto points = comparativeTracing();
    const auto s = plainSketch(LandmarkSet(recordOf(points)), SketchCopy::Working, QColor(0, 128, 0), 1.0);
    EXPECT_EQ(describe(s.commands, namedPoints(points)), kSketchOrder);
    // The pen, a solid fill and red first.
    ASSERT_GE(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0], DrawCommand(draw::ForeColor{QColor(0, 128, 0)}));
    EXPECT_EQ(s.commands[1], DrawCommand(draw::FillStyle{0}));
    EXPECT_EQ(s.commands[2], DrawCommand(draw::FillColor{kRed}));
    int lines = 0;
    for (const DrawCommand& c : s.commands) {
        if (const auto* l = std::get_if<draw::Line>(&c)) {
            ++lines;
            EXPECT_FALSE(l->color.has_value()) << "lines are drawn in the pen";
        }
    }
    EXPECT_EQ(lines, 30);
    int landmarks = 0, constructed = 0;
    for (const auto& m : markers(s.commands, kRed)) {
        if (m.outline == kRed) {
            ++landmarks;
            EXPECT_EQ(m.fill, kRed);
        } else {
            ++constructed;
            EXPECT_EQ(m.outline, kGreen);
            EXPECT_EQ(m.fill, kGreen);
        }
    }
    EXPECT_EQ(landmarks, 13);
    EXPECT_EQ(constructed, 5);
    EXPECT_EQ(test::fillLeft(s.commands, kRed), kRed);

    // No pen given: the surface keeps its own.
    const auto keep = plainSketch(LandmarkSet(recordOf(points)), SketchCopy::Working, std::nullopt, 1.0);
    EXPECT_EQ(keep.commands.front(), DrawCommand(draw::FillStyle{0}));
}

TEST(PlainSketch, FrozenTracingInBlackDarkAndYellow)
{
    const auto points = comparativeTracing();
    const auto s = plainSketch(LandmarkSet(recordOf(points)), SketchCopy::Frozen, QColor(0, 128, 0), 1.0);
    EXPECT_EQ(describe(s.commands, namedPoints(points)), kSketchOrder);
    for (const DrawCommand& c : s.commands) {
        if (const auto* l = std::get_if<draw::Line>(&c)) {
            EXPECT_EQ(l->color, kBlack);
        }
    }
    // Landmark markers outlined dark, filled black up to PO's first marker, dark after.
    std::vector<QColor> landmarkFills;
    for (const auto& m : markers(s.commands, kBlack)) {
        if (m.outline == kDark) {
            landmarkFills.push_back(m.fill);
        } else {
            EXPECT_EQ(m.outline, kYellow);
            EXPECT_EQ(m.fill, kYellow);
        }
    }
    const std::vector<QColor> expected = {kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack,
                                          kDark,  kDark,  kDark,  kDark,  kDark,  kDark};
    EXPECT_EQ(landmarkFills, expected);
    EXPECT_EQ(test::fillLeft(s.commands, kBlack), kDark);
}

// The nine rows come from the comparative analysis's own computation, row 31 multiplied by the
// working factor; CC is the crossing of GN-PT with BA-N and its marker lies on it.
TEST(PlainSketch, NineRowsAndCcAsTheComparativeAnalysis)
{
    const RecordPunti rec = recordOf(comparativeTracing());
    const auto analysis = diagnosis::analisiComparativa(LandmarkSet(rec), 1.264, normsBoyOf9());
    ASSERT_TRUE(analysis.ok());
    for (SketchCopy copy : {SketchCopy::Working, SketchCopy::Frozen}) {
        const auto s = plainSketch(LandmarkSet(rec), copy, std::nullopt, 1.264);
        const auto all = diagnosis::comparativeRowValues(LandmarkSet(rec), 1.264);
        for (int row = 1; row <= 45; ++row) {
            const auto& nine = diagnosis::sketchRows();
            if (std::find(nine.begin(), nine.end(), row) != nine.end())
                EXPECT_EQ(s.rows.value(row), all.value(row)) << "row " << row;
            else
                EXPECT_FALSE(s.rows.value(row).has_value()) << "row " << row;
        }
        ASSERT_TRUE(s.rows.cc.has_value());
        EXPECT_EQ(formatSingle(float(s.rows.cc->x())), analysis.slotWrites[0].text);
        EXPECT_EQ(formatSingle(float(s.rows.cc->y())), analysis.slotWrites[1].text);
        // The last marker is CC's, exactly on it.
        const auto drawn = markers(s.commands, kRed);
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.back().centre, *s.rows.cc);
    }
    // Row 31 is calibrated here too.
    const auto one = plainSketch(LandmarkSet(rec), SketchCopy::Working, std::nullopt, 1.0);
    const auto two = plainSketch(LandmarkSet(rec), SketchCopy::Working, std::nullopt, 2.0);
    EXPECT_EQ(*two.rows.value(31), 2 * *one.rows.value(31));
    EXPECT_EQ(two.rows.value(34), one.rows.value(34));
}

// A landmark missing: only the elements and rows that need it go; the rest is drawn.
TEST(PlainSketch, AMissingLandmarkLeavesOutOnlyWhatNeedsIt)
{
    const auto points = comparativeTracing();
    RecordPunti rec = recordOf(points);
    rec.setText(P::PC, QString());
    const auto s = plainSketch(LandmarkSet(rec), SketchCopy::Working, std::nullopt, 1.0);
    QStringList expected = kSketchOrder;
    for (const char* gone : {"L PC-S", "M PC", "L GO-PC", "L PC-GO"})
        expected.removeOne(QString::fromLatin1(gone));
    EXPECT_EQ(describe(s.commands, namedPoints(points)), expected);
    for (int row : {34, 35, 36, 37})
        EXPECT_FALSE(s.rows.value(row).has_value());
    for (int row : {12, 13, 18, 14, 31})
        EXPECT_TRUE(s.rows.value(row).has_value());

    // Undefined geometry (OCLA on OCLP): the two feet on the occlusal line go, the line stays
    // a zero-length line.
    auto degenerate = points;
    degenerate[P::OCLA] = degenerate[P::OCLP];
    const auto d = plainSketch(LandmarkSet(recordOf(degenerate)), SketchCopy::Frozen, std::nullopt, 1.0);
    EXPECT_EQ(describe(d.commands, namedPoints(points)).size(), kSketchOrder.size() - 2);

    // Nothing readable at all: the preparation only, no row, no CC.
    const auto none = plainSketch(LandmarkSet(RecordPunti()), SketchCopy::Working, std::nullopt, 1.0);
    EXPECT_EQ(none.commands.size(), 2u);
    EXPECT_FALSE(none.rows.cc.has_value());
}

// The pen of the working tracing: the superimposition colour over the results hub's; none keeps
// the surface's.
TEST(PlainSketch, PenPrecedence)
{
    const QColor hub(10, 20, 30), sup(40, 50, 60);
    EXPECT_EQ(workingPen(std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(workingPen(hub, std::nullopt), hub);
    EXPECT_EQ(workingPen(std::nullopt, sup), sup);
    EXPECT_EQ(workingPen(hub, sup), sup);
    // Black is a chosen colour like any other.
    EXPECT_EQ(workingPen(hub, kBlack), kBlack);
}

class SketchWindows : public test::SketchWindowTest {};

QString resultOf(int row)
{
    return diagnosis::comparativeRowsModel().result(row).text;
}

// Schizzo draws the working copy over what PicDis holds, writes the nine rows (row 31 with the
// factor) and CC into the working copy, and shows the form on the current patient.
TEST_F(SketchWindows, SchizzoWritesTheNineRowsAndCc)
{
    const auto points = smallTracing();
    const RecordPunti rec = recordOf(points);
    FrmPuntiBis().setRecord(rec, patient);
    auto& rows = diagnosis::comparativeRowsModel();
    rows.setText(QStringLiteral("Label51"), QStringLiteral("untouched"));
    auto& trace = Forms::get<frmTrace>();
    trace.PicDis->clearPicture();
    trace.PicDis->line(1, 55, 55, 55, QColor(0, 0, 255));  // something already on the surface

    trace.Schizzo();

    const auto analysis = diagnosis::analisiComparativa(LandmarkSet(rec), 1.264, normsBoyOf9());
    ASSERT_TRUE(analysis.ok());
    for (int row : diagnosis::sketchRows())
        EXPECT_EQ(resultOf(row), zavResultWritten(analysis.cells, row)) << "row " << row;
    EXPECT_NE(resultOf(31), formatOneDecimal(*diagnosis::comparativeRowValues(LandmarkSet(rec), 1.0).value(31)))
        << "row 31 carries the factor";
    EXPECT_EQ(rows.text(QStringLiteral("Label51")), QStringLiteral("untouched"));
    EXPECT_EQ(FrmPuntiBis().record().text(P::CC), analysis.slotWrites[0].text);
    EXPECT_EQ(FrmPuntiBis().record().text(P::CCY), analysis.slotWrites[1].text);

    EXPECT_TRUE(trace.isVisible());
    EXPECT_EQ(trace.txtFields[9]->text(), QString::number(patient));
    // Drawn over what was there: B red (no line crosses it afterwards), CC green, the earlier
    // line still blue.
    const QPointF n = namedPoints(points).at("B");
    const QPointF cc = namedPoints(points).at("CC");
    EXPECT_EQ(trace.PicDis->point(n.x(), n.y()), kRed);
    EXPECT_EQ(trace.PicDis->point(cc.x(), cc.y()), kGreen);
    EXPECT_EQ(trace.PicDis->point(1, 55), QColor(0, 0, 255));
    EXPECT_EQ(trace.PicDis->fillColor(), kRed);
    EXPECT_TRUE(dlg->messages().empty());
}

// The pen of Schizzo: superimposition colour, else results hub's, else the surface keeps its
// own; SchizzoTer takes the hub's colour for the pen and draws its lines black all the same.
TEST_F(SketchWindows, ColourPrecedence)
{
    const QColor hub(10, 120, 30), sup(200, 50, 160), before(90, 90, 90);
    struct Case {
        std::optional<QColor> hub, sup;
        QColor pen;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, before}, {hub, std::nullopt, hub}, {std::nullopt, sup, sup},
        {hub, sup, sup}};
    FrmPuntiBis().setRecord(recordOf(smallTracing()), patient);
    auto& trace = Forms::get<frmTrace>();
    for (const Case& c : cases) {
        analyses::tracingColour().choose(c.hub);
        superimpositionColour().choose(c.sup);
        trace.PicDis->setForeColor(before);
        trace.PicDis->clearPicture();
        trace.Schizzo();
        EXPECT_EQ(trace.PicDis->foreColor(), c.pen);
        // The line N-S in the pen, halfway between the two.
        const auto pts = namedPoints(smallTracing());
        const QPointF mid = (pts.at("N") + pts.at("S")) / 2;
        EXPECT_EQ(trace.PicDis->point(mid.x(), mid.y()), c.pen);
    }

    // The frozen copy: the pen follows the hub only, the lines are black.
    FrmPuntiTer().setRecord(recordOf(smallTracing()), patient);
    analyses::tracingColour().choose(hub);
    superimpositionColour().choose(sup);
    trace.PicDis->clearPicture();
    trace.SchizzoTer();
    EXPECT_EQ(trace.PicDis->foreColor(), hub);
    const auto pts = namedPoints(smallTracing());
    const QPointF mid = (pts.at("N") + pts.at("S")) / 2;
    EXPECT_EQ(trace.PicDis->point(mid.x(), mid.y()), kBlack);
    EXPECT_EQ(trace.PicDis->fillColor(), kDark);

    // Unloading the superimposition form forgets its colour.
    Forms::show<frmSovrapp>();
    trace.mnuTracesuRx_Click();
    EXPECT_FALSE(superimpositionColour().colour().has_value());
}

// No frozen tracing: SchizzoTer does nothing at all, not even to the rows or the surface.
TEST_F(SketchWindows, SchizzoTerWithoutAFrozenTracingDoesNothing)
{
    auto& rows = diagnosis::comparativeRowsModel();
    for (int row : diagnosis::sketchRows())
        rows.setText(QString::fromUtf8(diagnosis::comparativeRow(row).resultLabel),
                     QStringLiteral("x"));
    auto& trace = Forms::get<frmTrace>();
    trace.PicDis->setForeColor(QColor(90, 90, 90));
    const QImage before = trace.PicDis->image();
    analyses::tracingColour().choose(QColor(10, 120, 30));
    FrmPuntiTer().unload();
    trace.SchizzoTer();
    EXPECT_FALSE(trace.isVisible());
    EXPECT_EQ(trace.PicDis->image(), before);
    EXPECT_EQ(trace.PicDis->foreColor(), QColor(90, 90, 90));
    for (int row : diagnosis::sketchRows())
        EXPECT_EQ(resultOf(row), QStringLiteral("x"));
    EXPECT_FALSE(FrmPuntiTer().isLoaded());
}

// After a move both copies are drawn, the frozen one last: it is drawn but measured into no row,
// so the rows keep the working tracing's values; each copy holds its own CC.
TEST_F(SketchWindows, TheFrozenTracingWritesNoRow)
{
    const RecordPunti working = recordOf(smallTracing(0.3));
    const RecordPunti frozen = recordOf(smallTracing(0.25));
    FrmPuntiBis().setRecord(working, patient);
    FrmPuntiTer().setRecord(frozen, patient);
    auto& trace = Forms::get<frmTrace>();
    trace.Schizzo();
    trace.SchizzoTer();
    const auto expected = diagnosis::comparativeRowValues(LandmarkSet(working), 1.264);
    for (int row : diagnosis::sketchRows())
        EXPECT_EQ(resultOf(row), formatOneDecimal(*expected.value(row))) << "row " << row;
    const auto own = diagnosis::comparativeRowValues(LandmarkSet(frozen), 1.264);
    EXPECT_EQ(FrmPuntiTer().record().text(P::CC), formatSingle(float(own.cc->x())));
    EXPECT_EQ(FrmPuntiBis().record().text(P::CC), formatSingle(float(expected.cc->x())));
}

// A row the copy cannot give is emptied with its judgement; rows of another patient are never
// touched; nothing is said.
TEST_F(SketchWindows, RowsWithoutValueAreEmptiedAndForeignRowsKept)
{
    auto& rows = diagnosis::comparativeRowsModel();
    for (int row : diagnosis::sketchRows()) {
        rows.setText(QString::fromUtf8(diagnosis::comparativeRow(row).resultLabel),
                     QStringLiteral("9.9"));
        rows.setText(QString::fromUtf8(diagnosis::comparativeRow(row).diagnosisLabel),
                     QStringLiteral("earlier"));
        rows.setColor(QString::fromUtf8(diagnosis::comparativeRow(row).diagnosisLabel), kRed);
    }
    RecordPunti rec = recordOf(smallTracing());
    rec.setText(P::PC, QString());
    FrmPuntiBis().setRecord(rec, patient);
    auto& trace = Forms::get<frmTrace>();
    trace.Schizzo();
    for (int row : {34, 35, 36, 37}) {
        EXPECT_EQ(resultOf(row), QString()) << "row " << row;
        EXPECT_EQ(rows.diagnosis(row).text, QString());
        EXPECT_EQ(rows.diagnosis(row).color, kBlack);
    }
    for (int row : {12, 13, 18, 14, 31}) {
        EXPECT_NE(resultOf(row), QStringLiteral("9.9")) << "row " << row;
        EXPECT_EQ(rows.diagnosis(row).text, QStringLiteral("earlier")) << "judgements stay";
    }
    EXPECT_TRUE(dlg->messages().empty());

    // The rows belong to another patient: the sketch leaves them alone.
    rows.setPatientId(patient + 1);
    rows.setText(QStringLiteral("Label122"), QStringLiteral("other"));
    FrmPuntiBis().setRecord(recordOf(smallTracing()), patient);
    trace.Schizzo();
    EXPECT_EQ(resultOf(12), QStringLiteral("other"));
    EXPECT_FALSE(FrmPuntiBis().record().text(P::CC).isEmpty());
}

}  // namespace
