// The comparative report, its printout and the automatic diagnosis against their texts and
// limits written out here by hand, row by row and rule by rule: a changed title, norm,
// tolerance, judgement text, printed text or limit fails one of these tables.
#include <gtest/gtest.h>

#include <map>

#include "common/LocaleText.h"
#include "diagnosis/core/AutomaticDiagnosis.h"
#include "diagnosis/core/ComparativeAnalysis.h"
#include "diagnosis/core/ComparativePrint.h"
#include "diagnosis/core/ComparativeRows.h"
#include "diagnosis/core/ComparativeRowsModel.h"
#include "diagnosis/core/DiagnosisTexts.h"

using namespace quendra;
using namespace quendra::diagnosis;
using quendra::test::localized;

namespace {

// ---- the report as shown --------------------------------------------------------------------

struct ShownRow {
    // Row number, 1 to 45, passed unchanged to each accessor of the rows model. It is also the
    // trace value, so a failure names the row it came from.
    int row;
    // Title exactly as displayed. Leading, trailing and doubled spaces count, so row 4's trailing
    // space and row 19's leading space are part of what is checked.
    const char* title;
    const char* norm;  // the design caption; empty where the results driver writes it
    // Tolerance text with its "±" sign. Kept as UTF-8 and read with fromUtf8, so the sign and the
    // degree units compare as characters rather than raw bytes.
    const char* tolerance;
    // Unit shown beside the result. One of "°", "mm" or "%" in this table.
    const char* unit;
};

// Row 13 shows "±3" and row 33 "mm": the report shows the tolerance a row is judged with and the
// unit it is measured in (a deliberate rule of this program), where it first showed "±4" and "°".
const ShownRow kShown[45] = {
    {1, "SNA", "82", "±2", "°"},
    {2, "ANB", "2", "±2", "°"},
    {3, "SND", "76", "±3", "°"},
    {4, "Angle of convexity:  NAPg ", "184", "±5", "°"},
    {5, "Convexity of A:  A to NPg", "", "±2", "mm"},
    {6, "Facial angle: NPg^PoOr", "", "±3", "°"},
    {7, "Dist. project. A and Pg on FH (PoOr)", "", "±3", "mm"},
    {8, "Dist. project. A and B on occl. plane (Wits)", "1", "±2", "mm"},
    {9, "Length of maxilla: Tmj-Sna", "", "±4", "mm"},
    {10, "Length of mandible: Tmj-Pg", "", "±5", "mm"},
    {11, "QD index: maxillary length/mandible length ", "81", "±4", "%"},
    {12, "Intermaxillary angle: SnaSnp^GoGn", "20", "±5", "°"},
    {13, "FMA: PoOr^GoGn", "", "±3", "°"},
    {14, "Cranium mandibular angle: SN^GoGn", "32", "±5", "°"},
    {15, "Inferior facial height: Sna Xi Pm", "47", "±4", "°"},
    {16, "Sna  Me", "", "±4", "mm"},
    {17, "Mandible arc: Dc Xi Pm (complementary)", "", "±4", "°"},
    {18, "Facial conicity: NPg^GoGn", "68", "±4", "°"},
    {19, " Wendell-Wilie: proj. Sna on NMe-Me/NMe", "55", "±3", "%"},
    {20, "SGo/NMe x 100", "63", "±3", "%"},
    {21, "Interincisive angle", "130", "±5", "°"},
    {22, "Upper incisive cranial angle: Upp.Inc.^ SN", "103", "±2", "°"},
    {23, "Upper incisive occlusal angle", "60", "±2", "°"},
    {24, "Distance of upper incisor from NA line", "4", "±1", "mm"},
    {25, "Distance of lower incisor from NB line", "4", "±1", "mm"},
    {26, "Distance of lower incisor from APg", "1", "±2", "mm"},
    {27, "Lower incisor APg angle", "22", "±4", "°"},
    {28, "Impa: lower incisor ^ GoGn", "93", "±6", "°"},
    {29, "Lower incisor occlusal angle", "70", "±3", "°"},
    {30, "Position of 6S: distance 6S  Ptv", "", "±2", "mm"},
    {31, "Ricketts: lower lip to En Pgc", "", "±2", "mm"},
    {32, "Steiner: Nm - Li - Pgc", "180", "±5", "°"},
    {33, "Holdaway: Difference  lower inc. NB  PgNB", "1", "±3", "mm"},
    {34, "Saddle angle: N S Pc", "122", "±5", "°"},
    {35, "Articular angle: S Pc Go", "143", "±6", "°"},
    {36, "Gonial angle: Pc Go Gn", "120", "±5", "°"},
    {37, "Superior gonial angle: Pc Go N", "50", "±2", "°"},
    {38, "Inferior gonial angle: N Go Gn", "70", "±3", "°"},
    {39, "Posterior cranial base angle: N S Ba", "129", "±5", "°"},
    {40, "Cranium occlusal angle", "14", "±3", "°"},
    {41, "Cranium spinal angle", "10", "±3", "°"},
    {42, "Occlusal spinal angle", "8", "±2", "°"},
    {43, "Occlusal mandibular angle", "12", "±3", "°"},
    {44, "Axis Y: S Gn FH (Po Or)", "57", "±3", "°"},
    {45, "Angle of facial axis: BaN-PtGn", "90", "±3", "°"},
};

// Compares every row of a model that nothing has written to, so the norm column shows only the
// built-in captions. Rows 5, 6, 7, 9, 10, 13, 16, 17, 30 and 31 expect an empty norm here. The
// printout test below fills those rows in.
TEST(ComparativeReportTexts, EveryRowShowsItsTitleNormToleranceAndUnit)
{
    // Default-constructed and never written to. Any norm text it returns must therefore come from
    // the model itself.
    const ComparativeRowsModel m;
    // Walks all 45 entries in table order. The row number inside each entry, not its position in
    // the array, selects the model row.
    for (const ShownRow& e : kShown) {
        // Tags every failure in this iteration with the row number, because the four checks below
        // would otherwise be indistinguishable across rows.
        SCOPED_TRACE(e.row);
        // Each accessor returns an object whose text member is compared whole. A single space
        // added or dropped in a caption fails here.
        EXPECT_EQ(m.title(e.row).text, QString::fromUtf8(e.title));
        EXPECT_EQ(m.norm(e.row).text, QString::fromUtf8(e.norm));
        EXPECT_EQ(m.tolerance(e.row).text, QString::fromUtf8(e.tolerance));
        EXPECT_EQ(m.unit(e.row).text, QString::fromUtf8(e.unit));
    }
    // Section captions fetched by the label name the model knows them by. The names are used as
    // they stand. The first caption keeps its leading space and the fourth keeps its double space.
    const std::pair<const char*, const char*> sections[] = {
        {"Label197(1)", " SAGITTAL RELATION BETWEEN MAXILLA AND MANDIBLE"},
        {"Label197(0)", "SKELETAL VERTICAL DIMENSION"},
        {"Label195", "DENTO DENTAL AND DENTO BASAL RELATIONS"},
        {"Label29", "PROFILE AESTHETICS  AND RATIO"},
        {"Label21", "GROWTH"},
    };
    // Structured binding over the pairs. The label is streamed into the failure message so a wrong
    // caption names its label.
    for (const auto& [label, caption] : sections)
        EXPECT_EQ(m.text(QString::fromLatin1(label)), QString::fromUtf8(caption)) << label;
}

// ---- the judgement of every row -----------------------------------------------------------------

struct JudgedRow {
    // Row passed to judgeComparativeRow. Row 7 is left out of this table because it follows the
    // separate class rule tested after the loop.
    int row;
    const char* norm;  // the norm the row is judged against ("" for the rows of fixed limits)
    const char* low;   // a value on the low limit (normal); a tenth less is low
    const char* high;  // a value on the high limit (normal); a tenth more is high
    // Judgement expected for a value one tenth below the low limit. These texts are compared
    // exactly, trailing spaces included.
    const char* lowText;
    // Judgement expected one tenth above the high limit. Many of these end in a space, for example
    // "Advanced position of A ", and the test requires it.
    const char* highText;
    // Judgement expected on either limit itself. The limits are inclusive: a value exactly on a
    // limit is normal and not red.
    const char* normalText;
};

// Norms of the rows the results driver writes are typical values of a patient; the limits are
// norm - k and norm + k with the k that judges the row, or the fixed limits of rows 2, 3, 24, 25
// and 29.
const JudgedRow kJudged[] = {
    {1, "82", "80.0", "84.0", "Back position of A", "Advanced position of A ", "Correct position of A"},
    {2, "", "0.0", "4.0", "Back position of A and\\or advanced position of  B",
     "Advanced position of A and\\or back position of B ", "Normal value"},
    {3, "", "73.0", "79.0", "Back position of mandible", "Advanced position of mandible",
     "Correct position of mandible"},
    {4, "184", "179.0", "189.0", "Back position of A", "Advanced position of A", "Correct position of A"},
    {5, "2.0", "0.0", "4.0", "Negative convexity", "Positive convexity ", "Correct convexity"},
    {6, "87.0", "84.0", "90.0", "Back position of mandible", "Advanced position of mandible ",
     "Correct position of mandible"},
    {8, "1", "-1.0", "3.0", "III class", "II class ", "I class"},
    {9, "87.4", "83.4", "91.4", "Decreased maxilla length", "Increased maxilla length", "Normal maxilla length"},
    {10, "107.4", "102.4", "112.4", "Decreased mandible length", "Increased mandible length",
     "Normal mandible length"},
    {11, "81", "77.0", "85.0", "III Class", "II Class ", "I Class"},
    {12, "20", "15.0", "25.0", "Divergence under normal range", "Divergence over normal range",
     "Normal divergence"},
    {13, "25.0", "22.0", "28.0", "Brachifacial", "Dolichofacial ", "Mesofacial"},
    {14, "32", "27.0", "37.0", "Forward rotation of mandible in relation to cranial base",
     "Back rotation of mandible in relation to cranial base",
     "Normal position of mandible in relation to cranial base"},
    {15, "47", "43.0", "51.0", "Brachifacial", "Dolichofacial ", "Mesofacial"},
    {16, "62.6", "58.6", "66.6", "SVD under normal range", "SVD over normal range ", "SVD in normal range"},
    {17, "30.0", "26.0", "34.0", "Brachifacial", "Dolichofacial ", "Mesofacial"},
    {18, "68", "64.0", "72.0", "Dolichofacial", "Brachifacial ", "Mesofacial"},
    {19, "55", "52.0", "58.0", "Lower facial height under normal range", "Lower facial height over normal range",
     "Lower facial height  normal value"},
    {20, "63", "60.0", "66.0", "Under normal value ", "Over normal value", "Normal value"},
    {21, "130", "125.0", "135.0", "Esoinclination of incisors", "Endoinclination of incisors",
     "Normal inclination of incisors"},
    {22, "103", "101.0", "105.0", "Upper incisor back inclination", "Upper incisor front inclination",
     "Upper incisor normal inclination"},
    {23, "60", "58.0", "62.0", "Upper incisor front inclination", "Upper incisor back inclination",
     "Upper incisor normal inclination"},
    {24, "", "3.0", "5.0", "Upper incisor back inclination", "Upper incisor front inclination ",
     "Upper incisor normal inclination"},
    {25, "", "3.0", "5.0", "Lower incisor back inclination", "Lower incisor front inclination ",
     "Lower incisor normal inclination"},
    {26, "1", "-1.0", "3.0", "Lower incisor back inclination", "Lower incisor front inclination",
     "Lower incisor normal inclination"},
    {27, "22", "18.0", "26.0", "Lower incisor back inclination", "Lower incisor front inclination",
     "Lower incisor normal inclination"},
    {28, "93", "87.0", "99.0", "Lower incisor back inclination", "Lower incisor front inclination ",
     "Lower incisor normal inclination"},
    {29, "", "67.0", "73.0", "Lower incisor front inclination", "Lower incisor back inclination ",
     "Lower incisor normal inclination"},
    {30, "17.0", "15.0", "19.0", "Back position of upper first molar", "Advanced position of upper first molar ",
     "Correct position of upper first molar"},
    {31, "-2.0", "-4.0", "0.0", "Concave profile", "Convex profile ", "Regular profile"},
    {32, "180", "175.0", "185.0", "Convex profile", "Concave profile", "Regular profile"},
    {33, "1", "-2.0", "4.0", "Alteration of lower facial plane ", "Alteration of lower facial plane ",
     "Right position of lower incisor and Pg in relation to NB"},
    {34, "122", "117.0", "127.0", "Progenia trend", "Back position of condyle", "Correct position of condyle"},
    {35, "143", "137.0", "149.0", "Forward rotation of mandible trend", "Back rotation of mandible trend",
     "Orthognathic growth trend"},
    {36, "120", "115.0", "125.0", "Horizontal growth trend", "Vertical growth trend ", "Orthognathic growth trend"},
    {37, "50", "48.0", "52.0", "Back rotation of mandible trend", "Forward rotation of mandible trend ",
     "Orthognathic growth trend"},
    {38, "70", "67.0", "73.0", "Forward rotation of mandible trend", "Back rotation of mandible trend ",
     "Orthognathic growth trend"},
    {39, "129", "124.0", "132.0", "Forward position of TMA: it is easier to correct II class",
     "Back position of TMA: it is more difficult to correct II class ", "Right position of TMA"},
    {40, "14", "11.0", "17.0", "Forward inclination of occlusal plane", "Back inclination of occlusal plane ",
     "Normal inclination of occlusal plane"},
    {41, "10", "7.0", "13.0", "Forward inclination of palatal plane", "Back inclination of palatal plane ",
     "Normal inclination of palatal plane"},
    {42, "8", "6.0", "10.0", "Forward inclination of occlusal plane", "Back inclination of occlusal plane ",
     "Normal inclination of occlusal plane"},
    {43, "12", "9.0", "15.0", "Enhances horizontal mandible growth", "Enhances vertical mandible growth ",
     "Enhances orthognathic mandible growth"},
    {44, "57", "54.0", "60.0", "Horizontal growth trend", "Vertical growth trend", "Orthognathic growth trend"},
    {45, "90", "87.0", "93.0", "Vertical growth trend", "Horizontal growth trend ", "Orthognathic growth trend"},
};

// Moves a decimal string by whole tenths and prints it again with one decimal. The fixed format
// absorbs binary rounding. For example, "80.0" with -1 gives "79.9", "-1.0" with -1 gives "-1.1",
// and "0.0" with +1 gives "0.1". QString::number writes '.' as the separator whatever the locale.
QString tenthAway(const char* value, int tenths)
{
    return QString::number(QString::fromLatin1(value).toDouble() + tenths / 10.0, 'f', 1);
}

// For each row, probes both limits and one tenth outside each. This pins both the inclusive
// boundaries and the three texts plus the red flag. Row 1, for example: 80.0 and 84.0 are "Correct
// position of A", 79.9 is low and red, 84.1 is high and red.
TEST(ComparativeReportTexts, EveryRowIsJudgedAtItsLimitsWithItsTexts)
{
    // One block of four probes per table entry. Rows of fixed limits pass an empty norm, and the
    // judgement has to come from the row alone.
    for (const JudgedRow& e : kJudged) {
        SCOPED_TRACE(e.row);
        // Local anonymous struct: the value to judge, the text expected and whether the row must
        // be red.
        const struct {
            QString value;
            const char* text;
            bool red;
        } probes[] = {
            {QString::fromLatin1(e.low), e.normalText, false},
            {tenthAway(e.low, -1), e.lowText, true},
            {QString::fromLatin1(e.high), e.normalText, false},
            {tenthAway(e.high, 1), e.highText, true},
        };
        // The four probes run in the order low limit, below it, high limit, above it.
        for (const auto& p : probes) {
            // The value is narrowed to Latin-1 bytes and then, like the norm, goes through the
            // localized test helper before judging. This way the judge receives values in the form
            // the rest of the program feeds it.
            const auto j = judgeComparativeRow(e.row, localized(p.value.toLatin1().constData()), localized(e.norm));
            // The judgement is optional. ASSERT_TRUE returns from the whole test on failure, so a
            // missing judgement also skips the remaining rows and the class-rule cases.
            ASSERT_TRUE(j.has_value()) << p.value.toStdString();
            // The probed value is streamed with each failure, since the row trace alone does not
            // say which of the four probes failed.
            EXPECT_EQ(j->text, QString::fromUtf8(p.text)) << p.value.toStdString();
            EXPECT_EQ(j->red, p.red) << p.value.toStdString();
        }
    }
    // Row 7, the class rule: |norm| 2; 3 or more above is II class, 3 or more below or any
    // negative distance is III class.
    const struct {
        // Norm of row 7, which may be negative. Only its absolute value is used, so the norms 2.0
        // and -2.0 give the same band.
        const char* norm;
        // Measured distance. Any negative value is III class whatever the norm.
        const char* value;
        const char* text;
        bool red;
    } classRule[] = {
        {"2.0", "4.9", "I class", false},  {"2.0", "5.0", "II class ", true}, {"-2.0", "5.0", "II class ", true},
        {"2.0", "0.0", "I class", false},  {"2.0", "-0.1", "III class", true}, {"6.0", "3.0", "III class", true},
        {"6.0", "3.1", "I class", false},
    };
    for (const auto& c : classRule) {
        // Always row 7, with value and norm prepared the same way as in the table loop above.
        const auto j = judgeComparativeRow(7, localized(c.value), localized(c.norm));
        // As in the table loop, a missing judgement stops the whole test here.
        ASSERT_TRUE(j.has_value()) << c.value;
        EXPECT_EQ(j->text, QString::fromUtf8(c.text)) << c.norm << " " << c.value;
        EXPECT_EQ(j->red, c.red) << c.norm << " " << c.value;
    }
}

// ---- the printout -------------------------------------------------------------------------------

struct PrintedExpectation {
    // Row printed by printedRow.
    int row;
    // Printed title. It differs from the screen title in places, for example "Maxilla length"
    // against "Length of maxilla" and "Sella angle" against "Saddle angle", and is checked on its
    // own.
    const char* title;
    const char* norm;  // the printed norm when the driver-written norms are those of kDriverNorms
    // Printed unit. The result column is expected to be the result text directly followed by this
    // unit, so row 3's "°  " makes that cell end in two spaces.
    const char* unit;
};

// The norms written by the results driver for this printout.
const std::map<int, const char*> kDriverNorms = {{5, "2.0"},  {6, "87.0"}, {7, "6.0"},   {9, "87.4"},
                                                 {10, "107.4"}, {11, "81"}, {13, "25.0"}, {16, "62.6"},
                                                 {17, "30.0"}, {30, "17.0"}, {31, "-2.0"}};

// Rows 11, 13 and 43 print the tolerance the row is judged and shown with ("81±4", "±3", "12±3"),
// where the first printout gave none, "±4" and "±2": screen, print and judgement agree.
const PrintedExpectation kPrinted[45] = {
    {1, "SNA", "82±2", "°"},
    {2, "ANB", "2±2", "°"},
    {3, "SND", "76±3", "°  "},
    {4, "Angle of convexity: NAPg  ", "184±5", "°"},
    {5, "Convexity of A: A to NPg", "2.0±2", "mm"},
    {6, "Facial angle: NPg^PoOr ", "87.0±3", "°"},
    {7, "Distance projec. A and Pg on FH(PoOr)", "6.0±3", "mm"},
    {8, "Dist. project. A and B on occlusal plane (Wits)", "1±2", "mm"},
    {9, "Maxilla length: Tmj-Sna", "87.4±4", "mm"},
    {10, "Mandible length: Tmj-Pg", "107.4±5", "mm"},
    {11, "QD index: Maxilla length / Mandible length ", "81±4", "%"},
    {12, "Intermaxillary angle: SnaSnp^GoGn", "20±5", "°"},
    {13, "FMA: PoOr^GoGn", "25.0±3", "°"},
    {14, "Cranium mandibolar angle: SN^GoGn", "32±5", "°"},
    {15, "Inferior facial height: Sna Xi Pm", "47±4", "°"},
    {16, "Sna Me", "62.6±4", "mm"},
    {17, "Mandible arc: Dc Xi Pm (complementary)", "30.0±4", "°"},
    {18, "Facial conicity: NPg^GoGn", "68±4", "°"},
    {19, "Wendell-Wilie: proiez. Sna on NMe-Me/NMe", "55±3", "%"},
    {20, "SGo/NMe x 100", "63±3", "%"},
    {21, "Interincisive angle", "130±5", "°"},
    {22, "Upper incisive cranial angle: Inc.sup.^SN", "103±2", "°"},
    {23, "Upper incisive occlusal angle", "60±2", "°"},
    {24, "Distance of upper incisor from NA line", "4±1", "mm"},
    {25, "Distance of lower incisor from NB line", "4±1", "mm"},
    {26, "Distance of lower incisor from APg", "1±2", "mm"},
    {27, "Lower incisor  APg angle", "22±4", "°"},
    {28, "Impa: lower incisor GoGn", "93±6", "°"},
    {29, "Lower incisor occlusal angle", "70±3", "°"},
    {30, "Position of 6S: distance 6S Ptv", "17.0±2", "mm"},
    {31, "Ricketts: Lower lip to En Pgc", "-2.0±2", "mm"},
    {32, "Steiner: Nm - Li - Pgc", "180±5", "°"},
    {33, "Holdaway: Difference lower inc. NB PgNB", "1±3", "mm"},
    {34, "Sella angle: N S Pc", "122±5", "°"},
    {35, "Articular angle: S Pc Go", "143±6", "°"},
    {36, "Gonial angle: Pc Go Gn", "120±5", "°"},
    {37, "Superior gonial angle: Pc Go N", "50±2", "°"},
    {38, "Inferior gonial angle: N Go Gn", "70±3", "°"},
    {39, "Posterior cranial base angle: N S Ba", "129±5", "°"},
    {40, "Cranium occlusal angle", "14±3", "°"},
    {41, "Cranium spinal angle", "10±3", "°"},
    {42, "Occlusal spinal angle", "8±2", "°"},
    {43, "Occlusal mandibular angle", "12±3", "°"},
    {44, "Axis Y: S Gn Frankfort", "57±3", "°"},
    {45, "Angle of facial axis: BaN^PtGn", "90±3", "°"},
};

// Writes the driver norms and two results into a model, then checks every printed row. It also
// checks the section titles and the fixed texts of the print header.
TEST(ComparativeReportTexts, EveryPrintedRowHasItsTitleNormUnitAndColour)
{
    // Not const, because the norms, results and diagnoses are written into it before printing.
    ComparativeRowsModel m;
    // Each norm goes into the label that row names as its norm label. With 81 in row 11, the
    // printed norm becomes "81±4", the norm followed by the row's tolerance.
    for (const auto& [row, norm] : kDriverNorms)
        m.setText(QString::fromUtf8(comparativeRow(row).normLabel), QString::fromUtf8(norm));
    // 79.9 is a tenth below row 1's low limit of 80.0 (82 - 2), the value judged "Back position of
    // A" in the judgement table.
    m.setText(QString::fromUtf8(comparativeRow(1).resultLabel), QStringLiteral("79.9"));
    // The diagnosis arrives as one item with the report, the row's diagnosis label, the text and a
    // red colour. The test expects only this row to print red.
    m.apply({{Report::Comparative, QString::fromUtf8(comparativeRow(1).diagnosisLabel),
              QStringLiteral("Back position of A"), QColor(255, 0, 0)}});
    // 2.5 lies inside row 2's fixed limits of 0 to 4.
    m.setText(QString::fromUtf8(comparativeRow(2).resultLabel), QStringLiteral("2.5"));
    // Written in black, which the printout must not report as red.
    m.apply({{Report::Comparative, QString::fromUtf8(comparativeRow(2).diagnosisLabel),
              QStringLiteral("Normal value"), QColor(0, 0, 0)}});
    // Every row is printed from the same model, so rows without a written result must print an
    // empty result followed by their unit.
    for (const PrintedExpectation& e : kPrinted) {
        SCOPED_TRACE(e.row);
        // Builds the printed texts of one row from the model. The third argument is passed as true
        // throughout this test.
        const PrintedRowTexts t = printedRow(m, e.row, true);
        EXPECT_EQ(t.title, QString::fromUtf8(e.title));
        EXPECT_EQ(t.norm, QString::fromUtf8(e.norm));
        // Only rows 1 and 2 were given results. Every other row expects an empty result, so for
        // row 5 the result cell must be just "mm".
        const QString result = e.row == 1 ? QStringLiteral("79.9") : e.row == 2 ? QStringLiteral("2.5") : QString();
        EXPECT_EQ(t.result, result + QString::fromUtf8(e.unit));
        // Red follows the colour applied in the step above: row 1 got red and row 2 got black, and
        // the rest got nothing.
        EXPECT_EQ(t.red, e.row == 1);
    }
    // The diagnosis column of the printout carries the applied text unchanged.
    EXPECT_EQ(printedRow(m, 1, true).diagnosis, QStringLiteral("Back position of A"));
    EXPECT_EQ(printedRow(m, 2, true).diagnosis, QStringLiteral("Normal value"));

    // Four printed section titles are checked by number. Their spacing and wording differ from the
    // screen captions, for example the double space in "DENTO DENTAL AND  DENTO" and "PROFILE
    // AESTHETICS RATIO".
    EXPECT_EQ(printedSectionTitle(12), QStringLiteral("SKELETAL VERTICAL DIMENSION"));
    EXPECT_EQ(printedSectionTitle(21), QStringLiteral("DENTO DENTAL AND  DENTO BASAL RELATIONS"));
    EXPECT_EQ(printedSectionTitle(31), QStringLiteral("PROFILE AESTHETICS RATIO"));
    EXPECT_EQ(printedSectionTitle(34), QStringLiteral("GROWTH ANALYSIS"));

    namespace p = texts::print;
    // Fixed texts of the print header and column heads. Leading and trailing spaces are part of
    // the expected values, as in " Measurement" and "  years and  ".
    EXPECT_EQ(p::fontName, QStringLiteral("times new roman"));
    EXPECT_EQ(p::title, QStringLiteral("Quendra"));
    EXPECT_EQ(p::subtitle,
              QStringLiteral("Software for cephalometric analyses and clinical treatment of orthodontic patient"));
    EXPECT_EQ(p::methodology, QStringLiteral("Methodology: "));
    EXPECT_EQ(p::xrayDate, QStringLiteral("X-Ray date: "));
    EXPECT_EQ(p::patient, QStringLiteral("Patient: "));
    EXPECT_EQ(p::age, QStringLiteral("Age: "));
    // The years and months texts are expected with two spaces on the side that meets the number.
    EXPECT_EQ(p::years, QStringLiteral("  years and  "));
    EXPECT_EQ(p::months, QStringLiteral("  months"));
    EXPECT_EQ(p::measurement, QStringLiteral(" Measurement"));
    EXPECT_EQ(p::normal, QStringLiteral("Normal"));
    EXPECT_EQ(p::result, QStringLiteral("Result"));
    EXPECT_EQ(p::diagnosis, QStringLiteral("Diagnosis based on single value"));
}

// ---- the automatic diagnosis ----------------------------------------------------------------------

const QString kRow14Normal = QStringLiteral("Normal position of mandible in relation to cranial base");
// Row 30's judgement for the regular patient. Rule 10 is expected to copy it as the molar
// sentence, as the regular-patient case shows.
const QString kRow30 = QStringLiteral("Correct position of upper first molar");

// A regular First-class patient.
DiagnosisInputs regularPatient()
{
    // Starts from a default DiagnosisInputs. Only the rows listed below get results or norms.
    DiagnosisInputs in;
    // Results of a patient every rule judges as regular. Most sit on the norm, for example maxilla
    // 87.4 on 87.4 and FMA 26 on 26, so each rule case below moves only the rows it needs.
    const std::map<int, double> r = {{1, 82},    {2, 2},     {3, 76},    {4, 184},   {5, 2},    {6, 87},
                                     {7, 0.5},   {8, 1},     {9, 87.4},  {10, 107.4}, {11, 81.4}, {12, 20},
                                     {13, 26},   {14, 32},   {16, 62.6}, {21, 130},  {25, 4},   {27, 22},
                                     {31, -1},   {32, 178},  {33, 1},    {37, 50},   {38, 70},  {45, 90}};
    // Norms the rules compare with. The test cases override only results, so these stay fixed for
    // every case.
    const std::map<int, double> n = {{5, 2},     {6, 87},    {7, 6},     {8, 1},    {9, 87.4},
                                     {10, 107.4}, {13, 26},  {16, 62.6}, {21, 130}, {31, -2}};
    // Results and norms are stored by row number converted to size_t, one slot per row.
    for (const auto& [row, v] : r)
        in.r[size_t(row)] = v;
    for (const auto& [row, v] : n)
        in.n[size_t(row)] = v;
    // Row 14's screen judgement feeds Label18. The normal text yields "Normal position of mandible
    // in relation to cranial base on vertical plane", and an empty judgement yields just " on
    // vertical plane".
    in.row14Judgement = kRow14Normal;
    in.row30Judgement = kRow30;
    return in;
}

using F = ClassFlag;
using L = Sentence;

// One rule case: results to override, sentences to compare and flags to check. Cases run
// independently, each from a fresh regular patient.
struct RuleCase {
    // Shown by SCOPED_TRACE, so a failing case names itself.
    const char* name;
    std::map<int, double> results;          // over the regular patient
    // A null text stands for a borderline sentence. The test picks kBorderline13 when the flags
    // contain Bdl13 and kBorderline12 otherwise.
    std::map<L, const char*> sentences;     // expected
    // With watched empty, each of these flags must be set and no other flag is checked. With
    // watched given, each watched flag must be set exactly when it appears here. For example, the
    // "maxilla +5.9" case expects none of the three maxilla flags.
    std::vector<F> flags = {};              // expected ticked among those listed in `watched`
    std::vector<F> watched = {};
    // Null keeps the normal judgement. An empty string is a row 14 left unjudged.
    const char* row14 = nullptr;            // row 14's judgement, when not the normal one
};

// Both borderline sentences are two phrases joined by a fixed run of spaces, 48 here and 53 in the
// next one. The count is part of the expected text.
const QString kBorderline12 = QStringLiteral("This disgnathia shows both First class and Second class  features:") +
                              QString(48, QLatin1Char(' ')) + QStringLiteral("borderline First-Second");
const QString kBorderline13 = QStringLiteral("This disgnathia shows both  First class and Third class features:") +
                              QString(53, QLatin1Char(' ')) + QStringLiteral("borderline First-Third");

// Returns a function-local static, built on the first call and reused afterwards. The map and
// vector members cannot sit in a plain constant array of aggregates as simply as the tables above.
const std::vector<RuleCase>& ruleCases()
{
    // Watched groups. Listing all three of a group means the case also proves the other two flags
    // stay clear.
    const std::vector<F> maxilla = {F::Ipermax, F::Normomax, F::Ipomax};
    const std::vector<F> mandible = {F::Ipermand, F::Normomand, F::Ipomand};
    const std::vector<F> classes = {F::Prima, F::Seconda, F::Terza};
    const std::vector<F> borderline = {F::Bdl12, F::Bdl13};
    // Cases walk each rule across its limits. The maxilla at +6 (93.4) with NAPg 191 is increased
    // and advanced, while 93.3 or NAPg 190.9 give only "Increased  maxilla length". Wits 3 with QD
    // 85 ticks both Prima and Seconda, while 3.1 with 85.1 ticks only Seconda. An open bite needs
    // intermaxillary 23.1, FMA 30.1 and Sna-Me 62.7 together, and 23 alone falls back to "at the
    // limit".
    static const std::vector<RuleCase> all = {
        {"regular patient",
         {},
         {{L::Label1, "Regular maxilla length, regular position of A point "},
          {L::Label2, "Regular mandible length, regular position of the chin"},
          {L::Label3, "This case is First skeletal class"},
          {L::Label4, "First class 'Plain' form"},
          {L::Label5, "In this case the collected data allow us to define the skeletal problem, if you need a "
                      "better understanding, on the bases of what you do now know, it is recommended that you "
                      "examine  the patient again"},
          {L::Label6, "S V D in normal range"},
          {L::Label18, "Normal position of mandible in relation to cranial base on vertical plane"},
          {L::Label7, "Good aesthetics "},
          {L::Label8, "Orthognatic growth"},
          {L::Label9, "Correct inclination of incisors"},
          {L::Label10, "Correct position of upper first molar"},
          {L::Label19, "Position of lower incisor: correct"}},
         {F::Prima, F::Normomax, F::Normomand}},
        // Rule 1: the maxilla, norm 87.4.
        {"maxilla +6 and NAPg 191", {{9, 93.4}, {4, 191}},
         {{L::Label1, "Increased maxilla length, advanced position of A point"}}, {F::Ipermax}, maxilla},
        {"maxilla +6 and NAPg 190.9", {{9, 93.4}, {4, 190.9}}, {{L::Label1, "Increased  maxilla length"}}, {}, maxilla},
        {"maxilla +5.9 and NAPg 191", {{9, 93.3}, {4, 191}}, {{L::Label1, "Increased  maxilla length"}}, {}, maxilla},
        {"maxilla +4.1", {{9, 91.5}}, {{L::Label1, "Increased  maxilla length"}}, {}, maxilla},
        {"maxilla +4 with A to Pg 2", {{9, 91.4}, {7, 2}},
         {{L::Label1, "Regular maxilla length, regular position of A point "}}, {F::Normomax}, maxilla},
        {"maxilla +4 with A to Pg 2.1", {{9, 91.4}, {7, 2.1}}, {{L::Label1, "Regular maxilla length"}}, {}, maxilla},
        {"maxilla with A to Pg -1", {{7, -1}},
         {{L::Label1, "Regular maxilla length, regular position of A point "}}, {F::Normomax}, maxilla},
        {"maxilla with A to Pg -1.1", {{7, -1.1}}, {{L::Label1, "Regular maxilla length"}}, {}, maxilla},
        {"maxilla -4 with A to Pg 3", {{9, 83.4}, {7, 3}}, {{L::Label1, "Decreased maxilla length "}}, {}, maxilla},
        {"maxilla -5.9", {{9, 81.5}}, {{L::Label1, "Decreased maxilla length "}}, {}, maxilla},
        {"maxilla -6", {{9, 81.4}}, {{L::Label1, "Decreased maxilla length, back position of A point"}},
         {F::Ipomax}, maxilla},
        // Rule 2: the mandible, norm 107.4; facial angle, norm 87.
        {"mandible +5, facial angle +5", {{10, 112.4}, {6, 92}},
         {{L::Label2, "Increased mandible length, advanced position of the chin"}}, {F::Ipermand}, mandible},
        {"mandible +5, facial angle +4.9", {{10, 112.4}, {6, 91.9}}, {{L::Label2, "Regular mandible length"}}, {},
         mandible},
        {"mandible +5.1, facial angle +4.9", {{10, 112.5}, {6, 91.9}}, {{L::Label2, "Increased mandible length"}},
         {}, mandible},
        {"mandible -5, facial angle -4", {{10, 102.4}, {6, 83}},
         {{L::Label2, "Decreased mandible length, back position of the chin"}}, {F::Ipomand}, mandible},
        {"mandible -5, facial angle -3.9", {{10, 102.4}, {6, 83.1}}, {{L::Label2, "Decreased mandible length"}}, {},
         mandible},
        {"facial angle +3", {{6, 90}}, {{L::Label2, "Regular mandible length, regular position of the chin"}},
         {F::Normomand}, mandible},
        {"facial angle +3.1", {{6, 90.1}}, {{L::Label2, "Regular mandible length"}}, {}, mandible},
        {"facial angle -3", {{6, 84}}, {{L::Label2, "Regular mandible length, regular position of the chin"}},
         {F::Normomand}, mandible},
        {"facial angle -3.1", {{6, 83.9}}, {{L::Label2, "Regular mandible length"}}, {}, mandible},
        // Rule 3: Wits and the QD index.
        {"Wits 0, QD 77", {{8, 0}, {11, 77}}, {{L::Label3, "This case is First skeletal class"}}, {F::Prima}, classes},
        {"Wits 3, QD 85", {{8, 3}, {11, 85}}, {{L::Label3, "This case is Second skeletal class"}},
         {F::Prima, F::Seconda}, classes},
        {"Wits 3.1, QD 85.1", {{8, 3.1}, {11, 85.1}}, {{L::Label3, "This case is Second skeletal class"}},
         {F::Seconda}, classes},
        {"Wits -1, QD 77", {{8, -1}, {11, 77}}, {{L::Label3, "This case is Third skeletal class"}},
         {F::Prima, F::Terza}, classes},
        {"Wits -1.1, QD 81.4", {{8, -1.1}}, {{L::Label3, "Ratio between maxilla and mandible: correct"}}, {},
         classes},
        {"Wits 2.9, QD 85.1", {{8, 2.9}, {11, 85.1}}, {{L::Label3, "Maxilla and mandible ratio: prevalence of maxilla"}},
         {}, classes},
        {"Wits 0, QD 76.9", {{8, 0}, {11, 76.9}},
         {{L::Label3, "Maxilla and mandible ratio: prevalence of mandible "}}, {}, classes},
        {"Wits 3.1, QD 76.9", {{8, 3.1}, {11, 76.9}},
         {{L::Label3, "Maxilla and mandible ratio: prevalence of mandible "}}, {}, classes},
        // Rule 4: the cause or form of the class.
        {"Second class, short mandible", {{8, 4}, {11, 86}, {10, 102.4}, {6, 83}},
         {{L::Label4, "The Second class is due to hypo-mandible"}}},
        {"Second class, long maxilla", {{8, 4}, {11, 86}, {9, 93.4}, {4, 191}},
         {{L::Label4, "The Second class is due to hyper-maxilla"}}},
        {"Second class, both", {{8, 4}, {11, 86}, {9, 93.4}, {4, 191}, {10, 102.4}, {6, 83}},
         {{L::Label4, "This disgnathia is very important because it is due both to hyper-maxilla and hypo-mandible  "}}},
        {"Third class, short maxilla", {{8, -2}, {11, 75}, {9, 81.4}},
         {{L::Label4, "The Third class is due to hypo-maxilla"}}},
        {"Third class, long mandible", {{8, -2}, {11, 75}, {10, 112.4}, {6, 92}},
         {{L::Label4, "The Third class is due to hyper-mandible"}}},
        {"Third class, both", {{8, -2}, {11, 75}, {9, 81.4}, {10, 112.4}, {6, 92}},
         {{L::Label4, "This disgnathia is very important because it is due both to hypo-maxilla and hyper-mandible"}}},
        {"Second class, plain", {{8, 4}, {11, 86}}, {{L::Label4, "The sckeletal found problem is a 'Plain' form"}}},
        {"no class", {{8, -2}},
         {{L::Label4, "In this case the data are conflicting therefore a  proper skeletal class cannot be defined"}}},
        {"First class, both jaws long", {{9, 91.4}, {10, 112.4}}, {{L::Label4, "First class 'biprotruse'form"}}},
        {"First class, both jaws short", {{9, 83.4}, {10, 102.4}}, {{L::Label4, "First class 'biretruse' form"}}},
        {"First class, maxilla +4", {{9, 91.4}}, {{L::Label4, "First class at the limit of the Second"}}},
        {"First class, maxilla +3.9", {{9, 91.3}}, {{L::Label4, "First class 'Plain' form"}}},
        {"First class, mandible +5", {{10, 112.4}}, {{L::Label4, "First class at the limit of the Third"}}},
        {"First class, mandible +4.9", {{10, 112.3}}, {{L::Label4, "First class 'Plain' form"}}},
        {"First class, mandible -5", {{10, 102.4}}, {{L::Label4, "First class at the limit of the normal range"}}},
        {"First class, mandible -5, QD 84", {{10, 102.4}, {11, 84}},
         {{L::Label4, "First class at the limit of the normal range"}}},
        {"First class, mandible -5, QD 84.1", {{10, 102.4}, {11, 84.1}},
         {{L::Label4, "First class at the limit of the Second"}}},
        {"First class, mandible -5, QD 78", {{10, 102.4}, {11, 78}},
         {{L::Label4, "First class at the limit of the normal range"}}},
        {"First class, mandible -5, QD 77.9", {{10, 102.4}, {11, 77.9}},
         {{L::Label4, "First class at the limit of the Third"}}},
        // Rule 5: borderline, confidence, spurious class.
        {"borderline First-Second", {{8, 3.5}, {7, 5}}, {{L::Label5, nullptr}}, {F::Bdl12}, borderline},
        {"borderline First-Third", {{8, -1.5}}, {{L::Label5, nullptr}}, {F::Bdl13}, borderline},
        {"spurious First", {{8, -2}, {1, 85}},
         {{L::Label5, "The collected data all point to differet diagnosis: this case can be classified as a "
                      "'spurious' mainly First class form"}},
         {}, borderline},
        {"spurious Second", {{8, -2}, {1, 85}, {11, 86.1}},
         {{L::Label5, "The collected data all point to differet diagnosis: this case can be classified as a "
                      "'spurious' mainly Second class form"}},
         {}, borderline},
        {"spurious at QD 86", {{8, -2}, {1, 85}, {11, 86}},
         {{L::Label5, "The collected data all point to differet diagnosis: this case can be classified as a "
                      "'spurious' mainly First class form"}},
         {}, borderline},
        {"spurious Third", {{8, 4}, {1, 85}, {11, 75.9}},
         {{L::Label5, "The collected data all point to differet diagnosis: this case can be classified as a "
                      "'spurious' mainly Third class form "}},
         {}, borderline},
        {"spurious at QD 76", {{8, 4}, {1, 85}, {11, 76}},
         {{L::Label5, "The collected data all point to differet diagnosis: this case can be classified as a "
                      "'spurious' mainly First class form"}},
         {}, borderline},
        // Rule 6: the skeletal vertical dimension; FMA norm 26, Sna-Me norm 62.6.
        {"open bite", {{12, 23.1}, {13, 30.1}, {16, 62.7}}, {{L::Label6, "Skeletal open bite"}}},
        {"open bite but intermaxillary 23", {{12, 23}, {13, 30.1}, {16, 62.7}},
         {{L::Label6, "S V D at the limit of the normal range"}}},
        {"open bite but FMA +2", {{12, 23.1}, {13, 28}, {16, 62.7}, {14, 40}},
         {{L::Label6, "S V D in normal range"}}},
        {"open bite but Sna-Me at its norm", {{12, 23.1}, {13, 30.1}, {16, 62.6}},
         {{L::Label6, "S V D at the limit of the normal range"}}},
        {"deep bite", {{12, 16.9}, {13, 21.9}, {16, 62.5}}, {{L::Label6, "Skeletal deep bite"}}},
        {"deep bite but intermaxillary 17", {{12, 17}, {13, 21.9}, {16, 62.5}},
         {{L::Label6, "S V D at the limit of the normal range"}}},
        {"normal range ends at 15", {{12, 15}}, {{L::Label6, "S V D at the limit of the normal range"}}},
        {"normal range ends at 25", {{12, 25}}, {{L::Label6, "S V D at the limit of the normal range"}}},
        {"normal range ends at FMA +4", {{13, 30}}, {{L::Label6, "S V D at the limit of the normal range"}}},
        {"normal range ends at Sna-Me -4", {{16, 58.6}}, {{L::Label6, "S V D at the limit of the normal range"}}},
        {"SN^GoGn 25.9", {{12, 15}, {14, 25.9}}, {{L::Label6, "S V D slightly decreased "}}, {}, {},
         "Forward rotation of mandible in relation to cranial base"},
        {"SN^GoGn 26", {{12, 15}, {14, 26}},
         {{L::Label6, "The S V D data do not converge on one single conclusion"},
          {L::Label18, "Forward rotation of mandible in relation to cranial base on vertical plane"}},
         {}, {}, "Forward rotation of mandible in relation to cranial base"},
        {"SN^GoGn 38.1", {{12, 15}, {14, 38.1}}, {{L::Label6, "S V D slightly increased"}}, {}, {},
         "Back rotation of mandible in relation to cranial base"},
        {"SN^GoGn 38", {{12, 15}, {14, 38}},
         {{L::Label6, "The S V D data do not converge on one single conclusion"}}, {}, {},
         "Back rotation of mandible in relation to cranial base"},
        {"row 14 unjudged", {}, {{L::Label18, " on vertical plane"}}, {}, {}, ""},
        // Rule 7: aesthetics; lower lip norm -2.
        {"lower lip at norm - 2", {{31, -4}}, {{L::Label7, "Poor aesthetics"}}},
        {"lower lip at norm - 1.9", {{31, -3.9}}, {{L::Label7, "Good aesthetics "}}},
        {"lower lip at 0", {{31, 0}}, {{L::Label7, "Poor aesthetics"}}},
        {"Nm-Li-Pgc 170", {{32, 170}}, {{L::Label7, "Poor aesthetics"}}},
        {"Nm-Li-Pgc 170.1", {{32, 170.1}}, {{L::Label7, "Good aesthetics "}}},
        {"Nm-Li-Pgc 185", {{32, 185}}, {{L::Label7, "Poor aesthetics"}}},
        {"Nm-Li-Pgc 184.9", {{32, 184.9}}, {{L::Label7, "Good aesthetics "}}},
        {"Holdaway -1", {{33, -1}}, {{L::Label7, "Poor aesthetics"}}},
        {"Holdaway 4", {{33, 4}}, {{L::Label7, "Poor aesthetics"}}},
        {"Holdaway 3.9", {{33, 3.9}}, {{L::Label7, "Good aesthetics "}}},
        // Rule 8: direction of growth; bands 48..52 and 67..73, facial axis 86..94.
        {"distinct vertical", {{37, 47.9}, {38, 73.1}}, {{L::Label8, "Distinc vertical growth"}}},
        {"distinct horizontal", {{37, 52.1}, {38, 66.9}}, {{L::Label8, "Distinc horizontal growth"}}},
        {"vertical by the lower angle", {{38, 73.1}}, {{L::Label8, "Vertical direction of growth"}}},
        {"horizontal by the lower angle", {{38, 66.9}}, {{L::Label8, "Horizontal direction of growth"}}},
        {"horizontal by the upper angle", {{37, 52.1}}, {{L::Label8, "Horizontal direction of growth"}}},
        {"vertical by the upper angle", {{37, 47.9}}, {{L::Label8, "Vertical direction of growth"}}},
        {"upper angle on 52", {{37, 52}},
         {{L::Label8, "The data regarding direction of growth exceed the normal range but they compensate each other"}}},
        {"lower angle on 67", {{38, 67}},
         {{L::Label8, "The data regarding direction of growth exceed the normal range but they compensate each other"}}},
        {"upper angle on 48, lower 73.1", {{37, 48}, {38, 73.1}},
         {{L::Label8, "The data regarding direction of growth exceed the normal range but they compensate each other"}}},
        {"facial axis 94.1", {{37, 52}, {45, 94.1}}, {{L::Label8, "Horizontal direction of growth"}}},
        {"facial axis 94", {{37, 52}, {45, 94}},
         {{L::Label8, "The data regarding direction of growth exceed the normal range but they compensate each other"}}},
        {"facial axis 85.9", {{37, 52}, {45, 85.9}}, {{L::Label8, "Vertical direction of growth"}}},
        {"facial axis 86", {{37, 52}, {45, 86}},
         {{L::Label8, "The data regarding direction of growth exceed the normal range but they compensate each other"}}},
        // Rule 9: the incisors, norm 130.
        {"interincisal 124.9", {{21, 124.9}}, {{L::Label9, "Esoinclination of incisors"}}},
        {"interincisal 125", {{21, 125}}, {{L::Label9, "Correct inclination of incisors"}}},
        {"interincisal 135", {{21, 135}}, {{L::Label9, "Correct inclination of incisors"}}},
        {"interincisal 135.1", {{21, 135.1}}, {{L::Label9, "Endoinclination of incisisors. "}}},
        // Rule 11: the lower incisor.
        {"protrusion", {{25, 6}, {27, 27}}, {{L::Label19, "Position of lower incisor: protrusion"}}},
        {"almost protrusion", {{25, 5.9}, {27, 27}},
         {{L::Label19, "Position of lower incisor: at the limit of the normal range"}}},
        {"almost protrusion by the angle", {{25, 6}, {27, 26.9}},
         {{L::Label19, "Position of lower incisor: at the limit of the normal range"}}},
        {"linguoversion", {{25, 2}, {27, 17}}, {{L::Label19, "Position of lower incisor: linguoversion"}}},
        {"almost linguoversion", {{25, 2.1}, {27, 17}},
         {{L::Label19, "Position of lower incisor: at the limit of the normal range"}}},
        {"almost linguoversion by the angle", {{25, 2}, {27, 17.1}},
         {{L::Label19, "Position of lower incisor: at the limit of the normal range"}}},
        {"correct at 3 and 18", {{25, 3}, {27, 18}}, {{L::Label19, "Position of lower incisor: correct"}}},
        {"correct at 5 and 26", {{25, 5}, {27, 26}}, {{L::Label19, "Position of lower incisor: correct"}}},
        {"distance 2.9", {{25, 2.9}}, {{L::Label19, "Position of lower incisor: at the limit of the normal range"}}},
        {"distance 5.1", {{25, 5.1}}, {{L::Label19, "Position of lower incisor: at the limit of the normal range"}}},
        {"angle 17.9", {{27, 17.9}}, {{L::Label19, "Position of lower incisor: at the limit of the normal range"}}},
        {"angle 26.1", {{27, 26.1}}, {{L::Label19, "Position of lower incisor: at the limit of the normal range"}}},
    };
    // A reference to the static vector, so callers never copy the cases.
    return all;
}

// Runs every rule case through applyDiagnosisRules and compares the listed sentences and flags.
// Sentences a case does not list are not checked, so one case can test a single rule.
TEST(ComparativeReportTexts, TheDiagnosisRulesWriteTheirSentencesAtTheirLimits)
{
    // The static case list is built on the first call here.
    for (const RuleCase& c : ruleCases()) {
        SCOPED_TRACE(c.name);
        // A new regular patient for every case, so the overrides of one case never reach the next.
        DiagnosisInputs in = regularPatient();
        // Overrides replace results only. Norms stay those of the regular patient, so "maxilla +6"
        // means 93.4 against 87.4.
        for (const auto& [row, v] : c.results)
            in.r[size_t(row)] = v;
        // Only a non-null row14 replaces the judgement. An empty string does replace it, which is
        // how "row 14 unjudged" gets " on vertical plane".
        if (c.row14)
            in.row14Judgement = QString::fromUtf8(c.row14);
        // Starts from a default-constructed DiagnosisState, so the outcome depends only on the
        // inputs.
        const DiagnosisState out = applyDiagnosisRules(in, DiagnosisState{});
        for (const auto& [label, text] : c.sentences) {
            // A null text selects a borderline sentence. Which one follows from the case's flags,
            // not from the output.
            QString expected = text ? QString::fromUtf8(text) : QString();
            if (!text)
                expected = std::find(c.flags.begin(), c.flags.end(), F::Bdl13) != c.flags.end() ? kBorderline13
                                                                                              : kBorderline12;
            // The sentence label's name is streamed on failure, since several labels can be
            // checked in one case.
            EXPECT_EQ(out.sentences[label], expected) << sentenceLabel(label).toStdString();
        }
        // The flags are only required to be set here. Other flags may be set as well without
        // failing.
        if (c.watched.empty() && !c.flags.empty()) {
            for (F f : c.flags)
                EXPECT_TRUE(out.flags[f]) << int(f);
        }
        // For watched flags, both directions are checked: set when listed, clear when not.
        for (F f : c.watched) {
            const bool wanted = std::find(c.flags.begin(), c.flags.end(), f) != c.flags.end();
            EXPECT_EQ(out.flags[f], wanted) << int(f);
        }
    }
}

// Rule 10 copies row 30's judgement as it stands.
TEST(ComparativeReportTexts, TheMolarSentenceIsRow30sJudgement)
{
    // Regular patient except for row 30's judgement. The rule is expected to pass it through
    // untouched, trailing space included.
    DiagnosisInputs in = regularPatient();
    in.row30Judgement = QStringLiteral("Advanced position of upper first molar ");
    // Same call as the rule cases: a default state and a single pass of the rules.
    const DiagnosisState out = applyDiagnosisRules(in, DiagnosisState{});
    EXPECT_EQ(out.sentences[L::Label10], QStringLiteral("Advanced position of upper first molar "));
}

}  // namespace
