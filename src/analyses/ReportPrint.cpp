/*
 * Prints one built-in report through a LinePrinter in a fixed order. It first lets the printer fit
 * its columns to the widest diagnosis texts, then prints the title, the letterhead in the design's
 * head colour, the patient block, a bold column heading and one line per report row. The design's
 * section captions go in before the rows they name. Every text comes from the cells model or the
 * header as passed in, and the result is whatever endDoc returns.
 */
#include "analyses/ReportPrint.h"

namespace quendra::analyses {

namespace {
// Compared against a diagnosis cell's colour: only an exact Red (255, 0, 0) keeps a row red, and
// any other colour prints black.
const QColor Black(0, 0, 0);
const QColor Red(255, 0, 0);
}  // namespace

bool printReport(LinePrinter& p, const ReportDesign& d, const ReportModel& cells,
                 const ReportPrintHeader& h)
{
    p.setFontName(QStringLiteral("times new roman"));
    // The columns narrow so that the diagnosis column holds its heading and the texts of the
    // cells as they stand; a text still wider goes on within its column on the next line.
    p.setFontSize(11);
    // Each diagnosis text is measured at tab 67 in regular size 11, which is the column and font
    // it is printed in below.
    for (const ReportRow& row : reportRows(d.report))
        p.fitColumns(67, cells.text(QString::fromUtf8(row.diagnosisLabel)));
    p.setFontBold(true);
    // The heading is measured in bold at tab 70, as it is printed in the column heading further
    // down.
    p.fitColumns(70, QStringLiteral("Diagnosis based on single value"));
    p.setFontBold(false);

    p.setFontSize(24);
    p.setFontItalic(true);
    p.setForeColor(d.printHeadColour);
    p.printLine(QStringLiteral("Quendra"));

    p.setFontItalic(false);
    p.setFontSize(11);
    p.setForeColor(Black);
    p.printLine(QStringLiteral(
        "Software for cephalometric analyses and clinical treatment of orthodontic patient"));
    p.printLine();

    p.setFontSize(18);
    p.setForeColor(d.printHeadColour);
    // Letterhead entries 0 and 2 start a line and entries 1 and 3 sit at tab 36, giving two lines
    // of two columns.
    p.print(h.letterhead[0]);
    p.tab(36);
    p.printLine(h.letterhead[1]);
    p.print(h.letterhead[2]);
    p.tab(36);
    p.printLine(h.letterhead[3]);

    p.setFontSize(12);
    p.setForeColor(Black);
    p.print(QStringLiteral("Methodology: "));
    p.spc(0);
    // The methodology name is whatever the cell "lblLabels(2)" of the cells model holds.
    p.print(cells.text(QStringLiteral("lblLabels(2)")));
    p.tab(60);
    p.print(QStringLiteral("X-Ray date: "));
    p.printLine(h.xrayDate);
    p.print(QStringLiteral("Patient: "));
    p.print(h.firstName);
    p.spc(2);
    p.print(h.surname);
    p.tab(60);
    p.print(QStringLiteral("Age: "));
    p.print(h.years);
    p.print(QStringLiteral("  years and  "));
    p.print(h.months);
    p.printLine(QStringLiteral("  months"));

    p.setFontSize(11);
    p.setForeColor(Black);
    for (int i = 0; i < 3; ++i)
        p.printLine();

    p.setFontBold(true);
    p.print(QStringLiteral(" Measurement"));
    p.tab(43);
    p.print(QStringLiteral("Normal"));
    p.tab(55);
    p.print(QStringLiteral("Result"));
    p.tab(70);
    p.printLine(QStringLiteral("Diagnosis based on single value"));
    p.setFontBold(false);
    p.printLine();

    for (const ReportRow& row : reportRows(d.report)) {
        for (const ReportSectionDesign& s : d.sections) {
            // A section is printed before the row whose number equals its beforeRow, so several
            // can precede one row. A section matching no row is never printed.
            if (s.beforeRow != row.number)
                continue;
            // This resets the colour to black so that a caption after a red row is not printed
            // red. Without redRowsPrinted, the colour stays black from the body settings.
            if (d.redRowsPrinted)
                p.setForeColor(Black);
            p.tab(40);
            p.printLine(QString::fromUtf8(s.printed));
        }
        const Cell diagnosis = cells.cell(QString::fromUtf8(row.diagnosisLabel));
        if (d.redRowsPrinted)
            p.setForeColor(diagnosis.color == Red ? Red : Black);
        p.print(QString::fromUtf8(row.title));
        p.tab(48);
        p.print(cells.normCaption(row) + toleranceText(row));
        p.tab(57);
        p.print(cells.text(QString::fromUtf8(row.resultLabel)));
        p.print(QString::fromUtf8(row.unit));
        p.tab(67);
        p.printLine(diagnosis.text);
        // Failure is checked after each whole row, and endDoc still runs after the break.
        if (p.failed())
            break;
    }
    return p.endDoc();
}

}  // namespace quendra::analyses
