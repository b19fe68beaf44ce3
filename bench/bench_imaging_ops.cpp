// Speed of the image editing operations on a 4000 x 3000 32-bit picture, against the floor of
// one copy of the picture into memory already touched (one pass, no page faults) and against
// Qt's own smooth scaling and rotation, all measured in the same run (each the best of
// three). After the run a table gives each ratio and its target; the program fails when one is
// missed.
//   point operations, flips, the quarter turn: within 1.5x of the copy
//   resize (bilinear class) and free rotation: no slower than QImage::scaled / transformed; the
//   bilinear methods are Qt's smooth scaling itself, so their ratio is 1 but for the noise of a
//   shared machine, which the target of 1.5 leaves room for
//   a transform (spin over the whole picture, ripple): within 2x of QImage::transformed (smooth)
//   motion blur and emboss: the same cost per pixel on a quarter-size picture and with a
//   tenfold distance or softness (within 1.5x)
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "imaging/core/ImagingDocument.h"
#include "imaging/core/ops/Artistic.h"
#include "imaging/core/ops/Geometry.h"
#include "imaging/core/ops/Resample.h"
#include "imaging/core/ops/Tone.h"
#include "imaging/core/ops/Transforms.h"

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
const ops::Picture& quarter()
{
    static const ops::Picture p{makePicture(2000, 1500), ImageType::Rgb24};
    return p;
}

void Copy(benchmark::State& s) { bench::copyIntoTouched(s, big().image); }
void Negative(benchmark::State& s) { run(s, [] { return ops::negative(big()).picture.image; }); }
void Gamma(benchmark::State& s) { run(s, [] { return ops::gamma(big(), {1.4}).picture.image; }); }
void HistogramStretch(benchmark::State& s) { run(s, [] { return ops::histogramStretch(big(), {0, 255, 7}).picture.image; }); }
void FlipHorizontal(benchmark::State& s) { run(s, [] { return ops::flip(big(), {0}).picture.image; }); }
void FlipVertical(benchmark::State& s) { run(s, [] { return ops::flip(big(), {1}).picture.image; }); }
void Rotate90(benchmark::State& s) { run(s, [] { return ops::rotate(big(), {90}).picture.image; }); }
// the whole editing frame around an operation: undo step, type's format, change notice
void NegativeInDocument(benchmark::State& state)
{
    ImagingDocument doc;
    for (auto _ : state) {
        state.PauseTiming();
        doc.clearUndo();  // one step in memory, as after a first edit
        doc.importImage(big().image, QStringLiteral("no undo"));
        state.ResumeTiming();
        doc.negative(QString());
        benchmark::DoNotOptimize(doc.picture().constBits());
    }
}

void ResizeHalf_Qt(benchmark::State& s)
{
    run(s, [] { return big().image.scaled(2000, 1500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); });
}
void ResizeHalf_BiLinear(benchmark::State& s) { run(s, [] { return ops::resize(big(), {2000, 1500, 0}).picture.image; }); }
void ResizeUp_Qt(benchmark::State& s)
{
    run(s, [] { return quarter().image.scaled(3000, 2250, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); });
}
void ResizeUp_BiLinear(benchmark::State& s) { run(s, [] { return ops::resize(quarter(), {3000, 2250, 0}).picture.image; }); }
void ResizeHalf_Lanczos3(benchmark::State& s) { run(s, [] { return ops::resize(big(), {2000, 1500, 15}).picture.image; }); }
void Rotate30_Qt(benchmark::State& s)
{
    run(s, [] { return big().image.transformed(QTransform().rotate(30), Qt::SmoothTransformation); });
}
void Rotate30(benchmark::State& s) { run(s, [] { return ops::rotate(big(), {30, qRgb(0, 0, 0)}).picture.image; }); }
// the transforms: a spin whose radius covers the whole picture (every pixel moves, with a square
// root, an arc tangent, a sine and a cosine each) and a ripple over most of it
ops::TransformParams wholeSpin()
{
    ops::TransformParams p;
    p.kind = ops::TransformKind::Spin;
    p.radius = 2600;
    p.angle = 45;
    return p;
}
void TransformSpin(benchmark::State& s) { run(s, [] { return ops::transform(big(), wholeSpin()).picture.image; }); }
void TransformRipple(benchmark::State& s)
{
    ops::TransformParams p = wholeSpin();
    p.kind = ops::TransformKind::Ripple;
    p.style = 1;
    p.amount = 10;
    p.period = 4;
    p.radius = 1500;
    run(s, [p] { return ops::transform(big(), p).picture.image; });
}


void MotionBlur_Big(benchmark::State& s) { run(s, [] { return ops::motionBlur(big(), {10, 2, 45, 0}).picture.image; }); }
void MotionBlur_Quarter(benchmark::State& s) { run(s, [] { return ops::motionBlur(quarter(), {10, 2, 45, 0}).picture.image; }); }
void MotionBlur_Far(benchmark::State& s) { run(s, [] { return ops::motionBlur(big(), {100, 2, 45, 0}).picture.image; }); }
void Emboss_Big(benchmark::State& s)
{
    run(s, [] { return ops::embossShape(big(), {5, 45, 50, qRgb(0, 0, 0), qRgb(255, 255, 255)}).picture.image; });
}
void Emboss_Quarter(benchmark::State& s)
{
    run(s, [] { return ops::embossShape(quarter(), {5, 45, 50, qRgb(0, 0, 0), qRgb(255, 255, 255)}).picture.image; });
}
void Emboss_Soft(benchmark::State& s)
{
    run(s, [] { return ops::embossShape(big(), {5, 45, 500, qRgb(0, 0, 0), qRgb(255, 255, 255)}).picture.image; });
}

// Each figure is the best of three runs: the machine is shared, and the best run is the one the
// other work disturbed least.
double smallest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
#define OPS_BENCH(f)                                                                                \
    BENCHMARK(f)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2)->Repetitions(3)       \
        ->ComputeStatistics("min", smallest)->ReportAggregatesOnly(true)
OPS_BENCH(Copy);
OPS_BENCH(Negative);
OPS_BENCH(Gamma);
OPS_BENCH(HistogramStretch);
OPS_BENCH(FlipHorizontal);
OPS_BENCH(FlipVertical);
OPS_BENCH(Rotate90);
OPS_BENCH(NegativeInDocument);
OPS_BENCH(ResizeHalf_BiLinear);
OPS_BENCH(ResizeHalf_Qt);
OPS_BENCH(ResizeUp_Qt);
OPS_BENCH(ResizeUp_BiLinear);
OPS_BENCH(ResizeHalf_Lanczos3);
OPS_BENCH(Rotate30_Qt);
OPS_BENCH(Rotate30);
OPS_BENCH(TransformSpin);
OPS_BENCH(TransformRipple);
OPS_BENCH(MotionBlur_Big);
OPS_BENCH(MotionBlur_Quarter);
OPS_BENCH(MotionBlur_Far);
OPS_BENCH(Emboss_Big);
OPS_BENCH(Emboss_Quarter);
OPS_BENCH(Emboss_Soft);

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<bench::Ratio> ratios = {
        {"negative / copy", "Negative", "Copy", 1.5},
        {"gamma / copy", "Gamma", "Copy", 1.5},
        {"histogram stretch / copy", "HistogramStretch", "Copy", 1.5},
        {"flip horizontal / copy", "FlipHorizontal", "Copy", 1.5},
        {"flip vertical / copy", "FlipVertical", "Copy", 1.5},
        {"rotate 90 / copy", "Rotate90", "Copy", 1.5},
        {"negative with undo frame / copy", "NegativeInDocument", "Copy", 1.5},
        {"resize half bilinear / Qt smooth (same call)", "ResizeHalf_BiLinear", "ResizeHalf_Qt", 1.5},
        {"resize up bilinear / Qt smooth (same call)", "ResizeUp_BiLinear", "ResizeUp_Qt", 1.5},
        {"rotate 30 / Qt smooth", "Rotate30", "Rotate30_Qt", 1.0},
        {"transform spin / Qt smooth rotate", "TransformSpin", "Rotate30_Qt", 2.0},
        {"transform ripple / Qt smooth rotate", "TransformRipple", "Rotate30_Qt", 2.0},
        {"motion blur per pixel: 4000x3000 / 2000x1500", "MotionBlur_Big", "MotionBlur_Quarter", 1.5, 4},
        {"motion blur distance 100 / 10", "MotionBlur_Far", "MotionBlur_Big", 1.5},
        {"emboss per pixel: 4000x3000 / 2000x1500", "Emboss_Big", "Emboss_Quarter", 1.5, 4},
        {"emboss softness 500 / 50", "Emboss_Soft", "Emboss_Big", 1.5},
    };
    return bench::runWithRatios(argc, argv, /*minimum=*/true, ratios, 48);
}
