#pragma once
// Screen capture for the image window's Import menu and its window picker. It needs an X11
// display: on any other platform (offscreen, Wayland) every capture gives CaptureStatus::
// Unavailable with platform::texts::CaptureUnavailable and no image, and nothing is added.
//
//   "Capture Screen":     auto r = capture.captureScreen(); if (r.ok()) add r.image at the end.
//   "Capture Rectangle":  capture.startRectangleSelection(); the user drags a rectangle over a
//                         still of the screen; screenSelectionFinished(left, top, width, height)
//                         follows once the still is gone, and the handler calls
//                         captureRectangle({left, top, width, height}) and adds the image when
//                         r.ok(). Escape or a click without a drag ends with selectionCancelled()
//                         or an empty rectangle (whose capture is CaptureStatus::Empty).
//   "Capture Window":     the picker (a WindowSelection on its drag picture) reports the window
//                         the user dropped it on; unless it is the picker itself:
//                         ScreenCapture::bringToTop(w); CommandWait().turn();
//                         auto r = capture.captureWindow(w, WindowArea::WithFrame);
//                         if (r.ok()) import r.image into the current image.
//
// Coordinates are global desktop coordinates in Qt's device-independent pixels; the pictures
// are in the screen's own pixels. Window ids are X11 window ids (QWidget::winId() of our own
// top-level windows).
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

namespace quendra {

enum class CaptureStatus {
    Ok,           // image holds the picture
    Unavailable,  // no X11 display
    Empty,        // nothing to capture: an empty rectangle, one outside every screen, no window
    Failed,       // the window system gave no picture (a window that has gone)
};

struct CaptureResult {
    CaptureStatus status = CaptureStatus::Failed;
    QImage image;     // null unless ok()
    QString message;  // empty when ok(); texts of AcquireTexts.h otherwise
    bool ok() const { return status == CaptureStatus::Ok; }
};

enum class WindowArea {
    ClientOnly,  // the window's own area
    WithFrame,   // with the frame and title the window manager draws around it
};

class RectangleSelector;

class ScreenCapture : public QObject {
    Q_OBJECT
public:
    explicit ScreenCapture(QObject* parent = nullptr);
    ~ScreenCapture() override;

    // True on an X11 display; otherwise false and `why` gets platform::texts::CaptureUnavailable.
    static bool isAvailable(QString* why = nullptr);

    // The whole desktop (every screen, as they are placed), without the program's own menus:
    // they are closed first (as for the still of startRectangleSelection).
    static CaptureResult captureScreen();
    // The part of the desktop inside `area`; the part outside every screen is cut off.
    static CaptureResult captureRectangle(const QRect& area);
    // One window as it shows on screen (bring it to the top first: what covers it is captured).
    static CaptureResult captureWindow(WId window, WindowArea area = WindowArea::WithFrame);

    // The top-level window under a desktop point, or 0 when there is none (bare desktop, or no
    // X11 display). For windows of a window manager, the application's own window inside the
    // frame, so it can be compared with QWidget::winId().
    static WId windowAt(const QPoint& globalPos);
    // Raises a window above the others and asks the window manager to activate it. False when
    // it cannot be done (no X11 display).
    static bool bringToTop(WId window);

    // Shows a still of the whole desktop over the screens and lets the user drag a rectangle
    // over it. False (with `why`) when capture is unavailable; a selection already open is
    // brought forward.
    bool startRectangleSelection(QString* why = nullptr);
    // The still while a selection is open (tests drive it); null otherwise.
    RectangleSelector* selector() const { return selector_; }

signals:
    // After the still has been taken down (the desktop shows again), in global coordinates.
    void screenSelectionFinished(int left, int top, int width, int height);
    void selectionCancelled();

private:
    QPointer<RectangleSelector> selector_;
};

// The full-desktop still on which a rectangle is dragged. Left button down starts the
// rectangle, moving stretches it, release ends it (in any direction); Escape or the right
// button cancels.
class RectangleSelector : public QWidget {
    Q_OBJECT
public:
    // `still` is the desktop picture shown; `origin` is the global position of its top-left.
    RectangleSelector(const QImage& still, const QPoint& origin, QWidget* parent = nullptr);
    QRect currentSelection() const;  // global coordinates

signals:
    void selected(const QRect& globalRect);
    void cancelled();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QImage still_;
    QPoint origin_;
    QPoint anchor_, current_;
    bool dragging_ = false;
    bool done_ = false;
};

// Watches a widget (the picker's drag picture): pressing the left button on it starts the
// selection (the cursor becomes a cross), releasing it anywhere ends it with
// windowSelectionFinished(the window under the pointer, 0 for none). It belongs to the widget
// and goes with it: create it with new.
class WindowSelection : public QObject {
    Q_OBJECT
public:
    explicit WindowSelection(QWidget* handle);

signals:
    void windowSelectionFinished(WId window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool active_ = false;
};

}  // namespace quendra
