#pragma once
// Drawing-like textures laid over a picture: pencil lines along its edges, and stippled dots.
#include "imaging/core/ops/Operation.h"

namespace quendra::ops {

enum class ScribbleFilter : int { Blurred = 0, Filtered = 1, Posterized = 2, Despeckled = 3 };
struct ScribbleParams {
    int darkness = 20;  // 0..100: how dark the lines are where the picture changes most
    ScribbleFilter filter = ScribbleFilter::Blurred;
    bool filterFirst = false;  // the lines follow the filtered picture; else the filter softens the lines too
};
// Lines along the picture's edges: each pixel is darkened by darkness percent of how much its
// brightness differs from its right or lower neighbour (the larger of the two, over 255).
// The filter: a Gaussian blur (sigma 1), a 3 x 3 mean, four levels per channel, a 3 x 3 median.
// Alpha is kept. Values outside their ranges are refused.
Result scribble(const Picture& in, const ScribbleParams& p, const Progress& progress = {});

enum class StippleFilter : int { ArithmeticMean = 0, Minimum = 1, Maximum = 2, GeometricMean = 3, YpMean = 4 };
struct StippleParams {
    int size = 20;  // 0..100: the dots scatter up to nearest(size / 10) pixels from their place
    StippleFilter filter = StippleFilter::ArithmeticMean;
    bool filterFirst = false;  // the dots are made of the filtered picture; else the filter softens the dots
};
// Each pixel takes the colour of a pixel at most the scatter distance away in each direction,
// chosen by a fixed pseudo-random sequence of its place (the same picture gives the same dots).
// The filter works on a 3 x 3 window. Alpha goes with its colour. Values outside their ranges
// are refused.
Result stipple(const Picture& in, const StippleParams& p, const Progress& progress = {});

}  // namespace quendra::ops
