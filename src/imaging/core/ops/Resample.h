#pragma once
// Resizing by one of 22 methods (the numbers of the Resize dialog's method list).
#include "imaging/core/ops/Operation.h"

namespace quendra::ops {

enum class ResizeMethod : int {
    BiLinear = 0, BiCubic = 1, Simple = 2, Decimate = 3, Default = 4, Box = 5, Triangle = 6, Hamming = 7,
    Triangle2 = 8, Gaussian = 9, Bell = 10, BSpline = 11, Cubic1 = 12, Cubic2 = 13, Triangle3 = 14, Lanczos3 = 15,
    Mitchell = 16, Sinc = 17, Hermite = 18, Triangle4 = 19, Hanning = 20, Catrom = 21,
};
constexpr int kResizeMethodCount = 22;

struct ResizeParams {
    int width = 0;   // the new size, 1..32767 each way
    int height = 0;
    int method = 4;  // 0..21, see ResizeMethod
};
Result resize(const Picture& in, const ResizeParams& p, const Progress& progress = {});

}  // namespace quendra::ops
