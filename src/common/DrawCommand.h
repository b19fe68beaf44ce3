#pragma once
// Drawing commands: what an analysis draws, as a list that is replayed on a PictureBox
// (PictureBox::replay) or checked by a test without any window. Coordinates are in the units of
// the surface's scale (millimetres on the tracing surface). Only QtGui types: core code can
// build these lists.
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <optional>
#include <variant>

namespace quendra {

// The box options of a line: a plain segment, a rectangle outline, a filled rectangle.
enum class LineBox { None, Box, FilledBox };

namespace draw {

// A segment (or box) in `color` or the fore colour; the current position moves to `to`.
struct Line {
    QPointF from;
    QPointF to;
    std::optional<QColor> color;
    LineBox box = LineBox::None;
    bool operator==(const Line&) const = default;
};
// A circle of `radius` (in x units) outlined in `color` or the fore colour, filled by the fill
// style and colour; the current position moves to the centre.
struct Circle {
    QPointF centre;
    double radius = 0;
    std::optional<QColor> color;
    bool operator==(const Circle&) const = default;
};
// A dot DrawWidth pixels wide; the current position moves to it.
struct PSet {
    QPointF at;
    std::optional<QColor> color;
    bool operator==(const PSet&) const = default;
};
// Text printed with its top-left corner at `at` (or at the current position when unset), in
// the fore colour and font; then the current position goes to the start of the next line.
struct Text {
    QString text;
    std::optional<QPointF> at;
    bool operator==(const Text&) const = default;
};
struct ForeColor { QColor color; bool operator==(const ForeColor&) const = default; };
struct DrawWidth { int pixels = 1; bool operator==(const DrawWidth&) const = default; };
// 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 transparent, 6 inside solid.
struct DrawStyle { int style = 0; bool operator==(const DrawStyle&) const = default; };
// 0 solid, 1 transparent, 2..7 hatches.
struct FillStyle { int style = 1; bool operator==(const FillStyle&) const = default; };
struct FillColor { QColor color; bool operator==(const FillColor&) const = default; };
struct Font { QFont font; bool operator==(const Font&) const = default; };
// Clears the drawing (keeps the picture).
struct Cls { bool operator==(const Cls&) const = default; };

}  // namespace draw

using DrawCommand = std::variant<draw::Line, draw::Circle, draw::PSet, draw::Text, draw::ForeColor,
                                 draw::DrawWidth, draw::DrawStyle, draw::FillStyle,
                                 draw::FillColor, draw::Font, draw::Cls>;

}  // namespace quendra
