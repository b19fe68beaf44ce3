// Speed of the neighbourhood filters on a 4000 x 3000 32-bit picture, against one copy of the
// picture into memory already touched (one pass, no page faults), all measured in the same run.
// After the run a table gives each ratio and its target; the program fails when one is missed.
//   3 x 3 convolution: within 3x of the copy
//   Gaussian blur: the same cost per pixel at any spread (within 1.5x between sigma 2 and 50)
//   median of radius 3 (a 7 x 7 window): within 10x of the copy
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

#include "imaging/core/ops/Filters.h"

#include "support/ImageBench.h"

using namespace quendra;

namespace {

using bench::makePicture;
using bench::run;

const ops::Picture& big()
{
    static const ops::Picture p{makePicture(4000, 3000), ImageType::Rgb24};
    return p;
}

ops::ConvolutionParams sharpen3()
{
    ops::ConvolutionParams p;
    p.kernel = {-1, -1, -1, -1, 9, -1, -1, -1, -1};
    p.divisor = 1;
    return p;
}

void Copy(benchmark::State& s) { bench::copyIntoTouched(s, big().image); }
void Convolve3x3(benchmark::State& s) { run(s, [] { return ops::convolve(big(), sharpen3()).picture.image; }); }
void Gaussian2(benchmark::State& s) { run(s, [] { return ops::gaussianBlur(big(), {2.0}).picture.image; }); }
void Gaussian50(benchmark::State& s) { run(s, [] { return ops::gaussianBlur(big(), {50.0}).picture.image; }); }
void Median7(benchmark::State& s)
{
    run(s, [] { return ops::orderStatistic(big(), {7, ops::Rank::Median, true}).picture.image; });
}
void Maximum7(benchmark::State& s)
{
    run(s, [] { return ops::orderStatistic(big(), {7, ops::Rank::Maximum, true}).picture.image; });
}
void Dilation3x3(benchmark::State& s) { run(s, [] { return ops::morphology(big(), {}).picture.image; }); }
void Threshold(benchmark::State& s) { run(s, [] { return ops::threshold(big(), {30, 200}).picture.image; }); }

#define OPS_BENCH(f) BENCHMARK(f)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3)
OPS_BENCH(Copy);
OPS_BENCH(Convolve3x3);
OPS_BENCH(Gaussian2);
OPS_BENCH(Gaussian50);
OPS_BENCH(Median7);
OPS_BENCH(Maximum7);
OPS_BENCH(Dilation3x3);
OPS_BENCH(Threshold);

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<bench::Ratio> ratios = {
        {"3 x 3 convolution / copy", "Convolve3x3", "Copy", 3.0},
        {"gaussian sigma 50 / sigma 2", "Gaussian50", "Gaussian2", 1.5},
        {"median 7 x 7 / copy", "Median7", "Copy", 10.0},
    };
    return bench::runWithRatios(argc, argv, /*minimum=*/false, ratios, 46);
}
