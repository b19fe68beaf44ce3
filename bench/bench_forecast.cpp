// The growth and treatment forecast as the simulation window runs it on every release of a
// slider: the two runs of the construction, then the forecast drawn over the received tracing
// picture (a 1000 x 1000 pixel drawing at 96 dots per inch).
//
// Target: under 20 ms for the two runs and the redraw.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include "common/RecordPunti.h"
#include "tracing/core/SimulationConstruction.h"

namespace {

using quendra::LandmarkSet;
using quendra::RecordPunti;
using namespace quendra::tracing;

LandmarkSet forecastTracing()
{
    struct Pt {
        int slot;
        double x, y;
    };
    static const Pt points[] = {
        {RecordPunti::N, 80, 30},    {RecordPunti::BA, 20, 75},  {RecordPunti::EN, 92, 54},
        {RecordPunti::DC, 32, 66},   {RecordPunti::XI, 47, 86},  {RecordPunti::PM, 83, 101},
        {RecordPunti::GN, 90, 115},  {RecordPunti::CC, 55, 55},  {RecordPunti::A, 88, 62},
        {RecordPunti::SNA, 92, 58},  {RecordPunti::SNP, 45, 60}, {RecordPunti::OCLA, 88, 76},
        {RecordPunti::OCLP, 40, 90}, {RecordPunti::IS, 92, 80},  {RecordPunti::AIS, 84, 60},
        {RecordPunti::II, 90, 82},   {RecordPunti::AII, 80, 100}, {RecordPunti::S, 40, 45},
    };
    LandmarkSet s;
    for (const Pt& p : points) {
        s.setCoordinate(p.slot, p.x);
        s.setCoordinate(RecordPunti::yOf(p.slot), p.y);
    }
    return s;
}

void BM_ForecastRunsAndRedraw(benchmark::State& state)
{
    ForecastInput in;
    in.live = forecastTracing();
    in.working = refreshedWorkingCopy(in.live, LandmarkSet());
    in.factor = 1.1;
    in.panel.growthPeriod = 4;
    in.panel.TextNX = 2;
    in.panel.TextBaX = 1.4;
    in.panel.TextDcX = 1.4;
    in.panel.TextXIX = 1.6;
    in.panel.TextPmX = 3.2;
    in.panel.TextEnX = 2;
    in.panel.TextRuota = 3;
    in.panel.TextIncInf = 5;
    QImage picture(1000, 1000, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const double pixelsPerMm = 96 / 25.4;
    for (auto _ : state) {
        const ForecastRuns runs = runForecastTwice(in);
        QImage drawn = drawnForecast(picture, runs.second.commands, pixelsPerMm);
        benchmark::DoNotOptimize(drawn);
    }
}
BENCHMARK(BM_ForecastRunsAndRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
