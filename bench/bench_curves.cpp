// Speed of the curve tool's computations. The curve is recomputed at every repaint and every
// drag step, the template turned at every rotate click: both must stay well inside one frame.
//   the spline through 50 control points at 1000 curve points: under 1 ms
//   the template (360 x 360) turned by 7 degrees onto the 520 x 520 display: under 16 ms
// After the run the program fails when a target is missed (best of five rounds).
#include <QImage>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "imaging/core/CubicSpline.h"
#include "imaging/core/PictureRotation.h"

using namespace quendra::imaging;

namespace {

std::vector<SplinePoint> controls()
{
    std::vector<SplinePoint> pi;
    for (int i = 0; i < 50; ++i)
        pi.push_back({i * 0.4 - 10, std::sin(i * 0.7) * 4});
    return pi;
}

QImage templateLike()
{
    QImage img(360, 360, QImage::Format_RGB32);
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 360; ++x)
            img.setPixel(x, y, (x * 7 + y * 3) % 5 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return img;
}

void BM_Spline(benchmark::State& state)
{
    const auto pi = controls();
    for (auto _ : state)
        benchmark::DoNotOptimize(cubicSpline(pi, 1000));
}
BENCHMARK(BM_Spline);

void BM_Rotate(benchmark::State& state)
{
    const QImage src = templateLike();
    QImage dest(520, 520, QImage::Format_RGB32);
    for (auto _ : state) {
        dest.fill(Qt::white);
        drawRotated(dest, 204, 196, src, 7);
        benchmark::DoNotOptimize(dest.constBits());
    }
}
BENCHMARK(BM_Rotate);

template <class F>
double bestMs(F f)
{
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const auto pi = controls();
    const QImage src = templateLike();
    QImage dest(520, 520, QImage::Format_RGB32);
    const double spline = bestMs([&] { benchmark::DoNotOptimize(cubicSpline(pi, 1000)); });
    const double rotate = bestMs([&] {
        dest.fill(Qt::white);
        drawRotated(dest, 204, 196, src, 7);
    });
    std::printf("spline %.3f ms (target 1), rotation %.3f ms (target 16)\n", spline, rotate);
    return spline < 1.0 && rotate < 16.0 ? 0 : 1;
}
