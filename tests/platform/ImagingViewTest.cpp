/*
 * Exercises ImagingView through a fixture that shows a 300x200 frameless view holding a 600x400
 * RGB test picture. The tests drive it with setters, scroll bar values and mouse and wheel events
 * sent straight to the viewport. They then read back zoom, the autofit style, coordinate mapping,
 * the document's selection and the signals caught by QSignalSpy or connected lambdas. Events are
 * processed once in SetUp so that show and layout have settled before any test reads the
 * viewport's size.
 */
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "imaging/ImagingTestPictures.h"
#include "platform/ImagingView.h"

using namespace quendra;

namespace {

struct ImagingViewTest : ::testing::Test {
    ImagingView view;
    void SetUp() override
    {
        view.resize(300, 200);
        // Without a frame, the frame takes nothing from the viewport size that the fit test reads.
        view.setFrameShape(QFrame::NoFrame);
        view.show();
        // The picture is twice the view in each direction, so both scroll bars get a range that
        // the coordinate and pan tests can move.
        view.document().add(test::testPicture(ImageType::Rgb24, 600, 400), 0, QStringLiteral("no undo"));
        QCoreApplication::processEvents();
    }
    QWidget* vp() { return view.viewport(); }
};

}  // namespace

TEST_F(ImagingViewTest, ZoomIsHeldWithinItsLimitsAndReported)
{
    QSignalSpy spy(&view, &ImagingView::zoomChanged);
    // Each pair is the zoom asked for and the zoom expected: 0.001 is raised to the lower limit
    // 0.01, and 5000 is cut to the upper limit 1000.
    const std::pair<double, double> cases[] = {{2.0, 2.0}, {0.001, 0.01}, {5000.0, 1000.0}, {0.5, 0.5}};
    for (const auto& [asked, got] : cases) {
        view.setZoom(asked);
        EXPECT_DOUBLE_EQ(view.zoom(), got);
    }
    // Each of the four settings differs from the zoom before it, so each one is reported once.
    EXPECT_EQ(spy.count(), 4);
    view.setZoom(0.5);
    EXPECT_EQ(spy.count(), 4);  // no change, no report
}

TEST_F(ImagingViewTest, FitStylesFollowTheViewport)
{
    const QSize vpSize = vp()->size();
    struct Case {
        int style;
        double zoom;
    };
    // Style 1 fits the whole picture (the smaller ratio), style 2 fits the width and style 3 fits
    // the height, all relative to the 600x400 picture.
    const Case cases[] = {{1, std::min(vpSize.width() / 600.0, vpSize.height() / 400.0)},
                          {2, vpSize.width() / 600.0},
                          {3, vpSize.height() / 400.0}};
    for (const Case& c : cases) {
        // Zoom is reset to 1 before each style so that the fit has to change it.
        view.setZoom(1.0);
        view.setAutoFit(c.style);
        EXPECT_EQ(view.autoFit(), c.style);
        EXPECT_NEAR(view.zoom(), c.zoom, 1e-9);
    }
    view.setZoom(3.0);  // a zoom of one's own switches autofit off
    EXPECT_EQ(view.autoFit(), 0);
}

TEST_F(ImagingViewTest, CoordinatesFollowZoomAndScrolling)
{
    view.setZoom(2.0);
    view.horizontalScrollBar()->setValue(100);
    view.verticalScrollBar()->setValue(40);
    // With zoom 2 and scroll (100, 40): x = (10 + 100) / 2 = 55 and y = (20 + 40) / 2 = 30; the
    // offset is the scroll divided by zoom, (50, 20).
    const QPointF p = view.viewToImage(QPointF(10, 20));
    EXPECT_DOUBLE_EQ(p.x(), 55.0);
    EXPECT_DOUBLE_EQ(p.y(), 30.0);
    EXPECT_EQ(view.imageToView(p), QPointF(10, 20));
    EXPECT_EQ(view.viewOffset(), QPoint(50, 20));
}

TEST_F(ImagingViewTest, PanDragsThePictureAndSelectDrawsARectangle)
{
    view.setZoom(1.0);
    view.setMouseTool(2);  // Pan
    QTest::mousePress(vp(), Qt::LeftButton, {}, QPoint(100, 100));
    // The move is built by hand so that it carries the held left button, which a drag needs.
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 70), vp()->mapToGlobal(QPointF(60, 70)), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(vp(), &move);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, QPoint(60, 70));
    // At zoom 1 the drag went 40 left and 30 up, so the scroll bars advance by the same amounts.
    EXPECT_EQ(view.horizontalScrollBar()->value(), 40);
    EXPECT_EQ(view.verticalScrollBar()->value(), 30);

    view.horizontalScrollBar()->setValue(0);
    view.verticalScrollBar()->setValue(0);
    view.setMouseTool(1);  // Select
    QSignalSpy sel(&view, &ImagingView::selectionChanged);
    QTest::mousePress(vp(), Qt::LeftButton, {}, QPoint(10, 20));
    QMouseEvent drag(QEvent::MouseMove, QPointF(50, 80), vp()->mapToGlobal(QPointF(50, 80)), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(vp(), &drag);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, QPoint(50, 80));
    EXPECT_EQ(sel.count(), 1);
    // At zoom 1 and no scroll, view points (10,20) and (50,80) give a rectangle 40 wide and 60
    // high.
    EXPECT_EQ(view.document().selection(), QRect(10, 20, 40, 60));
    // a click without a drag removes the selection
    QTest::mouseClick(vp(), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_FALSE(view.document().hasSelection());
}

TEST_F(ImagingViewTest, LineToolReportsTheLineAndTheHookPaintsLast)
{
    view.setMouseTool(7);
    QList<QRect> lines;
    // Setting handled tells the view the line was dealt with.
    QObject::connect(&view, &ImagingView::lineSelected, [&](int x1, int y1, int x2, int y2, bool& handled) {
        lines << QRect(QPoint(x1, y1), QPoint(x2, y2));
        handled = true;
    });
    QTest::mousePress(vp(), Qt::LeftButton, {}, QPoint(5, 6));
    QMouseEvent drag(QEvent::MouseMove, QPointF(40, 50), vp()->mapToGlobal(QPointF(40, 50)), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(vp(), &drag);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, QPoint(40, 50));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], QRect(QPoint(5, 6), QPoint(40, 50)));

    int painted = 0;
    view.setPaintHook([&](QPainter& p) {
        ++painted;
        p.fillRect(0, 0, 3, 3, Qt::red);
    });
    // Grabbing renders the viewport, which runs the hook after the picture.
    const QImage shot = view.grabViewport();
    EXPECT_GE(painted, 1);
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(Qt::red));
    // the picture itself shows below the hook's drawing
    EXPECT_EQ(shot.pixel(10, 10), view.document().pixel(10, 10));
}

TEST_F(ImagingViewTest, WheelReportsThreePerNotch)
{
    QSignalSpy spy(&view, &ImagingView::mouseWheel);
    // An angle delta of 120 is one wheel notch.
    QWheelEvent wheel(QPointF(10, 10), vp()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(vp(), &wheel);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 3);
}
