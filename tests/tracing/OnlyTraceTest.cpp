// "Only trace": the live landmarks drawn on a plain PicDis with their names, all 45 comparative
// results written, CC stored with the patient.
#include <QSqlRecord>
#include <gtest/gtest.h>

#include <set>

#include "SketchFixture.h"
#include "analyses/ResultsRoadFixture.h"
#include "common/LocaleText.h"
#include "diagnosis/core/ComparativeAnalysis.h"
#include "diagnosis/core/ComparativeRows.h"
#include "analyses/frmFine.h"
#include "intake/frmMetodica.h"
#include "intake/frmPunti.h"
#include "platform/Forms.h"
#include "tracing/core/PlainSketch.h"
#include "tracing/frmSovrapp.h"
#include "tracing/frmTrace.h"

using namespace quendra;
using namespace quendra::tracing;
using quendra::test::comparativeTracing;
using quendra::test::describe;
using quendra::test::markers;
using quendra::test::namedPoints;
using quendra::test::recordOf;
using quendra::test::smallTracing;
using P = quendra::RecordPunti;

namespace {

const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kCyan(0, 255, 255), kBlue(0, 0, 255);
const std::set<int> kMillimetreRows = {5, 7, 8, 9, 10, 16, 24, 25, 26, 30, 31};

const QStringList kOnlyTraceOrder = {
    "L N-S",    "L N-A",    "M N",      "T     N ",  "M S",      "T    S",    "M A",
    "T    A ",  "L BA-N",   "L GN-PT",  "M BA",      "T    Ba ", "M CC",      "T    CC ",
    "L N-S",    "L N-B",    "M B",      "T    B ",   "L A-N",    "L A-PG",    "M PG",
    "T    Pg",  "M PO",     "T    Po ", "M OR",      "T    Or ", "L PO-OR",   "L X1-OR",
    "L X1-PG",  "M FA",     "L FA-OR",  "M FN",      "M WA",     "M WB",      "L OCLA-OCLP",
    "L TMJ-SNA", "L PG-TMJ", "M TMJ",   "T    Tmj ", "M SNA",    "T    Sna ", "M SNP",
    "T    Snp ", "L X2-GN", "L X2-SNA", "L X3-GN",   "L X3-OR",  "L X4-N",    "L X4-GO",
    "L X5-N",   "L AII-II", "L IS-AIS", "L PGC-EN",  "L S-PC",   "M PC",      "T    Pc ",
    "L PC-GO",  "L GO-N"};

TEST(OnlyTraceSketch, DrawsInItsOrderWithTheNamesAndColours)
{
    const auto points = comparativeTracing();
    const auto s = onlyTraceSketch(LandmarkSet(recordOf(points)), QColor(1, 2, 3), 1.0);
    EXPECT_EQ(describe(s.commands, namedPoints(points)), kOnlyTraceOrder);
    ASSERT_GE(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0], DrawCommand(draw::ForeColor{QColor(1, 2, 3)}));
    EXPECT_EQ(s.commands[1], DrawCommand(draw::FillStyle{0}));
    EXPECT_EQ(s.commands[2], DrawCommand(draw::FillColor{kRed}));
    int lines = 0, names = 0;
    for (const DrawCommand& c : s.commands) {
        if (const auto* l = std::get_if<draw::Line>(&c)) {
            ++lines;
            EXPECT_FALSE(l->color.has_value()) << "lines in the ink";
        }
        if (const auto* t = std::get_if<draw::Text>(&c)) {
            ++names;
            EXPECT_FALSE(t->at.has_value()) << "printed from the dot's centre";
        }
    }
    EXPECT_EQ(lines, 28);
    EXPECT_EQ(names, 13);
    // Red dots red; CC and the feet on the occlusal line green; the feet on Frankfort cyan in a
    // green outline; the fill back to red after each.
    const auto names_ = namedPoints(points);
    std::map<QString, std::pair<QColor, QColor>> dots;
    for (const auto& m : markers(s.commands, kRed))
        dots[test::nameOf(names_, m.centre)] = {m.outline, m.fill};
    EXPECT_EQ(dots.size(), 17u);
    for (const auto& [name, c] : dots) {
        SCOPED_TRACE(name.toStdString());
        if (name == "CC" || name == "WA" || name == "WB")
            EXPECT_EQ(c, std::make_pair(kGreen, kGreen));
        else if (name == "FA" || name == "FN")
            EXPECT_EQ(c, std::make_pair(kGreen, kCyan));
        else
            EXPECT_EQ(c, std::make_pair(kRed, kRed));
    }
    EXPECT_EQ(test::fillLeft(s.commands, kRed), kRed);

    // A dot that cannot be placed takes its name with it.
    RecordPunti noBa = recordOf(points);
    noBa.setText(P::yOf(P::BA), QStringLiteral("x"));
    const auto without = describe(onlyTraceSketch(LandmarkSet(noBa), kBlue, 1.0).commands, names_);
    QStringList expected = kOnlyTraceOrder;
    for (const char* gone : {"L BA-N", "M BA", "T    Ba ", "M CC", "T    CC "})
        expected.removeOne(QString::fromLatin1(gone));
    EXPECT_EQ(without, expected);
}

// On the demonstration patient after the comparative analysis: the 45 results Only trace writes
// are the analysis's own, CC is stored with the patient, and a superimposition in progress is
// dropped.
class DemoOnlyTrace : public test::ResultsRoad {};

TEST_F(DemoOnlyTrace, WritesTheComparativeResultsAndStoresCc)
{
    frmFine& hub = walkToHub(&frmMetodica::CheckZavro);
    ASSERT_EQ(hub.CmdRisultati_Click(), analyses::RunOutcome::Drawn) << test::messageTextsOf(*dlg);
    auto& rows = diagnosis::comparativeRowsModel();
    std::map<int, Cell> results, diagnoses;
    for (int row = 1; row <= 45; ++row) {
        results[row] = rows.result(row);
        diagnoses[row] = rows.diagnosis(row);
    }
    const QString ccx = storedRow().value(QStringLiteral("CCX")).toString();
    const QString ccy = storedRow().value(QStringLiteral("CCY")).toString();
    ASSERT_FALSE(ccx.isEmpty());

    // Stale results, CC gone from the record, a superimposition under way.
    for (int row = 1; row <= 45; ++row)
        rows.setText(QString::fromUtf8(diagnosis::comparativeRow(row).resultLabel),
                     QStringLiteral("stale"));
    auto& punti = Forms::get<frmPunti>();
    punti.model().setText(P::CC, QString());
    punti.model().setText(P::CCY, QString());
    ASSERT_TRUE(punti.storeNow());
    ASSERT_TRUE(storedRow().value(QStringLiteral("CCX")).toString().isEmpty());
    tracing::FrmPuntiTer().setRecord(landmarks(), 4);
    Forms::show<frmSovrapp>();
    superimpositionColour().choose(QColor(0, 200, 0));

    auto& trace = Forms::get<frmTrace>();
    QAction* freeform = trace.toolbarButton(QStringLiteral("Freeform"));
    ASSERT_TRUE(freeform->isEnabled());
    EXPECT_EQ(freeform->toolTip(), QStringLiteral("Only trace"));
    freeform->trigger();

    for (int row = 1; row <= 45; ++row) {
        EXPECT_EQ(rows.result(row), results[row]) << "row " << row;
        EXPECT_EQ(rows.diagnosis(row), diagnoses[row]) << "row " << row;
    }
    EXPECT_EQ(rows.patientId(), 4);
    EXPECT_EQ(rows.text(QStringLiteral("lblLabels(2)")), QStringLiteral("Analisi comparate"));
    EXPECT_EQ(trace.lblLabels[5]->text(), QStringLiteral("Analisi comparate"));
    // CC back in the record and in the database.
    EXPECT_EQ(storedRow().value(QStringLiteral("CCX")).toString(), ccx);
    EXPECT_EQ(storedRow().value(QStringLiteral("CCY")).toString(), ccy);
    // The superimposition is gone, with its frozen tracing and colour.
    EXPECT_FALSE(tracing::FrmPuntiTer().isLoaded());
    EXPECT_FALSE(tracing::FrmPuntiTer().holdsTracing());
    EXPECT_EQ(Forms::ifLoaded<frmSovrapp>(), nullptr);
    EXPECT_FALSE(superimpositionColour().colour().has_value());
    // PicDis in front on white, no prompt, no movement.
    EXPECT_TRUE(trace.isVisible());
    EXPECT_TRUE(trace.picDisInFront());
    EXPECT_FALSE(trace.PicDis->hasPicture());
    for (QWidget* w : std::initializer_list<QWidget*>{
             trace.LabelClick, trace.LabelClickBis, trace.Label2Click, trace.cmdDX, trace.cmdSX,
             trace.cmdSu, trace.cmdGIU, trace.CmdRuotaAntior, trace.CmdRuotaOrario})
        EXPECT_FALSE(w->isVisibleTo(&trace));
    EXPECT_EQ(trace.txtFields[9]->text(), QStringLiteral("4"));

    // Twice: the same texts, CC and sketch.
    const QImage sketch = trace.PicDis->image();
    freeform->trigger();
    EXPECT_EQ(trace.PicDis->image(), sketch);
    EXPECT_EQ(storedRow().value(QStringLiteral("CCX")).toString(), ccx);
    for (int row = 1; row <= 45; ++row)
        EXPECT_EQ(rows.result(row), results[row]) << "row " << row;
    EXPECT_TRUE(dlg->unexpected().empty());
}

class OnlyTraceWindows : public test::SketchWindowTest {
protected:
    void storeTracing(const RecordPunti& rec)
    {
        auto& punti = Forms::get<frmPunti>();
        ASSERT_TRUE(punti.positionOn(patient));
        for (int slot = 0; slot < RecordPunti::ID; ++slot)
            punti.model().setText(slot, rec.text(slot));
        ASSERT_TRUE(punti.storeNow());
    }
    static QString resultOf(int row) { return diagnosis::comparativeRowsModel().result(row).text; }
    // Earlier results and judgements in every row.
    static void earlierRun()
    {
        auto& rows = diagnosis::comparativeRowsModel();
        for (const auto& r : diagnosis::comparativeRows()) {
            rows.setText(QString::fromUtf8(r.resultLabel), QStringLiteral("99.9"));
            rows.setText(QString::fromUtf8(r.diagnosisLabel), QStringLiteral("earlier"));
            rows.setColor(QString::fromUtf8(r.diagnosisLabel), kRed);
        }
    }
};

// One landmark missing: the rows measured from it are emptied with their judgement, the others
// written, the sketch drawn without it, no message.
TEST_F(OnlyTraceWindows, AMissingLandmarkEmptiesOnlyItsRows)
{
    RecordPunti rec = recordOf(smallTracing());
    rec.setText(P::PC, QString());
    storeTracing(rec);
    earlierRun();
    auto& trace = Forms::get<frmTrace>();
    trace.OnlyTrace();
    auto& rows = diagnosis::comparativeRowsModel();
    const auto expected = diagnosis::comparativeRowValues(LandmarkSet(rec), 1.264);
    for (int row = 1; row <= 45; ++row) {
        SCOPED_TRACE(row);
        if (row >= 34 && row <= 37) {
            EXPECT_EQ(resultOf(row), QString());
            EXPECT_EQ(rows.diagnosis(row), (Cell{QString(), QColor(0, 0, 0)}));
        } else {
            EXPECT_EQ(resultOf(row), formatOneDecimal(*expected.value(row)));
            EXPECT_EQ(rows.diagnosis(row).text, QStringLiteral("earlier"));
        }
    }
    EXPECT_TRUE(dlg->messages().empty());
    // The sketch: B's dot red, CC's green, a line in blue (no tracing colour chosen).
    const auto pts = namedPoints(smallTracing());
    EXPECT_EQ(trace.PicDis->point(pts.at("B").x(), pts.at("B").y()), kRed);
    EXPECT_EQ(trace.PicDis->point(pts.at("CC").x(), pts.at("CC").y()), kGreen);
    const QPointF mid = (pts.at("OCLA") + pts.at("OCLP")) / 2;
    bool blue = false;  // within a pixel of the line's middle
    for (double dy : {-0.11, 0.0, 0.11})
        blue = blue || trace.PicDis->point(mid.x(), mid.y() + dy) == kBlue;
    EXPECT_TRUE(blue);
    EXPECT_EQ(trace.PicDis->foreColor(), kBlue);
}

// Factor 2 doubles exactly the eleven millimetre rows; no factor empties exactly those.
TEST_F(OnlyTraceWindows, TheFactorReachesTheElevenMillimetreRows)
{
    const RecordPunti rec = recordOf(smallTracing());
    storeTracing(rec);
    analyses::tracingColour().choose(QColor(0, 128, 0));
    auto& trace = Forms::get<frmTrace>();
    patients::workingCalibration().setFactor(1.0);
    trace.OnlyTrace();
    EXPECT_EQ(trace.PicDis->foreColor(), QColor(0, 128, 0));
    std::map<int, QString> one;
    for (int row = 1; row <= 45; ++row)
        one[row] = resultOf(row);
    const auto values = diagnosis::comparativeRowValues(LandmarkSet(rec), 1.0);

    patients::workingCalibration().setFactor(2.0);
    trace.OnlyTrace();
    for (int row = 1; row <= 45; ++row) {
        if (kMillimetreRows.count(row))
            EXPECT_EQ(resultOf(row), formatOneDecimal(2 * *values.value(row))) << "row " << row;
        else
            EXPECT_EQ(resultOf(row), one[row]) << "row " << row;
    }

    earlierRun();
    patients::workingCalibration().reset();
    trace.OnlyTrace();
    auto& rows = diagnosis::comparativeRowsModel();
    for (int row = 1; row <= 45; ++row) {
        if (kMillimetreRows.count(row)) {
            EXPECT_EQ(resultOf(row), QString()) << "row " << row;
            EXPECT_EQ(rows.diagnosis(row).text, QString()) << "row " << row;
        } else {
            EXPECT_EQ(resultOf(row), one[row]) << "row " << row;
        }
    }
    EXPECT_TRUE(dlg->messages().empty());
}

// Rows left from another patient: their judgements go, the rows become this patient's.
TEST_F(OnlyTraceWindows, RowsOfAnotherPatientBecomeThisPatients)
{
    storeTracing(recordOf(smallTracing()));
    earlierRun();
    auto& rows = diagnosis::comparativeRowsModel();
    rows.setPatientId(patient + 1);
    Forms::get<frmTrace>().OnlyTrace();
    EXPECT_EQ(rows.patientId(), patient);
    for (int row = 1; row <= 45; ++row) {
        EXPECT_EQ(rows.diagnosis(row).text, QString()) << "row " << row;
        EXPECT_NE(resultOf(row), QStringLiteral("99.9")) << "row " << row;
    }
    // CC stored.
    EXPECT_FALSE(stored(patient, QStringLiteral("CCX")).toString().isEmpty());
}

}  // namespace

namespace {

// CC that cannot be computed (BA missing) leaves the stored CC as it was; the rows that need BA
// are emptied, the sketch goes on without BA, CC and their names.
TEST_F(OnlyTraceWindows, CcThatCannotBeComputedLeavesTheStoredOne)
{
    RecordPunti rec = recordOf(smallTracing());
    rec.setText(P::BA, QString());
    rec.setText(P::CC, QStringLiteral("12.5"));
    rec.setText(P::CCY, QStringLiteral("20.5"));
    storeTracing(rec);
    auto& trace = Forms::get<frmTrace>();
    trace.OnlyTrace();
    EXPECT_EQ(stored(patient, QStringLiteral("CCX")).toString(), QStringLiteral("12.5"));
    EXPECT_EQ(stored(patient, QStringLiteral("CCY")).toString(), QStringLiteral("20.5"));
    for (int row : {39, 45})
        EXPECT_EQ(resultOf(row), QString()) << "row " << row;
    EXPECT_FALSE(resultOf(1).isEmpty());
    const auto pts = namedPoints(smallTracing());
    EXPECT_NE(trace.PicDis->point(pts.at("CC").x(), pts.at("CC").y()), kGreen);
    EXPECT_EQ(trace.PicDis->point(pts.at("B").x(), pts.at("B").y()), kRed);
    EXPECT_TRUE(dlg->messages().empty());
}

}  // namespace
