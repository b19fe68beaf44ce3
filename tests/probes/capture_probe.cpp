// Screen-capture probe, run by the platform tests on a real X server (they cannot: their own
// programs run on the offscreen platform). It captures in every way the image window does and
// prints one "key=value" line per finding; the test compares them.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "platform/acquire/ScreenCapture.h"

using namespace quendra;

namespace {

void say(const QString& key, const QString& value)
{
    std::printf("%s=%s\n", qPrintable(key), qPrintable(value));
    std::fflush(stdout);
}

QString size(const QImage& img) { return QStringLiteral("%1x%2").arg(img.width()).arg(img.height()); }

QString centreColour(const CaptureResult& r)
{
    if (!r.ok())
        return QStringLiteral("none");
    const QColor c = r.image.pixelColor(r.image.width() / 2, r.image.height() / 2);
    return c.name();
}

// A plain coloured window placed exactly (no window manager decides where).
QWidget* colouredWindow(const QColor& colour, const QRect& geometry)
{
    auto* w = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setGeometry(geometry);
    w->show();
    return w;
}

// A window the X server never showed spoils every finding after it: say so once per window.
void waitShown(QWidget* w)
{
    if (!QTest::qWaitForWindowExposed(w))
        say(QStringLiteral("error"), QStringLiteral("window not shown"));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTimer::singleShot(30000, [] {
        say(QStringLiteral("error"), QStringLiteral("watchdog"));
        std::exit(3);
    });
    say(QStringLiteral("platform"), QGuiApplication::platformName());
    say(QStringLiteral("available"), ScreenCapture::isAvailable() ? QStringLiteral("1") : QStringLiteral("0"));

    const CaptureResult screen = ScreenCapture::captureScreen();
    say(QStringLiteral("screen"), screen.ok() ? size(screen.image) : screen.message);

    const QRect place(200, 150, 120, 90);
    const QPoint inside = place.center();
    QWidget* red = colouredWindow(Qt::red, place);
    waitShown(red);
    QTest::qWait(200);

    say(QStringLiteral("windowAt"), ScreenCapture::windowAt(inside) == red->winId() ? QStringLiteral("match")
                                                                                       : QStringLiteral("other"));
    say(QStringLiteral("windowAtBare"), QString::number(ScreenCapture::windowAt(QPoint(1270, 10))));

    const CaptureResult win = ScreenCapture::captureWindow(red->winId(), WindowArea::WithFrame);
    say(QStringLiteral("window"), win.ok() ? size(win.image) + QLatin1Char(' ') + centreColour(win) : win.message);
    const CaptureResult client = ScreenCapture::captureWindow(red->winId(), WindowArea::ClientOnly);
    say(QStringLiteral("client"), client.ok() ? size(client.image) : client.message);

    const CaptureResult rect = ScreenCapture::captureRectangle(place);
    say(QStringLiteral("rect"), rect.ok() ? size(rect.image) + QLatin1Char(' ') + centreColour(rect) : rect.message);
    const CaptureResult clipped = ScreenCapture::captureRectangle(QRect(1200, 1000, 200, 200));
    say(QStringLiteral("clipped"), clipped.ok() ? size(clipped.image) : clipped.message);
    const CaptureResult outside = ScreenCapture::captureRectangle(QRect(5000, 5000, 10, 10));
    say(QStringLiteral("outside"), outside.status == CaptureStatus::Empty ? QStringLiteral("empty") : QStringLiteral("?"));

    // A blue window over the red one; bringing the red one to the top shows it again.
    QWidget* blue = colouredWindow(Qt::blue, place);
    waitShown(blue);
    QTest::qWait(200);
    say(QStringLiteral("covered"), centreColour(ScreenCapture::captureWindow(red->winId())));
    say(QStringLiteral("raised"), ScreenCapture::bringToTop(red->winId()) ? QStringLiteral("1") : QStringLiteral("0"));
    QCoreApplication::processEvents();
    QTest::qWait(200);
    say(QStringLiteral("afterRaise"), centreColour(ScreenCapture::captureWindow(red->winId())));

    // A window that has gone.
    const WId goneId = blue->winId();
    delete blue;
    QTest::qWait(100);
    say(QStringLiteral("gone"), ScreenCapture::captureWindow(goneId).status == CaptureStatus::Failed
                                    ? QStringLiteral("failed") : QStringLiteral("?"));

    // Rectangle selection: drag over the still; the capture after the signal shows no still.
    ScreenCapture capture;
    QSignalSpy finished(&capture, &ScreenCapture::screenSelectionFinished);
    if (capture.startRectangleSelection() && capture.selector()) {
        RectangleSelector* sel = capture.selector();
        waitShown(sel);
        QTest::mousePress(sel, Qt::LeftButton, {}, sel->mapFromGlobal(place.bottomRight()));
        QTest::mouseMove(sel, sel->mapFromGlobal(inside));
        QTest::mouseRelease(sel, Qt::LeftButton, {}, sel->mapFromGlobal(place.topLeft()));
        if (finished.wait(5000)) {
            const QList<QVariant> a = finished.first();
            const QRect got(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
            say(QStringLiteral("selection"), QStringLiteral("%1,%2,%3,%4 %5")
                                                 .arg(got.x()).arg(got.y()).arg(got.width()).arg(got.height())
                                                 .arg(centreColour(ScreenCapture::captureRectangle(got))));
        } else {
            say(QStringLiteral("selection"), QStringLiteral("no signal"));
        }
    } else {
        say(QStringLiteral("selection"), QStringLiteral("not started"));
    }

    // The picker's drag: pressed on its picture, released over the red window.
    QWidget* picker = colouredWindow(Qt::gray, QRect(600, 600, 60, 40));
    waitShown(picker);
    auto* pick = new WindowSelection(picker);
    QSignalSpy picked(pick, &WindowSelection::windowSelectionFinished);
    QTest::mousePress(picker, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(picker, Qt::LeftButton, {}, picker->mapFromGlobal(inside));
    say(QStringLiteral("picked"), picked.count() == 1 && picked.first().at(0).value<WId>() == red->winId()
                                      ? QStringLiteral("match") : QStringLiteral("other"));

    delete picker;
    delete red;
    say(QStringLiteral("done"), QStringLiteral("1"));
    return 0;
}
