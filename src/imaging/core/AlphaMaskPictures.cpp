#include "imaging/core/AlphaMaskPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace quendra::imaging {

namespace {

constexpr int kMaskSide = 256;

QImage alphaMaskOf(const std::function<double(double x, double y)>& opacity)
{
    QImage img(kMaskSide, kMaskSide, QImage::Format_Grayscale8);
    for (int y = 0; y < kMaskSide; ++y) {
        uchar* row = img.scanLine(y);
        for (int x = 0; x < kMaskSide; ++x) {
            // (x, y) on -1..1 across the picture, measured at the pixel's centre
            const double u = (x + 0.5) / kMaskSide * 2 - 1, v = (y + 0.5) / kMaskSide * 2 - 1;
            row[x] = uchar(std::lround(std::clamp(opacity(u, v), 0.0, 1.0) * 255));
        }
    }
    return img;
}

double maskSmoothStep(double edge0, double edge1, double t)
{
    const double k = std::clamp((t - edge0) / (edge1 - edge0), 0.0, 1.0);
    return k * k * (3 - 2 * k);
}

}  // namespace

std::vector<AlphaMaskPicture> makeAlphaMaskPictures()
{
    std::vector<AlphaMaskPicture> masks;
    // opaque in the middle, fading to clear at the corners
    masks.push_back({QStringLiteral("Radial Fade.png"),
                     alphaMaskOf([](double u, double v) { return 1 - std::hypot(u, v) / std::sqrt(2.0); })});
    // clear on the left, opaque on the right
    masks.push_back({QStringLiteral("Left to Right Fade.png"), alphaMaskOf([](double u, double) { return (u + 1) / 2; })});
    // an upright oval with a soft rim, as for a face or a tooth crown
    masks.push_back({QStringLiteral("Soft Oval.png"), alphaMaskOf([](double u, double v) {
                         const double r = std::hypot(u / 0.75, v / 0.95);
                         return 1 - maskSmoothStep(0.8, 1.0, r);
                     })});
    // a clear rounded window in an opaque frame
    masks.push_back({QStringLiteral("Frame & Window.png"), alphaMaskOf([](double u, double v) {
                         const double du = std::max(std::abs(u) - 0.55, 0.0), dv = std::max(std::abs(v) - 0.55, 0.0);
                         return maskSmoothStep(0.12, 0.22, std::hypot(du, dv));
                     })});
    return masks;
}

}  // namespace quendra::imaging
