#pragma once
// The drawing editor's small rules: the thickness box, the zoom slider, the right click, the
// centring of an inserted stencil, and the stencils of the palette.
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "patients/core/CanvasDrawing.h"

namespace quendra::patients {

// The thickness box takes exactly "0", "1", "2" or "3"; anything else (an empty box too) is
// refused and the box goes back to "1".
bool thicknessAccepted(const QString& text);
inline const QString kThicknessAfterRefusal = QStringLiteral("1");

// What a position of the zoom slider (1..10) sets: the zoom factor and the view mode. Mode 2
// shows the whole drawing fitted to the canvas; mode 0 shows it at the factor.
struct ZoomSetting {
    double factor = 1;
    int viewMode = 0;
};
ZoomSetting zoomForSlider(int position);

// A right click on the canvas toggles select and rotate; other modes stay.
DrawMode modeAfterRightClick(DrawMode mode);

// How far an object with these bounds moves to be centred on `point`: each coordinate taken to
// the nearest whole number, halves to the even neighbour.
QPointF centringOffset(const QRectF& bounds, QPointF point);

// The palette: the tiles 1, 2, 3, 4, 5 and 8 insert a tooth outline, tile 10 a text object.
inline constexpr int kTextTile = 10;
bool isStencilTile(int tile);
// The stencil picture a tile inserts (1..6; 0 for none): tile 3 inserts the fourth, tile 4 the
// third, tile 8 the sixth.
int stencilOfTile(int tile);
// Stencil n (1..6): one closed Bézier outline of a tooth, crown up, about 60 units tall, its
// top left corner at the origin. 1..4 single-rooted, 5 and 6 two-rooted.
QPainterPath toothStencil(int stencil);
// A tile's picture, size x size: the tooth outline in red on dark cyan, tile 10 a green "T".
QImage paletteTile(int tile, int size = 32);

// Where a printed drawing goes: four inches wide, its corner half an inch from the paper's left
// and top edges (further in where the printer cannot print that close); a drawing taller than
// the page left below that is made smaller to fit it. `paper` and `page` are the printer's paper
// and printable rectangles in device pixels at `dpi`; `origin` is in printable-area coordinates.
struct DrawingPrintPlacement {
    QPointF origin;
    double scale = 1;
};
DrawingPrintPlacement drawingPrintPlacement(const QRectF& extent, double dpi, const QRectF& paper,
                                            const QRectF& page);

}  // namespace quendra::patients
