// The round trip through the decoding process (the request, the decode there, the pixels back in
// a memory file the program maps) against the same decode in the program, on pictures made here:
// a 530 x 530 grey radiograph and a 4000 x 3000 colour film, both JPEG.
//
// Targets: the radiograph under 2 ms more than in the program, the film under 10 % more.
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "imaging/core/DecoderProcess.h"
#include "imaging/core/ImageCodecs.h"
#include "imaging/core/PictureGuard.h"
#include "support/ImageBench.h"

using namespace quendra;

namespace {

QByteArray jpegOf(const QImage& img)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG", 90);
    return out;
}

// Grey tissue with bright teeth and some grain, as a panoramic's detail.
const QByteArray& radiograph()
{
    static const QByteArray bytes = [] {
        QImage img(530, 530, QImage::Format_Grayscale8);
        img.fill(40);
        QPainter p(&img);
        for (int i = 0; i < 8; ++i) {
            QRadialGradient g(QPointF(60 + i * 60, 265), 50);
            g.setColorAt(0, QColor(230, 230, 230));
            g.setColorAt(1, QColor(70, 70, 70));
            p.setBrush(g);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(60 + i * 60, 265), 28, 110);
        }
        p.end();
        for (int y = 0; y < img.height(); ++y) {
            uchar* line = img.scanLine(y);
            for (int x = 0; x < img.width(); ++x)
                line[x] = uchar(std::min(255, line[x] + ((x * 7 + y * 13) % 9)));
        }
        return jpegOf(img);
    }();
    return bytes;
}

double smallestOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
#define DECODER_BENCH(f)                                                                           \
    BENCHMARK(f)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3)->Repetitions(5)       \
        ->ComputeStatistics("min", smallestOf)->ReportAggregatesOnly(true)

const QByteArray& film()
{
    static const QByteArray bytes = jpegOf(bench::makePicture(4000, 3000));
    return bytes;
}

void BM_Radiograph_InProgram(benchmark::State& state)
{
    bench::run(state, [] { return imaging::decodeGuardedInProcess(radiograph()); });
}
DECODER_BENCH(BM_Radiograph_InProgram);

void BM_Radiograph_Process(benchmark::State& state)
{
    imaging::decoder::warmUp();
    bench::run(state, [] { return imaging::decodeGuarded(radiograph()); });
}
DECODER_BENCH(BM_Radiograph_Process);

void BM_Film_InProgram(benchmark::State& state)
{
    bench::run(state, [] { return codecs::readBytesInProcess(film(), QStringLiteral("film.jpg")).pages.front().image; });
}
DECODER_BENCH(BM_Film_InProgram);

void BM_Film_Process(benchmark::State& state)
{
    imaging::decoder::warmUp();
    bench::run(state, [] { return codecs::readBytes(film(), QStringLiteral("film.jpg")).pages.front().image; });
}
DECODER_BENCH(BM_Film_Process);

}  // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    radiograph();  // made before the clock runs
    film();
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter(/*minimum=*/true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bool ok = bench::printRatios(reporter, {{"film through the process", "BM_Film_Process", "BM_Film_InProgram", 1.10}},
                                 28);
    const auto a = reporter.times.find("BM_Radiograph_Process");
    const auto b = reporter.times.find("BM_Radiograph_InProgram");
    if (a != reporter.times.end() && b != reporter.times.end()) {
        const double extra = a->second - b->second;
        std::printf("%-28s %10.3f %10.3f %7.3f %7.2f%s\n", "radiograph: ms more", a->second, b->second, extra, 2.0,
                    extra < 2.0 ? "" : "  MISSED");
        ok = ok && extra < 2.0;
    }
    benchmark::Shutdown();
    imaging::decoder::endIdle();
    return ok ? 0 : 1;
}
