// Speed of the channel operations on a 4000 x 3000 picture with alpha, against the floor of one
// copy of the picture into memory already touched (no page faults), measured in the same run
// (each the best of three). After the run a table gives each ratio and its target; the program
// fails when one is missed.
//   swap, RGB adjustment, inverted alpha, channel shift: within 1.5x of the copy
//   HSL adjustment: within 1.5x of colorize, which does the same conversions per pixel
//   antialias (blur alpha): the cost does not depend on the level (level 50 within 1.5x of 1)
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>

#include "imaging/core/ChannelsMenu.h"
#include "imaging/core/ops/ChannelTables.h"
#include "imaging/core/ops/Channels.h"
#include "imaging/core/ops/Colorize.h"

#include "support/ImageBench.h"

using namespace quendra;

namespace {

using bench::makePicture;
using bench::run;

const ops::Picture& big()
{
    static const ops::Picture p{makePicture(4000, 3000).convertToFormat(QImage::Format_ARGB32), ImageType::Rgba32};
    return p;
}

void Copy(benchmark::State& s) { bench::copyIntoTouched(s, big().image); }
void SwapRedBlue(benchmark::State& s) { run(s, [] { return ops::swapChannels(big(), {{2, 1, 0, 3}}).picture.image; }); }
void AdjustRgb(benchmark::State& s)
{
    run(s, [] { return ops::adjustRgb(big(), {20, -10, 5, -30, true}).picture.image; });
}
void InvertAlpha(benchmark::State& s)
{
    run(s, [] { return ops::replaceAlpha(big(), imaging::channels::invertTable()).picture.image; });
}
void Shift(benchmark::State& s) { run(s, [] { return ops::shiftChannels(big(), {5, 15, -7}).picture.image; }); }
void AdjustHsl(benchmark::State& s) { run(s, [] { return ops::adjustHsl(big(), {30, 10, -10, false}).picture.image; }); }
void Colorize(benchmark::State& s)
{
    run(s, [] { return ops::colorize(big(), {qRgb(200, 30, 30), true, true, false}).picture.image; });
}
void Antialias1(benchmark::State& s) { run(s, [] { return ops::antialiasAlpha(big(), {1}).picture.image; }); }
void Antialias50(benchmark::State& s) { run(s, [] { return ops::antialiasAlpha(big(), {50}).picture.image; }); }

double smallestOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
#define CHANNELS_BENCH(f)                                                                           \
    BENCHMARK(f)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2)->Repetitions(3)       \
        ->ComputeStatistics("min", smallestOf)->ReportAggregatesOnly(true)
CHANNELS_BENCH(Copy);
CHANNELS_BENCH(SwapRedBlue);
CHANNELS_BENCH(AdjustRgb);
CHANNELS_BENCH(InvertAlpha);
CHANNELS_BENCH(Shift);
CHANNELS_BENCH(AdjustHsl);
CHANNELS_BENCH(Colorize);
CHANNELS_BENCH(Antialias1);
CHANNELS_BENCH(Antialias50);

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<bench::Ratio> ratios = {
        {"swap red and blue / copy", "SwapRedBlue", "Copy", 1.5},
        {"adjust RGB / copy", "AdjustRgb", "Copy", 1.5},
        {"invert alpha / copy", "InvertAlpha", "Copy", 1.5},
        {"shift channels / copy", "Shift", "Copy", 1.5},
        {"adjust HSL / colorize", "AdjustHsl", "Colorize", 1.5},
        {"antialias level 50 / level 1", "Antialias50", "Antialias1", 1.5},
    };
    return bench::runWithRatios(argc, argv, /*minimum=*/true, ratios, 40);
}
