/*
 * A scroll area whose one child surface paints a CanvasDrawing and turns mouse, key and drag input
 * into edits. The canvas holds the drawing, the edit mode, the zoom and the view mode. The surface
 * maps every event position through toDrawing, so stored geometry is in drawing units, and it
 * paints with the same scale(). Every change of the drawing resizes the surface and repaints it.
 * Right-click, Delete, a double-click on text and palette drops are not handled here; they are
 * emitted as the canvas's signals.
 */
#include "patients/DrawCanvas.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace quendra {

using patients::DrawMode;

DrawCanvas::DrawCanvas(QWidget* parent) : QScrollArea(parent)
{
    m_surface = new DrawSurface(this);
    setWidget(m_surface);
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Any change of the drawing, including one made from outside the mouse handlers, resizes and
    // repaints the surface.
    connect(&m_drawing, &patients::CanvasDrawing::changed, this, [this] {
        resizeSurface();
        m_surface->update();
    });
    resizeSurface();
}

void DrawCanvas::setEditMode(DrawMode mode)
{
    m_mode = mode;
    // A half-built Bézier or an unfinished gesture from the old mode is dropped, so its points are
    // not reused in the new one.
    m_surface->forgetPending();
    m_surface->setCursor(mode == DrawMode::Select ? Qt::ArrowCursor : Qt::CrossCursor);
}

void DrawCanvas::setZoom(double factor)
{
    // A zero or negative factor becomes 1, so toDrawing never divides by zero in zoom mode.
    m_zoom = factor > 0 ? factor : 1;
    resizeSurface();
    m_surface->update();
}

void DrawCanvas::setViewMode(int mode)
{
    m_viewMode = mode;
    resizeSurface();
    m_surface->update();
}

double DrawCanvas::scale() const
{
    // View mode 2 fits the drawing into the viewport by the smaller of the two ratios. Example: a
    // viewport of 800x600 and an extent of 400x400 give min(2, 1.5) = 1.5. An empty extent or
    // viewport gives 1.
    if (m_viewMode != 2)
        return m_zoom;
    const QRectF e = m_drawing.extent();
    const QSize room = viewport()->size();
    if (e.width() <= 0 || e.height() <= 0 || room.isEmpty())
        return 1;
    return std::min(room.width() / e.width(), room.height() / e.height());
}

void DrawCanvas::setBackgroundColour(const QColor& colour)
{
    m_background = colour;
    m_surface->update();
}

QWidget* DrawCanvas::surface() const
{
    return m_surface;
}

QPointF DrawCanvas::toDrawing(QPointF pixel) const
{
    return pixel / scale();
}

QPointF DrawCanvas::toPixel(QPointF drawingPoint) const
{
    return drawingPoint * scale();
}

void DrawCanvas::resizeSurface()
{
    const QRectF e = m_drawing.extent();
    const double s = scale();
    const QSize room = viewport()->size();
    // The surface is never smaller than the viewport, so the whole visible area paints the
    // background and takes clicks, and it grows past the viewport for scrolling. Example: an
    // extent of 1000x500 at scale 1.5 with an 800x600 viewport gives 1500x750. Only the extent's
    // size is used, not its origin.
    m_surface->resize(std::max(room.width(), int(std::ceil(e.width() * s))),
                      std::max(room.height(), int(std::ceil(e.height() * s))));
}

void DrawCanvas::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    // In fit mode the scale depends on the viewport size, so a resize must recompute the surface
    // size.
    resizeSurface();
}

// ------------------------------------------------------------------------------ the surface

DrawSurface::DrawSurface(DrawCanvas* canvas) : QWidget(canvas), m_canvas(canvas)
{
    // Drops are accepted for palette tiles. ClickFocus lets Delete and Escape reach keyPressEvent
    // after a click. Mouse tracking lets the pending curve follow the pointer with no button held.
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
}

void DrawSurface::forgetPending()
{
    m_curve.clear();
    m_gesture = Gesture::None;
    update();
}

void DrawSurface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_canvas->backgroundColour());
    // The painter is scaled like toPixel, so everything below is drawn in drawing units.
    p.scale(m_canvas->scale(), m_canvas->scale());
    const patients::CanvasDrawing& d = m_canvas->drawing();
    d.paint(p);
    // the selection's marks
    QPen mark(QColor(0, 0, 255), 0, Qt::DashLine);
    p.setPen(mark);
    p.setBrush(Qt::NoBrush);
    for (const patients::DrawingItem& i : d.items())
        if (i.selected)
            p.drawRect(i.bounds().adjusted(-2, -2, 2, 2));
    // what is being drawn
    QPen pending(d.penColour(), d.penWidth());
    pending.setStyle(Qt::DotLine);
    p.setPen(pending);
    if (m_gesture == Gesture::Shape) {
        if (m_canvas->editMode() == DrawMode::Line)
            p.drawLine(m_press, m_last);
        else if (m_canvas->editMode() == DrawMode::Rectangle)
            p.drawRect(QRectF(m_press, m_last).normalized());
    } else if (m_gesture == Gesture::Rubber) {
        p.setPen(mark);
        p.drawRect(QRectF(m_press, m_last).normalized());
    }
    // The curve preview: with one point, both control points follow the pointer; with two, the
    // first is fixed; with three, both are fixed and only the end follows. The fourth press
    // commits the curve.
    if (!m_curve.empty()) {
        QPainterPath path(m_curve.front());
        const QPointF c1 = m_curve.size() > 1 ? m_curve[1] : m_last;
        const QPointF c2 = m_curve.size() > 2 ? m_curve[2] : m_last;
        path.cubicTo(c1, c2, m_last);
        p.drawPath(path);
    }
}

void DrawSurface::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton) {
        emit m_canvas->rightClicked();
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    patients::CanvasDrawing& d = m_canvas->drawing();
    const QPointF at = m_canvas->toDrawing(e->position());
    const bool adding = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    m_press = m_last = at;
    switch (m_canvas->editMode()) {
    case DrawMode::Select: {
        // The hit tolerance of 4 pixels is converted to drawing units, for example 2 units at
        // scale 2. A result of 0 is treated as no object.
        const int hit = d.objectAt(at, 4 / m_canvas->scale());
        if (hit) {
            const patients::DrawingItem* item = d.item(hit);
            // An already selected object is not selected again, so pressing on any object of a
            // multi-selection drags all of it.
            if (item && !item->selected)
                d.select(hit, adding);
            m_gesture = Gesture::Move;
        } else {
            if (!adding)
                d.clearSelection();
            m_gesture = Gesture::Rubber;
        }
        break;
    }
    case DrawMode::Rotate: {
        const int hit = d.objectAt(at, 4 / m_canvas->scale());
        if (hit && !d.item(hit)->selected)
            d.select(hit, adding);
        // Rotation needs a selection: a press that hits nothing while nothing is selected starts
        // no gesture.
        if (d.selection().isEmpty())
            return;
        m_centre = d.selectionBounds().center();
        // Records the press angle around the selection's centre. The move handler then rotates by
        // each change of angle, converted to degrees.
        m_lastAngle = std::atan2(at.y() - m_centre.y(), at.x() - m_centre.x());
        m_gesture = Gesture::Rotate;
        break;
    }
    case DrawMode::Line:
    case DrawMode::Rectangle:
        m_gesture = Gesture::Shape;
        break;
    case DrawMode::Bezier:
        m_curve.push_back(at);
        if (m_curve.size() == 4) {
            d.addBezier(m_curve[0], m_curve[1], m_curve[2], m_curve[3]);
            m_curve.clear();
        }
        break;
    }
    update();
}

void DrawSurface::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF at = m_canvas->toDrawing(e->position());
    patients::CanvasDrawing& d = m_canvas->drawing();
    switch (m_gesture) {
    case Gesture::Move:
        if (e->buttons() & Qt::LeftButton)
            d.moveSelection(at - m_last);
        break;
    case Gesture::Rotate: {
        const double angle = std::atan2(at.y() - m_centre.y(), at.x() - m_centre.x());
        d.rotateSelection((angle - m_lastAngle) * 180.0 / M_PI);
        m_lastAngle = angle;
        break;
    }
    default:
        break;
    }
    m_last = at;
    if (m_gesture != Gesture::None || !m_curve.empty())
        update();
}

void DrawSurface::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPointF at = m_canvas->toDrawing(e->position());
    patients::CanvasDrawing& d = m_canvas->drawing();
    const Gesture g = m_gesture;
    m_gesture = Gesture::None;
    if (g == Gesture::Shape) {
        const QPointF span = at - m_press;
        // A shape spanning less than 1 drawing unit on both axes is dropped, so a click without a
        // drag adds nothing. The rectangle is passed as pressed, not normalised.
        if (std::abs(span.x()) >= 1 || std::abs(span.y()) >= 1) {
            if (m_canvas->editMode() == DrawMode::Line)
                d.addLine(m_press, at);
            else
                d.addRectangle(QRectF(m_press, at));
        }
    } else if (g == Gesture::Rubber) {
        // With Shift or Ctrl held, the rubber band adds to the selection instead of replacing it.
        d.selectWithin(QRectF(m_press, at), e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    }
    update();
}

void DrawSurface::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || m_canvas->editMode() != DrawMode::Select)
        return;
    const int hit = m_canvas->drawing().objectAt(m_canvas->toDrawing(e->position()));
    const patients::DrawingItem* item = m_canvas->drawing().item(hit);
    if (item && item->kind == patients::DrawingItem::Kind::Text)
        emit m_canvas->textDoubleClicked(hit);
}

void DrawSurface::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Delete) {
        emit m_canvas->deletePressed();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        forgetPending();
        return;
    }
    QWidget::keyPressEvent(e);
}

void DrawSurface::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasFormat(kPaletteTileMime))
        e->acceptProposedAction();
}

void DrawSurface::dragMoveEvent(QDragMoveEvent* e)
{
    if (e->mimeData()->hasFormat(kPaletteTileMime))
        e->acceptProposedAction();
}

void DrawSurface::dropEvent(QDropEvent* e)
{
    if (!e->mimeData()->hasFormat(kPaletteTileMime))
        return;
    bool ok = false;
    // The payload is the tile number as Latin-1 text. An unreadable payload is ignored without
    // accepting the drop. The position is emitted in surface pixels, not drawing units.
    const int tile = QString::fromLatin1(e->mimeData()->data(kPaletteTileMime)).toInt(&ok);
    if (!ok)
        return;
    e->acceptProposedAction();
    emit m_canvas->tileDropped(tile, e->position().toPoint());
}

}  // namespace quendra
