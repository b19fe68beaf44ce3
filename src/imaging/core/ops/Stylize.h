#pragma once
// Filters that redraw the picture in another style: edges as lines, two-tone colouring and a
// printer's dot screen.

#include <QRgb>

#include "imaging/core/ops/Operation.h"

namespace quendra::ops {

// Edge lines of the brightness (0.299 R + 0.587 G + 0.114 B) after a 1-2-1 smoothing: Sobel slopes
// thinned to one pixel across the edge, kept where at least `high` percent of the picture's
// steepest slope, or at least `low` percent and touching a kept pixel. Edges are drawn at
// `intensity` percent of white on black; the result is an 8-bit grey picture.
struct CannyParams {
    int intensity = 100;  // 0..100
    int low = 40;         // 0..100
    int high = 40;        // 0..100 (the two are swapped when low exceeds high)
};
Result canny(const Picture& in, const CannyParams& p, const Progress& progress = {});

// Each pixel's brightness L drawn with black, the colour and white: from black to the colour
// as L goes 0..128, from the colour to white as L goes 128..255. Alpha is kept.
struct DuotoneParams {
    QRgb colour = qRgb(0, 0, 0);
};
Result duotone(const Picture& in, const DuotoneParams& p, const Progress& progress = {});

// A black dot on white in every cell of `maxDot` x `maxDot` pixels from the top left, covering as
// much of the cell as the cell is dark on average. `smooth` shades the pixels the dot's rim
// crosses by how much of them it covers. The result is an 8-bit grey picture.
struct HalftoneParams {
    int maxDot = 3;  // 1..64
    bool smooth = false;
};
Result halftone(const Picture& in, const HalftoneParams& p, const Progress& progress = {});

}  // namespace quendra::ops

namespace quendra::ops {

// A charcoal drawing: the picture brightened by 100 as grey, with the outlines of the picture
// (despeckled, sharpened fifty-fold by a diagonal-ring kernel, reduced to black and white) drawn
// over it in black, then softened by a 60 % blur. An 8-bit grey picture.
Result charcoal(const Picture& in, const Progress& progress = {});

// Flaky paint: the picture repainted pale (each colour's lightness made that of grey 208, hue and
// saturation kept) with the picture itself showing through along its outlines (found as for
// charcoal after a 10 % edge emphasis). Alpha is kept.
Result flakyPaint(const Picture& in, const Progress& progress = {});

}  // namespace quendra::ops
