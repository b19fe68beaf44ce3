/*
 * Supplies the per-row texts of the printed comparative report. A lazily built table gives each of
 * the 45 rows its printed title and unit, and a switch gives the heading that opens a section.
 * printedRow joins these with the labels named in the comparative row table and with the texts and
 * colour it reads from a ReportCells. It relies on comparativeRow rejecting a bad row number
 * before it indexes the printed table.
 */
#include "diagnosis/core/ComparativePrint.h"

#include "diagnosis/core/ComparativeRows.h"

namespace quendra::diagnosis {

namespace {

// Only a diagnosis cell whose colour equals this exact red turns the printed row red; any other
// colour, near-red included, prints black.
const QColor kPrintRed(255, 0, 0);

// Plain UTF-8 pointers keep the table constexpr; printedRows converts them to QString once.
struct RawRow {
    const char* title;
    const char* unit;
};

// The printed titles and units; blanks are part of the texts.
constexpr RawRow kPrinted[45] = {
    {"SNA", "°"},
    {"ANB", "°"},
    {"SND", "°  "},
    {"Angle of convexity: NAPg  ", "°"},
    {"Convexity of A: A to NPg", "mm"},
    {"Facial angle: NPg^PoOr ", "°"},
    {"Distance projec. A and Pg on FH(PoOr)", "mm"},
    {"Dist. project. A and B on occlusal plane (Wits)", "mm"},
    {"Maxilla length: Tmj-Sna", "mm"},
    {"Mandible length: Tmj-Pg", "mm"},
    {"QD index: Maxilla length / Mandible length ", "%"},
    {"Intermaxillary angle: SnaSnp^GoGn", "°"},
    {"FMA: PoOr^GoGn", "°"},
    {"Cranium mandibolar angle: SN^GoGn", "°"},
    {"Inferior facial height: Sna Xi Pm", "°"},
    {"Sna Me", "mm"},
    {"Mandible arc: Dc Xi Pm (complementary)", "°"},
    {"Facial conicity: NPg^GoGn", "°"},
    {"Wendell-Wilie: proiez. Sna on NMe-Me/NMe", "%"},
    {"SGo/NMe x 100", "%"},
    {"Interincisive angle", "°"},
    {"Upper incisive cranial angle: Inc.sup.^SN", "°"},
    {"Upper incisive occlusal angle", "°"},
    {"Distance of upper incisor from NA line", "mm"},
    {"Distance of lower incisor from NB line", "mm"},
    {"Distance of lower incisor from APg", "mm"},
    {"Lower incisor  APg angle", "°"},
    {"Impa: lower incisor GoGn", "°"},
    {"Lower incisor occlusal angle", "°"},
    {"Position of 6S: distance 6S Ptv", "mm"},
    {"Ricketts: Lower lip to En Pgc", "mm"},
    {"Steiner: Nm - Li - Pgc", "°"},
    {"Holdaway: Difference lower inc. NB PgNB", "mm"},
    {"Sella angle: N S Pc", "°"},
    {"Articular angle: S Pc Go", "°"},
    {"Gonial angle: Pc Go Gn", "°"},
    {"Superior gonial angle: Pc Go N", "°"},
    {"Inferior gonial angle: N Go Gn", "°"},
    {"Posterior cranial base angle: N S Ba", "°"},
    {"Cranium occlusal angle", "°"},
    {"Cranium spinal angle", "°"},
    {"Occlusal spinal angle", "°"},
    {"Occlusal mandibular angle", "°"},
    {"Axis Y: S Gn Frankfort", "°"},
    {"Angle of facial axis: BaN^PtGn", "°"},
};

}  // namespace

const std::array<PrintedRow, 45>& printedRows()
{
    // The lambda runs once, on the first call, and the function-local static returns the same
    // array from then on. Element i gets row number i + 1, so kPrinted[10] becomes row 11, with
    // unit "%".
    static const auto rows = [] {
        std::array<PrintedRow, 45> a;
        // The count 45 must match both kPrinted and the array size.
        for (int i = 0; i < 45; ++i)
            a[size_t(i)] = {i + 1, QString::fromUtf8(kPrinted[i].title),
                            QString::fromUtf8(kPrinted[i].unit)};
        return a;
    }();
    return rows;
}

QString printedSectionTitle(int firstRow)
{
    // Any other row, row 1 included, gives an empty string, so a non-empty result is what marks
    // the start of a section.
    switch (firstRow) {
    case 12:
        return QStringLiteral("SKELETAL VERTICAL DIMENSION");
    case 21:
        return QStringLiteral("DENTO DENTAL AND  DENTO BASAL RELATIONS");
    case 31:
        return QStringLiteral("PROFILE AESTHETICS RATIO");
    case 34:
        return QStringLiteral("GROWTH ANALYSIS");
    default:
        return {};
    }
}

PrintedRowTexts printedRow(const ReportCells& rows, int row, bool showResults)
{
    // This lookup comes first because it throws std::out_of_range outside 1..45, which keeps the
    // unchecked size_t(row - 1) index below in bounds.
    const ComparativeRow& r = comparativeRow(row);
    const PrintedRow& p = printedRows()[size_t(row - 1)];
    PrintedRowTexts t;
    t.title = p.title;
    // Norms too are the patient's (age and sex): rows of another patient print as designed.
    const QString normLabel = QString::fromUtf8(r.normLabel);
    // With results, the norm is the cell's current text followed by the tolerance, e.g. "81" +
    // "±4" gives "81±4" for row 11. Without results, it is the designed caption, which is empty
    // for driver-written norms and leaves only the tolerance.
    t.norm = (showResults ? rows.text(normLabel) : rows.designCell(normLabel).text) +
             QString::fromUtf8(r.tolerance);
    // The unit comes from the printed table, not the row table. Without results, the result column
    // prints the unit alone, e.g. "°".
    t.result = (showResults ? rows.text(QString::fromUtf8(r.resultLabel)) : QString()) + p.unit;
    if (showResults) {
        // The cell is read once so that its text and its colour come from the same value.
        const Cell d = rows.cell(QString::fromUtf8(r.diagnosisLabel));
        t.diagnosis = d.text;
        t.red = d.color == kPrintRed;
    }
    return t;
}

}  // namespace quendra::diagnosis
