#pragma once
// The printed comparative report: its fixed texts row by row. The printout gives each row a title
// of its own (several read differently from the screen), the norm caption followed by the row's
// tolerance, the result followed by the unit, and the diagnosis; a row whose diagnosis is red on
// screen prints wholly in red.
//
// The tolerance and unit printed are the ones the row is judged and shown with (row 11 "±4",
// row 43 "±3", row 33 "mm"), so screen, print and judgement never disagree.
#include <QString>
#include <array>

#include "common/ReportCells.h"

namespace quendra::diagnosis {

struct PrintedRow {
    int row;
    QString title;
    QString unit;
};

// Rows 1 to 45 in print order (element i is row i + 1).
const std::array<PrintedRow, 45>& printedRows();

// The section titles printed before rows 12, 21, 31 and 34 (the first section prints the caption
// of its title label).
QString printedSectionTitle(int firstRow);

// The texts of one printed row from the report's cells. Results and diagnoses are left empty
// (and the row black), and the norm is the designed one, when `showResults` is false: rows
// computed for another patient are never printed under this one's name.
struct PrintedRowTexts {
    QString title;
    QString norm;    // norm caption + tolerance
    QString result;  // result caption + unit
    QString diagnosis;
    bool red = false;
};
PrintedRowTexts printedRow(const ReportCells& rows, int row, bool showResults);

}  // namespace quendra::diagnosis
