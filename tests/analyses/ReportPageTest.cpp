// Every printed report stays whole inside the page: on A4 and on Letter, with long letterhead
// lines and the longest judgements in the cells, every text of the report is printed, in order,
// and no word comes closer than 10 mm to an edge of the paper.
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include "analyses/ReportForm.h"
#include "analyses/ResultsRun.h"
#include "diagnosis/core/ComparativePrint.h"
#include "diagnosis/core/ComparativeRows.h"
#include "diagnosis/frmZav.h"
#include "support/PdfWords.h"

#include "analyses/ResultsRoadFixture.h"

using namespace quendra;
using namespace quendra::analyses;
using test::ResultsRoad;

namespace {

struct Paper {
    const char* name;
    QPageSize::PageSizeId size;
};
const Paper Papers[] = {{"A4", QPageSize::A4}, {"Letter", QPageSize::Letter}};

struct Analysis {
    const char* name;
    QCheckBox* frmMetodica::*box;
    Report report;
};
const Analysis Analyses[] = {{"Steiner", &frmMetodica::CheckStainer, Report::Steiner},
                    {"Downs", &frmMetodica::CheckDowns, Report::Downs},
                    {"McNamara", &frmMetodica::CheckMcNamara, Report::McNamara},
                    {"Ricketts", &frmMetodica::CheckRicketts, Report::Ricketts}};

ReportForm& reportWindow(Report r)
{
    switch (r) {
    case Report::Steiner: return Forms::get<frmSteiner>();
    case Report::Downs: return Forms::get<frmDowns>();
    case Report::McNamara: return Forms::get<frmMcNamara>();
    case Report::Ricketts: return Forms::get<frmRicketts>();
    case Report::Comparative: break;
    }
    return Forms::get<frmSteiner>();
}

// Letterhead lines of a real practice's length: the first one longer than the room before the
// second column.
const QString Letterhead[] = {
    QStringLiteral("Studio Dentistico Associato Dott.ssa Maria Grazia Bellini"),
    QStringLiteral("Via Giuseppe Garibaldi 128, 40124 Bologna (BO)"),
    QStringLiteral("Specialista in Ortognatodonzia"),
    QStringLiteral("Tel. 051 234 5678 - studio.bellini@example.com")};

// The longest judgement of the built-in analyses, written into every diagnosis cell of one run.
const QString LongestJudgement =
    QStringLiteral("Forward rotation of mandible in relation to cranial base");

}  // namespace

TEST_F(ResultsRoad, EveryReportPrintsWholeInsideTheMarginsOfA4AndLetter)
{
    if (!test::havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    auto& head = patients::Letterhead::instance();
    for (int i = 0; i < 4; ++i)
        head.setLine(i + 1, Letterhead[i]);
    frmFine& hub = walkToHub(&frmMetodica::CheckStainer);
    QTemporaryDir dir;
    for (const Analysis& run : Analyses) {
        choose(run.box);
        Forms::show(hub);
        ASSERT_EQ(hub.CmdRisultati_Click(), RunOutcome::Drawn) << run.name;
        ReportModel& cells = reportModel(run.report);
        // One row keeps its own judgement; the others get the longest one.
        const auto rows = reportRows(run.report);
        for (size_t i = 1; i < rows.size(); ++i)
            cells.setText(QString::fromUtf8(rows[i].diagnosisLabel), LongestJudgement);
        ReportForm& w = reportWindow(run.report);
        w.showReport();
        for (const Paper& paper : Papers) {
            SCOPED_TRACE(std::string(run.name) + " on " + paper.name);
            const QString pdf = dir.filePath(QString::fromLatin1(run.name) + paper.name + ".pdf");
            dlg->answerPrintWith(pdf, [&paper](QPrinter& p) { p.setPageSize(QPageSize(paper.size)); });
            w.CommandStampa_Click();
            const test::PdfWords words = test::readPdfWords(pdf);
            ASSERT_TRUE(words.read);
            ASSERT_FALSE(words.pages.empty());
            const QSizeF expected = QPageSize(paper.size).size(QPageSize::Point);
            EXPECT_NEAR(words.pages[0].width(), expected.width(), 1.0);
            EXPECT_NEAR(words.pages[0].height(), expected.height(), 1.0);
            const QStringList outside = words.outsideMargins(10.0);
            EXPECT_TRUE(outside.isEmpty()) << outside.join(QStringLiteral("\n")).toStdString();

            QStringList texts = {
                QStringLiteral("Quendra"),
                QStringLiteral("Software for cephalometric analyses and clinical treatment of "
                               "orthodontic patient"),
                QStringLiteral("Methodology: ") + cells.text(QStringLiteral("lblLabels(2)")),
                QStringLiteral("X-Ray date: ") + CurrentPatient::xrayDate(),
                QStringLiteral("Patient: ") + CurrentPatient::firstName() + QStringLiteral(" ") +
                    CurrentPatient::surname(),
                QStringLiteral("Measurement Normal Result Diagnosis based on single value")};
            for (const QString& line : Letterhead)
                texts << line;
            for (const ReportRow& row : rows) {
                texts << QString::fromUtf8(row.title)
                      << cells.normCaption(row) + toleranceText(row)
                      << cells.text(QString::fromUtf8(row.resultLabel)) + QString::fromUtf8(row.unit)
                      << cells.text(QString::fromUtf8(row.diagnosisLabel));
            }
            for (const QString& t : texts)
                EXPECT_TRUE(words.contains(t)) << t.toStdString();
        }
    }
    EXPECT_TRUE(dlg->unexpected().empty()) << dlg->unexpected().join(" | ").toStdString();
}

// The comparative report of the demonstration patient, every row judged with its longest text.
TEST_F(ResultsRoad, ComparativeReportPrintsWholeInsideTheMarginsOfA4AndLetter)
{
    if (!test::havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    auto& head = patients::Letterhead::instance();
    for (int i = 0; i < 4; ++i)
        head.setLine(i + 1, Letterhead[i]);
    frmFine& hub = walkToHub(&frmMetodica::CheckZavro);
    ASSERT_EQ(hub.CmdRisultati_Click(), RunOutcome::Drawn);
    auto& rows = diagnosis::comparativeRowsModel();
    for (const diagnosis::ComparativeRow& r : diagnosis::comparativeRows()) {
        QString longest = r.normalString();
        for (const QString& t : {r.lowString(), r.highString()})
            if (t.size() > longest.size())
                longest = t;
        rows.setText(QString::fromUtf8(r.diagnosisLabel), longest);
    }
    auto& zav = Forms::show<frmZav>();
    QTemporaryDir dir;
    for (const Paper& paper : Papers) {
        SCOPED_TRACE(paper.name);
        const QString pdf = dir.filePath(QString::fromLatin1(paper.name) + ".pdf");
        dlg->answerPrintWith(pdf, [&paper](QPrinter& p) { p.setPageSize(QPageSize(paper.size)); });
        zav.CommandStampa->click();
        const test::PdfWords words = test::readPdfWords(pdf);
        ASSERT_TRUE(words.read);
        const QStringList outside = words.outsideMargins(10.0);
        EXPECT_TRUE(outside.isEmpty()) << outside.join(QStringLiteral("\n")).toStdString();
        QStringList texts = {QStringLiteral("Quendra"),
                             QStringLiteral("Methodology: Comparative analyses"),
                             QStringLiteral("Measurement Normal Result Diagnosis based on single value"),
                             QStringLiteral("SKELETAL VERTICAL DIMENSION"),
                             QStringLiteral("DENTO DENTAL AND DENTO BASAL RELATIONS"),
                             QStringLiteral("PROFILE AESTHETICS RATIO"),
                             QStringLiteral("GROWTH ANALYSIS")};
        for (const QString& line : Letterhead)
            texts << line;
        for (const diagnosis::PrintedRow& p : diagnosis::printedRows()) {
            const diagnosis::PrintedRowTexts t = diagnosis::printedRow(rows, p.row, true);
            texts << t.title << t.norm << t.result << t.diagnosis;
        }
        for (const QString& t : texts)
            EXPECT_TRUE(words.contains(t)) << t.toStdString();
    }
    EXPECT_TRUE(dlg->unexpected().empty()) << dlg->unexpected().join(" | ").toStdString();
}

#include <QFontMetricsF>
#include <QScopeGuard>
#include "common/NumberText.h"
#include "platform/LinePrinter.h"

namespace {

// The pairs of texts of a report's rows printed on one line where the text at a column begins
// less than a blank after the end of the text before it ("116.1±5" touching "71.3mm" reads as
// 116.1±571.3mm), named "before|after". Only lines that carry a row's title or norm are looked
// at; `units` are printed on from the result before them, part of its text.
QStringList touchingColumns(const PrintRecord& record, const QStringList& rowTexts, const QStringList& units)
{
    // measured as the printer lays out: in twips, at 1440 dots an inch
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(qRound(1440 / 0.0254));
    probe.setDotsPerMeterY(qRound(1440 / 0.0254));
    std::map<std::pair<int, double>, std::vector<const PrintItem*>> lines;
    for (const PrintItem& i : record.items)
        if (i.kind == PrintItem::Text)
            lines[{i.page, i.at.y()}].push_back(&i);
    QStringList touching;
    for (auto& [where, items] : lines) {
        if (std::none_of(items.begin(), items.end(), [&](const PrintItem* i) { return rowTexts.contains(i->text); }))
            continue;
        std::sort(items.begin(), items.end(), [](const PrintItem* a, const PrintItem* b) { return a->at.x() < b->at.x(); });
        for (size_t k = 1; k < items.size(); ++k) {
            const PrintItem& a = *items[k - 1];
            const PrintItem& b = *items[k];
            if (units.contains(b.text))
                continue;
            QFont f(a.fontName);
            f.setPointSizeF(a.fontSize);
            f.setBold(a.bold);
            f.setItalic(a.italic);
            const QFontMetricsF fm(f, &probe);
            const double end = a.at.x() + fm.horizontalAdvance(a.text);
            if (b.at.x() < end + fm.horizontalAdvance(QLatin1Char(' ')) - 1.0)
                touching << a.text + QLatin1Char('|') + b.text;
        }
    }
    return touching;
}

// Norms of the widest the tables hold: three digits and a decimal before the tolerance.
const QString WidestNorm = formatOneDecimal(116.1);

}  // namespace

// A printed column's text never reaches the next column, in each of the five reports, with the
// widest norms: a norm that would is followed by its result on its own line. The printed norms
// and results are those the report's cells hold.
TEST_F(ResultsRoad, NoPrintedColumnRunsIntoTheNext)
{
    struct Printed {
        const char* name;
        Report report;
    };
    const Printed reports[] = {{"Steiner", Report::Steiner},   {"Downs", Report::Downs},
                               {"McNamara", Report::McNamara}, {"Ricketts", Report::Ricketts},
                               {"Comparative", Report::Comparative}};
    auto record = std::make_shared<PrintRecord>();
    LinePrinter::recordInto(record);
    const auto stopRecording = qScopeGuard([] { LinePrinter::recordInto(nullptr); });
    frmFine& hub = walkToHub(&frmMetodica::CheckStainer);
    for (const Printed& run : reports) {
        SCOPED_TRACE(run.name);
        *record = PrintRecord{};
        QStringList rowTexts;
        QStringList norms;
        QStringList units;
        if (run.report == Report::Comparative) {
            choose(&frmMetodica::CheckZavro);
            Forms::show(hub);
            ASSERT_EQ(hub.CmdRisultati_Click(), RunOutcome::Drawn);
            auto& rows = diagnosis::comparativeRowsModel();
            for (const diagnosis::ComparativeRow& r : diagnosis::comparativeRows())
                if (r.normByDriver)
                    rows.setText(QString::fromUtf8(r.normLabel), WidestNorm);
            for (const diagnosis::PrintedRow& p : diagnosis::printedRows()) {
                const diagnosis::PrintedRowTexts t = diagnosis::printedRow(rows, p.row, true);
                rowTexts << t.title << t.norm;
                norms << t.norm;
            }
            dlg->answerPrint();
            Forms::show<frmZav>().CommandStampa->click();
        } else {
            for (const Analysis& a : Analyses)
                if (a.report == run.report)
                    choose(a.box);
            Forms::show(hub);
            ASSERT_EQ(hub.CmdRisultati_Click(), RunOutcome::Drawn);
            ReportModel& cells = reportModel(run.report);
            for (const ReportRow& row : reportRows(run.report)) {
                if (!cells.normCaption(row).isEmpty())
                    cells.setText(QString::fromUtf8(row.normLabel), WidestNorm);
                rowTexts << QString::fromUtf8(row.title) << cells.normCaption(row) + toleranceText(row);
                norms << cells.normCaption(row) + toleranceText(row);
                units << QString::fromUtf8(row.unit);
            }
            ReportForm& w = reportWindow(run.report);
            w.showReport();
            dlg->answerPrint();
            w.CommandStampa_Click();
        }
        ASSERT_TRUE(record->ended);
        // the norms printed are the cells' own
        QStringList printed;
        for (const PrintItem& i : record->texts())
            printed << i.text;
        for (const QString& n : norms)
            EXPECT_TRUE(printed.contains(n)) << n.toStdString();
        const QStringList touching = touchingColumns(*record, rowTexts, units);
        EXPECT_TRUE(touching.isEmpty()) << touching.join(QStringLiteral("\n")).toStdString();
    }
    EXPECT_TRUE(dlg->unexpected().empty()) << dlg->unexpected().join(" | ").toStdString();
}

#include "diagnosis/frmDiagnosi.h"
#include "intake/frmMain.h"
#include "patients/frmElenco.h"
#include "tracing/frmTrace.h"

// The printouts that print a window as shown (the card, the patient list, the diagnostic report,
// the tracing) and the image window's pictures, the largest one at its own size too: nothing on
// any page comes closer than 10 mm to the paper's edge, on A4 and on Letter.
TEST_F(ResultsRoad, WindowPrintoutsKeepTheMarginsOfA4AndLetter)
{
    if (!test::havePdfToPpm())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    frmFine& hub = walkToHub(&frmMetodica::CheckZavro);
    ASSERT_EQ(hub.CmdRisultati_Click(), RunOutcome::Drawn);
    QImage big(2400, 3600, QImage::Format_RGB32);
    big.fill(Qt::black);
    QTemporaryDir dir;
    for (const Paper& paper : Papers) {
        const auto print = [&](const char* name, const std::function<void()>& command) {
            SCOPED_TRACE(std::string(name) + " on " + paper.name);
            const QString pdf = dir.filePath(QString::fromLatin1(name) + paper.name + ".pdf");
            dlg->answerPrintWith(pdf, [&paper](QPrinter& p) { p.setPageSize(QPageSize(paper.size)); });
            command();
            ASSERT_TRUE(QFileInfo::exists(pdf));
            const QStringList inked = test::inkNearTheEdges(pdf, 10.0);
            EXPECT_TRUE(inked.isEmpty()) << inked.join(QStringLiteral("\n")).toStdString();
        };
        print("card", [] { Forms::show<frmScheda>().Print(); });
        print("list", [] { Forms::show<frmElenco>().print(); });
        print("diagnosis", [] { Forms::show<frmDiagnosi>().printCommand(); });
        print("tracing", [] { Forms::show<frmTrace>().mnuStampa_Click(); });
        frmMain& images = Forms::show<frmMain>();
        images.importPicture(big);
        print("picture", [&] { images.mnuFilePrint[0]->trigger(); });
        print("picturecentred", [&] { images.mnuFilePrint[1]->trigger(); });
        print("picturefitted", [&] { images.mnuFilePrint[2]->trigger(); });
        Forms::unload(images);
    }
    EXPECT_TRUE(dlg->unexpected().empty()) << dlg->unexpected().join(" | ").toStdString();
}

namespace {

// The printable area of a paper as the print road lays it out (a PDF printer's own margins
// widened to the least every print keeps), in twips.
QSizeF printableTwips(QPageSize::PageSizeId paper)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(paper));
    keepMinimumMargins(printer);
    return printer.pageLayout().paintRect(QPageLayout::Inch).size() * 1440.0;
}

// A printed text as the page shows it: what, where across, on which page.
struct PlacedText {
    QString text;
    double x;
    int page;
};

std::vector<PlacedText> placedTexts(const PrintRecord& record)
{
    std::vector<PlacedText> out;
    for (const PrintItem& i : record.texts())
        out.push_back({i.text, i.at.x(), i.page});
    return out;
}

}  // namespace

// A line that starts a new page keeps its column there: every text of the five reports, on A4,
// Letter and A5, with the demonstration patient's values and with the widest ones, is printed at
// the x it has when the whole report stands on one page of the same width (its column, or the
// indent its wrapped text goes on at), and the texts are the same, in the same order (the cells'
// own). Among them are pages that open with a column's text or the rest of a wrapped judgement.
TEST_F(ResultsRoad, PrintedTextKeepsItsColumnOnEveryPage)
{
    struct Printed {
        const char* name;
        Report report;
        QCheckBox* frmMetodica::*box;
    };
    const Printed reports[] = {{"Steiner", Report::Steiner, &frmMetodica::CheckStainer},
                               {"Downs", Report::Downs, &frmMetodica::CheckDowns},
                               {"McNamara", Report::McNamara, &frmMetodica::CheckMcNamara},
                               {"Ricketts", Report::Ricketts, &frmMetodica::CheckRicketts},
                               {"Comparative", Report::Comparative, &frmMetodica::CheckZavro}};
    const Paper papers[] = {{"A4", QPageSize::A4}, {"Letter", QPageSize::Letter}, {"A5", QPageSize::A5}};
    auto record = std::make_shared<PrintRecord>();
    LinePrinter::recordInto(record);
    const auto stopRecording = qScopeGuard([] { LinePrinter::recordInto(nullptr); });
    frmFine& hub = walkToHub(&frmMetodica::CheckStainer);
    int pagesOpeningInAColumn[2] = {0, 0};  // with the demonstration values, with the widest
    for (const Printed& run : reports) {
        choose(run.box);
        Forms::show(hub);
        ASSERT_EQ(hub.CmdRisultati_Click(), RunOutcome::Drawn) << run.name;
        const auto print = [&] {
            const QSizeF page = record->pageSize;
            *record = PrintRecord{};
            record->pageSize = page;
            dlg->answerPrint();
            if (run.report == Report::Comparative) {
                Forms::show<frmZav>().CommandStampa->click();
            } else {
                ReportForm& w = reportWindow(run.report);
                w.showReport();
                w.CommandStampa_Click();
            }
            EXPECT_TRUE(record->ended);
        };
        for (const bool wide : {false, true}) {
            if (wide) {
                auto& head = patients::Letterhead::instance();
                for (int i = 0; i < 4; ++i)
                    head.setLine(i + 1, Letterhead[i]);
                if (run.report == Report::Comparative) {
                    auto& rows = diagnosis::comparativeRowsModel();
                    for (const diagnosis::ComparativeRow& r : diagnosis::comparativeRows()) {
                        if (r.normByDriver)
                            rows.setText(QString::fromUtf8(r.normLabel), WidestNorm);
                        rows.setText(QString::fromUtf8(r.diagnosisLabel), LongestJudgement);
                    }
                } else {
                    ReportModel& cells = reportModel(run.report);
                    for (const ReportRow& row : reportRows(run.report)) {
                        if (!cells.normCaption(row).isEmpty())
                            cells.setText(QString::fromUtf8(row.normLabel), WidestNorm);
                        cells.setText(QString::fromUtf8(row.diagnosisLabel), LongestJudgement);
                    }
                }
            }
            for (const Paper& paper : papers) {
                SCOPED_TRACE(std::string(run.name) + (wide ? " wide on " : " on ") + paper.name);
                const QSizeF area = printableTwips(paper.size);
                record->pageSize = QSizeF(area.width(), 1e9);
                print();
                const std::vector<PlacedText> onePage = placedTexts(*record);
                record->pageSize = area;
                print();
                const std::vector<PlacedText> paged = placedTexts(*record);
                ASSERT_EQ(paged.size(), onePage.size());
                for (size_t i = 0; i < paged.size(); ++i) {
                    EXPECT_EQ(paged[i].text, onePage[i].text);
                    EXPECT_NEAR(paged[i].x, onePage[i].x, 0.01)
                        << paged[i].text.toStdString() << " on page " << paged[i].page;
                    if (i > 0 && paged[i].page != paged[i - 1].page && paged[i].x > 0)
                        ++pagesOpeningInAColumn[wide ? 1 : 0];
                }
                for (const PrintItem& i : record->texts())
                    EXPECT_LE(i.at.y(), area.height()) << i.text.toStdString();
            }
        }
    }
    // the roads were taken: pages that open with a text in a column, not at the margin
    EXPECT_GT(pagesOpeningInAColumn[0], 0);
    EXPECT_GT(pagesOpeningInAColumn[1], 0);
    EXPECT_TRUE(dlg->unexpected().empty()) << dlg->unexpected().join(" | ").toStdString();
}
