/*
 * Draws the three example textures in memory as square tiles that repeat without seams;
 * makeExampleTexture picks one by number. Each tile is kSide pixels square and split into a 2 x 2
 * grid of kCell cells. The puzzle and heart tiles draw through wrapped, which repeats the drawing
 * at nine offsets so that any shape crossing an edge comes back in at the opposite side. The
 * triangle tile keeps every polygon inside its cell and draws directly.
 */
#include "imaging/core/ExampleTextures.h"

#include <QPainter>
#include <QPainterPath>

namespace quendra::imaging {

namespace {
constexpr int kSide = kExampleTextureSide;
// Half the tile's side; the 2 x 2 loops below place cells at 0 and kCell on each axis.
constexpr int kCell = kSide / 2;

// Draws `paint` nine times, shifted by a whole tile each way, so that whatever crosses an edge
// comes back in at the opposite one.
template <class Paint>
void wrapped(QPainter& p, Paint paint)
{
    // Offsets of -kSide, 0 and kSide on each axis give the nine copies.
    for (int dy = -kSide; dy <= kSide; dy += kSide)
        for (int dx = -kSide; dx <= kSide; dx += kSide) {
            // Save and restore keep each translation from adding onto the next one.
            p.save();
            p.translate(dx, dy);
            paint(p);
            p.restore();
        }
}

QImage puzzlePieces()
{
    QImage img(kSide, kSide, QImage::Format_RGB32);
    const QColor light(236, 196, 96), dark(168, 104, 48);
    img.fill(light);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // a checkerboard of two pieces a tile; each dark piece has a knob into each light neighbour
    wrapped(p, [&](QPainter& q) {
        for (int cy = 0; cy < 2; ++cy)
            for (int cx = 0; cx < 2; ++cx) {
                // Cells (0, 0) and (1, 1) stay as light background and only (1, 0) and (0, 1) are
                // drawn dark; with wrapping, all four neighbours of a dark cell are light.
                if ((cx + cy) % 2 == 0)
                    continue;
                const QRectF cell(cx * kCell, cy * kCell, kCell, kCell);
                QPainterPath piece;
                piece.addRect(cell);
                const double r = kCell / 6.0;
                // The knob radius is a sixth of a cell and each centre sits 0.6 r past a side, so
                // a knob reaches 1.6 r into the neighbour and 0.4 r back into its own cell.
                piece.addEllipse(QPointF(cell.right() + r * 0.6, cell.center().y()), r, r);
                piece.addEllipse(QPointF(cell.center().x(), cell.bottom() + r * 0.6), r, r);
                piece.addEllipse(QPointF(cell.left() - r * 0.6, cell.center().y()), r, r);
                piece.addEllipse(QPointF(cell.center().x(), cell.top() - r * 0.6), r, r);
                // The winding fill joins the rectangle and the overlapping circles, and
                // simplified() merges them into one outline, so the stroke traces only the outer
                // edge.
                piece.setFillRule(Qt::WindingFill);
                q.fillPath(piece.simplified(), dark);
                q.setPen(QPen(QColor(96, 56, 24), 1));
                q.drawPath(piece.simplified());
            }
    });
    return img;
}

QImage candyHearts()
{
    QImage img(kSide, kSide, QImage::Format_RGB32);
    img.fill(QColor(255, 228, 236));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(236, 64, 122), QColor(255, 167, 38), QColor(171, 71, 188), QColor(102, 187, 106)};
    auto heart = [](QPointF c, double s) {
        QPainterPath h;
        h.moveTo(c.x(), c.y() + s * 0.9);
        h.cubicTo(c.x() - s * 1.2, c.y() + s * 0.1, c.x() - s * 0.8, c.y() - s * 0.9, c.x(), c.y() - s * 0.35);
        h.cubicTo(c.x() + s * 0.8, c.y() - s * 0.9, c.x() + s * 1.2, c.y() + s * 0.1, c.x(), c.y() + s * 0.9);
        return h;
    };
    // four hearts a tile, the odd rows shifted by half a cell so that they cross the edges
    wrapped(p, [&](QPainter& q) {
        // n restarts at 0 in each of the nine calls, so every copy takes the colours in the same
        // order and a heart wrapped across an edge keeps its colour.
        int n = 0;
        for (int cy = 0; cy < 2; ++cy)
            for (int cx = 0; cx < 2; ++cx) {
                // Row 1 is shifted right by half a cell: cell (1, 1) gets centre x = kCell + kCell
                // / 2 + kCell / 2 = kSide, on the right edge, and its left half comes back in at x
                // 0 through wrapped.
                const QPointF c(cx * kCell + kCell / 2.0 + (cy % 2) * kCell / 2.0, cy * kCell + kCell / 2.0);
                const QPainterPath h = heart(c, kCell * 0.38);
                q.fillPath(h, colours[n++ % 4]);
                q.setPen(QPen(QColor(255, 255, 255), 1.5));
                q.drawPath(h);
            }
    });
    return img;
}

QImage triangleTiles()
{
    QImage img(kSide, kSide, QImage::Format_RGB32);
    img.fill(QColor(240, 240, 232));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor a(38, 120, 178), b(94, 176, 222), c(22, 72, 112);
    // each cell halved along a diagonal that turns from cell to cell
    for (int cy = 0; cy < 2; ++cy)
        for (int cx = 0; cx < 2; ++cx) {
            const QPointF tl(cx * kCell, cy * kCell), tr(tl.x() + kCell, tl.y()), bl(tl.x(), tl.y() + kCell),
                br(tl.x() + kCell, tl.y() + kCell);
            QPolygonF first, second;
            // Even cells are cut from top right to bottom left and odd cells from top left to
            // bottom right; the first triangle takes colour a and the second takes b.
            if ((cx + cy) % 2 == 0) {
                first << tl << tr << bl;
                second << tr << br << bl;
            } else {
                first << tl << tr << br;
                second << tl << br << bl;
            }
            // Every triangle is outlined one pixel wide in the darkest blue.
            p.setPen(QPen(c, 1));
            p.setBrush(a);
            p.drawPolygon(first);
            p.setBrush(b);
            p.drawPolygon(second);
        }
    return img;
}
}  // namespace

QImage makeExampleTexture(int k)
{
    switch (k) {
    case 0: return puzzlePieces();
    case 1: return candyHearts();
    case 2: return triangleTiles();
    // Any number outside 0..2 gives a null QImage.
    default: return {};
    }
}

}  // namespace quendra::imaging
