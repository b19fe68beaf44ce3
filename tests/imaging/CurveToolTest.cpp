// The curve tool and its template window: placing and dragging control points, the thickness
// box, the hand-over to the image window, and the template's translucency and angle.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

#include "Composition.h"
#include "imaging/FormEtereo.h"
#include "imaging/core/DecoderProcess.h"
#include "imaging/frmSplines.h"
#include "intake/frmMain.h"
#include "platform/Clipboard.h"
#include "platform/Forms.h"
#include "platform/Translucency.h"
#include "support/DialogScript.h"
#include "support/HostilePictures.h"
#include "support/PendingPictures.h"

using namespace quendra;

namespace {

class CurveToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
        dlg = &test::scriptDialogs();
        wireProgram();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
    }
    frmSplines& tool() { return Forms::get<frmSplines>(); }
    void leftClick(double x, double y)
    {
        tool().squareMouseDown(Qt::LeftButton, x, y);
        tool().squareMouseUp();
        tool().squareClick();
    }
    // the count of pixels of `img` in colour `c`
    static int count(const QImage& img, QColor c)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += QColor(img.pixel(x, y)).rgb() == c.rgb();
        return n;
    }
    ScriptedDialogs* dlg = nullptr;
};

TEST_F(CurveToolTest, TheSquareSpansTheDefaultBounds)
{
    auto& t = tool();
    // x from -12 to 12; y from 5 + 10/7 at the top down to -6
    EXPECT_NEAR(t.picQuadro->scaleLeft(), -12.0, 1e-9);
    EXPECT_NEAR(t.picQuadro->scaleWidth(), 24.0, 1e-9);
    EXPECT_NEAR(t.picQuadro->scaleTop(), 5.0 + 10.0 / 7.0, 1e-5);
    EXPECT_NEAR(t.picQuadro->scaleTop() + t.picQuadro->scaleHeight(), -6.0, 1e-5);
    EXPECT_NEAR(t.ScostamentoX, 2 * 24.0 / 520, 1e-9);
    // a new curve sits out of sight: nothing drawn in red
    EXPECT_EQ(count(t.picQuadro->composite(), Qt::red), 0);
}

TEST_F(CurveToolTest, LeftClicksPlaceThreePointsThenAppend)
{
    auto& t = tool();
    leftClick(-5, 0);
    EXPECT_EQ(t.NPI, 3);
    EXPECT_EQ(t.Pi[0], (imaging::SplinePoint{-5, 0}));
    EXPECT_EQ(t.Pi[1], (imaging::SplinePoint{10, 10}));
    leftClick(0, 3);
    leftClick(5, 0);
    EXPECT_EQ(t.Pi[1], (imaging::SplinePoint{0, 3}));
    EXPECT_EQ(t.Pi[2], (imaging::SplinePoint{5, 0}));
    EXPECT_GT(count(t.picQuadro->composite(), Qt::red), 100);
    leftClick(6.12345, -1.5);
    ASSERT_EQ(t.NPI, 4);
    ASSERT_EQ(t.Pi.size(), 4u);
    EXPECT_DOUBLE_EQ(t.Pi[3].x, 6.123);
    EXPECT_DOUBLE_EQ(t.Pi[3].y, -1.5);
    // a point among the first three brought back to x = 10 counts as unplaced again
    t.PuntoSelezionato = 1;
    t.MuoviPunto(10.0004, 2);
    leftClick(1, 1);
    EXPECT_EQ(t.NPI, 4);
    EXPECT_EQ(t.Pi[1], (imaging::SplinePoint{1, 1}));
}

TEST_F(CurveToolTest, PlacementDoesNotDependOnTheDecimalSign)
{
    const QLocale was;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    Forms::unloadAll();
    Forms::flushDestroyed();
    auto& t = tool();
    EXPECT_EQ(t.tableX[0], QStringLiteral("10,000"));
    leftClick(-5, 0);
    leftClick(0, 3);
    leftClick(5, 0);
    leftClick(6, 1);
    EXPECT_EQ(t.NPI, 4);
    EXPECT_EQ(t.Pi[2], (imaging::SplinePoint{5, 0}));
    EXPECT_EQ(t.Pi[3], (imaging::SplinePoint{6, 1}));
    QLocale::setDefault(was);
}

TEST_F(CurveToolTest, AClickOnTheSquarePlacesAPointWhereItIs)
{
    auto& t = tool();
    Forms::show(t);
    const QPointF at = t.picQuadro->toPixels(QPointF(-4, 2));
    QTest::mouseClick(t.picQuadro, Qt::LeftButton, {}, at.toPoint());
    EXPECT_NEAR(t.Pi[0].x, -4, 0.05);
    EXPECT_NEAR(t.Pi[0].y, 2, 0.05);
}

TEST_F(CurveToolTest, RightPressMovesTheNearestPoint)
{
    auto& t = tool();
    leftClick(-5, 0);
    leftClick(0, 3);
    leftClick(5, 0);
    // far from all, nearest to point 2
    t.squareMouseDown(Qt::RightButton, 11, -5.5);
    EXPECT_EQ(t.PuntoSelezionato, 2);
    EXPECT_EQ(t.Pi[2], (imaging::SplinePoint{11, -5.5}));
    EXPECT_EQ(t.polygonColour, QColor(Qt::green));
    // equally near to points 0 and 1 ((-5, 0) and (0, 3) lie 5.83 from (-2.5, 1.5)... pick a true tie)
    t.PuntoSelezionato = 1;
    t.MuoviPunto(-5, 4);  // points 0 (-5, 0) and 1 (-5, 4): (-5, 2) is as near to both
    t.squareMouseDown(Qt::RightButton, -5, 2);
    EXPECT_EQ(t.PuntoSelezionato, 0);
    EXPECT_EQ(t.Pi[1], (imaging::SplinePoint{-5, 4}));
}

TEST_F(CurveToolTest, ThicknessOutsideOneToNineIsRefused)
{
    auto& t = tool();
    for (const char* typed : {"0", "10", "", "a"}) {
        dlg->answerMsgBox(MsgResult::OK);
        t.Text1->setText(QString::fromLatin1(typed));
        ASSERT_FALSE(dlg->messages().empty());
        EXPECT_EQ(dlg->messages().back().text, QStringLiteral("Values between 1 and 9 are allowed!")) << typed;
        EXPECT_EQ(t.Text1->text(), QStringLiteral("2")) << typed;
        dlg->clear();
    }
    t.Text1->setText(QStringLiteral("7"));
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(t.thickness(), 7);
}

TEST_F(CurveToolTest, OkHandsTheFinishedCurvesToTheImageWindow)
{
    frmMain& w = Forms::get<frmMain>();
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::yellow);
    w.importPicture(small);
    Forms::show(w);
    w.Command11->click();
    auto& t = tool();
    EXPECT_TRUE(t.isVisible());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(t.picQuadro->picture().size(), QSize(40, 30));
    dlg->answerColor(QColor(0, 0, 200));
    t.CmdColore->click();
    leftClick(-5, 0);
    leftClick(0, 3);
    leftClick(5, 0);
    t.Command10->click();  // End Curve
    leftClick(-5, -3);     // a curve in progress is not handed over
    leftClick(0, -4);
    leftClick(5, -3);
    dlg->answerMsgBox(MsgResult::Yes);
    t.CommandMain->click();
    EXPECT_EQ(dlg->messages().back().text, QStringLiteral("Is now the image ready?"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(t.isVisible());
    const QImage handed = w.picture();
    EXPECT_EQ(handed.size(), QSize(520, 520));
    EXPECT_GT(count(handed, QColor(0, 0, 200)), 50);
    EXPECT_EQ(count(handed, Qt::yellow), 40 * 30 - count(handed.copy(0, 0, 40, 30), QColor(0, 0, 200)));
    // the second curve lay below y = -2, about 60 pixels under the first: none of it was handed
    const QPointF below = t.picQuadro->toPixels(QPointF(0, -4));
    EXPECT_EQ(count(handed.copy(0, int(below.y()) - 3, 520, 6), QColor(0, 0, 200)), 0);
}

TEST_F(CurveToolTest, NoAnswerAndExitHandNothing)
{
    frmMain& w = Forms::get<frmMain>();
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::yellow);
    w.importPicture(small);
    Forms::show(w);
    w.Command11->click();
    auto& t = tool();
    dlg->answerMsgBox(MsgResult::No);
    t.CommandMain->click();
    EXPECT_TRUE(t.isVisible());
    t.mnuExit->trigger();
    EXPECT_FALSE(t.isVisible());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.picture().size(), QSize(40, 30));
}

TEST_F(CurveToolTest, DeleteBackgroundKeepsTheFinishedCurvesOnWhite)
{
    auto& t = tool();
    QImage small(520, 520, QImage::Format_RGB32);
    small.fill(Qt::yellow);
    t.picQuadro->setPicture(small);
    leftClick(-5, 0);
    leftClick(0, 3);
    leftClick(5, 0);
    t.Command10->click();
    t.Command19->click();
    const QImage shown = t.picQuadro->image();
    EXPECT_EQ(count(shown, Qt::yellow), 0);
    EXPECT_GT(count(shown, Qt::red), 50);
    t.Command5->click();  // Delete: everything goes
    EXPECT_EQ(count(t.picQuadro->image(), Qt::red), 0);
}

TEST_F(CurveToolTest, TheCloseBoxLeavesAWindow)
{
    auto& t = tool();
    Forms::show(t);
    t.close();
    Forms::flushDestroyed();
    bool anyShown = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        anyShown = anyShown || w->isVisible();
    EXPECT_TRUE(anyShown);
    EXPECT_EQ(Forms::ifLoaded<frmSplines>(), nullptr);
}

TEST_F(CurveToolTest, TemplatesSwitchShowsAndEveryCommandClosesIt)
{
    auto& t = tool();
    Forms::show(t);
    t.CheckTemplate->click();
    ASSERT_NE(Forms::ifLoaded<FormEtereo>(), nullptr);
    EXPECT_TRUE(Forms::ifLoaded<FormEtereo>()->isVisible());
    // a click on the template hides it; releasing the button over the picture brings it back
    Forms::hide(*Forms::ifLoaded<FormEtereo>());
    t.squareMouseUp();
    EXPECT_TRUE(Forms::ifLoaded<FormEtereo>()->isVisible());
    t.Command9->click();
    Forms::flushDestroyed();
    EXPECT_FALSE(t.CheckTemplate->isChecked());
    EXPECT_EQ(Forms::ifLoaded<FormEtereo>(), nullptr);
}

TEST(Translucency, EveryByteIsTakenAndNothingOutsideIt)
{
    struct Case {
        int alpha;
        int result;
        double opacity;  // what the window shows afterwards
    };
    // 0 fully transparent and 255 fully opaque are both taken; -1 and 256 change nothing
    const Case cases[] = {{0, 0, 0.0}, {256, 1, 0.0}, {255, 0, 1.0}, {-1, 1, 1.0}, {70, 0, 70 / 255.0}};
    QWidget w;
    for (const Case& c : cases) {
        EXPECT_EQ(setWindowTranslucency(&w, c.alpha), c.result) << c.alpha;
        EXPECT_NEAR(w.windowOpacity(), c.opacity, 1e-3) << c.alpha;
    }
}

TEST_F(CurveToolTest, TheTemplateAngleLivesWithTheCurveTool)
{
    auto& t = tool();
    EXPECT_EQ(t.Text2, QStringLiteral("1"));
    auto& e = Forms::get<FormEtereo>();
    EXPECT_EQ(t.Text2, QStringLiteral("1"));  // creation turns left and back right
    EXPECT_EQ(FormEtereo::markerCentre(), QPoint(204, 196));
    e.mnuRight->trigger();
    e.mnuRight->trigger();
    e.mnuLeft->trigger();
    e.mnuRight->trigger();
    EXPECT_EQ(t.Text2, QStringLiteral("3"));
    Forms::unload(e);
    Forms::flushDestroyed();
    Forms::get<FormEtereo>();
    EXPECT_EQ(t.Text2, QStringLiteral("3"));
}

TEST_F(CurveToolTest, AnOpenedPictureStartsAtOneDegree)
{
    auto& t = tool();
    t.Text2 = QStringLiteral("5");
    auto& e = Forms::get<FormEtereo>();
    QImage pic(20, 10, QImage::Format_RGB32);
    pic.fill(Qt::black);
    const QString file = QDir::temp().filePath(QStringLiteral("curve-tool-open.bmp"));
    ASSERT_TRUE(pic.save(file, "BMP"));
    dlg->answerOpenFile(file);
    e.mnuOpen->trigger();
    EXPECT_EQ(t.Text2, QStringLiteral("5"));
    const QImage shown = e.picDest->image();
    // turned by a single degree the 20 x 10 block stays about 20 wide around the centre
    int first = -1, last = -1;
    for (int x = 0; x < shown.width(); ++x)
        if (QColor(shown.pixel(x, 196)).rgb() == QColor(Qt::black).rgb()) {
            if (first < 0)
                first = x;
            last = x;
        }
    EXPECT_NEAR(first, 194, 1);
    EXPECT_NEAR(last, 213, 1);
    e.mnuRight->trigger();
    EXPECT_EQ(t.Text2, QStringLiteral("6"));
    // a cancelled open changes nothing
    const QImage before = e.picDest->image();
    dlg->cancelOpenFile();
    e.mnuOpen->trigger();
    EXPECT_EQ(e.picDest->image(), before);
    QFile::remove(file);
}

TEST_F(CurveToolTest, AMissingTemplateLeavesTheDisplayWhite)
{
    // the test program's folder holds no template picture
    auto& e = Forms::get<FormEtereo>();
    const QImage shown = e.picDest->image();
    EXPECT_EQ(count(shown, Qt::white), shown.width() * shown.height());
}

// The template is decoded in the background: the window answers at once and shows it when it is
// decoded. One that decodes for long (a PNG whose picture data runs on with 4 GiB of zeros) holds
// no window, and closing the window ends its decoding process. (The process is stopped once seen
// at work, so that it still decodes whatever the test's pace.)
TEST_F(CurveToolTest, TheTemplateIsDecodedInTheBackgroundAndClosingTheWindowEndsItsDecode)
{
    QTemporaryDir dir;
    const auto restore = qScopeGuard([] { FormEtereo::setTemplateFileNameForTests({}); });
    auto& t = tool();

    QImage pic(20, 10, QImage::Format_RGB32);
    pic.fill(Qt::black);
    const QString plain = dir.filePath("template.png");
    ASSERT_TRUE(pic.save(plain, "PNG"));
    FormEtereo::setTemplateFileNameForTests(plain);
    {
        auto& e = Forms::get<FormEtereo>();
        ASSERT_TRUE(test::turnEventsUntil([&e] { return !e.decodingTemplate(); }));
        // turned by one degree about the marker's centre (204, 196): about 20 black pixels a row
        EXPECT_NEAR(count(e.picDest->image(), Qt::black), 200, 30);
        Forms::unload(e);
        Forms::flushDestroyed();
    }

    const QString hostile = dir.filePath("hostile.png");
    {
        QFile f(hostile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(test::hostile::pngRunningOnWithZeros(1000, 1000, 4 * 1024));
    }
    FormEtereo::setTemplateFileNameForTests(hostile);
    imaging::decoder::endIdle();  // (fresh processes, which take a moment to start)
    auto& e = Forms::get<FormEtereo>();
    EXPECT_TRUE(e.decodingTemplate());
    std::vector<qint64> decoding;
    ASSERT_TRUE(test::turnEventsUntil(
        [&decoding] {
            return test::stopNewDecoders(&decoding) > 0;
        },
        20'000));
    // the window answers while its template is decoded
    const QString before = t.Text2;
    e.mnuRight->trigger();
    EXPECT_EQ(t.Text2, QString::number(before.toInt() + 1));
    EXPECT_TRUE(e.decodingTemplate());
    Forms::unload(e);
    const bool ended = test::turnEventsUntil([] { return imaging::decoder::busyProcesses().empty(); }, 5'000);
    EXPECT_TRUE(ended);
    for (const qint64 pid : decoding) {
        if (!ended)
            ::kill(pid_t(pid), SIGCONT);
        EXPECT_TRUE(test::turnEventsUntil([pid] { return ::kill(pid_t(pid), 0) != 0; }, 60'000)) << pid;
    }
}

}  // namespace
