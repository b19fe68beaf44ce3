/*
 * Tests LinePrinter, which lays out text line by line, in columns set by tabs, with page breaks.
 * Most tests give it a RecordingBackend that appends each placed text, image and end of document
 * to a shared PrintRecord, and read positions, fonts, colours and pages back from its texts(),
 * lines() and items. Positions are in twips, taken from the record's page size. The dialog tests
 * use scriptDialogs to queue answers for the print dialog and message boxes. They use recordInto
 * to send choose() and printWindow into a record until it is reset with nullptr. One test prints
 * to a real PDF and reads it back with pdftotext.
 */
#include <functional>

#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "platform/LinePrinter.h"
#include "support/DialogScript.h"

using namespace quendra;

namespace {

// record is declared first, so it exists before the printer's backend is built from it; test and
// backend share it through the shared_ptr.
struct Recorded {
    std::shared_ptr<PrintRecord> record = std::make_shared<PrintRecord>();
    LinePrinter printer{std::make_unique<RecordingBackend>(record)};
};

// A few rows the way the report print procedures lay them out.
void printReport(LinePrinter& p)
{
    // Font and colour setters apply to the texts printed after them.
    p.setFontName(QStringLiteral("times new roman"));
    p.setFontSize(24);
    p.setFontItalic(true);
    p.setForeColor(QColor(0x80, 0, 0x80));
    p.printLine(QStringLiteral("Quendra"));
    p.setFontItalic(false);
    p.setFontSize(11);
    p.setForeColor(Qt::black);
    p.printLine(QStringLiteral("Software for cephalometric analyses"));
    p.printLine();
    p.setFontSize(12);
    // print continues on the current line; newLine or printLine ends it.
    p.print(QStringLiteral("Patient: "));
    p.print(QStringLiteral("Anna"));
    // spc(2) advances by two blanks' width in the current font.
    p.spc(2);
    p.print(QStringLiteral("Rossi"));
    // tab(n) moves to column n counted from 1, so tab(60) sits 59 column widths from the margin.
    p.tab(60);
    p.print(QStringLiteral("Age: "));
    p.print(QStringLiteral("12"));
    p.newLine();
    p.setFontSize(11);
    p.setFontBold(true);
    p.print(QStringLiteral(" Measurement"));
    p.tab(43);
    p.print(QStringLiteral("Normal"));
    p.tab(55);
    p.print(QStringLiteral("Result"));
    p.newLine();
    p.setFontBold(false);
    // The norm and result cells are UTF-8 because they hold ± and °.
    const char* rows[][3] = {{"SNA", "82±2", "81.5°"}, {"ANB", "2±2", "4.0°"}, {"SND", "76±3", "77.1°"}};
    for (const auto& r : rows) {
        p.print(QString::fromUtf8(r[0]));
        p.tab(43);
        p.print(QString::fromUtf8(r[1]));
        p.tab(55);
        p.print(QString::fromUtf8(r[2]));
        p.newLine();
    }
}

}  // namespace

TEST(LinePrinterTest, RecordsItemsWithPositionsFontsAndColours)
{
    Recorded r;
    printReport(r.printer);
    // endDoc returns false when printing failed, as the failure tests show.
    ASSERT_TRUE(r.printer.endDoc());
    EXPECT_TRUE(r.record->ended);
    EXPECT_EQ(r.record->documents, 1);

    const auto texts = r.record->texts();
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[0].text, QStringLiteral("Quendra"));
    EXPECT_DOUBLE_EQ(texts[0].fontSize, 24);
    EXPECT_TRUE(texts[0].italic);
    EXPECT_EQ(texts[0].color, QColor(0x80, 0, 0x80));
    EXPECT_EQ(texts[0].at, QPointF(0, 0));
    EXPECT_EQ(texts[1].color, QColor(Qt::black));
    EXPECT_FALSE(texts[1].italic);
    // 24 points at 20 twips per point is 480 twips; the 0.9 factor allows for the font's own line
    // height.
    EXPECT_GT(texts[1].at.y(), 24 * 20 * 0.9) << "a 24-point line is about 480 twips tall";

    const QStringList lines = r.record->lines();
    // The texts of one line are joined with nothing between, so spacing lives only in their x
    // positions.
    EXPECT_EQ(lines[2], QStringLiteral("Patient: AnnaRossiAge: 12")) << "items join with nothing between";
    // Spc(2) leaves two blanks' width between the names.
    const auto anna = std::find_if(texts.begin(), texts.end(), [](auto& t) { return t.text == "Anna"; });
    const auto rossi = std::find_if(texts.begin(), texts.end(), [](auto& t) { return t.text == "Rossi"; });
    // textWidth measures in the current font, so the font is set back to what the names were
    // printed in (12 pt, not bold).
    r.printer.setFontSize(12);
    r.printer.setFontBold(false);
    EXPECT_NEAR(rossi->at.x() - anna->at.x(),
                r.printer.textWidth("Anna") + 2 * r.printer.textWidth(" "), 0.01);

    // Same tab column on every row: norm and result columns line up.
    std::map<QString, double> x;
    for (const auto& t : texts)
        x[t.text] = t.at.x();
    EXPECT_DOUBLE_EQ(x["82±2"], x["2±2"]);
    EXPECT_DOUBLE_EQ(x["82±2"], x["76±3"]);
    EXPECT_DOUBLE_EQ(x["81.5°"], x["4.0°"]);
    // Columns count in the current font's character widths: bold ones are wider.
    EXPECT_GT(x["Normal"], x["82±2"]);
    // The rows were printed at 11 pt, and column width follows the current font.
    r.printer.setFontSize(11);
    EXPECT_NEAR(x["82±2"], 42 * r.printer.averageCharWidth(), 0.01) << "Tab(43) is 42 widths in";
    EXPECT_TRUE(std::find_if(texts.begin(), texts.end(), [](auto& t) {
                    return t.text == "Normal" && t.bold;
                }) != texts.end());
}

TEST(LinePrinterTest, TabPastTheColumnGoesToThatColumnOnTheNextLine)
{
    Recorded r;
    LinePrinter& p = r.printer;
    p.setFontSize(11);
    // Column 48 lies 47 average widths from the margin.
    const double col = 47 * p.averageCharWidth();
    const QString longTitle(50, QLatin1Char('M'));  // past column 48, within the page
    p.print(longTitle);
    const double lineHeight = p.textHeight();
    // The current x is already past column 48, so the tab goes to column 48 on the next line, one
    // line height down.
    p.tab(48);
    p.print(QStringLiteral("82±2"));
    // Printing "82±2" at column 48 leaves x past it again, so this tab moves down once more.
    p.tab(48);  // past it again after printing there: one more line
    p.print(QStringLiteral("x"));
    p.newLine();
    const auto t = r.record->texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_DOUBLE_EQ(t[0].at.y(), 0);
    EXPECT_NEAR(t[1].at.x(), col, 0.01);
    EXPECT_NEAR(t[1].at.y(), lineHeight, 0.01);
    EXPECT_NEAR(t[2].at.x(), col, 0.01);
    EXPECT_NEAR(t[2].at.y(), 2 * lineHeight, 0.01);
}

TEST(LinePrinterTest, TabExactlyAtColumnStaysOnTheLine)
{
    Recorded r;
    LinePrinter& p = r.printer;
    // The first tab reaches column 10; the second finds x exactly at column 10, which is not past
    // it, so it stays on the line.
    p.tab(10);
    p.tab(10);
    p.print(QStringLiteral("a"));
    p.tab(1);  // column 1 while past it: next line, left margin
    p.print(QStringLiteral("b"));
    const auto t = r.record->texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[0].at.x(), 9 * p.averageCharWidth(), 0.01);
    EXPECT_DOUBLE_EQ(t[0].at.y(), 0);
    EXPECT_DOUBLE_EQ(t[1].at.x(), 0);
    EXPECT_GT(t[1].at.y(), 0);
}

TEST(LinePrinterTest, LongDocumentsBreakPages)
{
    Recorded r;
    // Twenty lines do not fit in 3000 twips of height, so a page break has to happen.
    r.record->pageSize = QSizeF(10000, 3000);
    for (int i = 0; i < 20; ++i)
        r.printer.printLine(QStringLiteral("line %1").arg(i));
    r.printer.endDoc();
    const auto t = r.record->texts();
    ASSERT_EQ(t.size(), 20u);
    EXPECT_GT(t.back().page, 1);
    // No line's bottom may pass the page's height.
    for (const auto& i : t)
        EXPECT_LE(i.at.y() + r.printer.textHeight(), 3000.0 + 0.01) << i.text.toStdString();
    const auto firstOnPage2 = std::find_if(t.begin(), t.end(), [](auto& i) { return i.page == 2; });
    EXPECT_DOUBLE_EQ(firstOnPage2->at.y(), 0);
}

// A line that does not fit on the page goes whole to the next one, its text at the column it had:
// a text at a tab, a column's text that the text before it sent to the next line, the rest of a
// text wrapped within its column. A new page asked for starts at the left margin.
TEST(LinePrinterTest, ALineThatStartsANewPageKeepsItsColumn)
{
    // The judgement is long enough to wrap when it starts at column 70.
    const QString judgement = QStringLiteral("Regular position of posterior part of mandible");
    struct Case {
        const char* name;
        std::function<void(LinePrinter&)> secondLine;  // ends on the line that opens page 2
        QString opening;                                // the first text of page 2
        int column;                                     // where it starts (1: the left margin)
    } const cases[] = {
        {"a text at a tab",
         [](LinePrinter& p) {
             p.printLine(QStringLiteral("b"));
             p.tab(40);
             p.printLine(QStringLiteral("cranial base"));
         },
         QStringLiteral("cranial base"), 40},
        {"a column's text on the next line",
         [](LinePrinter& p) {
             p.print(QString(50, QLatin1Char('M')));  // past column 48
             p.tab(48);
             p.printLine(QStringLiteral("82±2"));
         },
         QStringLiteral("82±2"), 48},
        {"the rest of a wrapped text",
         [&judgement](LinePrinter& p) {
             p.print(QStringLiteral("SL"));
             p.tab(70);
             p.printLine(judgement);
         },
         QString(), 70},
        {"a new page asked for",
         [](LinePrinter& p) {
             p.print(QStringLiteral("b"));
             p.tab(40);
             p.newPage();
             p.printLine(QStringLiteral("c"));
         },
         QStringLiteral("c"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorded r;
        LinePrinter& p = r.printer;
        p.setFontName(QStringLiteral("times new roman"));
        p.setFontSize(11);
        // two lines and a half to a page: the third line starts the second page
        r.record->pageSize = QSizeF(r.record->pageSize.width(), 2.5 * p.textHeight());
        p.printLine(QStringLiteral("a"));
        c.secondLine(p);
        p.endDoc();
        const auto t = r.record->texts();
        const auto opening = std::find_if(t.begin(), t.end(), [](auto& i) { return i.page == 2; });
        ASSERT_NE(opening, t.end());
        // An empty opening marks the wrapped case: page 2 then starts with a later piece of the
        // judgement, not its beginning.
        if (!c.opening.isEmpty())
            EXPECT_EQ(opening->text, c.opening);
        else
            EXPECT_TRUE(judgement.contains(opening->text) && !judgement.startsWith(opening->text))
                << opening->text.toStdString();
        EXPECT_DOUBLE_EQ(opening->at.y(), 0);
        // Column c starts (c - 1) average widths in, so column 1 is x 0.
        EXPECT_NEAR(opening->at.x(), (c.column - 1) * p.averageCharWidth(), 0.01);
        // Once a page breaks, every later text of the line stays on page 2.
        for (auto i = opening; i != t.end(); ++i)
            EXPECT_EQ(i->page, 2) << i->text.toStdString();
    }
}

TEST(LinePrinterTest, CancelledDialogGivesNoPrinterAndNoMessage)
{
    // The scripted dialogs are shared; cancelPrint queues a cancel for the next print dialog.
    auto& dlg = test::scriptDialogs();
    dlg.cancelPrint();
    EXPECT_EQ(LinePrinter::choose(), nullptr);
    EXPECT_TRUE(dlg.messages().empty());
    // Zero pending means every scripted answer was used.
    EXPECT_EQ(dlg.pending(), 0);
}

TEST(LinePrinterTest, PrinterThatCannotBeOpenedIsToldNeverSilent)
{
    auto& dlg = test::scriptDialogs();
    // A recorder that refuses to open.
    auto record = std::make_shared<PrintRecord>();
    // failOpen makes the recorder refuse to open, with this reason, which the message repeats.
    record->failOpen = QStringLiteral("offline");
    LinePrinter::recordInto(record);
    dlg.answerPrint().answerMsgBox(MsgResult::OK);
    auto p = LinePrinter::choose();
    // The redirect is reset at once, after choose has taken the recorder.
    LinePrinter::recordInto(nullptr);
    ASSERT_NE(p, nullptr);
    p->printLine(QStringLiteral("a"));
    // After the failure, further prints show no more messages.
    p->printLine(QStringLiteral("b"));  // no second message
    EXPECT_FALSE(p->endDoc());
    EXPECT_TRUE(p->failed());
    ASSERT_EQ(dlg.messages().size(), 1u);
    EXPECT_EQ(dlg.messages()[0].text, QStringLiteral("The printer cannot be opened: offline"));
    EXPECT_EQ(dlg.messages()[0].icon, MsgIcon::Critical);
    // A printer that did not open records nothing.
    EXPECT_TRUE(record->items.empty());

    // A real printer: a PDF in a folder that does not exist.
    dlg.clear();
    // The PDF cannot be written into a folder that does not exist, so the end of the document
    // fails, with one message.
    dlg.answerPrint(QStringLiteral("/nonexistent-folder/x/report.pdf")).answerMsgBox(MsgResult::OK);
    auto q = LinePrinter::choose();
    ASSERT_NE(q, nullptr);
    q->printLine(QStringLiteral("a"));
    EXPECT_FALSE(q->endDoc());
    EXPECT_EQ(dlg.messages().size(), 1u);
}

TEST(LinePrinterTest, PrintWindowRecordsTheWindowImage)
{
    auto& dlg = test::scriptDialogs();
    auto record = std::make_shared<PrintRecord>();
    LinePrinter::recordInto(record);
    QWidget w;
    w.resize(300, 200);
    dlg.answerPrint();
    // An answered dialog records the image and an end of document; a cancelled one records
    // nothing, so two items in all.
    EXPECT_TRUE(LinePrinter::printWindow(w));
    dlg.cancelPrint();
    EXPECT_FALSE(LinePrinter::printWindow(w));
    LinePrinter::recordInto(nullptr);
    ASSERT_EQ(record->items.size(), 2u);
    EXPECT_EQ(record->items[0].kind, PrintItem::Image);
    EXPECT_EQ(record->items[0].at, QPointF(0, 0));
    // The 300x200 widget comes out as 4500x3000 twips, 15 per pixel on each side.
    EXPECT_EQ(record->items[0].size, QSizeF(4500, 3000));
    EXPECT_EQ(record->items[1].kind, PrintItem::EndDoc);
    EXPECT_EQ(record->documents, 1);
}

TEST(LinePrinterTest, PrintFormLeavesOutTheMenuBarAndShrinksToThePage)
{
    auto record = std::make_shared<PrintRecord>();
    // At 15 twips per pixel the 400-pixel-wide window would be 6000 wide, twice the page, so it
    // has to shrink.
    record->pageSize = QSizeF(3000, 3000);
    LinePrinter p(std::make_unique<RecordingBackend>(record));
    QMainWindow w;
    w.menuBar()->addMenu(QStringLiteral("&Print"));
    auto* body = new QWidget;
    body->setAutoFillBackground(true);
    QPalette pal = body->palette();
    pal.setColor(QPalette::Window, Qt::green);
    body->setPalette(pal);
    w.setCentralWidget(body);
    w.resize(400, 300);
    w.show();
    const int menuHeight = w.menuBar()->height();
    p.printForm(w);
    ASSERT_TRUE(p.endDoc());
    const PrintItem& img = record->items.at(0);
    ASSERT_EQ(img.kind, PrintItem::Image);
    // The image height lacks the menu bar's height, so only the client area is printed.
    EXPECT_EQ(img.image.height(), 300 - menuHeight);
    EXPECT_EQ(img.image.pixelColor(5, 1), QColor(Qt::green)) << "the top row is the client area";
    EXPECT_LE(img.size.width(), 3000.0);
    EXPECT_LE(img.size.height(), 3000.0);
    // Shrinking keeps the client area's proportions.
    EXPECT_NEAR(img.size.width() / img.size.height(), 400.0 / (300 - menuHeight), 0.01);
}

TEST(LinePrinterTest, ReportPrintedToPdfReadsBackInOrderAndColumns)
{
    // The test needs pdftotext and is skipped without it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    auto& dlg = test::scriptDialogs();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    dlg.answerPrint(pdf);
    auto p = LinePrinter::choose();
    ASSERT_NE(p, nullptr);
    printReport(*p);
    ASSERT_TRUE(p->endDoc());
    EXPECT_TRUE(dlg.messages().empty());

    QProcess proc;
    // -layout keeps columns as runs of spaces, and "-" writes the text to standard output.
    proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(proc.waitForFinished(30000));
    const QString text = QString::fromUtf8(proc.readAllStandardOutput());
    QStringList lines;
    for (const QString& l : text.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            lines << l;
    ASSERT_GE(lines.size(), 7) << text.toStdString();
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("Quendra"));
    EXPECT_EQ(lines[1].trimmed(), QStringLiteral("Software for cephalometric analyses"));
    EXPECT_TRUE(lines[2].contains(QRegularExpression(QStringLiteral("Patient: Anna\\s+Rossi\\s+Age: 12"))))
        << lines[2].toStdString();
    // The heading, then the three rows in order with their norm and result columns aligned.
    EXPECT_TRUE(lines[3].contains(QRegularExpression(QStringLiteral("Measurement\\s+Normal\\s+Result"))))
        << lines[3].toStdString();
    const int normCol = int(lines[4].indexOf(QStringLiteral("82±2")));
    const int resultCol = int(lines[4].indexOf(QStringLiteral("81.5°")));
    // The norm must sit clearly inside the line, and the result clearly to its right, before the
    // rows are compared.
    ASSERT_GT(normCol, 3) << lines[4].toStdString();
    ASSERT_GT(resultCol, normCol + 4) << lines[4].toStdString();
    const QStringList expect[] = {{"SNA", "82±2", "81.5°"}, {"ANB", "2±2", "4.0°"}, {"SND", "76±3", "77.1°"}};
    for (int i = 0; i < 3; ++i) {
        const QString& l = lines[4 + i];
        EXPECT_TRUE(l.trimmed().startsWith(expect[i][0])) << l.toStdString();
        // Columns may differ by one character in the extracted text.
        EXPECT_NEAR(l.indexOf(expect[i][1]), normCol, 1) << text.toStdString();
        EXPECT_NEAR(l.indexOf(expect[i][2]), resultCol, 1) << l.toStdString();
    }
}

// A text that would run past the right edge goes on below where it began, broken between words;
// a word wider than all the room there is broken by characters; nothing passes the edge and
// nothing is lost.
TEST(LinePrinterTest, TextPastTheRightEdgeGoesOnBelowWhereItBegan)
{
    struct Case {
        const char* name;
        int column;
        QString text;
        // byWords tells how the pieces are joined back: with one space between, or run together
        // when a word was broken by characters.
        bool byWords;
    } const cases[] = {
        {"judgement in the last column", 70,
         QStringLiteral("Forward rotation of mandible in relation to cranial base"), true},
        {"one long word", 70, QString(80, QLatin1Char('W')), false},
        {"long line from the margin (the tab goes to the next line)", 1,
         QStringLiteral("Software for cephalometric analyses and clinical treatment of orthodontic "
                        "patient, printed twice: Software for cephalometric analyses and clinical "
                        "treatment of orthodontic patient"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorded r;
        LinePrinter& p = r.printer;
        p.setFontName(QStringLiteral("times new roman"));
        p.setFontSize(11);
        p.print(QStringLiteral("Title"));
        p.tab(c.column);
        // start is x after the tab, where every continued piece must begin; in the third case the
        // tab goes to the next line, so it is the margin.
        const double start = p.currentX();
        p.printLine(c.text);
        const double right = r.record->pageSize.width();
        const auto t = r.record->texts();
        ASSERT_GE(t.size(), 3u);
        QString joined;
        double lastTop = -1;
        // Index 1 skips "Title"; each later piece must start at start, lower than the one before,
        // and end within half a twip of the right edge.
        for (size_t i = 1; i < t.size(); ++i) {
            EXPECT_NEAR(t[i].at.x(), start, 0.01);
            EXPECT_GT(t[i].at.y(), lastTop);
            lastTop = t[i].at.y();
            // textWidth measures in the current font, so it is the 11 pt the pieces were printed
            // in.
            p.setFontSize(11);
            EXPECT_LE(t[i].at.x() + p.textWidth(t[i].text), right + 0.5) << t[i].text.toStdString();
            joined += c.byWords && !joined.isEmpty() ? QStringLiteral(" ") + t[i].text : t[i].text;
        }
        // Rejoining the pieces must give the whole text back, so nothing is lost at the breaks.
        EXPECT_EQ(joined, c.text);
    }
}

TEST(LinePrinterTest, ColumnsNarrowToFitTheirWidestTextAndNoFurther)
{
    Recorded r;
    LinePrinter& p = r.printer;
    p.setFontName(QStringLiteral("times new roman"));
    p.setFontSize(11);
    const double average = p.averageCharWidth();
    const double page = r.record->pageSize.width();
    // fitColumns(n, text) checks whether text fits from column n to the right edge; "short" fits,
    // so the column width stays the font's average.
    p.fitColumns(10, QStringLiteral("short"));  // fits already: columns stay as wide as they were
    EXPECT_DOUBLE_EQ(p.columnWidth(), average);
    const QString heading = QStringLiteral("Diagnosis based on single value, and more words after it");
    p.fitColumns(70, heading);
    EXPECT_LT(p.columnWidth(), average);
    // 69 columns before column 70, plus the heading, now reach exactly the page's width.
    EXPECT_NEAR(69 * p.columnWidth() + p.textWidth(heading), page, 0.5);
    const double fitted = p.columnWidth();
    p.fitColumns(70, QStringLiteral("x"));  // a narrower text never widens them again
    EXPECT_DOUBLE_EQ(p.columnWidth(), fitted);
    // The third argument is the least scale: a text that cannot fit stops the columns at 0.6 of
    // the average.
    p.fitColumns(70, QString(400, QLatin1Char('W')), 0.6);  // no narrower than the least scale
    EXPECT_NEAR(p.columnWidth(), 0.6 * average, 1e-9);
    // Every font of the document keeps the same proportion.
    p.setFontSize(18);
    // The scale is kept as a proportion, so at 18 pt the column is still 0.6 of that font's
    // average width.
    EXPECT_NEAR(p.columnWidth(), 0.6 * p.averageCharWidth(), 1e-9);
    p.print(QStringLiteral("a"));
    p.tab(36);
    p.print(QStringLiteral("b"));
    const auto t = r.record->texts();
    ASSERT_EQ(t.size(), 2u);
    // tab(36) lands 35 columns in, each 0.6 of the 18 pt average.
    EXPECT_NEAR(t[1].at.x(), 35 * 0.6 * p.averageCharWidth(), 0.01);
}
