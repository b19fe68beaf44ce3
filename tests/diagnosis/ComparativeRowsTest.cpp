// The comparative rows: the row table, the rows model and the judgement of a row.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <set>

#include "common/LocaleText.h"
#include "diagnosis/core/ComparativeAnalysis.h"
#include "diagnosis/core/ComparativePrint.h"
#include "diagnosis/core/ComparativeRows.h"
#include "diagnosis/core/ComparativeRowsModel.h"

using namespace quendra;
using namespace quendra::diagnosis;
using quendra::test::localized;

namespace {

// Checks the row table as a whole: row numbers run 1 to 45 in array order, no label name is used
// twice anywhere in the table, units are limited to three, the calibrated and driver-written sets
// are fixed, and the sections cover every row once in order.
TEST(ComparativeRows, TableIsCompleteAndConsistent)
{
    const auto& rows = comparativeRows();
    std::set<QString> labels;
    // Index i must hold row i + 1, and the lookup by row number must return that same element, not
    // a copy, which the address comparison proves.
    for (int i = 0; i < ComparativeRowCount; ++i) {
        const ComparativeRow& r = rows[size_t(i)];
        EXPECT_EQ(r.row, i + 1);
        EXPECT_EQ(&comparativeRow(r.row), &r);
        // All six label names of every row go into one set, so a name repeated across two rows
        // fails just as one repeated within a row.
        for (const char* l : {r.titleLabel, r.normLabel, r.toleranceLabel, r.resultLabel,
                              r.unitLabel, r.diagnosisLabel}) {
            EXPECT_TRUE(labels.insert(QString::fromUtf8(l)).second) << "label twice: " << l;
        }
        const QString unit = QString::fromUtf8(r.unit);
        EXPECT_TRUE(unit == QStringLiteral("°") || unit == QStringLiteral("mm") ||
                    unit == QStringLiteral("%"))
            << r.row;
        // A true-millimetre row is shown in mm; no angle or ratio is multiplied.
        if (r.calibrated) {
            EXPECT_EQ(unit, QStringLiteral("mm")) << r.row;
        }
        // Driver-written norms are empty by design, except row 11's "81".
        EXPECT_EQ(QString::fromUtf8(r.normCaption).isEmpty(), r.normByDriver && r.row != 11)
            << r.row;
        // Every row must be able to build its three judgement texts, or the judgement would show
        // an empty cell.
        EXPECT_FALSE(r.lowString().isEmpty());
        EXPECT_FALSE(r.highString().isEmpty());
        EXPECT_FALSE(r.normalString().isEmpty());
    }
    // Valid row numbers are 1 to 45; anything outside throws rather than returning a neighbouring
    // row.
    EXPECT_THROW(comparativeRow(0), std::out_of_range);
    EXPECT_THROW(comparativeRow(46), std::out_of_range);

    std::set<int> calibrated;
    std::set<int> byDriver;
    for (const auto& r : rows) {
        if (r.calibrated)
            calibrated.insert(r.row);
        if (r.normByDriver)
            byDriver.insert(r.row);
    }
    // These are the same eleven rows as kMillimetreRows; only they are multiplied by the
    // calibration factor.
    EXPECT_EQ(calibrated, (std::set<int>{5, 7, 8, 9, 10, 16, 24, 25, 26, 30, 31}));
    // The driver-written set overlaps the calibrated one but differs: rows 6, 11, 13 and 17 are
    // written by the driver without being calibrated, and rows 8, 24, 25 and 26 the reverse.
    EXPECT_EQ(byDriver, (std::set<int>{5, 6, 7, 9, 10, 11, 13, 16, 17, 30, 31}));

    // Each section must start one past the previous section's last row, so a section ending at 8
    // forces the next to start at 9; ending at 46 means row 45 closes the last section.
    int next = 1;
    for (const auto& s : comparativeSections()) {
        EXPECT_EQ(s.firstRow, next);
        for (int row = s.firstRow; row <= s.lastRow; ++row)
            EXPECT_EQ(comparativeRow(row).section, s.section) << row;
        next = s.lastRow + 1;
    }
    EXPECT_EQ(next, 46);
}

// Every row shows the tolerance it is judged with: "±k" equals the judged distance on both sides
// of the norm (fixed limits: half their span around the shown norm). Row 39 alone is uneven and
// keeps "±5".
TEST(ComparativeRows, ShownToleranceIsTheJudgedOne)
{
    for (const auto& r : comparativeRows()) {
        const QString tol = QString::fromUtf8(r.tolerance);
        ASSERT_TRUE(tol.startsWith(QStringLiteral("±"))) << r.row;
        // The shown tolerance is parsed after its sign, so "±3" gives k = 3.
        const double k = tol.mid(1).toDouble();
        switch (r.limits) {
        case RowLimits::NormTolerance:
            // Row 39 stores its limits as distances, 5 below the norm and 3 above, so it is the
            // one row whose shown "±5" does not match both sides.
            if (r.row == 39) {
                EXPECT_EQ(r.low, 5);
                EXPECT_EQ(r.high, 3);
                EXPECT_EQ(tol, QStringLiteral("±5"));
            } else {
                // For norm-tolerance rows, low and high are distances from the norm and must both
                // equal the shown k.
                EXPECT_EQ(r.low, k) << r.row;
                EXPECT_EQ(r.high, k) << r.row;
            }
            break;
        case RowLimits::Fixed: {
            // For fixed rows, low and high are absolute limits that must sit k either side of the
            // norm caption; a caption of 2 with "±2" would require limits 0 and 4.
            const double n = QString::fromUtf8(r.normCaption).toDouble();
            EXPECT_EQ(r.low, n - k) << r.row;
            EXPECT_EQ(r.high, n + k) << r.row;
            break;
        }
        // The class rule is used by row 7 only and still shows "±3".
        case RowLimits::ClassRule:
            EXPECT_EQ(r.row, 7);
            EXPECT_EQ(tol, QStringLiteral("±3"));
            break;
        }
    }
    EXPECT_EQ(QString::fromUtf8(comparativeRow(13).tolerance), QStringLiteral("±3"));
    EXPECT_EQ(QString::fromUtf8(comparativeRow(43).tolerance), QStringLiteral("±3"));
    // Row 33 is shown in mm yet is not calibrated, so the factor never touches it.
    EXPECT_EQ(QString::fromUtf8(comparativeRow(33).unit), QStringLiteral("mm"));
    EXPECT_FALSE(comparativeRow(33).calibrated);
}

// A fresh model holds the design captions: titles, designed norms, tolerances, units and the
// section headings, with every result and judgement empty and no patient.
TEST(ComparativeRowsModel, HoldsTheDesignCaptionsUntilWritten)
{
    ComparativeRowsModel m;
    EXPECT_EQ(m.report(), Report::Comparative);
    EXPECT_EQ(m.title(1).text, QStringLiteral("SNA"));
    EXPECT_EQ(m.title(4).text, QStringLiteral("Angle of convexity:  NAPg "));
    EXPECT_EQ(m.norm(1).text, QStringLiteral("82"));
    EXPECT_EQ(m.norm(11).text, QStringLiteral("81"));
    EXPECT_EQ(m.tolerance(45).text, QStringLiteral("±3"));
    EXPECT_EQ(m.unit(11).text, QStringLiteral("%"));
    // Labels are addressed by name plus an index in parentheses, the same form the row writes land
    // in.
    EXPECT_EQ(m.text(QStringLiteral("Label197(1)")),
              QStringLiteral(" SAGITTAL RELATION BETWEEN MAXILLA AND MANDIBLE"));
    EXPECT_EQ(m.text(QStringLiteral("lblLabels(2)")), QStringLiteral("Tipo metodica"));
    for (const auto& r : comparativeRows()) {
        EXPECT_TRUE(m.result(r.row).text.isEmpty());
        EXPECT_EQ(m.diagnosis(r.row), Cell{});
        // Driver-written norms start empty; row 11 keeps its designed "81".
        if (r.normByDriver && r.row != 11) {
            EXPECT_TRUE(m.norm(r.row).text.isEmpty()) << r.row;
        }
    }
    EXPECT_EQ(m.patientId(), 0);
}

// Other subsystems write a comparative row's cell by row and column; it lands in the label the
// report shows for that cell, and a write into another report is passed over.
TEST(ComparativeRowsModel, WritesByRowLandInTheirLabels)
{
    const struct {
        int row;
        RowColumn column;
        const char* label;
    } cases[] = {
        {1, RowColumn::Result, "Label13(0)"},   {4, RowColumn::Result, "Label167(0)"},
        {35, RowColumn::Result, "Label167(1)"}, {7, RowColumn::Norm, "Label160(0)"},
        {16, RowColumn::Norm, "Label9(1)"},     {1, RowColumn::Diagnosis, "Label8(0)"},
    };
    for (const auto& c : cases) {
        ComparativeRowsModel m;
        // A row write names a row and column and is turned into the label that cell shows, text
        // and colour together; rows 4 and 35 share the name Label167 and are told apart only by
        // the index.
        m.apply({rowWrite(c.row, c.column, QStringLiteral("12.5"), QColor(255, 0, 0))});
        EXPECT_EQ(m.cell(QString::fromLatin1(c.label)),
                  (Cell{QStringLiteral("12.5"), QColor(255, 0, 0)}))
            << c.label;
    }
    // A write marked for another report is skipped, so row 1's result stays a default Cell.
    ComparativeRowsModel m;
    CellWrite other = rowWrite(1, RowColumn::Result, QStringLiteral("12.5"));
    other.report = Report::Steiner;
    m.apply({other});
    EXPECT_EQ(m.result(1), Cell{});
}

TEST(ComparativeRowsModel, ResetsJudgementsAndTheWholeReport)
{
    ComparativeRowsModel m;
    m.setPatientId(42);
    // The Steiner entry uses a label name that exists here, yet must not land, since only
    // comparative writes apply.
    m.apply({{Report::Comparative, QStringLiteral("Label8(0)"),
              QStringLiteral("Back position of A"), QColor(255, 0, 0)},
             {Report::Comparative, QStringLiteral("Label13(0)"), QStringLiteral("79.9"), {}},
             {Report::Comparative, QStringLiteral("Label48"), QStringLiteral("2.0"), {}},
             {Report::Comparative, QStringLiteral("Label9(0)"), QStringLiteral("83"), {}},
             {Report::Steiner, QStringLiteral("Label8(0)"), QStringLiteral("x"), {}}});
    EXPECT_EQ(m.diagnosis(1).text, QStringLiteral("Back position of A"));

    // Clearing judgements empties only the diagnosis cells; results, driver norms and the patient
    // stay as written.
    m.resetJudgements();
    EXPECT_EQ(m.diagnosis(1), Cell{});
    EXPECT_EQ(m.result(1).text, QStringLiteral("79.9"));
    // Row 5's norm is read from Label48, which the batch set to "2.0".
    EXPECT_EQ(m.norm(5).text, QStringLiteral("2.0"));
    EXPECT_EQ(m.patientId(), 42);

    // A full reset must notify listeners once, not once per cleared cell.
    QSignalSpy spy(&m, &ReportCells::changed);
    m.reset();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(m.result(1).text.isEmpty());
    EXPECT_TRUE(m.norm(5).text.isEmpty());
    // The reset restores design captions as well as emptying written cells, and drops the patient
    // back to 0.
    EXPECT_EQ(m.norm(1).text, QStringLiteral("82"));
    EXPECT_EQ(m.title(1).text, QStringLiteral("SNA"));
    EXPECT_EQ(m.patientId(), 0);
}

// Judgement of single rows from their shown texts, in the locale: limits are normal, the normal
// text is black, a finding red.
// The rows belong to one patient: a write for another patient claims them first, and what the
// first patient had (results, judgements, age norms, the method line) is gone; a window or a
// printout for any other patient reads the design captions.
TEST(ComparativeRowsModel, BelongToOnePatientAtATime)
{
    ComparativeRowsModel m;
    const QString row1Norm = QStringLiteral("Label9(0)");  // designed "82"
    const QString facialNorm = QStringLiteral("Label52");  // an age norm, designed empty
    const QString row1Result = QStringLiteral("Label13(0)");
    const QString row1Judgement = QString::fromUtf8(comparativeRow(1).diagnosisLabel);
    // Claiming from no patient succeeds and makes 7 the owner; the writes that follow belong to
    // it.
    EXPECT_TRUE(m.claim(7));
    m.setText(facialNorm, QStringLiteral("88.2"));
    m.setText(row1Norm, QStringLiteral("83"));
    m.setText(row1Result, QStringLiteral("81.4"));
    m.setText(row1Judgement, QStringLiteral("judged"));
    m.setText(QStringLiteral("lblLabels(2)"), QStringLiteral("Comparative analyses"));
    // A second claim for the owner returns false and leaves every written cell in place.
    EXPECT_FALSE(m.claim(7)) << "the same patient keeps its cells";
    EXPECT_EQ(m.text(row1Result), QStringLiteral("81.4"));

    // Another patient: shown and printed as designed.
    EXPECT_EQ(m.textFor(8, facialNorm), QString());
    // Reading for patient 8 while 7 owns the cells yields the design caption, so a window or
    // printout for 8 never shows 7's values.
    EXPECT_EQ(m.textFor(8, row1Norm), QStringLiteral("82"));
    EXPECT_EQ(m.textFor(8, row1Result), QString());
    EXPECT_EQ(m.textFor(8, QStringLiteral("lblLabels(2)")), QStringLiteral("Tipo metodica"));
    // The owner reads its written age norm back.
    EXPECT_EQ(m.textFor(7, facialNorm), QStringLiteral("88.2"));
    // The row whose norm label is Label52 is found by search rather than assumed, so the check
    // follows the table.
    int facialRow = 0;
    for (const ComparativeRow& r : comparativeRows())
        if (QString::fromUtf8(r.normLabel) == facialNorm)
            facialRow = r.row;
    ASSERT_NE(facialRow, 0);
    // With the last argument false the printed norm is the tolerance alone; with true the written
    // norm precedes it, "88.2" then the tolerance.
    EXPECT_EQ(printedRow(m, facialRow, false).norm,
              QString::fromUtf8(comparativeRow(facialRow).tolerance));
    EXPECT_EQ(printedRow(m, facialRow, true).norm,
              QStringLiteral("88.2") + QString::fromUtf8(comparativeRow(facialRow).tolerance));

    QSignalSpy spy(&m, &ReportCells::changed);
    // Claiming for 8 empties 7's results, judgements, age norms and method line and restores the
    // design captions.
    EXPECT_TRUE(m.claim(8));
    EXPECT_EQ(m.patientId(), 8);
    EXPECT_EQ(m.text(facialNorm), QString());
    EXPECT_EQ(m.text(row1Norm), QStringLiteral("82"));
    EXPECT_EQ(m.text(row1Result), QString());
    EXPECT_EQ(m.text(row1Judgement), QString());
    EXPECT_EQ(m.text(QStringLiteral("lblLabels(2)")), QStringLiteral("Tipo metodica"));
    EXPECT_EQ(m.title(1).text, comparativeRow(1).titleText());
    // The whole change of owner is one notice, whose argument is an empty string rather than a
    // label name.
    ASSERT_EQ(spy.size(), 1) << "one notice for the whole change of hands";
    EXPECT_EQ(spy[0][0].toString(), QString());
}

TEST(ComparativeJudgement, EdgesOfEveryKindOfRow)
{
    // Each case gives a row, its shown norm and result texts, and the expected judgement text and
    // colour.
    const struct {
        int row;
        const char* norm;
        const char* result;
        const char* text;
        bool red;
    } cases[] = {
        {1, "82", "80.0", "Correct position of A", false},
        {1, "82", "79.9", "Back position of A", true},
        {1, "82", "84.0", "Correct position of A", false},
        {1, "82", "84.1", "Advanced position of A ", true},
        // Fixed limits 0 and 4 whatever the norm label holds.
        {2, "", "-0.1", "Back position of A and\\or advanced position of  B", true},
        {2, "", "0.0", "Normal value", false},
        {2, "", "4.0", "Normal value", false},
        {2, "", "4.1", "Advanced position of A and\\or back position of B ", true},
        {3, "", "72.9", "Back position of mandible", true},
        {3, "", "79.0", "Correct position of mandible", false},
        {24, "", "3.0", "Upper incisor normal inclination", false},
        {24, "", "2.9", "Upper incisor back inclination", true},
        {25, "", "5.1", "Lower incisor front inclination ", true},
        {29, "", "66.9", "Lower incisor front inclination", true},
        {29, "", "73.0", "Lower incisor normal inclination", false},
        // Row 7, the class rule, norm 2.0.
        {7, "2.0", "4.9", "I class", false},
        {7, "2.0", "5.0", "II class ", true},
        {7, "2.0", "0.0", "I class", false},
        {7, "2.0", "-0.5", "III class", true},
        {7, "2.0", "-1.0", "III class", true},
        // |norm| counts: 6.0 and -6.0 alike; 3 below it is already III class.
        {7, "6.0", "3.0", "III class", true},
        {7, "-6.0", "3.1", "I class", false},
        {7, "-6.0", "9.0", "II class ", true},
        // Row 39: 5 below, 3 above.
        {39, "129", "124.0", "Right position of TMA", false},
        {39, "129", "132.0", "Right position of TMA", false},
        {39, "129", "123.9", "Forward position of TMA: it is easier to correct II class", true},
        {39, "129", "132.1", "Back position of TMA: it is more difficult to correct II class ", true},
        // Rows 13 and 43: 3 either side.
        {13, "25.0", "28.0", "Mesofacial", false},
        {13, "25.0", "28.1", "Dolichofacial ", true},
        {13, "25.0", "21.9", "Brachifacial", true},
        {43, "12", "15.0", "Enhances orthognathic mandible growth", false},
        {43, "12", "15.1", "Enhances vertical mandible growth ", true},
        // Norms with a decimal: the limit is exact in tenths (87.4 - 4 is not 83.39999).
        {9, "87.4", "83.4", "Normal maxilla length", false},
        {9, "87.4", "83.3", "Decreased maxilla length", true},
        {6, "84.3", "81.3", "Correct position of mandible", false},
        {31, "-2.0", "-4.0", "Regular profile", false},
        {31, "-2.0", "-4.1", "Concave profile", true},
    };
    for (const auto& c : cases) {
        // Texts are judged in locale form; row 1 with norm 82 is normal from 80.0 to 84.0
        // inclusive, so 79.9 falls below and 84.1 above, a tolerance of 2 each side.
        const auto j = judgeComparativeRow(c.row, localized(c.result), localized(c.norm));
        ASSERT_TRUE(j.has_value()) << c.row << " " << c.result;
        EXPECT_EQ(j->text, QString::fromUtf8(c.text)) << c.row << " " << c.result;
        EXPECT_EQ(j->red, c.red) << c.row << " " << c.result;
    }
    // A norm that is needed but not a number; a fixed-limit row does not need one.
    EXPECT_FALSE(judgeComparativeRow(9, localized("80.0"), QString()).has_value());
    EXPECT_FALSE(judgeComparativeRow(9, QStringLiteral("x"), localized("87.4")).has_value());
    // Row 24 has fixed limits, so an unreadable norm does not stop it: 4.0 is still judged.
    EXPECT_TRUE(judgeComparativeRow(24, localized("4.0"), QStringLiteral("?")).has_value());
}

}  // namespace
