/*
 * Supplies the drawing window's fixed rules and shapes: the accepted pen thicknesses, the zoom for
 * each slider step, the right-click mode swap, centring offsets, the palette tiles with their
 * tooth outlines, and where a drawing sits on a printed page. Palette tile numbers map to stencil
 * numbers through stencilOfTile. toothStencil builds the outline for a stencil, and paletteTile
 * draws that same outline scaled into the tile. Print placement is worked out from rectangles and
 * dots per inch alone.
 */
#include "patients/core/DrawingRules.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quendra::patients {

bool thicknessAccepted(const QString& text)
{
    // Only the exact one-character texts 0 to 3 pass, so " 1", "01" and an empty text are refused.
    return text == QLatin1String("0") || text == QLatin1String("1") || text == QLatin1String("2") ||
           text == QLatin1String("3");
}

ZoomSetting zoomForSlider(int position)
{
    // Position 1 and any position outside 2 to 10 fall back to scale 1.0 with a second value of 0.
    switch (position) {
    case 2: return {1.2, 0};
    case 3: return {1.4, 0};
    case 4: return {1.6, 0};
    case 5: return {1.8, 0};
    case 6: return {2.0, 0};
    case 7: return {2.4, 0};
    case 8: return {2.7, 0};
    case 9: return {3.0, 0};
    case 10: return {1.0, 2};  // the whole drawing in the canvas
    default: return {1.0, 0};
    }
}

DrawMode modeAfterRightClick(DrawMode mode)
{
    // Right-click swaps Select and Rotate; every other mode is returned unchanged.
    if (mode == DrawMode::Select)
        return DrawMode::Rotate;
    if (mode == DrawMode::Rotate)
        return DrawMode::Select;
    return mode;
}

QPointF centringOffset(const QRectF& bounds, QPointF point)
{
    // std::nearbyint rounds in the default mode: to nearest, halves to even
    return QPointF(std::nearbyint(point.x() - (bounds.left() + bounds.right()) / 2),
                   std::nearbyint(point.y() - (bounds.top() + bounds.bottom()) / 2));
}

bool isStencilTile(int tile)
{
    // Any tile that stencilOfTile maps to 0 is not a stencil tile.
    return stencilOfTile(tile) != 0;
}

int stencilOfTile(int tile)
{
    // Tiles 3 and 4 cross over, so tile 3 gives stencil 4 and tile 4 gives stencil 3. Tile 8 gives
    // stencil 6, and tiles 6 and 7 give none.
    switch (tile) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 4: return 3;
    case 5: return 5;
    case 8: return 6;
    default: return 0;
    }
}

namespace {

// A single-rooted tooth: crown of width w and height crown, a root of length root whose apex
// leans by lean; cusp lifts the middle of the biting edge (a canine's point, a premolar's two
// cusps when negative).
QPainterPath singleRooted(double w, double crown, double root, double lean, double cusp)
{
    const double mid = w / 2;
    const double neckIn = w * 0.14;
    QPainterPath p;
    // The outline starts at the middle of the biting edge, raised by cusp above y 0. It runs down
    // the right side to the neck, inset by neckIn, out to the root apex at crown + root shifted by
    // lean, and back up the mirrored left side.
    p.moveTo(mid, -cusp);
    p.cubicTo(mid + w * 0.3, 0, w, crown * 0.35, w - w * 0.04, crown * 0.8);
    p.cubicTo(w - neckIn * 0.5, crown * 0.95, w - neckIn, crown, w - neckIn, crown + 2);
    p.cubicTo(w - neckIn * 1.4, crown + root * 0.55, mid + lean + w * 0.08, crown + root * 0.9, mid + lean, crown + root);
    p.cubicTo(mid + lean - w * 0.08, crown + root * 0.9, neckIn * 1.4, crown + root * 0.55, neckIn, crown + 2);
    p.cubicTo(neckIn, crown, neckIn * 0.5, crown * 0.95, w * 0.04, crown * 0.8);
    p.cubicTo(0, crown * 0.35, mid - w * 0.3, 0, mid, -cusp);
    p.closeSubpath();
    return p;
}

// A two-rooted tooth (a lower molar): a wide crown with cusps, two roots parted at the
// furcation.
QPainterPath twoRooted(double w, double crown, double root, double spread)
{
    QPainterPath p;
    // Three pieces cross the crown with controls at y -2 for the cusps. The right side then runs
    // down to a root apex at 0.75w + spread, rises to the furcation at half the width, and runs
    // out to a left apex at 0.25w - spread, so spread parts the roots evenly.
    p.moveTo(w * 0.1, crown * 0.15);
    p.cubicTo(w * 0.2, -2, w * 0.3, -2, w * 0.38, crown * 0.12);
    p.cubicTo(w * 0.45, crown * 0.02, w * 0.55, crown * 0.02, w * 0.62, crown * 0.12);
    p.cubicTo(w * 0.7, -2, w * 0.8, -2, w * 0.9, crown * 0.15);
    p.cubicTo(w, crown * 0.4, w, crown * 0.8, w * 0.9, crown + 2);
    p.cubicTo(w * 0.9 + spread, crown + root * 0.5, w * 0.85 + spread, crown + root * 0.9, w * 0.75 + spread, crown + root);
    p.cubicTo(w * 0.68 + spread * 0.5, crown + root * 0.8, w * 0.62, crown + root * 0.4, w * 0.5, crown + root * 0.25);
    p.cubicTo(w * 0.38, crown + root * 0.4, w * 0.32 - spread * 0.5, crown + root * 0.8, w * 0.25 - spread, crown + root);
    p.cubicTo(w * 0.15 - spread, crown + root * 0.9, w * 0.1 - spread, crown + root * 0.5, w * 0.1, crown + 2);
    p.cubicTo(0, crown * 0.8, 0, crown * 0.4, w * 0.1, crown * 0.15);
    p.closeSubpath();
    return p;
}

}  // namespace

QPainterPath toothStencil(int stencil)
{
    QPainterPath p;
    switch (stencil) {
    case 1: p = singleRooted(24, 22, 38, 0, 0); break;     // central incisor
    case 2: p = singleRooted(18, 20, 36, 1.5, 0); break;   // lateral incisor
    case 3: p = singleRooted(22, 22, 42, -1, 4); break;    // canine
    case 4: p = singleRooted(22, 18, 36, 1, -2); break;    // premolar
    case 5: p = twoRooted(36, 20, 34, 2); break;           // first molar
    case 6: p = twoRooted(32, 18, 30, 0.5); break;         // second molar
    // An unknown stencil, 0 included, gives an empty path, and paletteTile then leaves the tile
    // blank.
    default: return {};
    }
    const QRectF b = p.boundingRect();
    // A cusp or spread can put points below x or y 0, so the outline is moved until its bounds
    // start at the origin.
    p.translate(-b.topLeft());
    return p;
}

QImage paletteTile(int tile, int size)
{
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(QColor(0, 128, 128));  // dark cyan
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (tile == kTextTile) {
        QFont f(QStringLiteral("Arial"));
        f.setBold(true);
        f.setPixelSize(size * 3 / 4);
        p.setFont(f);
        p.setPen(QColor(0, 255, 0));
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("T"));
        return img;
    }
    const QPainterPath tooth = toothStencil(stencilOfTile(tile));
    if (tooth.isEmpty())
        return img;
    const QRectF b = tooth.boundingRect();
    // The longer side fills the tile less 2 pixels each side. Bounds of 24 by 60 in a 32-pixel
    // tile give a scale of 28/60, about 0.467, and centre the outline at x offset (32 - 11.2) / 2
    // = 10.4. Dividing the pen by the scale keeps the stroke 1.2 pixels wide.
    const double scale = (size - 4) / std::max(b.width(), b.height());
    p.translate((size - b.width() * scale) / 2, (size - b.height() * scale) / 2);
    p.scale(scale, scale);
    QPen pen(Qt::red, 1.2 / scale);
    p.setPen(pen);
    p.drawPath(tooth);
    return img;
}

DrawingPrintPlacement drawingPrintPlacement(const QRectF& extent, double dpi, const QRectF& paper,
                                            const QRectF& page)
{
    const double halfInch = dpi / 2;
    // The corner lies half an inch from the paper edge, or at the printable margin if that is
    // wider.
    const QPointF corner(std::max(halfInch, page.left() - paper.left()), std::max(halfInch, page.top() - paper.top()));
    // The drawing is made 4 inches wide, then shrunk if its height would pass the page bottom. At
    // 600 dpi a drawing 1000 by 3000 gets a scale of 2.4, and with 6200 of room that becomes
    // 6200/3000.
    double scale = 4 * dpi / extent.width();
    const double room = page.bottom() - paper.top() - corner.y();
    if (extent.height() * scale > room)
        scale = room / extent.height();
    // The corner is converted from paper to page coordinates: a page offset of (100,100) turns
    // (300,300) into (200,200).
    return {corner - (page.topLeft() - paper.topLeft()), scale};
}

}  // namespace quendra::patients
