#pragma once
// The drawing editor's canvas: shows a CanvasDrawing (patients/core/CanvasDrawing.h) at a zoom, and turns the
// mouse into its edits by the edit mode: select (click, rubber band, drag to move), line and
// rectangle (press, drag, release), Bézier curve (four clicks: start, two control points, end),
// rotate (drag about the selection's centre). A right click, the keys and a palette tile dropped
// on it are told to the editor, which decides.
#include <QPointF>
#include <QScrollArea>
#include <vector>

#include "patients/core/CanvasDrawing.h"

namespace quendra {

class DrawSurface;

// The type of the drag a palette tile starts: its data is the tile's number as text.
inline const QString kPaletteTileMime = QStringLiteral("application/x-quendra-palette-tile");

class DrawCanvas : public QScrollArea {
    Q_OBJECT
public:
    explicit DrawCanvas(QWidget* parent = nullptr);

    patients::CanvasDrawing& drawing() { return m_drawing; }
    const patients::CanvasDrawing& drawing() const { return m_drawing; }

    patients::DrawMode editMode() const { return m_mode; }
    void setEditMode(patients::DrawMode mode);

    // The zoom factor and the view mode (2: the whole drawing fitted to the canvas).
    void setZoom(double factor);
    double zoom() const { return m_zoom; }
    void setViewMode(int mode);
    int viewMode() const { return m_viewMode; }
    // CanvasDrawing units per pixel of the surface now shown.
    double scale() const;

    void setBackgroundColour(const QColor& colour);
    QColor backgroundColour() const { return m_background; }

    // The surface the drawing is shown on (its pixels are the canvas's pixels).
    QWidget* surface() const;
    // A pixel of the surface in drawing units.
    QPointF toDrawing(QPointF pixel) const;
    QPointF toPixel(QPointF drawingPoint) const;

signals:
    void rightClicked();
    void deletePressed();
    // A palette tile dropped at this pixel of the surface.
    void tileDropped(int tile, QPoint pixel);
    // A double click on a text object in select mode.
    void textDoubleClicked(int number);

private:
    friend class DrawSurface;
    void resizeSurface();
    void resizeEvent(QResizeEvent* e) override;

    patients::CanvasDrawing m_drawing;
    DrawSurface* m_surface = nullptr;
    patients::DrawMode m_mode = patients::DrawMode::Select;
    double m_zoom = 1;
    int m_viewMode = 0;
    QColor m_background = Qt::white;
};

// The widget inside the canvas's scroll area.
class DrawSurface : public QWidget {
    Q_OBJECT
public:
    explicit DrawSurface(DrawCanvas* canvas);

    // The points of a Bézier curve clicked so far (start and control points).
    const std::vector<QPointF>& pendingCurve() const { return m_curve; }
    void forgetPending();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    enum class Gesture { None, Move, Rubber, Rotate, Shape };
    DrawCanvas* m_canvas;
    Gesture m_gesture = Gesture::None;
    QPointF m_press;   // drawing units
    QPointF m_last;    // drawing units
    double m_lastAngle = 0;
    QPointF m_centre;  // of a rotation
    std::vector<QPointF> m_curve;
};

}  // namespace quendra
