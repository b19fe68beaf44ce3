// Screen capture: what it does without an X server (these programs run offscreen), the
// rectangle selection on its still, and, through a probe run on the X server that
// scripts/test.sh starts (QUENDRA_X_DISPLAY), real captures.
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/acquire/AcquireTexts.h"
#include "platform/acquire/ScreenCapture.h"
#include "support/XServer.h"

using namespace quendra;

TEST(ScreenCaptureTest, WithoutX11NothingIsCapturedAndTheCallerIsTold)
{
    // These checks need a platform other than xcb, so a run under X fails here at once.
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QString why;
    EXPECT_FALSE(ScreenCapture::isAvailable(&why));
    EXPECT_EQ(why, platform::texts::CaptureUnavailable);
    // Screen, rectangle and window captures must all report Unavailable, with no image and the
    // same message.
    const CaptureResult results[] = {
        ScreenCapture::captureScreen(),
        ScreenCapture::captureRectangle(QRect(0, 0, 10, 10)),
        ScreenCapture::captureWindow(WId(1234)),
    };
    for (const CaptureResult& r : results) {
        EXPECT_EQ(r.status, CaptureStatus::Unavailable);
        EXPECT_TRUE(r.image.isNull());
        EXPECT_EQ(r.message, platform::texts::CaptureUnavailable);
    }
    // Without X no window is found under a point and no window can be raised.
    EXPECT_EQ(ScreenCapture::windowAt(QPoint(5, 5)), WId(0));
    EXPECT_FALSE(ScreenCapture::bringToTop(WId(1234)));

    ScreenCapture capture;
    QSignalSpy finished(&capture, &ScreenCapture::screenSelectionFinished);
    why.clear();
    // Starting a selection fails with the same message, creates no selector and emits nothing.
    EXPECT_FALSE(capture.startRectangleSelection(&why));
    EXPECT_EQ(why, platform::texts::CaptureUnavailable);
    EXPECT_EQ(capture.selector(), nullptr);
    EXPECT_EQ(finished.count(), 0);
}

TEST(ScreenCaptureTest, RectangleIsDraggedInAnyDirectionAndCanBeCancelled)
{
    // How each case ends: a release after a drag, a release where it began, Escape, or a right
    // click.
    enum Act { Drag, Click, Escape, RightButton };
    const QPoint origin(-100, 50);  // a desktop whose left screen lies left of the main one
    // Points are local to the selector and the result is global: (10, 20) plus the origin (-100,
    // 50) is (-90, 70). From x 10 to 39 and y 20 to 59 gives 30 by 40, the same in every drag
    // direction.
    const struct {
        const char* what;
        Act act;
        QPoint from, to;
        QRect selected;  // global
        bool cancel;
    } cases[] = {
        {"down and right", Drag, {10, 20}, {39, 59}, QRect(-90, 70, 30, 40), false},
        {"up and left", Drag, {39, 59}, {10, 20}, QRect(-90, 70, 30, 40), false},
        {"up and right", Drag, {10, 59}, {39, 20}, QRect(-90, 70, 30, 40), false},
        {"click without a drag", Click, {10, 20}, {10, 20}, QRect(-90, 70, 0, 0), false},
        {"escape", Escape, {10, 20}, {30, 30}, QRect(), true},
        {"right button", RightButton, {10, 20}, {30, 30}, QRect(), true},
    };
    for (const auto& c : cases) {
        QImage still(200, 120, QImage::Format_RGB32);
        still.fill(Qt::darkGray);
        RectangleSelector sel(still, origin);
        // Sized to the still, so widget points match still pixels.
        sel.resize(still.size());
        sel.show();
        QSignalSpy selected(&sel, &RectangleSelector::selected);
        QSignalSpy cancelled(&sel, &RectangleSelector::cancelled);
        // Press, a move through the midpoint, then a move to the end point.
        QTest::mousePress(&sel, Qt::LeftButton, {}, c.from);
        QTest::mouseMove(&sel, (c.from + c.to) / 2);
        QTest::mouseMove(&sel, c.to);
        switch (c.act) {
        case Drag:
            // The selection is checked before the release as well.
            EXPECT_EQ(sel.currentSelection(), c.selected) << c.what << ": while dragging";
            [[fallthrough]];
        // A click's press and release at one point select an empty rectangle at that point, not a
        // cancel.
        case Click: QTest::mouseRelease(&sel, Qt::LeftButton, {}, c.to); break;
        case Escape: QTest::keyClick(&sel, Qt::Key_Escape); break;
        case RightButton: QTest::mouseClick(&sel, Qt::RightButton, {}, c.to); break;
        }
        // Whatever comes after the end changes nothing.
        QTest::mouseRelease(&sel, Qt::LeftButton, {}, QPoint(150, 100));
        QTest::mouseClick(&sel, Qt::LeftButton, {}, QPoint(150, 100));
        // Exactly one of the two signals is expected, once.
        if (c.cancel) {
            EXPECT_EQ(cancelled.count(), 1) << c.what;
            EXPECT_EQ(selected.count(), 0) << c.what;
        } else {
            ASSERT_EQ(selected.count(), 1) << c.what;
            EXPECT_EQ(selected.first().at(0).toRect(), c.selected) << c.what;
            EXPECT_EQ(cancelled.count(), 0) << c.what;
        }
    }
}

TEST(ScreenCaptureTest, PickerDragReportsTheWindowUnderTheDrop)
{
    // The handle is where the picking drag starts; the picker is its child and is freed with it.
    QWidget handle;
    handle.resize(40, 30);
    handle.show();
    auto* pick = new WindowSelection(&handle);
    QSignalSpy picked(pick, &WindowSelection::windowSelectionFinished);
    QTest::mousePress(&handle, Qt::LeftButton, {}, QPoint(5, 5));
    // A cursor is set on press and removed again on release.
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr) << "a cross while dragging";
    QTest::mouseRelease(&handle, Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(picked.count(), 1);
    // Offscreen there are no native windows, so the drop reports 0.
    EXPECT_EQ(picked.first().at(0).value<WId>(), WId(0)) << "no window system windows offscreen";
    // A release with no press before it emits nothing.
    QTest::mouseRelease(&handle, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(picked.count(), 1) << "a release without a press picks nothing";
}

#ifdef QUENDRA_CAPTURE_PROBE
TEST(ScreenCaptureTest, CapturesOnARealXServer)
{
    // a screen of its own: another test's windows on a shared display would be captured too
    const test::XServerForTest server;
    const QByteArray display = server.display().toLocal8Bit();
    // An empty display name means no server could start; the test is skipped with its reason.
    if (display.isEmpty())
        GTEST_SKIP() << "no X server to capture: " << server.why().toStdString();
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The probe runs on that display through xcb, with the Wayland display removed and no scale
    // factor, so sizes come out in screen pixels.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(display));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(QUENDRA_CAPTURE_PROBE), {});
    ASSERT_TRUE(probe.waitForStarted(10000));
    // Waits up to a minute; on timeout the probe is killed so the test cannot hang.
    if (!probe.waitForFinished(60000)) {
        probe.kill();
        probe.waitForFinished(5000);
        FAIL() << "the capture probe did not finish";
    }
    QMap<QString, QString> found;
    // The probe's output is read as key=value lines; lines with no '=' or starting with one are
    // ignored.
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0)
            found.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    // A probe that could not use xcb means the server was unusable; the test is skipped with the
    // first 500 bytes of its errors.
    if (found.value(QStringLiteral("platform")) != QStringLiteral("xcb"))
        GTEST_SKIP() << "the X server " << display.constData() << " could not be used: "
                     << probe.readAllStandardError().left(500).toStdString();

    // Expected value for each key the probe prints; a missing key reads as empty and fails.
    const std::pair<const char*, const char*> expected[] = {
        {"available", "1"},
        {"screen", "1280x1024"},                      // the whole Xvfb screen
        {"windowAt", "match"},                        // the window under a point
        {"windowAtBare", "0"},                        // bare desktop: no window
        {"window", "120x90 #ff0000"},                 // one window, as it shows
        {"client", "120x90"},
        {"rect", "120x90 #ff0000"},
        {"clipped", "80x24"},                         // cut at the screen's edge
        {"outside", "empty"},
        {"covered", "#0000ff"},                       // what covers a window is captured...
        {"raised", "1"},
        {"afterRaise", "#ff0000"},                    // ...until it is brought to the top
        {"gone", "failed"},
        {"selection", "200,150,120,90 #ff0000"},     // dragged rectangle, captured without the still
        {"picked", "match"},                          // the picker's drop
        {"done", "1"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(found.value(QString::fromLatin1(key)).toStdString(), value) << key;
    // The probe must also end normally with exit code 0; its errors are shown otherwise.
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().left(2000).toStdString();
}
#endif
