#pragma once
// Geometric transforms: every one is an inverse mapping (for each pixel of the result, the place
// in the picture it comes from) sampled bilinearly, through one remapping function. Also the
// four-corner perspective and the polygon warp, both one homography.
#include <QImage>
#include <QPointF>
#include <QRect>
#include <array>

#include "imaging/core/ops/Operation.h"

namespace quendra::ops {

enum class TransformKind : int {
    Spin, SpinWave, Lens, Pinch, Random, LineSlice, ZigZag, Wave, Ripple, Offset, Wow, Marble, Perlin,
    BumpMap, Custom,
};

// The values of every transform; each kind reads the ones its comment names. Centres are the
// picture's middle moved by (offsetX, offsetY); radii, offsets and sizes are in pixels, angles in
// degrees.
struct TransformParams {
    TransformKind kind = TransformKind::Spin;
    int style = 0;
    double radius = 200;   // spin, spin wave, lens, pinch, ripple, wow
    double angle = 45;     // spin, spin wave: the turn at the centre, none at the radius
    double period = 3;     // spin wave, zig zag, wave, ripple: waves across the radius / picture
    double amount = 10;    // pinch (percent), ripple (pixels), random (pixels), marble, perlin, bump map
    double sizeX = 5, sizeY = 5;  // marble, perlin: the size of the noise's cells
    int offsetX = 0, offsetY = 0; // centre shift; offset: the shift; line slice: offset 1 and 2
    QImage bumpMap;        // bump map: its brightness is the relief (scaled to the picture)
};
// Styles: line slice 0 X (rows slide), 1 Y; zig zag 0 horizontal, 1 vertical; wave 0 X sine,
// 1 Y sine, 2 X cosine, 3 Y cosine; ripple's dampening 0 full, 1 linear, 2 square, 3 sine,
// 4 cosine; offset 0 no wrap, 1 wrap both, 2 wrap X, 3 wrap Y; wow 0 stretch, 1 wow.
Result transform(const Picture& in, const TransformParams& p, const Progress& progress = {});

struct DeskewParams {
    QRect region;  // where the skew is measured; empty: the whole picture
};
// A 1-bit picture (a scanned page) turned upright: the angle within 5 degrees either way at which
// the rows of black pixels line up best is measured and the picture is turned back by it about
// its centre, keeping its size (the corners white) and its type. Other types are refused.
Result deskew(const Picture& in, const DeskewParams& p, const Progress& progress = {});
// The angle deskew would turn the picture back by, in degrees (clockwise on screen).
double skewAngle(const QImage& bilevel, const QRect& region);
// The same reporting its progress: false when stopped (angle then unset).
bool skewAngle(const QImage& bilevel, const QRect& region, const Progress& progress, double& angle);

// Four points, in the order bottom-left, top-left, top-right, bottom-right of the picture.
using Quad = std::array<QPointF, 4>;

// The picture's corners go to the four points; the result keeps the picture's size and what the
// quadrilateral does not cover is white (transparent with alpha). Points may lie outside the
// picture. A quadrilateral that is not convex with a real area is refused.
Result perspective(const Picture& in, const Quad& corners, const Progress& progress = {});
// The source quadrilateral's content goes to the target quadrilateral, within the same picture;
// what lies outside the target stays as it was.
Result polygonWarp(const Picture& in, const Quad& source, const Quad& target, const Progress& progress = {});

// The homography taking the unit square's corners (0,1), (0,0), (1,0), (1,1) to q; false when q
// is degenerate. m is row-major 3x3.
bool squareToQuad(const Quad& q, std::array<double, 9>& m);

}  // namespace quendra::ops
