/*
 * Shows an ImagingDocument's picture at a zoom factor in a scroll area and turns mouse gestures
 * into selection, panning, zooming and drawing on the document. updateScrollBars sets the scroll
 * ranges from the scaled picture size, and pictureOrigin turns the scroll values into the
 * picture's place on the viewport; every coordinate conversion and paint step goes through it. The
 * current tool decides what a press, move and release do: rubber_ holds the rectangle or line
 * being dragged in picture coordinates, shape_ the pixels of a shape being drawn. Finished shapes
 * reach the document through drawShape, and the document's imageChanged comes back to
 * documentChanged.
 */
#include "platform/ImagingView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace quendra {

namespace {
// A 16 by 16 tile with two grey 8 by 8 squares on white, tiled under pictures whose type has
// alpha.
QImage checkerboard()
{
    QImage tile(16, 16, QImage::Format_RGB32);
    tile.fill(QColor(255, 255, 255));
    QPainter p(&tile);
    p.fillRect(0, 0, 8, 8, QColor(204, 204, 204));
    p.fillRect(8, 8, 8, 8, QColor(204, 204, 204));
    return tile;
}

// The values setMouseTool takes; a value not listed here does nothing on press and shows the cross
// cursor.
enum Tool {
    None = 0, Select = 1, Pan = 2, ZoomArea = 3, Zoom = 4, ZoomIn = 5, ZoomOut = 6, Line = 7,
    Lines = 8, Rectangle = 9, Ellipse = 10, Freehand = 11
};
}  // namespace

ImagingView::ImagingView(QWidget* parent) : QAbstractScrollArea(parent)
{
    // The view owns this document as a child; setDocument(nullptr) returns to it.
    ownDoc_ = new ImagingDocument(this);
    setDocument(ownDoc_);
    // Tracking sends moves without a button held, which the Lines hover point and imageMouseMove
    // need.
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Dark);
    // No autofill: paintEvent covers every exposed rectangle itself.
    viewport()->setAutoFillBackground(false);
    setFrameShape(QFrame::StyledPanel);
}

ImagingView::~ImagingView() = default;

void ImagingView::setDocument(ImagingDocument* doc)
{
    if (!doc)
        doc = ownDoc_;
    if (doc_ == doc)
        return;
    // Only the previous document's connection is dropped; documentChanged then fits, ranges and
    // paints the new picture at once.
    disconnect(docConnection_);
    doc_ = doc;
    docConnection_ = connect(doc, &ImagingDocument::imageChanged, this, &ImagingView::documentChanged);
    documentChanged();
}

void ImagingView::documentChanged()
{
    if (autoFit_ != 0)
        applyAutoFit();
    updateScrollBars();
    // With redraw off the ranges still follow the document; setRedraw(true) repaints.
    if (redraw_)
        viewport()->update();
}

void ImagingView::setRedraw(bool on)
{
    redraw_ = on;
    if (on)
        viewport()->update();
}

void ImagingView::refresh()
{
    updateScrollBars();
    viewport()->update();
}

// ---- zoom ----

QSizeF ImagingView::scaledSize() const
{
    if (!doc_ || doc_->noImage())
        return {};
    // An 800 by 600 picture at zoom 0.5 gives 400 by 300; no picture gives an empty size, so both
    // scroll ranges become 0.
    return QSizeF(doc_->width() * zoom_, doc_->height() * zoom_);
}

void ImagingView::setZoom(double zoom)
{
    // An explicit zoom ends auto fit, so a later resize or new picture keeps it.
    autoFit_ = 0;
    zoomAround(zoom, QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
}

void ImagingView::zoomAround(double zoom, const QPointF& viewPoint)
{
    // Infinite or NaN zooms are ignored; others are clamped to kMinZoom..kMaxZoom.
    if (!std::isfinite(zoom))
        return;
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // Taken before zoom_ changes, since viewToImage reads the current zoom and scroll.
    const QPointF anchor = viewToImage(viewPoint);
    const bool differs = zoom != zoom_;
    zoom_ = zoom;
    // Ranges must grow before the new scroll values are set, or setValue would clamp them to the
    // old range.
    updateScrollBars();
    // keep the picture point under viewPoint where it was
    const QPointF now = imageToView(anchor);
    // Zooming 1 to 2 around (100, 50) with no scroll: the anchor (100, 50) lands at (200, 100), so
    // the bars move by 100 and 50, as far as their range allows.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::lround(now.x() - viewPoint.x())));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::lround(now.y() - viewPoint.y())));
    viewport()->update();
    if (differs)
        emit zoomChanged(zoom_);
}

void ImagingView::setAutoFit(int style)
{
    // 0 ends fitting and keeps the zoom; 1 fits the whole picture, 2 its width, 3 its height;
    // other values are clamped.
    autoFit_ = std::clamp(style, 0, 3);
    if (autoFit_ != 0) {
        applyAutoFit();
        updateScrollBars();
        viewport()->update();
    }
}

void ImagingView::applyAutoFit()
{
    // With no picture or a viewport without size the zoom is left as it is.
    if (!doc_ || doc_->noImage() || viewport()->width() <= 0 || viewport()->height() <= 0)
        return;
    // A 400 by 300 viewport and an 800 by 400 picture give 0.5 and 0.75; style 1 takes 0.5. The
    // zoom is set directly, without anchoring, and callers update the ranges.
    const double zw = double(viewport()->width()) / doc_->width();
    const double zh = double(viewport()->height()) / doc_->height();
    double z = zoom_;
    switch (autoFit_) {
    case 1: z = std::min(zw, zh); break;
    case 2: z = zw; break;
    case 3: z = zh; break;
    default: return;
    }
    z = std::clamp(z, kMinZoom, kMaxZoom);
    if (z != zoom_) {
        zoom_ = z;
        emit zoomChanged(zoom_);
    }
}

void ImagingView::updateScrollBars()
{
    const QSizeF s = scaledSize();
    const QSize vp = viewport()->size();
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setPageStep(vp.height());
    // A single step is a twentieth of the viewport, at least one pixel.
    horizontalScrollBar()->setSingleStep(std::max(1, vp.width() / 20));
    verticalScrollBar()->setSingleStep(std::max(1, vp.height() / 20));
    // A scaled width of 1000.4 in a 600 wide viewport gives 0..401; a picture that fits gives
    // 0..0.
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(s.width())) - vp.width()));
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(s.height())) - vp.height()));
}

// ---- display settings ----

void ImagingView::setMouseTool(int tool)
{
    tool_ = tool;
    rubber_ = QRectF();
    dragging_ = false;
    shape_.clear();
    viewport()->setCursor(tool == Pan ? Qt::OpenHandCursor : tool == None ? Qt::ArrowCursor : Qt::CrossCursor);
}

void ImagingView::setAntialias(bool on)
{
    antialias_ = on;
    viewport()->update();
}

void ImagingView::setAlphaDisplay(bool asColour, const QColor& colour)
{
    alphaAsColour_ = asColour;
    alphaColour_ = colour;
    viewport()->update();
}

void ImagingView::setBackgroundImage(const QImage& picture)
{
    background_ = picture;
    viewport()->update();
}

// ---- coordinates ----

QPointF ImagingView::pictureOrigin() const
{
    const QSizeF s = scaledSize();
    const QSize vp = viewport()->size();
    // A picture smaller than the viewport sits at its left or top edge whatever the bar says.
    const double x = s.width() < vp.width() ? 0.0 : -horizontalScrollBar()->value();
    const double y = s.height() < vp.height() ? 0.0 : -verticalScrollBar()->value();
    return {x, y};
}

// With origin (-50, 0) and zoom 2, view point (150, 10) is picture point (100, 5); imageToView
// reverses it.
QPointF ImagingView::viewToImage(const QPointF& p) const { return (p - pictureOrigin()) / zoom_; }

QPointF ImagingView::imageToView(const QPointF& p) const { return p * zoom_ + pictureOrigin(); }

QPoint ImagingView::viewOffset() const
{
    // The picture pixel at the viewport's top left corner, rounded down.
    const QPointF o = -pictureOrigin() / zoom_;
    return QPoint(int(std::floor(o.x())), int(std::floor(o.y())));
}

// ---- painting ----

void ImagingView::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    const QRect area = event->rect();
    // The offset lines the tiles up with the viewport's origin, so partial repaints join
    // seamlessly.
    if (!background_.isNull())
        p.drawTiledPixmap(area, QPixmap::fromImage(background_), area.topLeft());
    else
        p.fillRect(area, palette().color(QPalette::Dark));
    if (doc_ && !doc_->noImage()) {
        const QImage pic = doc_->picture();
        const QPointF origin = pictureOrigin();
        const QRectF target(origin, scaledSize());
        const QRectF visible = target.intersected(QRectF(area));
        if (!visible.isEmpty()) {
            // draw only the part of the picture that is exposed
            QRectF src((visible.topLeft() - origin) / zoom_, visible.size() / zoom_);
            src = QRectF(QPointF(std::floor(src.left()), std::floor(src.top())),
                         QPointF(std::ceil(src.right()), std::ceil(src.bottom())))
                      .intersected(QRectF(pic.rect()));
            const QRectF dst(origin + src.topLeft() * zoom_, src.size() * zoom_);
            if (imaging::typeHasAlpha(doc_->type())) {
                if (alphaAsColour_)
                    p.fillRect(dst, alphaColour_);
                else
                    p.drawTiledPixmap(dst, QPixmap::fromImage(checkerboard()));
            }
            // Smoothing only when asked and the zoom is not 1.
            p.setRenderHint(QPainter::SmoothPixmapTransform, antialias_ && zoom_ != 1.0);
            p.drawImage(dst, pic, src);
        }
        // the selection, or the rectangle being dragged
        QRectF sel = rubber_.isNull() ? QRectF(doc_->selection()) : rubber_;
        // A line drag is drawn even when its rectangle is empty, as a level or upright line is.
        // Black solid with white dashes over it shows on any background.
        if (!sel.isEmpty() || (dragging_ && tool_ == Line)) {
            QPen pen(Qt::white, 1, Qt::DashLine);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(Qt::black, 1));
            if (tool_ == Line && dragging_) {
                // rubber_ is never normalised: its top left is the press point, its bottom right
                // the last move point.
                p.drawLine(imageToView(rubber_.topLeft()), imageToView(rubber_.bottomRight()));
                p.setPen(pen);
                p.drawLine(imageToView(rubber_.topLeft()), imageToView(rubber_.bottomRight()));
            } else {
                const QRectF r(imageToView(sel.topLeft()), imageToView(sel.bottomRight()));
                p.drawRect(r);
                p.setPen(pen);
                p.drawRect(r);
            }
        }
    }
    paintShapePreview(p);
    if (paintHook_)
        paintHook_(p);
}

void ImagingView::paintShapePreview(QPainter& p)
{
    if (shape_.isEmpty() || !doc_ || doc_->noImage())
        return;
    // The Lines preview adds the hover point as an unfinished last segment; tools not listed
    // preview as freehand.
    QPolygon pts = shape_;
    ops::ShapeKind kind = ops::ShapeKind::Freehand;
    switch (tool_) {
    case Rectangle: kind = ops::ShapeKind::Rectangle; break;
    case Ellipse: kind = ops::ShapeKind::Ellipse; break;
    case Lines:
        kind = ops::ShapeKind::Lines;
        pts << shapeHover_;
        break;
    default: break;
    }
    // the shape as it will be drawn, in image pixels scaled to the screen
    p.save();
    // Drawn in picture pixels under the view's translation and scale, with the document's draw
    // settings, so the preview matches what the document will draw.
    p.translate(pictureOrigin());
    p.scale(zoom_, zoom_);
    ops::paintShape(p, doc_->drawSettings(), kind, pts, QSize(doc_->width(), doc_->height()));
    p.restore();
}

QPoint ImagingView::pixelAt(const QPointF& viewPoint) const
{
    const QPointF ip = viewToImage(viewPoint);
    // Rounds down, so picture x -0.3 is pixel -1.
    return QPoint(int(std::floor(ip.x())), int(std::floor(ip.y())));
}

void ImagingView::drawShape(int tool, const QPolygon& points)
{
    if (!doc_ || doc_->noImage() || points.isEmpty())
        return;
    bool done = true;
    switch (tool) {
    // Line, Rectangle and Ellipse use the first and last points, Lines and Freehand all of them.
    case Line: done = doc_->drawLine(points.first(), points.last(), QString()); break;
    case Lines: done = doc_->drawLines(points, QString()); break;
    case Rectangle: done = doc_->drawRectangle(points.first(), points.last(), QString()); break;
    case Ellipse: done = doc_->drawEllipse(points.first(), points.last(), QString()); break;
    case Freehand: done = doc_->drawFreehand(points, QString()); break;
    default: return;
    }
    // A cancelled draw is not reported.
    if (!done && doc_->lastError().number != imaging_errors::Cancelled)
        emit drawingFailed(doc_->lastError());
}

void ImagingView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The fit comes before the ranges, which depend on the zoom.
    if (autoFit_ != 0)
        applyAutoFit();
    updateScrollBars();
}

// Every scroll repaints the whole viewport; paintEvent places the picture from the bar values
// through pictureOrigin.
void ImagingView::scrollContentsBy(int, int) { viewport()->update(); }

QImage ImagingView::grabViewport() { return viewport()->grab().toImage(); }

// ---- mouse ----

void ImagingView::mousePressEvent(QMouseEvent* event)
{
    const QPointF ip = viewToImage(event->position());
    // Sent for every button before any tool acts, with coordinates that may lie outside the
    // picture.
    emit mouseDown(event->button(), event->modifiers(), ip.x(), ip.y());
    pressed_ = true;
    pressButton_ = event->button();
    pressView_ = event->position();
    pressImage_ = ip;
    // A pan measures the whole drag from the press against these values, not step by step.
    pressScroll_ = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    dragging_ = false;
    // A right click while a polyline is being built abandons it without drawing.
    if (event->button() == Qt::RightButton && tool_ == Lines && !shape_.isEmpty()) {
        shape_.clear();  // the polyline is dropped
        viewport()->update();
        return;
    }
    if (event->button() != Qt::LeftButton || !doc_ || doc_->noImage())
        return;
    const QPoint px = pixelAt(event->position());
    switch (tool_) {
    case Rectangle:
    case Ellipse:
    case Freehand:
        // Rectangle and Ellipse keep two pixels, the press corner and the moving corner at index
        // 1; Freehand starts with the press pixel alone.
        shape_ = QPolygon({px, px});
        if (tool_ == Freehand)
            shape_.resize(1);
        viewport()->update();
        break;
    case Lines:
        // The first left press starts a polyline; later corners are added on release.
        if (shape_.isEmpty())
            shape_ << px;
        shapeHover_ = px;
        break;
    case Pan: viewport()->setCursor(Qt::ClosedHandCursor); break;
    case Select:
    case ZoomArea:
    case Line:
        dragging_ = true;
        // The drag starts as an empty rectangle at the press point, not clamped to the picture.
        rubber_ = QRectF(ip, ip);
        break;
    default: break;
    }
}

void ImagingView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF ip = viewToImage(event->position());
    emit mouseMove(event->buttons(), ip.x(), ip.y());
    if (doc_ && !doc_->noImage()) {
        const int x = int(std::floor(ip.x())), y = int(std::floor(ip.y()));
        // Only pixels inside the picture are reported.
        if (x >= 0 && y >= 0 && x < doc_->width() && y < doc_->height())
            emit imageMouseMove(x, y);
    }
    if (tool_ == Lines && !shape_.isEmpty()) {
        shapeHover_ = pixelAt(event->position());
        viewport()->update();
    }
    // The rest acts only while a left button press is held.
    if (!pressed_ || pressButton_ != Qt::LeftButton)
        return;
    if ((tool_ == Rectangle || tool_ == Ellipse) && !shape_.isEmpty()) {
        shape_[1] = pixelAt(event->position());
        viewport()->update();
    } else if (tool_ == Freehand && !shape_.isEmpty()) {
        const QPoint px = pixelAt(event->position());
        if (px != shape_.last()) {
            shape_ << px;
            viewport()->update();
        }
    } else if (tool_ == Pan) {
        const QPointF d = event->position() - pressView_;
        // Moving 30 pixels right lowers the horizontal value by 30 from its value at the press.
        horizontalScrollBar()->setValue(pressScroll_.x() - int(std::lround(d.x())));
        verticalScrollBar()->setValue(pressScroll_.y() - int(std::lround(d.y())));
    } else if (dragging_) {
        QPointF end = ip;
        // Select and ZoomArea ends are clamped to the picture; a line's end is not, nor is any
        // start point.
        if (doc_ && tool_ != Line) {
            end.setX(std::clamp(end.x(), 0.0, double(doc_->width())));
            end.setY(std::clamp(end.y(), 0.0, double(doc_->height())));
        }
        rubber_ = QRectF(rubber_.topLeft(), end);
        viewport()->update();
    }
}

void ImagingView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF ip = viewToImage(event->position());
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (tool_ == Pan)
        viewport()->setCursor(Qt::OpenHandCursor);
    if (wasPressed && event->button() == Qt::LeftButton && doc_ && !doc_->noImage()) {
        const QRectF r = rubber_;
        // A release under 3 pixels (Manhattan) from the press counts as a click.
        const bool moved = (event->position() - pressView_).manhattanLength() >= 3;
        if (dragging_ && tool_ == Select) {
            // A selection click without a drag clears it; a drag selects the smallest pixel
            // rectangle covering it.
            const QRect sel = moved ? QRectF(r.topLeft(), r.bottomRight()).normalized().toAlignedRect() : QRect();
            doc_->setSelection(sel);
            emit selectionChanged();
        } else if (dragging_ && tool_ == ZoomArea && moved) {
            const QRectF area = r.normalized();
            if (area.width() > 0 && area.height() > 0) {
                // A 600 by 400 viewport and a 100 by 50 area give min(6, 8) = 6. zoomAround keeps
                // the area's centre where it was on screen, then the bars bring it to the
                // viewport's centre.
                const double z = std::min(viewport()->width() / area.width(), viewport()->height() / area.height());
                autoFit_ = 0;
                zoomAround(z, imageToView(area.center()));
                const QPointF c = imageToView(area.center());
                horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                                int(std::lround(c.x() - viewport()->width() / 2.0)));
                verticalScrollBar()->setValue(verticalScrollBar()->value() +
                                              int(std::lround(c.y() - viewport()->height() / 2.0)));
            }
        } else if (dragging_ && tool_ == Line && moved) {
            // A listener may take the line by setting handled; otherwise it is drawn. Its end is
            // the last move point, not the release point.
            bool handled = false;
            const QPoint a(int(std::lround(r.left())), int(std::lround(r.top())));
            const QPoint b(int(std::lround(r.right())), int(std::lround(r.bottom())));
            emit lineSelected(a.x(), a.y(), b.x(), b.y(), handled);
            if (!handled)
                drawShape(Line, QPolygon({a, b}));
        } else if ((tool_ == Rectangle || tool_ == Ellipse) && shape_.size() == 2) {
            // The release pixel is the second corner; a release within 3 pixels of the press draws
            // nothing.
            const QPolygon corners({shape_[0], pixelAt(event->position())});
            shape_.clear();
            if (moved)
                drawShape(tool_, corners);
        } else if (tool_ == Freehand && !shape_.isEmpty()) {
            // A freehand path is drawn even when it is a single pixel.
            QPolygon path = shape_;
            const QPoint px = pixelAt(event->position());
            if (px != path.last())
                path << px;
            shape_.clear();
            drawShape(Freehand, path);
        } else if (tool_ == Lines && !shape_.isEmpty()) {
            const QPoint px = pixelAt(event->position());
            if (px != shape_.last())
                shape_ << px;
            shapeHover_ = px;
        } else if (!moved && (tool_ == ZoomIn || tool_ == Zoom)) {
            autoFit_ = 0;
            zoomAround(zoom_ * 2.0, event->position());
        } else if (!moved && tool_ == ZoomOut) {
            autoFit_ = 0;
            zoomAround(zoom_ / 2.0, event->position());
        }
    }
    dragging_ = false;
    rubber_ = QRectF();
    viewport()->update();
    emit mouseUp(event->button(), ip.x(), ip.y());
    // Sent for any button after mouseUp.
    if (wasPressed && (event->position() - pressView_).manhattanLength() < 3)
        emit clicked();
}

void ImagingView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointF ip = viewToImage(event->position());
    emit mouseDown(event->button(), event->modifiers(), ip.x(), ip.y());
    // Repeats the press bookkeeping except the picture point, the scroll values and the drag
    // state.
    pressed_ = true;
    pressButton_ = event->button();
    pressView_ = event->position();
    if (tool_ == Lines && event->button() == Qt::LeftButton && !shape_.isEmpty()) {
        // The release of the first click already added this pixel, so it is usually not added
        // again; fewer than two corners draw nothing.
        QPolygon corners = shape_;
        const QPoint px = pixelAt(event->position());
        if (px != corners.last())
            corners << px;
        shape_.clear();
        if (corners.size() >= 2)
            drawShape(Lines, corners);
        viewport()->update();
    }
    emit doubleClicked();
}

void ImagingView::wheelEvent(QWheelEvent* event)
{
    // 120 units per notch give 3, a delta of 40 gives 1 and smaller deltas 0, which sends nothing.
    // Accepting keeps the wheel from the parent; the view neither scrolls nor zooms on it.
    const int amount = event->angleDelta().y() * 3 / 120;
    if (amount != 0)
        emit mouseWheel(amount);
    event->accept();
}

}  // namespace quendra
