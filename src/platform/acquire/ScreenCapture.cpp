/*
 * Captures the desktop, a rectangle of it or one window on an X11 display, and lets the user
 * choose a rectangle on a still of the desktop or a window with a drag picker. captureRectangle
 * does the real grabbing: it takes each screen's overlap with the wanted area and paints it into
 * one image in the screen's pixels, and with XCB both captureScreen and captureWindow end there.
 * Window lookup, framing and raising go to the X server through small XCB helpers whose replies a
 * Reply owns and frees. startRectangleSelection closes the program's menus, takes a still and
 * hands it to a RectangleSelector, whose selected and cancelled signals become ScreenCapture
 * signals after a short delay. WindowSelection watches a widget's mouse and reports the window
 * under the release point through windowAt.
 */
#include "platform/acquire/ScreenCapture.h"

#include "platform/CommandWait.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QtMath>
#include <cstring>

#include "platform/acquire/AcquireTexts.h"

#ifdef QUENDRA_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <deque>
#include <xcb/xcb.h>
#endif

namespace quendra {

namespace {

// The rectangle with both points as corners, whichever way it was dragged.
QRect spanned(const QPoint& a, const QPoint& b)
{
    // Both corner pixels are inside: a=(10,20), b=(4,30) gives corners (4,20) and (10,30), a 7x11
    // rectangle.
    return QRect(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())),
                 QPoint(qMax(a.x(), b.x()), qMax(a.y(), b.y())));
}

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

CaptureResult unavailable()
{
    return {CaptureStatus::Unavailable, {}, platform::texts::CaptureUnavailable};
}

QRect desktopRect()
{
    // Union of every screen's geometry, so gaps between screens are inside it. Screens 1920x1080
    // at (0,0) and 1280x1024 at (1920,0) give 3200x1080. With no screens it stays empty.
    QRect r;
    for (QScreen* s : QGuiApplication::screens())
        r |= s->geometry();
    return r;
}

// Ratio of the screen's pixels to Qt's device-independent pixels.
qreal pixelRatio()
{
    QScreen* s = QGuiApplication::primaryScreen();
    // Only the primary screen's ratio is used, for every screen.
    return s ? s->devicePixelRatio() : 1.0;
}

#ifdef QUENDRA_HAVE_XCB

// Owns one XCB reply, which XCB allocates with malloc and the caller must free. It cannot be
// copied, so the reply is freed once. A failed request leaves it null and it tests false.
template <typename T>
struct Reply {
    T* p = nullptr;
    explicit Reply(T* r) : p(r) {}
    ~Reply() { std::free(p); }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

xcb_connection_t* connection()
{
    if (!onX11())
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name, bool onlyIfExists)
{
    // The request waits for the server's answer. With onlyIfExists set, an atom no client has
    // created yet comes back as NONE.
    Reply r(xcb_intern_atom_reply(c, xcb_intern_atom(c, onlyIfExists, uint16_t(strlen(name)), name),
                                  nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool hasProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop)
{
    if (prop == XCB_ATOM_NONE)
        return false;
    // A length of 0 fetches only the type; a type of NONE means the window lacks the property.
    Reply r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, prop, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
    return r && r->type != XCB_ATOM_NONE;
}

// The application window inside a window manager's frame: the first window, breadth first,
// that carries WM_STATE. Without a window manager nothing carries it and the window itself is
// the application's.
xcb_window_t clientOf(xcb_connection_t* c, xcb_window_t top)
{
    const xcb_atom_t wmState = atom(c, "WM_STATE", true);
    // When the WM_STATE atom does not exist, no window can carry it, so the search is skipped.
    if (wmState == XCB_ATOM_NONE || hasProperty(c, top, wmState))
        return top;
    // Breadth first from `top`. Children are queued only while their parent's depth is below 4, so
    // windows down to five levels below `top` are checked.
    std::deque<std::pair<xcb_window_t, int>> queue{{top, 0}};
    while (!queue.empty()) {
        auto [w, depth] = queue.front();
        queue.pop_front();
        Reply tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
        // A window destroyed meanwhile gives no reply, and its branch is skipped.
        if (!tree)
            continue;
        const xcb_window_t* kids = xcb_query_tree_children(tree.p);
        const int n = xcb_query_tree_children_length(tree.p);
        for (int i = 0; i < n; ++i) {
            if (hasProperty(c, kids[i], wmState))
                return kids[i];
            if (depth < 4)
                queue.push_back({kids[i], depth + 1});
        }
    }
    return top;
}

// The child of the root that holds `w` (the frame when a window manager framed it).
xcb_window_t topLevelOf(xcb_connection_t* c, xcb_window_t w)
{
    const xcb_window_t root = rootOf(c);
    // Climbs parent by parent until the next parent is the root. The guard stops after 64 steps
    // and returns the window reached. A window that cannot be queried gives NONE.
    for (int guard = 0; guard < 64 && w != root; ++guard) {
        Reply tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
        if (!tree)
            return XCB_WINDOW_NONE;
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE)
            return w;
        w = tree->parent;
    }
    return w;
}

// Where a window shows on the desktop, in the screen's pixels; empty when it does not exist or
// is not mapped.
QRect windowRect(xcb_connection_t* c, xcb_window_t w)
{
    Reply attr(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    // VIEWABLE needs the window and all its ancestors mapped. A minimized or hidden window gives
    // an empty rectangle.
    if (!attr || attr->map_state != XCB_MAP_STATE_VIEWABLE)
        return {};
    Reply geo(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    if (!geo)
        return {};
    // The geometry's position is relative to the parent (a frame, say), so the window's origin is
    // translated into root coordinates instead.
    Reply tr(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, w, rootOf(c), 0, 0), nullptr));
    if (!tr)
        return {};
    return QRect(tr->dst_x, tr->dst_y, geo->width, geo->height);
}

#endif  // QUENDRA_HAVE_XCB

}  // namespace

namespace {

// A menu item's command runs while its menu still shows on the screen (the window system takes
// it down, and the windows it covered draw themselves again, only as events come in): the
// program's open menus are closed and those windows drawn again before the desktop is read.
void closeOwnMenus()
{
    // activePopupWidget is the topmost popup, so menus close innermost first. If a popup refuses
    // to close, the loop stops instead of spinning.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        if (QApplication::activePopupWidget() == popup)
            break;
    }
    // a wait of its own: what the user does meanwhile goes nowhere
    CommandWait wait;
    // sync flushes the program's requests and waits for the window system. Three rounds of it,
    // each followed by a turn of the wait, allow the unmap, the exposes and the repaints that
    // follow one another.
    for (int round = 0; round < 3; ++round) {
        QGuiApplication::sync();
        wait.turn();
    }
}

}  // namespace

ScreenCapture::ScreenCapture(QObject* parent) : QObject(parent) {}

ScreenCapture::~ScreenCapture()
{
    // An open selector goes with its owner. One already closed has deleted itself
    // (WA_DeleteOnClose), and the QPointer reads null.
    if (selector_)
        delete selector_.data();
}

bool ScreenCapture::isAvailable(QString* why)
{
    if (onX11() && QGuiApplication::primaryScreen())
        return true;
    if (why)
        *why = platform::texts::CaptureUnavailable;
    return false;
}

CaptureResult ScreenCapture::captureScreen()
{
    if (!isAvailable())
        return unavailable();
    closeOwnMenus();
    return captureRectangle(desktopRect());
}

CaptureResult ScreenCapture::captureRectangle(const QRect& area)
{
    if (!isAvailable())
        return unavailable();
    // The area is normalized, then clipped to the desktop: (-100,0,300,200) on a desktop starting
    // at (0,0) gives (0,0,200,200).
    const QRect wanted = area.normalized() & desktopRect();
    if (wanted.isEmpty())
        return {CaptureStatus::Empty, {}, platform::texts::CaptureNothing};

    const qreal dpr = pixelRatio();
    // The size is in the screen's pixels: a 200x100 area at ratio 1.5 gives 300x150.
    QImage out((QSizeF(wanted.size()) * dpr).toSize(), QImage::Format_RGB32);
    if (out.isNull())
        return {CaptureStatus::Failed, {}, platform::texts::CaptureNothing};
    // Parts of the area that no screen covers (the gaps between screens) stay black.
    out.fill(Qt::black);
    bool any = false;
    {
        QPainter p(&out);
        for (QScreen* s : QGuiApplication::screens()) {
            const QRect part = wanted & s->geometry();
            if (part.isEmpty())
                continue;
            // grabWindow(0, …) takes coordinates relative to its own screen.
            const QRect local = part.translated(-s->geometry().topLeft());
            const QPixmap pm = s->grabWindow(0, local.x(), local.y(), local.width(), local.height());
            if (pm.isNull())
                continue;
            // The target is placed relative to the wanted area: a part starting at x 1920 of an
            // area starting at 1800 lands at 120 × ratio. drawPixmap scales the grab to fit the
            // target.
            const QRectF target(QPointF(part.topLeft() - wanted.topLeft()) * dpr, QSizeF(part.size()) * dpr);
            p.drawPixmap(target, pm, QRectF(pm.rect()));
            any = true;
        }
    }
    // Fails only when no screen gave a picture.
    if (!any)
        return {CaptureStatus::Failed, {}, platform::texts::CaptureNothing};
    return {CaptureStatus::Ok, out, {}};
}

CaptureResult ScreenCapture::captureWindow(WId window, WindowArea area)
{
    if (!isAvailable())
        return unavailable();
    if (window == 0)
        return {CaptureStatus::Empty, {}, platform::texts::CaptureNothing};
#ifdef QUENDRA_HAVE_XCB
    xcb_connection_t* c = connection();
    if (!c)
        return unavailable();
    xcb_window_t w = xcb_window_t(window);
    if (area == WindowArea::WithFrame)
        w = topLevelOf(c, w);
    const QRect px = w == XCB_WINDOW_NONE ? QRect() : windowRect(c, w);
    if (px.isEmpty())
        return {CaptureStatus::Failed, {}, platform::texts::CaptureNoWindow};
    const qreal dpr = pixelRatio();
    // The X rectangle is in the screen's pixels. The position is floored and the size is ceiled so
    // the window stays covered: (301,0,101,50) at ratio 2 gives (150,0,51,25).
    const QRect logical(QPoint(qFloor(px.x() / dpr), qFloor(px.y() / dpr)),
                        QSize(qCeil(px.width() / dpr), qCeil(px.height() / dpr)));
    return captureRectangle(logical);
#else
    const QPixmap pm = QGuiApplication::primaryScreen()->grabWindow(window);
    if (pm.isNull())
        return {CaptureStatus::Failed, {}, platform::texts::CaptureNoWindow};
    return {CaptureStatus::Ok, pm.toImage(), {}};
#endif
}

WId ScreenCapture::windowAt(const QPoint& globalPos)
{
#ifdef QUENDRA_HAVE_XCB
    xcb_connection_t* c = connection();
    if (!c)
        return 0;
    const xcb_window_t root = rootOf(c);
    const qreal dpr = pixelRatio();
    // Translating a point from the root to itself reports, as `child`, the root's child under the
    // point. That child is a top-level window or its frame. The point is scaled to the screen's
    // pixels first.
    Reply tr(xcb_translate_coordinates_reply(
        c,
        xcb_translate_coordinates(c, root, root, int16_t(qRound(globalPos.x() * dpr)),
                                  int16_t(qRound(globalPos.y() * dpr))),
        nullptr));
    if (!tr || tr->child == XCB_WINDOW_NONE)
        return 0;
    // A framed window gives the client inside the frame, so the result can be compared with
    // QWidget::winId().
    return WId(clientOf(c, tr->child));
#else
    Q_UNUSED(globalPos);
    return 0;
#endif
}

bool ScreenCapture::bringToTop(WId window)
{
#ifdef QUENDRA_HAVE_XCB
    xcb_connection_t* c = connection();
    if (!c || window == 0)
        return false;
    const xcb_window_t root = rootOf(c);
    const xcb_window_t client = xcb_window_t(window);
    // Ask the window manager (it decides about framed windows)...
    const xcb_atom_t active = atom(c, "_NET_ACTIVE_WINDOW", false);
    if (active != XCB_ATOM_NONE) {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = client;
        ev.type = active;
        ev.data.data32[0] = 2;  // from a pager-like tool: the user asked for it
        ev.data.data32[1] = XCB_CURRENT_TIME;
        // The message goes to the root with the substructure masks, as EWMH client messages
        // require, so the window manager gets it.
        xcb_send_event(c, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&ev));
    }
    // ...and raise it directly for the case where none runs.
    const xcb_window_t top = topLevelOf(c, client);
    if (top != XCB_WINDOW_NONE) {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        // The top-level window is restacked, which is the frame under a window manager.
        xcb_configure_window(c, top, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    }
    // The reply comes only after the server has handled the requests sent before it, so the raise
    // has happened on return.
    Reply sync(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // round trip
    // True once a top-level window was found, whether or not the window manager activated it.
    return top != XCB_WINDOW_NONE;
#else
    Q_UNUSED(window);
    return false;
#endif
}

bool ScreenCapture::startRectangleSelection(QString* why)
{
    if (!isAvailable(why))
        return false;
    if (selector_) {  // one is open already: bring it forward
        selector_->raise();
        selector_->activateWindow();
        return true;
    }
    closeOwnMenus();
    const QRect desk = desktopRect();
    // The still is taken before the selector shows, so the selector is not in it.
    CaptureResult still = captureRectangle(desk);
    if (!still.ok()) {
        if (why)
            *why = still.message;
        return false;
    }
    // With the ratio set, the still draws at logical size and covers the desktop-sized widget
    // pixel for pixel.
    still.image.setDevicePixelRatio(pixelRatio());
    auto* sel = new RectangleSelector(still.image, desk.topLeft());
    sel->setAttribute(Qt::WA_DeleteOnClose);
    selector_ = sel;
    // The timer has `this` as context, so it is dropped if the capture object goes first.
    auto finishLater = [this](auto emitter) {
        // Let the window system take the still down and the windows under it repaint before
        // the caller captures.
        QTimer::singleShot(150, this, emitter);
    };
    connect(sel, &RectangleSelector::selected, this, [this, sel, finishLater](const QRect& r) {
        // Closing deletes the selector later (WA_DeleteOnClose), and the QPointer then reads null,
        // so a new selection can start.
        sel->close();
        finishLater([this, r] { emit screenSelectionFinished(r.x(), r.y(), r.width(), r.height()); });
    });
    connect(sel, &RectangleSelector::cancelled, this, [this, sel, finishLater] {
        sel->close();
        finishLater([this] { emit selectionCancelled(); });
    });
    sel->setGeometry(desk);
    sel->show();
    sel->raise();
    sel->activateWindow();
    return true;
}

// ---------------------------------------------------------------------------------------------

RectangleSelector::RectangleSelector(const QImage& still, const QPoint& origin, QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint),
      still_(still), origin_(origin)
{
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

QRect RectangleSelector::currentSelection() const
{
    if (!dragging_ && !done_)
        return {};
    // Both corner pixels are inside the rectangle.
    return spanned(anchor_, current_).translated(origin_);
}

void RectangleSelector::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(QPoint(0, 0), still_);
    if (dragging_) {
        const QRect r = spanned(anchor_, current_);
        p.setPen(QPen(Qt::red, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // Shrinking by one keeps the 1-pixel outline on the selected corner pixels; drawRect would
        // otherwise reach one pixel past the right and bottom.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void RectangleSelector::mousePressEvent(QMouseEvent* e)
{
    // Once selected or cancelled, the selector ignores everything while it closes.
    if (done_)
        return;
    // The right button cancels, even in the middle of a drag.
    if (e->button() == Qt::RightButton) {
        done_ = true;
        dragging_ = false;
        update();
        emit cancelled();
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    anchor_ = current_ = e->position().toPoint();
    dragging_ = true;
    update();
}

void RectangleSelector::mouseMoveEvent(QMouseEvent* e)
{
    if (!dragging_)
        return;
    current_ = e->position().toPoint();
    update();
}

void RectangleSelector::mouseReleaseEvent(QMouseEvent* e)
{
    // Releasing another button during a drag does not end it.
    if (!dragging_ || e->button() != Qt::LeftButton)
        return;
    current_ = e->position().toPoint();
    dragging_ = false;
    done_ = true;
    QRect r = spanned(anchor_, current_);
    // A click without a drag selects nothing.
    if (anchor_ == current_)
        r = QRect(anchor_, QSize(0, 0));
    emit selected(r.translated(origin_));
}

void RectangleSelector::keyPressEvent(QKeyEvent* e)
{
    // Escape cancels once. Other keys go to QWidget.
    if (e->key() == Qt::Key_Escape && !done_) {
        done_ = true;
        dragging_ = false;
        emit cancelled();
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------------

WindowSelection::WindowSelection(QWidget* handle) : QObject(handle)
{
    // The filter is parented to the handle, so both go together.
    handle->installEventFilter(this);
}

bool WindowSelection::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        // The press is consumed. Qt's implicit mouse grab then delivers the release to the same
        // widget, wherever the pointer is. The cross cursor stays until then.
        if (me->button() == Qt::LeftButton && !active_) {
            active_ = true;
            QGuiApplication::setOverrideCursor(Qt::CrossCursor);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && active_) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton) {
            active_ = false;
            QGuiApplication::restoreOverrideCursor();
            // The position is in logical pixels, and windowAt scales it to the screen's.
            emit windowSelectionFinished(ScreenCapture::windowAt(me->globalPosition().toPoint()));
            return true;
        }
    }
    return false;
}

}  // namespace quendra
