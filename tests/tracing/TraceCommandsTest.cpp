// The tracing form's commands on the demonstration patient with a Downs trace drawn: the report,
// the print (to PDF: the page holds the form without its toolbar, ID box, navigator and move
// buttons, which get their own visibility back), "&Edit" into the image window, the navigation,
// the tracing surface's mouse and the toolbar's dispatch by key.
#include <QEvent>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "analyses/ReportForm.h"
#include "analyses/ResultsRoadFixture.h"
#include "analyses/frmFine.h"
#include "diagnosis/frmZav.h"
#include "intake/frmMain.h"
#include "intake/port/ImageWindowLinks.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmCerca.h"
#include "patients/frmElenco.h"
#include "patients/frmInizio.h"
#include "platform/Clipboard.h"
#include "platform/LinePrinter.h"
#include "platform/PlatformTexts.h"
#include "tracing/frmSovrapp.h"
#include "tracing/frmTrace.h"

namespace quendra::test {
namespace {

template <typename T>
bool shown()
{
    T* f = Forms::ifLoaded<T>();
    return f && f->isVisible();
}

bool superimpositionLoaded()
{
    return Forms::ifLoaded<frmSovrapp>() != nullptr;
}

// Counts the hide events of the widgets it watches.
struct HideCounter : QObject {
    int hides = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

class TraceCommands : public ResultsRoad {
protected:
    // The tracing form on screen with the Downs trace of the demonstration patient, and a
    // superimposition dialog loaded (hidden) so that its unloading can be seen.
    frmTrace& traceWithDowns()
    {
        frmFine& hub = walkToHub(&frmMetodica::CheckDowns);
        EXPECT_EQ(hub.CmdRisultati_Click(), analyses::RunOutcome::Drawn);
        auto& trace = Forms::get<frmTrace>();
        EXPECT_TRUE(trace.isVisible());
        EXPECT_EQ(trace.txtFields[9]->text(), "4");
        Forms::get<frmSovrapp>();
        dlg->clear();  // the road's own questions
        return trace;
    }

    static void again(frmTrace& trace)
    {
        Forms::show(trace);
        Forms::get<frmSovrapp>();
    }

    static std::vector<QWidget*> hiddenForPrint(frmTrace& t)
    {
        return {t.txtFields[9], t.navigator, t.tbToolBar, t.cmdDX, t.cmdSX,
                t.cmdSu,        t.cmdGIU,    t.CmdRuotaAntior, t.CmdRuotaOrario};
    }

    static std::vector<bool> hiddenStates(frmTrace& t)
    {
        std::vector<bool> out;
        for (QWidget* w : hiddenForPrint(t))
            out.push_back(w->isHidden());
        return out;
    }

    // What the printed page should show: the client area with those controls hidden.
    static QImage expectedPage(frmTrace& t)
    {
        const std::vector<bool> before = hiddenStates(t);
        const auto widgets = hiddenForPrint(t);
        for (QWidget* w : widgets)
            w->hide();
        QImage img = t.centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (size_t i = 0; i < widgets.size(); ++i)
            widgets[i]->setHidden(before[i]);
        return img;
    }
};

// The images a PDF holds, extracted as PNG files.
QList<QImage> pdfImages(const QString& pdf, const QString& folder)
{
    QProcess proc;
    proc.start(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, folder + QStringLiteral("/img")});
    EXPECT_TRUE(proc.waitForFinished(30000));
    QList<QImage> out;
    for (int i = 0;; ++i) {
        const QString f = folder + QStringLiteral("/img-%1.png").arg(i, 3, 10, QLatin1Char('0'));
        QImage img(f);
        if (img.isNull())
            break;
        out << img.convertToFormat(QImage::Format_RGB32);
    }
    return out;
}

// Mean difference per channel of two pictures of the same size (PDF pictures may be compressed
// with loss).
double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

TEST_F(TraceCommands, ReportFromMenuDoubleClickAndToolbarOpensTheChosenReportOnly)
{
    frmTrace& trace = traceWithDowns();
    const std::pair<const char*, std::function<void()>> triggers[] = {
        {"menu", [&] { trace.mnuReport->trigger(); }},
        {"double click", [&] { QTest::mouseDClick(trace.Picture1, Qt::LeftButton, {}, QPoint(50, 50)); }},
        {"toolbar", [&] { trace.toolbarButton("Report")->trigger(); }},
    };
    for (const auto& [name, run] : triggers) {
        SCOPED_TRACE(name);
        again(trace);
        run();
        EXPECT_TRUE(shown<frmDowns>());
        EXPECT_FALSE(trace.isVisible());
        EXPECT_FALSE(superimpositionLoaded());
        EXPECT_EQ(Forms::get<frmDowns>().Data1->value(QStringLiteral("ID")).toString(), "4");
        Forms::hide(Forms::get<frmDowns>());
    }

    // Only the comparative box: the comparative report alone.
    choose(&frmMetodica::CheckZavro);
    again(trace);
    trace.mnuReport->trigger();
    EXPECT_TRUE(shown<frmZav>());
    EXPECT_FALSE(shown<frmDowns>());
    EXPECT_FALSE(trace.isVisible());
    Forms::hide(Forms::get<frmZav>());

    // No box ticked: the superimposition dialog goes, the tracing form stays.
    Forms::get<frmMetodica>().CheckZavro->setChecked(false);
    for (const auto& [name, run] : triggers) {
        SCOPED_TRACE(name);
        again(trace);
        run();
        EXPECT_TRUE(trace.isVisible());
        EXPECT_FALSE(superimpositionLoaded());
        EXPECT_FALSE(shown<frmZav>());
        EXPECT_FALSE(shown<frmDowns>());
    }
    EXPECT_TRUE(dlg->messages().empty()) << messageTextsOf(*dlg);
}

// The page is the form as shown, without the toolbar, the ID box, the navigator and the move
// buttons; afterwards each of them is as it was before, the move buttons hidden or shown.
TEST_F(TraceCommands, PrintPutsTheFormOnOnePageAndGivesBackEachControlsVisibility)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
        GTEST_SKIP() << "pdfimages (poppler-utils) is not installed";
    frmTrace& trace = traceWithDowns();
    const struct {
        const char* name;
        bool moveButtonsHidden;
        std::function<void()> print;
    } cases[] = {
        {"toolbar, buttons shown", false, [&] { trace.toolbarButton("Print")->trigger(); }},
        {"menu entry, buttons hidden", true, [&] { trace.mnuStampa_Click(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        again(trace);
        for (QPushButton* b : {trace.cmdDX, trace.cmdSX, trace.cmdSu, trace.cmdGIU, trace.CmdRuotaAntior,
                               trace.CmdRuotaOrario})
            b->setHidden(c.moveButtonsHidden);
        const std::vector<bool> before = hiddenStates(trace);
        const QImage expected = expectedPage(trace);
        // the page differs from the window with its toolbar
        ASSERT_NE(expected, trace.centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("trace.pdf"));
        dlg->answerPrint(pdf);
        c.print();
        EXPECT_EQ(dlg->pending(), 0);
        EXPECT_TRUE(dlg->messages().empty()) << messageTextsOf(*dlg);
        EXPECT_FALSE(superimpositionLoaded());
        EXPECT_TRUE(trace.isVisible());
        EXPECT_EQ(hiddenStates(trace), before);

        const QList<QImage> images = pdfImages(pdf, dir.path());
        ASSERT_EQ(images.size(), 1);
        ASSERT_EQ(images[0].size(), expected.size());
        EXPECT_LT(meanDifference(images[0], expected), 2.0);
    }
}

TEST_F(TraceCommands, PrintCancelledHidesAndPrintsNothingAndAFailedPrinterIsTold)
{
    frmTrace& trace = traceWithDowns();
    HideCounter counter;
    for (QWidget* w : hiddenForPrint(trace))
        w->installEventFilter(&counter);
    auto record = std::make_shared<PrintRecord>();
    LinePrinter::recordInto(record);

    dlg->cancelPrint();
    trace.toolbarButton("Print")->trigger();
    EXPECT_EQ(counter.hides, 0);
    EXPECT_EQ(record->documents, 0);
    EXPECT_TRUE(record->items.empty());
    EXPECT_FALSE(superimpositionLoaded());
    EXPECT_TRUE(dlg->messages().empty());
    // The File menu's hidden "&Print" is the same command.
    Forms::get<frmSovrapp>();
    dlg->cancelPrint();
    trace.mnuStampa->trigger();
    EXPECT_EQ(dlg->pending(), 0);
    EXPECT_FALSE(superimpositionLoaded());

    // A printer that cannot be opened: told once, and every control is given back.
    trace.cmdSu->hide();
    counter.hides = 0;
    const std::vector<bool> before = hiddenStates(trace);
    record->failOpen = QStringLiteral("out of paper");
    dlg->answerPrint().answerMsgBox(MsgResult::OK);
    trace.mnuStampa_Click();
    LinePrinter::recordInto(nullptr);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_TRUE(dlg->messages()[0].text.startsWith(platform::texts::PrinterNotOpened));
    EXPECT_EQ(dlg->messages()[0].icon, MsgIcon::Critical);
    EXPECT_GT(counter.hides, 0);
    EXPECT_EQ(hiddenStates(trace), before);
    EXPECT_FALSE(record->ended);
}

// "&Edit": the tracing surface's picture (not the working tracing in front of it) becomes the
// image window's picture, with its buttons enabled and the patient of the tracing form.
TEST_F(TraceCommands, EditHandsTheTracingSurfaceToTheImageWindow)
{
    frmTrace& trace = traceWithDowns();
    EXPECT_TRUE(trace.mnucopia->isEnabled());
    trace.mnufreefile->trigger();  // PicDis in front
    ASSERT_TRUE(trace.picDisInFront());
    trace.PicDis->line(1, 1, 40, 40, QColor(0, 255, 0));
    Forms::get<frmSovrapp>();
    const QImage surface = trace.Picture1->image().convertToFormat(QImage::Format_RGB32);

    trace.mnucopia->trigger();
    EXPECT_TRUE(dlg->messages().empty()) << messageTextsOf(*dlg);
    ASSERT_TRUE(shown<frmMain>());
    frmMain& w = Forms::get<frmMain>();
    EXPECT_EQ(w.picture().convertToFormat(QImage::Format_RGB32), surface);
    EXPECT_TRUE(w.Command17->isEnabled());
    // "Superimposition" too, as far as the drawing editor is part of the program.
    EXPECT_EQ(w.Command21->isEnabled(), bool(frmMain::links().superimposition));
    EXPECT_TRUE(w.Command29tara->isEnabled());
    EXPECT_TRUE(w.Command26->isEnabled());
    // "Enlarge Windows" is enabled as far as its window is part of the program.
    EXPECT_EQ(w.Command14->isEnabled(), bool(frmMain::links().enlargeWindows));
    EXPECT_EQ(w.Label1->text(), trace.Label7[0]->text());
    EXPECT_EQ(w.Label2->text(), trace.Label7[1]->text());
    EXPECT_EQ(w.Label3->text(), "4");
    for (QLabel* l : {w.Label1, w.Label2, w.Label3})
        EXPECT_FALSE(l->isHidden());
    EXPECT_FALSE(trace.Label7[0]->text().isEmpty());
    EXPECT_FALSE(trace.isVisible());
    EXPECT_FALSE(superimpositionLoaded());
}

// A clipboard that cannot be written: the message, and nothing else happens.
TEST_F(TraceCommands, EditWithABusyClipboardSaysSoAndStays)
{
    frmTrace& trace = traceWithDowns();
    Clipboard::simulateBusy(true);
    dlg->answerMsgBox(MsgResult::OK);
    trace.mnucopia->trigger();
    Clipboard::simulateBusy(false);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, QStringLiteral("Clipboard temporarily engaged in another operation! "));
    EXPECT_EQ(dlg->messages()[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(trace.isVisible());
    EXPECT_FALSE(shown<frmMain>());
    EXPECT_TRUE(superimpositionLoaded());
}

// The image window's import finds the clipboard engaged: the same message; the image window
// stays shown beside the tracing form, nothing else is done.
TEST_F(TraceCommands, EditWhoseImportFindsTheClipboardEngagedSaysSo)
{
    frmTrace& trace = traceWithDowns();
    imagewindow::links::importClipboardPicture = [] { return imagewindow::ClipboardImport::ClipboardBusy; };
    dlg->answerMsgBox(MsgResult::OK);
    trace.mnucopia->trigger();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, platform::texts::ClipboardBusy);
    EXPECT_EQ(dlg->messages()[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(shown<frmMain>());
    EXPECT_TRUE(trace.isVisible());
    EXPECT_TRUE(superimpositionLoaded());
    EXPECT_TRUE(Forms::get<frmMain>().Label3->isHidden() || Forms::get<frmMain>().Label3->text() != "4");
}

TEST_F(TraceCommands, NavigationHidesTheFormShowsItsWindowAndClosesTheSuperimposition)
{
    frmTrace& trace = traceWithDowns();
    const std::tuple<const char*, std::function<void()>, std::function<bool()>> entries[] = {
        {"&Find", [&] { trace.mnucerca->trigger(); }, shown<frmCerca>},
        {"&List", [&] { trace.mnuelenco->trigger(); }, shown<frmElenco>},
        {"&Menu", [&] { trace.mnumenu->trigger(); }, shown<frmInizio>},
        {"&Back", [&] { trace.mnuback->trigger(); }, shown<frmFine>},
        {"&Patient form", [&] { trace.mnuScheda->trigger(); }, shown<frmScheda>},
        {"toolbar Properties", [&] { trace.toolbarButton("Properties")->trigger(); }, shown<frmScheda>},
        {"toolbar Rectangle", [&] { trace.toolbarButton("Rectangle")->trigger(); }, shown<frmCartellaClinica>},
    };
    for (const auto& [name, run, target] : entries) {
        SCOPED_TRACE(name);
        for (Form* f : Forms::loaded())
            if (f != &trace)
                Forms::hide(*f);
        again(trace);
        run();
        EXPECT_FALSE(trace.isVisible());
        EXPECT_TRUE(target());
        EXPECT_FALSE(superimpositionLoaded());
    }
    // The clinical record stands on the current patient.
    EXPECT_EQ(Forms::get<frmCartellaClinica>().txtFields[9]->text(), "4");
    EXPECT_TRUE(dlg->messages().empty()) << messageTextsOf(*dlg);
}

// The right button brings up the "&File" menu and leaves the superimposition dialog open; a single
// click does nothing.
TEST_F(TraceCommands, MouseOnTheTracingSurface)
{
    frmTrace& trace = traceWithDowns();
    QTest::mouseClick(trace.Picture1, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_TRUE(trace.isVisible());
    EXPECT_TRUE(superimpositionLoaded());
    EXPECT_FALSE(trace.mnuFile->isVisible());

    QTest::mousePress(trace.Picture1, Qt::RightButton, {}, QPoint(60, 60));
    EXPECT_TRUE(trace.mnuFile->isVisible());
    EXPECT_TRUE(superimpositionLoaded());
    EXPECT_TRUE(trace.isVisible());
    QStringList entries;
    for (QAction* a : trace.mnuFile->actions())
        if (a->isVisible())
            entries << a->text();
    EXPECT_EQ(entries, (QStringList{"&Find", "&List", "&Menu", "&Back"}));
    trace.mnuFile->hide();
    QTest::mouseRelease(trace.Picture1, Qt::RightButton, {}, QPoint(60, 60));
    EXPECT_TRUE(dlg->messages().empty()) << messageTextsOf(*dlg);
}

TEST_F(TraceCommands, ToolbarButtonsShowOurIconsWithTheirTooltips)
{
    auto& trace = Forms::get<frmTrace>();
    const std::pair<const char*, const char*> buttons[] = {
        {"Report", "Report"},       {"Print", "Print"},          {"Properties", "Imput form"},
        {"Rectangle", "Case history"}, {"Freeform", "Only trace"}};
    const QList<QAction*> actions = trace.tbToolBar->actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(trace.tbToolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QList<QImage> pictures;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(buttons[i].first);
        EXPECT_EQ(actions[i]->objectName(), buttons[i].first);
        EXPECT_EQ(actions[i]->toolTip(), buttons[i].second);
        EXPECT_TRUE(actions[i]->text().isEmpty());
        const QImage img = actions[i]->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(img.isNull());
        // no two buttons look alike
        for (const QImage& other : pictures)
            EXPECT_NE(img, other);
        pictures << img;
    }
    for (const char* key : {"Rulers", "Print", "Properties", "Rectangle", "Freeform"}) {
        const QImage img = frmTrace::toolbarIcon(key).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        int drawn = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                drawn += qAlpha(img.pixel(x, y)) != 0;
        EXPECT_GT(drawn, 20) << key;
    }
}

// The click's key chooses the command by exact comparison; any other key does nothing at all.
TEST_F(TraceCommands, ToolbarDispatchesByExactKey)
{
    frmTrace& trace = traceWithDowns();
    const struct {
        const char* key;
        bool traceStays;
        bool dialogCloses;
        std::function<bool()> shows;
    } known[] = {
        {"Report", false, true, shown<frmDowns>},
        {"Print", true, true, [] { return true; }},
        {"Properties", false, true, shown<frmScheda>},
        {"Rectangle", false, true, shown<frmCartellaClinica>},
    };
    for (const auto& k : known) {
        SCOPED_TRACE(k.key);
        for (Form* f : Forms::loaded())
            if (f != &trace)
                Forms::hide(*f);
        again(trace);
        if (QLatin1String(k.key) == QLatin1String("Print"))
            dlg->cancelPrint();
        trace.tbToolBar_ButtonClick(QString::fromLatin1(k.key));
        EXPECT_EQ(dlg->pending(), 0);
        EXPECT_EQ(trace.isVisible(), k.traceStays);
        EXPECT_EQ(!superimpositionLoaded(), k.dialogCloses);
        EXPECT_TRUE(k.shows());
    }
    // "Freeform" draws the only trace and leaves the form on screen.
    again(trace);
    trace.tbToolBar_ButtonClick(QStringLiteral("Freeform"));
    EXPECT_TRUE(trace.isVisible());

    for (const char* key : {"report", "REPORT", " Report", "Print ", "", "Imput form", "Rulers", "Case history",
                            "freeform"}) {
        SCOPED_TRACE(key);
        again(trace);
        trace.tbToolBar_ButtonClick(QString::fromLatin1(key));
        EXPECT_TRUE(trace.isVisible());
        EXPECT_TRUE(superimpositionLoaded());
    }
    EXPECT_TRUE(dlg->messages().empty()) << messageTextsOf(*dlg);
    EXPECT_EQ(dlg->calls().size(), 1u);  // the one print dialog
}

}  // namespace
}  // namespace quendra::test
