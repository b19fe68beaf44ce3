// The magnifier: the screen rectangle it enlarges, the zoom set by a drag of the thumb only and
// kept equal in both directions, no focus taken from the window being clicked, and no screen read
// while it is hidden.
#include <QApplication>
#include "support/XServer.h"
#include <QCursor>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QTest>

#include "WindowFixture.h"
#include "Composition.h"
#include "patients/core/MagnifierView.h"
#include "patients/frmLente.h"
#include "patients/frmScheda.h"
#include "patients/port/PatientsPort.h"
#include "common/Units.h"

using namespace quendra;
using namespace quendra::test;

TEST(MagnifierView, TheRectangleAroundThePointer)
{
    const struct {
        QSize view;
        double zx, zy;
        QRect expected;
    } cases[] = {
        {{393, 393}, 200, 200, QRect(500 - 98, 300 - 98, 196, 196)},  // 196.5 -> 196 (even)
        {{394, 394}, 200, 200, QRect(500 - 98, 300 - 98, 197, 197)},
        {{393, 393}, 100, 100, QRect(500 - 196, 300 - 196, 393, 393)},
        {{393, 393}, 400, 400, QRect(500 - 49, 300 - 49, 98, 98)},    // 98.25 -> 98
        {{300, 300}, 1, 200, QRect(500 - 7500, 300 - 75, 15000, 150)},  // zoom x below 2 counts as 2
        {{10, 10}, 400, 400, QRect(500 - 1, 300 - 1, 2, 2)},          // 2.5 -> 2 (even)
        {{14, 14}, 400, 400, QRect(500 - 2, 300 - 2, 4, 4)},          // 3.5 -> 4 (even)
    };
    for (const auto& c : cases)
        EXPECT_EQ(patients::magnifierSource({500, 300}, c.view, c.zx, c.zy), c.expected)
            << c.view.width() << " at " << c.zx;
    EXPECT_FALSE(patients::zoomValue(QStringLiteral("abc")));
    EXPECT_EQ(patients::zoomValue(QStringLiteral("250")), 250.0);
}

class MagnifierTest : public WindowTest {};

TEST_F(MagnifierTest, OnlyADragOfTheThumbSetsTheZoomAndTheLockKeepsBothEqual)
{
    wireProgram();
    patients::showMagnifier();
    auto& lens = Forms::get<frmLente>();
    EXPECT_EQ(lens.Text1->text(), "200");
    EXPECT_EQ(lens.HScroll1->value(), 100);
    // arrows and track move the bar, not the zoom
    lens.HScroll1->triggerAction(QAbstractSlider::SliderPageStepAdd);
    lens.HScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(lens.Text1->text(), "200");
    // a drag of the thumb sets both
    lens.HScroll1->setSliderDown(true);
    lens.HScroll1->setSliderPosition(300);
    lens.HScroll1->setSliderDown(false);
    EXPECT_EQ(lens.Text1->text(), "300");
    EXPECT_EQ(lens.Text2->text(), "300");
    lens.Text2->setText(QStringLiteral("150"));
    EXPECT_EQ(lens.Text1->text(), "150");
    lens.Check1->setChecked(false);
    lens.Text2->setText(QStringLiteral("250"));
    EXPECT_EQ(lens.Text1->text(), "150");
}

TEST_F(MagnifierTest, ItTakesNoFocusAndReadsNoScreenWhileHidden)
{
    wireProgram();
    auto& card = Forms::show<frmScheda>();
    patients::showMagnifier();
    auto& lens = Forms::get<frmLente>();
    EXPECT_TRUE(lens.isVisible());
    EXPECT_TRUE(lens.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(lens.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(lens.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(lens.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(Forms::active(), &card);
    EXPECT_TRUE(lens.Timer2->isActive());
    // (100, 1000) twips are (6.67, 66.67) pixels: the nearest whole pixels
    EXPECT_EQ(lens.pos(), QPoint(7, 67));
    Forms::hide(lens);
    EXPECT_FALSE(lens.Timer2->isActive());
    patients::showMagnifier();
    EXPECT_TRUE(lens.Timer2->isActive());
    // a tick draws the view with its cross whatever the screen gives
    lens.Timer2_Timer();
    EXPECT_TRUE(lens.PictureBox1->hasPicture());
    patients::unloadMagnifier();
    EXPECT_EQ(Forms::ifLoaded<frmLente>(), nullptr);
}

namespace {

// Four coloured quarters meeting at the window's centre, with a white stripe 30 to 40 pixels left
// of the centre in the upper-left quarter.
class Quarters : public QWidget {
public:
    Quarters() : QWidget(nullptr, Qt::FramelessWindowHint) { setFixedSize(400, 400); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(0, 0, 200, 200, QColor(255, 0, 0));
        p.fillRect(200, 0, 200, 200, QColor(0, 0, 255));
        p.fillRect(0, 200, 200, 200, QColor(0, 255, 0));
        p.fillRect(200, 200, 200, 200, QColor(255, 255, 0));
        p.fillRect(160, 0, 10, 200, QColor(255, 255, 255));
    }
};

}  // namespace

// Runs in a child copy of this test program on the X server of QUENDRA_X_DISPLAY.
TEST_F(MagnifierTest, OnARealScreenChild)
{
    if (qEnvironmentVariableIsEmpty("QUENDRA_LENS_CHILD"))
        GTEST_SKIP() << "only in the child program started by MagnifierOnScreen";
    wireProgram();
    Quarters q;
    q.move(700, 300);
    q.show();
    q.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&q, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&q, 5000));
    QCursor::setPos(900, 500);
    ASSERT_TRUE(QTest::qWaitFor([] { return QCursor::pos() == QPoint(900, 500); }, 5000));
    patients::showMagnifier();
    auto& lens = Forms::get<frmLente>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lens, 5000));
    // The lens shows the quarters once the X server has drawn them on the screen.
    const auto quartersDrawn = [&lens] {
        lens.Timer2_Timer();
        const QImage v = lens.PictureBox1->picture();
        return !v.isNull() && v.pixelColor(100, 100) == QColor(255, 0, 0) &&
               v.pixelColor(300, 300) == QColor(255, 255, 0);
    };
    EXPECT_TRUE(QTest::qWaitFor(quartersDrawn, 5000));
    const QImage view = lens.PictureBox1->picture();
    ASSERT_FALSE(view.isNull());
    // at 200 % each quarter fills its quarter of the view, and the stripe lies twice as far out
    EXPECT_EQ(view.pixelColor(100, 100), QColor(255, 0, 0));
    EXPECT_EQ(view.pixelColor(300, 100), QColor(0, 0, 255));
    EXPECT_EQ(view.pixelColor(100, 300), QColor(0, 255, 0));
    EXPECT_EQ(view.pixelColor(300, 300), QColor(255, 255, 0));
    EXPECT_EQ(view.pixelColor(126, 100), QColor(255, 255, 255));
    EXPECT_EQ(view.pixelColor(150, 100), QColor(255, 0, 0));
    // the window being worked on keeps the focus
    EXPECT_EQ(QGuiApplication::focusWindow(), q.windowHandle());
    EXPECT_EQ(QApplication::activeWindow(), &q);
}

TEST(MagnifierOnScreen, ShowsTheScreenAroundThePointerAndTakesNoFocus)
{
    if (!qEnvironmentVariableIsEmpty("QUENDRA_LENS_CHILD"))
        GTEST_SKIP() << "the child runs only the magnifier itself";
    // a screen of its own: another test's window on a shared display would take the focus
    const test::XServerForTest server;
    const QString display = server.display();
    if (display.isEmpty())
        GTEST_SKIP() << "no X server: " << server.why().toStdString();
    const QString filter = QStringLiteral("MagnifierTest.OnARealScreenChild");
    const test::ChildRun run = test::runTestOnDisplay(display, filter, "QUENDRA_LENS_CHILD");
    ASSERT_TRUE(run.started);
    if (!run.finished)
        FAIL() << "the child did not end";
    if (run.unreachable)
        GTEST_SKIP() << "the X server cannot be reached: " << run.output.left(300).toStdString();
    EXPECT_TRUE(run.passed(filter)) << run.output.toStdString();
}
