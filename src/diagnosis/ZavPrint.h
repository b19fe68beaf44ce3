#pragma once
// The printed comparative report: a title block, the letterhead, the method, the patient, a bold
// column heading, then the five sections with their 45 rows at tab columns; a row whose diagnosis
// is red on screen prints wholly in red. Text only, in "times new roman".
namespace quendra {
class LinePrinter;
}

namespace quendra::diagnosis {

// The report's lines on `printer`, without ending the document.
void printComparativeLines(LinePrinter& printer);

// The Print command: the print dialog, the lines, the end of the document. A cancelled dialog
// ends it silently; a printer that fails is told to the user and the document is closed. True
// when the report was sent.
bool printComparativeReport();

}  // namespace quendra::diagnosis
