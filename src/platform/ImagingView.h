#pragma once
// quendra::ImagingView: the widget that shows an imaging object's current picture, with zoom,
// autofit styles, panning, rectangle selection, the mouse tools and a paint hook on which later
// overlays (text previews, placed pictures) draw.
//
// Mouse tool codes: 0 None, 1 Select, 2 Pan, 3 Zoom Area, 4 Zoom, 5 Zoom In, 6 Zoom Out, 7 Line,
// 8 Lines, 9 Rectangle, 10 Ellipse, 11 Freehand, 12 Magnifier. The view carries out Pan, Select,
// Zoom Area, Zoom In and Zoom Out itself, and the drawing tools with the imaging object's drawing
// settings: Line (a drag; a line nobody handles is drawn), Rectangle and Ellipse (a drag between
// two corner pixels), Freehand (the path of a drag) and Lines (each click adds a corner, a double
// click draws the polyline, the right button drops it). While a shape is dragged it is shown as it
// will be drawn. The others only report the mouse.
// Autofit styles: 0 none, 1 best fit, 2 fit to width, 3 fit to height.
#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QPointer>
#include <functional>

#include "imaging/core/ImagingDocument.h"

namespace quendra {

class ImagingView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ImagingView(QWidget* parent = nullptr);
    ~ImagingView() override;

    // The view owns an imaging object of its own; another can be shown instead (not owned).
    ImagingDocument& document() { return *doc_; }
    const ImagingDocument& document() const { return *doc_; }
    void setDocument(ImagingDocument* doc);

    // ---- zoom (a factor, 1 = 100 %) ----
    double zoom() const { return zoom_; }
    void setZoom(double zoom);  // held within 0.01 and 1000; switches autofit off
    int autoFit() const { return autoFit_; }
    void setAutoFit(int style);
    static constexpr double kMinZoom = 0.01;
    static constexpr double kMaxZoom = 1000.0;

    // ---- mouse tool and display ----
    int mouseTool() const { return tool_; }
    void setMouseTool(int tool);
    bool antialias() const { return antialias_; }
    void setAntialias(bool on);
    bool doubleBuffer() const { return doubleBuffer_; }
    void setDoubleBuffer(bool on) { doubleBuffer_ = on; }
    // Alpha shown over a checkerboard, or over one colour.
    bool alphaAsColour() const { return alphaAsColour_; }
    void setAlphaDisplay(bool asColour, const QColor& colour);
    QColor alphaColour() const { return alphaColour_; }
    // The picture shown behind the image (tiled); a null picture removes it.
    void setBackgroundImage(const QImage& picture);
    const QImage& backgroundImage() const { return background_; }
    // While off, changes of the imaging object do not repaint (refresh() repaints).
    void setRedraw(bool on);
    bool redraw() const { return redraw_; }
    void refresh();
    // Room at the left of the viewport that the picture never uses (a column of buttons stands
    // over it).
    void setReservedLeft(int pixels) { setViewportMargins(std::max(0, pixels), 0, 0, 0); }

    // ---- coordinates ----
    // Top-left corner of the picture in viewport pixels (negative when scrolled).
    QPointF pictureOrigin() const;
    QPointF viewToImage(const QPointF& viewPoint) const;
    QPointF imageToView(const QPointF& imagePoint) const;
    QPoint viewOffset() const;  // scroll offset in image pixels

    // Called at the end of every paint, with the painter in viewport coordinates.
    using PaintHook = std::function<void(QPainter& painter)>;
    void setPaintHook(PaintHook hook) { paintHook_ = std::move(hook); }

    // What is on screen, as a picture (tests and the magnifier read it).
    QImage grabViewport();

signals:
    void zoomChanged(double zoom);
    void imageMouseMove(int x, int y);  // image pixel under the mouse
    void mouseWheel(int amount);        // 3 per notch, positive away from the user
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y);
    void mouseMove(Qt::MouseButtons buttons, double x, double y);
    void mouseUp(Qt::MouseButton button, double x, double y);
    void clicked();
    void doubleClicked();
    void selectionChanged();
    // The line tool finished a line (image pixels). Setting handled tells the view the event is used.
    void lineSelected(int x1, int y1, int x2, int y2, bool& handled);
    // A drawing tool's operation failed (the imaging object's last error tells why).
    void drawingFailed(const quendra::ImagingError& error);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void documentChanged();
    void updateScrollBars();
    void applyAutoFit();
    void zoomAround(double zoom, const QPointF& viewPoint);
    QSizeF scaledSize() const;
    QPoint pixelAt(const QPointF& viewPoint) const;
    void drawShape(int tool, const QPolygon& points);
    void paintShapePreview(QPainter& p);

    ImagingDocument* ownDoc_ = nullptr;
    QPointer<ImagingDocument> doc_;
    QMetaObject::Connection docConnection_;
    double zoom_ = 1.0;
    int autoFit_ = 0;
    int tool_ = 2;
    bool antialias_ = false;
    bool doubleBuffer_ = true;
    bool alphaAsColour_ = false;
    QColor alphaColour_ = QColor(255, 255, 255);
    QImage background_;
    bool redraw_ = true;
    PaintHook paintHook_;

    // mouse state
    bool pressed_ = false;
    Qt::MouseButton pressButton_ = Qt::NoButton;
    QPointF pressView_;
    QPointF pressImage_;
    QPoint pressScroll_;
    QRectF rubber_;  // image pixels, while dragging a selection or zoom area or line
    bool dragging_ = false;
    QPolygon shape_;      // the corners or path of the drawing tool at work (image pixels)
    QPoint shapeHover_;   // Lines: where the next corner would go
};

}  // namespace quendra
