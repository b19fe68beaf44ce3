#pragma once
// Drawing on a picture: the drawing settings an imaging object keeps (colour and opacity,
// antialiasing, thickness, line style, fill style, fill texture, font) and the operations that
// draw with them: lines, rectangles, ellipses, freehand strokes, flood fills, pictures, text, and
// the linear gradient that makes a new picture.
//
// Coordinates are image pixels; a point (x, y) names the pixel whose top-left corner is there,
// and shapes run from pixel to pixel, both ends included. The same renderers draw the preview of
// a shape or a text on a screen painter (scaled by the zoom), so a preview stands exactly where
// the drawing will land.
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

#include "imaging/core/ops/Operation.h"

namespace quendra::ops {

enum class LineStyle : int { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };
// How a fill texture covers what is filled: scaled to the shape's bounding box, scaled to the
// whole picture, or repeated from the picture's top-left corner.
enum class TextureStyle : int { StretchToAction = 0, StretchToImage = 1, Tile = 2 };

// Fill styles: none, six hatches (horizontal, vertical, forward diagonal, backward diagonal,
// cross, diagonal cross) and solid.
constexpr int kFillNone = -1;
constexpr int kFillSolid = 6;

struct DrawFont {
    QString name = QStringLiteral("Arial");
    double size = 12;  // points at 96 dots per inch (12 points are 16 pixels)
    bool italic = false;
    bool underline = false;
    bool strikeThrough = false;
    int weight = 0;  // 0 the font's normal weight, 1 thin .. 4 normal .. 7 bold .. 9 heavy
};

struct DrawSettings {
    QRgb colour = qRgba(0, 0, 0, 255);  // its alpha is the opacity of everything drawn
    int antialias = 1;                  // 0 hard edges; any higher value smooths them
    int thickness = 1;                  // pixels
    LineStyle lineStyle = LineStyle::Solid;
    int fillStyle = kFillNone;
    QImage texture;  // fills shapes, flood fills and text in place of the colour while set
    TextureStyle textureStyle = TextureStyle::StretchToAction;
    DrawFont font;
    // A colour laid behind text (its box), none when unset.
    std::optional<QRgb> textBackground;
    // How a picture drawn with its alpha combines alphas on a picture with alpha: 0 composes
    // (the usual "over"), 1 keeps the more opaque of the two, 2 the more transparent.
    int alphaMergeType = 0;
};

// Checks the settings one by one in the order of the fields; the first value out of range is an
// error 5 (thickness 1..1000, antialias 0..1000, line style 0..4, fill style -1..6, texture
// style 0..2, font size above 0 and at most 1000, weight 0..9, merge type 0..2).
ImagingError checkDrawSettings(const DrawSettings& s, const QString& source);

// ---- shapes -----------------------------------------------------------------------------------
// The outline of the rectangle from corner pixel a to corner pixel b: a band of `thickness`
// pixels centred on the rectangle's edge pixels (the extra pixel of an even thickness goes
// outwards), filled by the fill style or texture inside. roundX and roundY round the corners
// (0: square).
Result drawRectangle(const Picture& in, const DrawSettings& s, QPoint a, QPoint b, int roundX = 0, int roundY = 0,
                     const Progress& progress = {});
Result drawEllipse(const Picture& in, const DrawSettings& s, QPoint a, QPoint b, const Progress& progress = {});
// One straight line, a polyline through the points (Lines), and a freehand stroke (a polyline
// with round joins). A single point draws a dot.
Result drawLine(const Picture& in, const DrawSettings& s, QPoint a, QPoint b, const Progress& progress = {});
Result drawLines(const Picture& in, const DrawSettings& s, const QPolygon& points, const Progress& progress = {});
Result drawFreehand(const Picture& in, const DrawSettings& s, const QPolygon& points, const Progress& progress = {});

// The painting itself, for the document's operations and for previews on a screen painter
// (whose transform maps image pixels to the screen).
enum class ShapeKind { Line, Lines, Freehand, Rectangle, Ellipse };
void paintShape(QPainter& p, const DrawSettings& s, ShapeKind kind, const QPolygon& points, QSize pictureSize,
                int roundX = 0, int roundY = 0);

// ---- flood fill ---------------------------------------------------------------------------------
// Fills the area around pixel (x, y), four-connected. Surface fill: the area of pixels whose
// colour is the start pixel's; otherwise the area bounded by pixels of the drawing colour. A
// pixel belongs when each of red, green, blue and alpha differs by at most tolerance percent of
// full scale (0 exact). The fill is the drawing colour at its opacity, or the texture. A start
// outside the picture changes nothing.
Result floodFill(const Picture& in, const DrawSettings& s, int x, int y, int tolerance, bool surface,
                 const Progress& progress = {});

// ---- pictures -----------------------------------------------------------------------------------
// Draws `picture` with its own alpha at (x, y); on a picture with alpha the alphas combine by
// the settings' merge type.
Result drawImageWithAlpha(const Picture& in, const DrawSettings& s, const QImage& picture, int x, int y,
                          const Progress& progress = {});
// Draws `picture` at (x, y) at opacity 0..255 (times its own alpha); pixels of the key colour
// (red, green and blue equal) are left out.
Result drawImage(const Picture& in, const QImage& picture, int x, int y, std::optional<QRgb> keyColour, int opacity,
                 const Progress& progress = {});

// ---- text ---------------------------------------------------------------------------------------
QFont drawingFont(const DrawFont& f, bool antialias);
// The box a single line of text takes when drawn at (0, 0): every pixel the text can touch lies
// inside it.
QRect textBox(const DrawSettings& s, const QString& text);
QSize calcTextSize(const DrawSettings& s, const QString& text);
// A line of text with the top-left corner of its box at (x, y).
Result drawText(const Picture& in, const DrawSettings& s, int x, int y, const QString& text,
                const Progress& progress = {});
// Text wrapped into a box `width` pixels wide at (x, y); alignment 0 left, 1 centre, 2 right,
// 3 justified. The box the text takes comes back through width and height (the width grows
// when a word is wider than the box).
Result drawTextBox(const Picture& in, const DrawSettings& s, int x, int y, int& width, int& height,
                   const QString& text, int alignment, const Progress& progress = {});
// pictureSize: the picture's size, which a texture stretched to the image covers.
void paintText(QPainter& p, const DrawSettings& s, int x, int y, const QString& text, QSize pictureSize = {});
// Lays the text box out (width and height as above) and paints it when p is given.
void paintTextBox(QPainter* p, const DrawSettings& s, int x, int y, int& width, int& height, const QString& text,
                  int alignment, QSize pictureSize = {});

// ---- gradient -----------------------------------------------------------------------------------
struct GradientColour {
    QRgb colour = 0;
    std::optional<double> position;  // 0..100 along the line; unset: spread evenly (or 0 among set ones)
};
struct GradientLinearParams {
    int width = 256;
    int height = 256;
    ImageType type = ImageType::Rgb24;
    QPointF start;
    QPointF end;
    std::vector<GradientColour> colours;
    double length = 1.0;  // the colours span this share of the line from start to end
    int repeat = 0;       // beyond the colours: 0 the end colours, 1 the colours again, 2 mirrored
};
// A new picture of width x height of the type, the colours changing along the line from start
// to end and constant across it. No colours is an error.
Result gradientLinear(const GradientLinearParams& p, const Progress& progress = {});

// ---- pictures merged by a blend mode ---------------------------------------------------------------
// `picture` laid over the image with its top-left corner at (x, y) and mixed by a merge type at
// `amount` 0..1: 0 fast blend (the plain mix of the two colours), 14 screen (the lighter result
// 255 - (255 - a)(255 - b) / 255). Alpha of the image is kept; other merge types are refused.
constexpr int kMergeFastBlend = 0;
constexpr int kMergeScreen = 14;
Result drawImageWithMergeOptions(const Picture& in, const QImage& picture, int x, int y, int mergeType, double amount,
                                 const Progress& progress = {});

}  // namespace quendra::ops
