/*
 * Draws the report sheet of a personal method run and prints it. layout() turns the header and the
 * stored measure lines into column items, and the same items feed all three outputs: sheetLines()
 * as plain text, redraw() onto the scrolling picture and printReport() onto a chosen printer, so
 * the columns agree in each. startReport clears the lines, binds the window to the run's patient
 * and shows the header alone; addLines appends and redraws. The menu leads to the tracing window,
 * the patient card or the comparative analysis, and closing hides the window instead of unloading
 * it.
 */
#include "personal/frmPerRep.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QMenuBar>

#include "intake/core/AnalysisChoice.h"
#include "patients/core/PatientModels.h"
#include "patients/port/PatientsPort.h"
#include "personal/PersonalTexts.h"
#include "personal/frmTraceP.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/LinePrinter.h"

using namespace quendra;
namespace R = quendra::personal::texts::report;

namespace {
// The sheet and the printer use this one size, so a column has the same width in characters in
// both.
constexpr double kSheetFontSize = 9;
constexpr int kSheetWidth = 819;  // pixels
}  // namespace

frmPerRep::frmPerRep()
{
    // When another patient becomes current, the binding's callback takes the window off the
    // screen.
    patientBinding = new quendra::patients::PatientBinding(this, [this](qint64) { quendra::Forms::hide(*this); });
    setWindowTitle(R::Caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    scroll = new QScrollArea(this);
    Picture1 = new PictureBox;
    Picture1->setScaleMode(ScaleMode::Pixels);
    Picture1->setBackColor(palette().color(QPalette::Window));
    QFont f = Picture1->drawFont();
    f.setPointSizeF(kSheetFontSize);
    Picture1->setDrawFont(f);
    // The height of 200 only holds until the first redraw, which sizes the sheet to its lines.
    Picture1->setFixedSize(kSheetWidth, 200);
    scroll->setWidget(Picture1);
    setCentralWidget(scroll);

    mnuTracing = menuBar()->addAction(R::Tracing);
    mnuPrint = menuBar()->addAction(R::Print);
    mnuDiagnostic = menuBar()->addAction(R::Diagnostic);
    mnuPatient = menuBar()->addAction(R::PatientForm);
    connect(mnuTracing, &QAction::triggered, this, [this] {
        Forms::show<frmTraceP>();
        Forms::hide(*this);
    });
    connect(mnuPrint, &QAction::triggered, this, &frmPerRep::printReport);
    // The comparative analysis is chosen only after the window is hidden and the patient card is
    // shown.
    connect(mnuDiagnostic, &QAction::triggered, this, [this] {
        Dialogs::msgBox(R::NeedComparative, MsgButtons::OK);
        Forms::hide(*this);
        patients::showCard();
        intake::analysisChoice().choose(intake::Analysis::Comparative);
    });
    connect(mnuPatient, &QAction::triggered, this, [this] {
        patients::showCard();
        Forms::hide(*this);
    });
    resize(kSheetWidth + 60, 560);
}

void frmPerRep::startReport(const Header& header)
{
    m_header = header;
    // A header patient of 0 stands for the current patient's ID.
    patientBinding->bindTo(header.patient != 0 ? header.patient : quendra::patients::currentPatient().id());
    // Clearing comes before the redraw, so a new report shows the header and no lines of the
    // previous run.
    m_lines.clear();
    redraw();
}

void frmPerRep::addLines(const std::vector<personal::ReportLine>& lines)
{
    m_lines.insert(m_lines.end(), lines.begin(), lines.end());
    redraw();
}

std::vector<frmPerRep::Line> frmPerRep::layout() const
{
    const QColor black(Qt::black);
    std::vector<Line> out;
    out.push_back({{{1, R::Methodology + m_header.method}, {60, R::RxDate + m_header.rxDate}}, black});
    out.push_back({{{1, R::Patient + m_header.firstName + QStringLiteral("  ") + m_header.surname},
                    {60, R::Age + m_header.years + R::Years + m_header.months + R::Months}},
                   black});
    // each value stands under its heading: the norm under "Normal", the result under "Result",
    // the judgement under "Diagnosis..."
    constexpr int kNormColumn = 38, kResultColumn = 48, kJudgementColumn = 58;
    // Only this heading line is bold; its columns match those of the value lines below.
    out.push_back({{{1, R::Measurement}, {kNormColumn, R::Normal}, {kResultColumn, R::Result},
                    {kJudgementColumn, R::Diagnosis}},
                   black,
                   true});
    for (const personal::ReportLine& l : m_lines) {
        // A title line carries its description alone, at column 28 and in black, with no norm,
        // result or judgement.
        if (l.title)
            out.push_back({{{28, l.description}}, black});
        else
            out.push_back({{{2, l.description},
                            {kNormColumn, l.normText},
                            {kResultColumn, l.resultText},
                            {kJudgementColumn, l.judgement}},
                           l.colour});
    }
    return out;
}

QStringList frmPerRep::sheetLines() const
{
    QStringList out;
    for (const Line& l : layout()) {
        QString text;
        for (const Item& i : l.items) {
            // Each item is padded out to its column. For example, text "Age" (size 3) and an item
            // at column 10 give 3 >= 9 false, so the text is padded to 9 characters and the item
            // starts at character 10. Once the text already reaches column - 1, a single space
            // keeps the two items apart instead.
            if (!text.isEmpty() && text.size() >= i.column - 1)
                text += QLatin1Char(' ');  // on the sheet: that column on the next line
            else
                text = text.leftJustified(i.column - 1);
            text += i.text;
        }
        out << text;
    }
    return out;
}

void frmPerRep::redraw()
{
    const auto lines = layout();
    QFont plain = Picture1->drawFont();
    const QFontMetricsF fm(plain);
    // Column n starts at (n - 1) average character widths, so column 1 is at x = 0.
    const double column = fm.averageCharWidth();
    const double height = fm.lineSpacing();
    // the sheet grows with its lines: every line can be scrolled to
    // and widens for a long line, so that every text is whole
    int rows = 0;
    double widest = 0;
    QFont boldFont = plain;
    boldFont.setBold(true);
    const QFontMetricsF boldMetrics(boldFont);
    for (const Line& l : lines) {
        double x = 0;
        for (const Item& i : l.items) {
            const double at = (i.column - 1) * column;
            // An item whose column lies left of where the previous text ended goes on a new row,
            // so it takes one more row of height.
            if (at < x)
                ++rows;
            x = qMax(at, 0.0) + (l.bold ? boldMetrics : fm).horizontalAdvance(i.text);
            widest = qMax(widest, x);
        }
        ++rows;
    }
    // The sheet gets two more columns of margin and two more lines of height. For example, 30 rows
    // at a spacing of 15 give (30 + 2) × 15 = 480 pixels, and never less than 200.
    Picture1->setFixedSize(qMax(kSheetWidth, int(widest + 2 * column)), qMax(200, int((rows + 2) * height)));
    Picture1->cls();
    double y = 0;
    for (const Line& l : lines) {
        // The font is set per line, because heading lines are bold and the advance of bold text
        // differs from plain.
        QFont f = plain;
        f.setBold(l.bold);
        Picture1->setDrawFont(f);
        Picture1->setForeColor(l.colour);
        double x = 0;
        for (const Item& i : l.items) {
            double at = (i.column - 1) * column;
            if (at < x)
                y += height;  // the column is passed: that column on the next line
            Picture1->setCurrentX(at);
            Picture1->setCurrentY(y);
            Picture1->printContinue(i.text);
            // The end of the item is measured in the line's own font, so a bold heading wraps
            // where its wider text really ends.
            x = at + QFontMetricsF(f).horizontalAdvance(i.text);
        }
        y += height;
    }
    // The plain font is put back, so the next redraw measures from it.
    Picture1->setDrawFont(plain);
}

void frmPerRep::printReport()
{
    auto printer = LinePrinter::choose();
    // choose() gives no printer when the dialog is cancelled.
    if (!printer)
        return;  // cancelled
    printer->setFontSize(kSheetFontSize);
    printer->setFontBold(false);
    // every line's columns in the plain font, as on the sheet: the bold headings stand over
    // their values
    const double column = printer->columnWidth();
    for (const Line& l : layout()) {
        printer->setFontBold(l.bold);
        printer->setForeColor(l.colour);
        for (const Item& i : l.items) {
            const double x = (i.column - 1) * column;
            // The half-unit tolerance stops a rounding difference from moving an item that only
            // just fits onto a new line.
            if (printer->currentX() > x + 0.5)
                printer->newLine();  // the column is passed: that column on the next line
            printer->setCurrentX(x);
            printer->print(i.text);
        }
        printer->newLine();
    }
    // When the document cannot be finished, the printer's own error text is shown.
    if (!printer->endDoc())
        Dialogs::msgBox(R::PrintFailed + printer->errorString(), MsgButtons::OK, MsgIcon::Critical);
}

void frmPerRep::closeEvent(QCloseEvent* event)
{
    // the close box leads back to the start menu; the window stays loaded with its sheet
    event->ignore();
    patients::showStartMenu();
    Forms::hide(*this);
}
