/*
 * Prints the comparative report as text lines on a line printer. Column widths are fitted first,
 * then the title, letterhead, method and patient block, the bold heading, and each section's rows
 * at fixed tabs. printComparativeReport picks the printer, calls printComparativeLines and ends
 * the document. Whether the rows were computed for the current patient (`own`) is passed to every
 * row's printed texts.
 */
#include "diagnosis/ZavPrint.h"

#include "diagnosis/core/ComparativePrint.h"
#include "diagnosis/core/ComparativeRows.h"
#include "diagnosis/core/DiagnosisModels.h"
#include "diagnosis/core/DiagnosisTexts.h"
#include "patients/port/CurrentPatient.h"
#include "platform/LinePrinter.h"
#include "tracing/core/TracingSurface.h"
#include "tracing/port/TracingPort.h"

namespace quendra::diagnosis {

namespace {

const QColor kBlue(0, 0, 255);  // &H00FF0000
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

}  // namespace

void printComparativeLines(LinePrinter& p)
{
    namespace t = texts::print;
    const QStringList head = tracing::letterheadShown();
    // Letterhead lines beyond those given print as empty text, so a short letterhead still lays
    // out both columns.
    const auto line = [&](int i) { return i < head.size() ? head[i] : QString(); };
    const ComparativeRowsModel& rows = comparativeRowsModel();
    // A zero patient id means the rows belong to nobody, so they never count as the current
    // patient's own.
    const bool own = rows.patientId() != 0 && rows.patientId() == CurrentPatient::id();

    p.setFontName(t::fontName);
    // The columns narrow so that the diagnosis column holds its heading and the texts of the
    // rows as they stand; a text still wider goes on within its column on the next line.
    p.setFontSize(11);
    // All fitting is done before the first line prints, at the size and weight the rows (11,
    // regular, tab 67) and the heading (11, bold, tab 70) later print in.
    for (const ComparativeSection& s : comparativeSections())
        for (int row = s.firstRow; row <= s.lastRow; ++row)
            p.fitColumns(67, printedRow(rows, row, own).diagnosis);
    p.setFontBold(true);
    p.fitColumns(70, t::diagnosis);
    p.setFontBold(false);

    p.setFontSize(24);
    p.setForeColor(kBlue);
    p.setFontItalic(true);
    p.printLine(t::title);
    p.setFontItalic(false);

    p.setFontSize(11);
    p.setForeColor(kBlack);
    p.printLine(t::subtitle);
    p.printLine();

    p.setFontSize(18);
    p.setForeColor(kBlue);
    p.print(line(0));
    p.tab(36);
    p.printLine(line(1));
    p.print(line(2));
    p.tab(36);
    p.printLine(line(3));

    p.setFontSize(12);
    p.setForeColor(kBlack);
    p.print(t::methodology);
    p.print(tracing::tracingSurface().method());
    p.tab(60);
    p.print(t::xrayDate);
    p.printLine(CurrentPatient::xrayDate());
    p.print(t::patient);
    p.print(CurrentPatient::firstName());
    p.spc(2);
    p.print(CurrentPatient::surname());
    p.tab(60);
    p.print(t::age);
    p.print(CurrentPatient::ageYears());
    p.print(t::years);
    p.print(CurrentPatient::ageMonths());
    p.printLine(t::months);

    p.setFontSize(11);
    p.setForeColor(kBlack);
    p.printLine();
    p.setFontBold(true);
    p.print(t::measurement);
    p.tab(43);
    p.print(t::normal);
    p.tab(55);
    p.print(t::result);
    p.tab(70);
    p.printLine(t::diagnosis);
    p.setFontBold(false);
    p.printLine();

    for (const ComparativeSection& s : comparativeSections()) {
        p.setForeColor(kBlack);
        p.tab(40);
        // The first section's title is read from the rows' caption; every other section's comes
        // from its first row.
        p.printLine(s.section == 1 ? rows.text(QString::fromUtf8(s.titleLabel))
                                   : printedSectionTitle(s.firstRow));
        for (int row = s.firstRow; row <= s.lastRow; ++row) {
            const PrintedRowTexts r = printedRow(rows, row, own);
            // One colour for the whole row: a red diagnosis turns title, norm and result red as
            // well.
            p.setForeColor(r.red ? kRed : kBlack);
            p.print(r.title);
            p.tab(48);
            p.print(r.norm);
            p.tab(57);
            p.print(r.result);
            p.tab(67);
            p.printLine(r.diagnosis);
        }
    }
}

bool printComparativeReport()
{
    auto printer = LinePrinter::choose();
    // Without a printer nothing is printed and false is returned; otherwise endDoc's answer is the
    // result.
    if (!printer)
        return false;
    printComparativeLines(*printer);
    return printer->endDoc();
}

}  // namespace quendra::diagnosis
