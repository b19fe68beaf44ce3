// The comparative analysis: its 45 results, their judgements, CC and the trace.
#include <gtest/gtest.h>

#include <set>

#include "ComparativeTracing.h"
#include "common/Geometry.h"
#include "common/LocaleText.h"
#include "diagnosis/core/ComparativeAnalysis.h"
#include "diagnosis/core/ComparativeRows.h"
#include "diagnosis/core/ComparativeRowsModel.h"
#include "analyses/core/AnalysesTexts.h"

using namespace quendra;
using namespace quendra::diagnosis;
using quendra::test::comparativeTracing;
using quendra::test::localized;
using quendra::test::normsBoyOf9;
using quendra::test::recordOf;

namespace {

// The shown result of every row, in row order.
std::map<int, QString> resultsOf(const AnalysisOutput& out)
{
    // Collects each row's result caption from the comparative cells. A row written twice keeps its
    // last text, and a row never written is absent, which expectRows' size check catches.
    std::map<int, QString> shown;
    for (const auto& r : comparativeRows()) {
        for (const CellWrite& w : out.cells) {
            if (w.report == Report::Comparative && w.label == QString::fromUtf8(r.resultLabel))
                shown[r.row] = w.text;
        }
    }
    return shown;
}

// Returns the first comparative cell carrying the row's diagnosis label, or nullptr when the run
// wrote no judgement for that row, as when its norm cannot be read.
const CellWrite* diagnosisOf(const AnalysisOutput& out, int row)
{
    const QString label = QString::fromUtf8(comparativeRow(row).diagnosisLabel);
    for (const CellWrite& w : out.cells) {
        if (w.report == Report::Comparative && w.label == label)
            return &w;
    }
    return nullptr;
}

void expectRows(const AnalysisOutput& out, const std::array<const char*, 45>& expected)
{
    // Checking ok first prints the run's error instead of 45 separate missing-row failures.
    ASSERT_TRUE(out.ok()) << out.error.toStdString();
    const auto shown = resultsOf(out);
    ASSERT_EQ(shown.size(), 45u);
    // Expected values are written with a point and localized to the test locale's decimal sign
    // before comparing.
    for (int row = 1; row <= 45; ++row)
        EXPECT_EQ(shown.at(row), localized(expected[size_t(row - 1)])) << "row " << row;
}

// The worked tracing, factor 1.000: every row, and rows 1, 2, 5 and 7 as 79.8, 2.5, 1.3, 6.2.
TEST(ComparativeAnalysis, WorkedTracingGivesEveryRow)
{
    const auto out =
        analisiComparativa(LandmarkSet(recordOf(comparativeTracing())), 1.000, normsBoyOf9());
    expectRows(out, {"79.8",  "2.5",   "74.1",  "182.7", "1.3",  "85.4",  "6.2",  "7.1",  "73.3",
                     "98.2",  "74.7",  "30.2",  "28.1",  "35.1", "65.3",  "83.2", "15.5", "66.5",
                     "65.3",  "67.4",  "137.6", "102.4", "70.9", "4.0",   "4.4",  "2.1",  "17.0",
                     "84.8",  "66.7",  "20.0",  "-5.0",  "169.9", "2.2",  "102.7", "168.8", "123.7",
                     "41.0",  "82.6",  "112.2", "6.7",   "4.9",  "3.0",   "11.9", "63.8", "81.6"});
}

// What the run writes, and in which order: the method's name into the tracing form and the
// report, the results in computing order, then the judgements in row order; CC into the record.
TEST(ComparativeAnalysis, WritesInComputingOrderThenJudges)
{
    const RecordPunti rec = recordOf(comparativeTracing());
    const auto out = analisiComparativa(LandmarkSet(rec), 1.000, normsBoyOf9());
    ASSERT_TRUE(out.ok());
    // There are 91 cells: the method caption, 45 results and 45 judgements, since every row can be
    // judged with these norms.
    ASSERT_EQ(out.cells.size(), 91u);
    EXPECT_EQ(out.method, QStringLiteral("Comparative analyses"));
    EXPECT_EQ(out.cells[0], (CellWrite{Report::Comparative, QStringLiteral("lblLabels(2)"),
                                       QStringLiteral("Comparative analyses"), {}}));
    // The computing order leaves row order in two places: 18 runs before 15, 17, 14 and 16, and 30
    // before 28 and 29. The judgements from cell 46 on follow plain row order.
    const int order[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 18, 15,
                         17, 14, 16, 19, 20, 21, 22, 23, 24, 25, 26, 27, 30, 28, 29,
                         31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45};
    for (size_t i = 0; i < 45; ++i) {
        EXPECT_EQ(out.cells[1 + i].label, QString::fromUtf8(comparativeRow(order[i]).resultLabel));
        // Result cells carry no colour, while every judgement cell carries one.
        EXPECT_FALSE(out.cells[1 + i].color.has_value());
        const CellWrite& d = out.cells[46 + i];
        EXPECT_EQ(d.label, QString::fromUtf8(comparativeRow(int(i) + 1).diagnosisLabel));
        ASSERT_TRUE(d.color.has_value());
    }

    // Judgements for a boy of 9.
    const struct {
        int row;
        const char* text;
        bool red;
    } judged[] = {
        {1, "Back position of A", true},          // 79.8 against 82 ± 2
        {2, "Normal value", false},               // 2.5 within 0..4
        {5, "Correct convexity", false},          // 1.3 against 2.0 ± 2
        {6, "Correct position of mandible", false},  // 85.4 against 87.0 ± 3
        {7, "I class", false},                    // 6.2 against |6.0|
        {8, "II class ", true},                   // 7.1 against 1 ± 2
        {9, "Decreased maxilla length", true},    // 73.3 against 87.4 ± 4
        {11, "III Class", true},                  // 74.7 against 81.4 ± 4
        {13, "Mesofacial", false},                // 28.1 against 26.0 ± 3
        {24, "Upper incisor normal inclination", false},  // 4.0 within 3..5
        {30, "Advanced position of upper first molar ", true},  // 20.0 against 12.0 ± 2
        {31, "Concave profile", true},            // -5.0 against -2.0 ± 2
        {39, "Forward position of TMA: it is easier to correct II class", true},
    };
    for (const auto& j : judged) {
        const CellWrite* d = diagnosisOf(out, j.row);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->text, QString::fromUtf8(j.text)) << j.row;
        EXPECT_EQ(*d->color, j.red ? QColor(255, 0, 0) : QColor(0, 0, 0)) << j.row;
    }

    // CC: the crossing of GN-PT and BA-N, in the full digits of a single-precision number.
    const auto p = comparativeTracing();
    // CC is recomputed with the same Intersezione, and the run must write exactly two record
    // slots, CC and CCY, in that order.
    const QPointF cc = Intersezione(p.at(RecordPunti::GN), p.at(RecordPunti::PT),
                                    p.at(RecordPunti::BA), p.at(RecordPunti::N));
    EXPECT_EQ(out.slotWrites,
              (std::vector<SlotWrite>{{RecordPunti::CC, formatSingle(float(cc.x()))},
                                      {RecordPunti::CCY, formatSingle(float(cc.y()))}}));

    // The model takes the writes as they come, and the ReportCells form of the norms reads the
    // same as the map.
    ComparativeRowsModel model;
    for (const auto& [label, text] : normsBoyOf9())
        model.setText(label, text);
    const auto again = analisiComparativa(LandmarkSet(rec), 1.000, model);
    EXPECT_EQ(again.cells, out.cells);
    EXPECT_EQ(again.trace, out.trace);
    model.apply(out.cells);
    EXPECT_EQ(model.result(1).text, localized("79.8"));
    EXPECT_EQ(model.diagnosis(1).color, QColor(255, 0, 0));
    EXPECT_EQ(model.text(QStringLiteral("lblLabels(2)")), QStringLiteral("Comparative analyses"));
}

// Landmarks sharing an x or a y are ordinary input: N and A on one vertical, PO and OR on one
// horizontal. Every row has its true value; none is 0.0 only because a ray is level or upright.
TEST(ComparativeAnalysis, AxisParallelLandmarksGiveTrueValues)
{
    auto p = comparativeTracing();
    // A takes x 130 and OR takes y 78. Rows built on them change (row 1 goes from 79.8 to 81.9),
    // and the others keep the worked values.
    p[RecordPunti::A] = {130, 105};
    p[RecordPunti::OR] = {115, 78};
    const auto out = analisiComparativa(LandmarkSet(recordOf(p)), 1.000, normsBoyOf9());
    expectRows(out, {"81.9",  "4.6",   "74.1",  "186.7", "3.3",  "86.5",  "7.0",  "9.1",  "73.3",
                     "98.2",  "74.7",  "30.2",  "27.0",  "35.1", "65.3",  "83.2", "15.5", "66.5",
                     "65.3",  "67.4",  "137.6", "102.4", "70.9", "1.0",   "4.4",  "0.9",  "15.1",
                     "84.8",  "66.7",  "20.0",  "-5.0",  "169.9", "2.2",  "102.7", "168.8", "123.7",
                     "41.0",  "82.6",  "112.2", "6.7",   "4.9",  "3.0",   "11.9", "62.6", "81.6"});
    for (const auto& [row, text] : resultsOf(out))
        EXPECT_NE(text, localized("0.0")) << row;

    // SNA and SNP level: the palatal plane is horizontal, rows 12 and 41 keep their angles.
    p = comparativeTracing();
    // Moving SNP to y 95 makes the palatal plane level, and rows 12 and 41 still give real angles,
    // 27.0 and 8.1.
    p[RecordPunti::SNP] = {82, 95};
    const auto level = resultsOf(analisiComparativa(LandmarkSet(recordOf(p)), 1.000, normsBoyOf9()));
    EXPECT_EQ(level.at(12), localized("27.0"));
    EXPECT_EQ(level.at(41), localized("8.1"));
}

// The working factor multiplies the true-millimetre rows (row 31 among them) and nothing else;
// row 33 stays in picture millimetres.
TEST(ComparativeAnalysis, FactorMultipliesTheMillimetreRowsOnly)
{
    const RecordPunti rec = recordOf(comparativeTracing());
    // measureComparative returns the raw row values, before any caption or judgement is made.
    const auto one = measureComparative(LandmarkSet(rec), 1.0);
    const auto two = measureComparative(LandmarkSet(rec), 2.0);
    std::set<int> doubled;
    for (int row = 1; row <= 45; ++row) {
        const double a = one.values[size_t(row - 1)];
        const double b = two.values[size_t(row - 1)];
        // A row counts as calibrated only when its value exactly doubles, and a zero would double
        // to itself, hence a != 0. Every other row must be identical, and the row table's
        // calibrated mark must agree row by row.
        if (b == a * 2.0 && a != 0.0)
            doubled.insert(row);
        else
            EXPECT_EQ(a, b) << row;
        EXPECT_EQ(comparativeRow(row).calibrated, doubled.count(row) == 1) << row;
    }
    EXPECT_EQ(doubled, (std::set<int>{5, 7, 8, 9, 10, 16, 24, 25, 26, 30, 31}));

    const auto shown =
        resultsOf(analisiComparativa(LandmarkSet(rec), 2.000, normsBoyOf9()));
    // The factor is applied before rounding. Row 31 shows -5.0 at factor 1 and -9.9 at factor 2,
    // so its raw value lies between -4.975 and -4.95; rounding first would have shown -10.0.
    EXPECT_EQ(shown.at(31), localized("-9.9"));
    EXPECT_EQ(shown.at(30), localized("40.0"));
    // Neither row 33 nor row 11 is in the calibrated set, so both keep their factor-1 captions.
    EXPECT_EQ(shown.at(33), localized("2.2"));
    EXPECT_EQ(shown.at(11), localized("74.7"));

    // Row 30 is the horizontal distance of 6S from PT, whichever side and height 6S stands at.
    auto p = comparativeTracing();
    p[RecordPunti::M6S] = {60, 200};
    EXPECT_EQ(resultsOf(analisiComparativa(LandmarkSet(recordOf(p)), 1.000, normsBoyOf9())).at(30),
              localized("20.0"));
}

// A value exactly on a limit is normal, through the whole run: row 1 shows 79.8.
TEST(ComparativeAnalysis, ValueOnALimitIsNormal)
{
    const RecordPunti rec = recordOf(comparativeTracing());
    auto norms = normsBoyOf9();
    // Label9(0) is row 1's norm caption. With tolerance 2, a norm of 81.8 puts the low limit at
    // 79.8, exactly the result, so the row is Normal and black. A norm of 81.9 raises the limit to
    // 79.9, and the same 79.8 becomes Low.
    norms[QStringLiteral("Label9(0)")] = localized("81.8");
    auto out = analisiComparativa(LandmarkSet(rec), 1.000, norms);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(diagnosisOf(out, 1)->text, QStringLiteral("Correct position of A"));
    EXPECT_EQ(*diagnosisOf(out, 1)->color, QColor(0, 0, 0));

    norms[QStringLiteral("Label9(0)")] = localized("81.9");
    out = analisiComparativa(LandmarkSet(rec), 1.000, norms);
    EXPECT_EQ(diagnosisOf(out, 1)->text, QStringLiteral("Back position of A"));
    EXPECT_EQ(*diagnosisOf(out, 1)->color, QColor(255, 0, 0));
}

// Truly undefined geometry is one error and nothing else; so is an input that is not a number.
TEST(ComparativeAnalysis, UndefinedOrUnreadableGivesOneErrorOnly)
{
    using P = RecordPunti;
    // Each case lays one landmark on another, or makes two lines parallel, so a division by zero
    // follows. The run then returns only ZeroDivisor, with no cells, record writes or partial
    // trace.
    const struct {
        const char* what;
        int slot;
        QPointF to;
    } undefined[] = {
        {"PO on OR", P::PO, {115, 76.5}},
        {"SNP makes SNA-SNP parallel to GO-GN", P::SNP, {135 - 53, 95 - 27}},
        {"ME on N", P::ME, {130, 50}},
        {"TMJ on PG", P::TMJ, {123, 165}},
        {"OCLP on OCLA", P::OCLP, {129.5, 131}},
        {"PT on GN", P::PT, {118, 172}},
    };
    for (const auto& c : undefined) {
        auto p = comparativeTracing();
        p[c.slot] = c.to;
        const auto out = analisiComparativa(LandmarkSet(recordOf(p)), 1.000, normsBoyOf9());
        EXPECT_EQ(out.error, analyses::texts::ZeroDivisor) << c.what;
        EXPECT_TRUE(out.cells.empty() && out.slotWrites.empty() && out.trace.empty()) << c.what;
    }

    // Unreadable input ends as TypeMismatch in the same all-or-nothing way: TMJ with no text, an
    // OCLA y of 1,2,3, and a factor that is empty or does not parse.
    const RecordPunti rec = recordOf(comparativeTracing());
    RecordPunti missing = rec;
    missing.setText(P::TMJ, QString());
    RecordPunti garbled = rec;
    garbled.setText(P::OCLAY, QStringLiteral("1,2,3"));
    const struct {
        const char* what;
        AnalysisOutput out;
    } unreadable[] = {
        {"TMJ not placed", analisiComparativa(LandmarkSet(missing), 1.000, normsBoyOf9())},
        {"OCLA's y not a number", analisiComparativa(LandmarkSet(garbled), 1.000, normsBoyOf9())},
        {"factor empty", analisiComparativa(LandmarkSet(rec), std::nullopt, normsBoyOf9())},
        {"factor not a number", analisiComparativa(LandmarkSet(rec), parseNumber(QStringLiteral("abc")), normsBoyOf9())},
    };
    for (const auto& c : unreadable) {
        EXPECT_EQ(c.out.error, analyses::texts::TypeMismatch) << c.what;
        EXPECT_TRUE(c.out.cells.empty() && c.out.slotWrites.empty() && c.out.trace.empty())
            << c.what;
    }
}

// A sex-dependent norm never written (no sex known yet) leaves its row unjudged; the results and
// the other judgements stand. The driver's own norm captions read the same as the labels.
TEST(ComparativeAnalysis, NormNotANumberLeavesItsRowUnjudged)
{
    const RecordPunti rec = recordOf(comparativeTracing());
    auto norms = normsBoyOf9();
    // Without Label147, row 9 still shows its result 73.3, but its judgement cell is not written.
    // Row 10 is still judged, and the run writes 90 cells instead of 91.
    norms.erase(QStringLiteral("Label147"));
    const auto out = analisiComparativa(LandmarkSet(rec), 1.000, norms);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(resultsOf(out).at(9), localized("73.3"));
    EXPECT_EQ(diagnosisOf(out, 9), nullptr);
    EXPECT_NE(diagnosisOf(out, 10), nullptr);
    EXPECT_EQ(out.cells.size(), 90u);

    // NormCaptions holds the same eleven captions as named fields. zavNorms must map them back to
    // exactly the label map, and a run given the struct must write the same cells as one given the
    // map.
    analyses::NormCaptions n;
    const auto byLabel = normsBoyOf9();
    n.convexity = byLabel.at(QStringLiteral("Label48"));
    n.facialAngle = byLabel.at(QStringLiteral("Label52"));
    n.pgComparative = byLabel.at(QStringLiteral("Label160(0)"));
    n.maxillaLength = byLabel.at(QStringLiteral("Label147"));
    n.mandibleLength = byLabel.at(QStringLiteral("Label136"));
    n.index = byLabel.at(QStringLiteral("Label154(2)"));
    n.fma = byLabel.at(QStringLiteral("Label130"));
    n.lowerFaceHeight = byLabel.at(QStringLiteral("Label9(1)"));
    n.mandibleArc = byLabel.at(QStringLiteral("Label88"));
    n.molar = byLabel.at(QStringLiteral("Label17"));
    n.lowerLip = byLabel.at(QStringLiteral("Label62"));
    EXPECT_EQ(zavNorms(n), byLabel);
    EXPECT_EQ(analisiComparativa(LandmarkSet(rec), 1.000, n).cells,
              analisiComparativa(LandmarkSet(rec), 1.000, byLabel).cells);
}

// The trace: every step in drawing order, with the names' leading blanks.
TEST(ComparativeTrace, DrawsInTheAnalysisOrder)
{
    using P = RecordPunti;
    const auto p = comparativeTracing();
    // The expected trace is built with small helpers in the order the analysis draws, and the
    // trailing numbers mark its steps. Each red mark is a circle of radius 0.5 outlined in red,
    // followed by its name, whose leading blanks must match.
    const auto at = [&](int slot) { return p.at(slot); };
    const QColor red(255, 0, 0), green(0, 255, 0), cyan(0, 255, 255), white(255, 255, 255);

    std::vector<DrawCommand> e;
    const auto line = [&](QPointF a, QPointF b) { e.push_back(draw::Line{a, b, std::nullopt}); };
    const auto fill = [&](const QColor& c) { e.push_back(draw::FillColor{c}); };
    const auto mark = [&](QPointF c, const QColor& outline) {
        e.push_back(draw::Circle{c, 0.5, outline});
    };
    const auto name = [&](const char* t) { e.push_back(draw::Text{QString::fromUtf8(t), {}}); };
    const auto redMark = [&](int slot, const char* t) {
        mark(at(slot), red);
        name(t);
    };
    const QPointF N = at(P::N), S = at(P::S), A = at(P::A), B = at(P::B), PG = at(P::PG);
    const QPointF PO = at(P::PO), OR = at(P::OR), GN = at(P::GN), GO = at(P::GO);
    // Derived points are recomputed with the same Intersezione and Proiezione, so each command can
    // be compared exactly rather than within a tolerance.
    const QPointF cc = Intersezione(GN, at(P::PT), at(P::BA), N);
    const QPointF fa = Proiezione(PO, OR, A), fn = Proiezione(PO, OR, N),
                  fpg = Proiezione(PO, OR, PG);
    const QPointF fa8 = Proiezione(at(P::OCLP), at(P::OCLA), A),
                  fb8 = Proiezione(at(P::OCLP), at(P::OCLA), B);

    line(N, S), line(N, A);                                            // 1
    e.push_back(draw::FillStyle{0}), fill(red);                        // 2
    redMark(P::N, "     N "), redMark(P::S, "    S"), redMark(P::A, "    A ");
    line(at(P::BA), N), line(GN, at(P::PT)), redMark(P::BA, "    Ba ");  // 3
    fill(green), mark(cc, green), name("    CC "), fill(red);          // 4
    line(N, S), line(N, B), redMark(P::B, "    B ");                   // 5
    line(A, N), line(A, PG), redMark(P::PG, "    Pg");                 // 6
    // Step 7 sets cyan and then red with nothing drawn between them, and both fill changes still
    // count as commands.
    redMark(P::PO, "    Po "), redMark(P::OR, "    Or "), fill(cyan), fill(red);  // 7
    const QPointF x6 = Intersezione(N, PG, PO, OR);
    line(PO, OR), line(x6, OR), line(x6, PG);
    fill(cyan), mark(fa, green), fill(red), line(fa, OR);              // 8
    fill(cyan), mark(fn, green), fill(red);                            // 9
    // Step 10 draws the fa-to-OR line again as in step 8, and step 11 repeats step 9's mark.
    fill(white), mark(fpg, white), fill(red), line(fa, OR);            // 10
    fill(cyan), mark(fn, green), fill(red);                            // 11
    fill(green), mark(fa8, green), fill(red), fill(green), mark(fb8, green), fill(red);  // 12
    line(at(P::OCLA), at(P::OCLP));
    line(at(P::TMJ), at(P::SNA));                                      // 13
    line(PG, at(P::TMJ)), redMark(P::TMJ, "    Tmj ");                 // 14
    redMark(P::SNA, "    Sna "), redMark(P::SNP, "    Snp ");          // 15
    const QPointF x12 = Intersezione(at(P::SNA), at(P::SNP), GO, GN);
    line(x12, GN), line(x12, at(P::SNA));
    const QPointF x13 = Intersezione(PO, OR, GN, GO);                  // 16
    line(x13, GN), line(x13, OR);
    const QPointF x18 = Intersezione(N, PG, GN, GO);                   // 17
    line(x18, N), line(x18, GO);
    line(Intersezione(N, S, GN, GO), N);                               // 18
    line(at(P::AII), at(P::II)), line(at(P::IS), at(P::AIS));          // 19
    line(at(P::PGC), at(P::EN));                                       // 20
    line(S, at(P::PC)), redMark(P::PC, "    Pc ");                     // 21
    line(at(P::PC), GO);                                               // 22
    line(GO, N);                                                       // 23

    const auto out =
        analisiComparativa(LandmarkSet(recordOf(p)), 1.000, normsBoyOf9());
    ASSERT_TRUE(out.ok());
    // Checking the size first keeps the loop below from reading past the shorter list; each
    // mismatch names its command index.
    ASSERT_EQ(out.trace.size(), e.size());
    for (size_t i = 0; i < e.size(); ++i)
        EXPECT_EQ(out.trace[i], e[i]) << "command " << i;
    // The surface is left filling solid red.
    std::optional<QColor> lastFill;
    std::optional<int> lastStyle;
    // Each assignment overwrites the one before, so only the trace's last FillColor and last
    // FillStyle remain.
    for (const DrawCommand& c : out.trace) {
        if (const auto* f = std::get_if<draw::FillColor>(&c))
            lastFill = f->color;
        if (const auto* f = std::get_if<draw::FillStyle>(&c))
            lastStyle = f->style;
    }
    EXPECT_EQ(lastFill, red);
    EXPECT_EQ(lastStyle, 0);
}

}  // namespace
