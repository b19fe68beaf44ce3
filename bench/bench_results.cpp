// One run of the results driver as the user sees it: the driver's arithmetic and an analysis
// (Ricketts and the comparative, the longest traces), the cells written into the report models,
// and the trace replayed over a 530 x 530 radiograph on a millimetre surface. Targets: < 20 ms,
// and the Ricketts run within 3x the comparative one (the surface's layers are kept across
// replays, not made afresh and faulted in each time). Each run also counts its page faults, a
// figure the machine's load does not change. After the run a table gives the ratio; the program
// fails when it is missed.
#include <QImage>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <vector>

#include "analyses/core/ReportModels.h"
#include "analyses/core/ResultsDriver.h"
#include "analyses/core/Ricketts.h"
#include "common/NumberText.h"
#include "diagnosis/core/ComparativeAnalysis.h"
#include "diagnosis/core/DiagnosisModels.h"
#include "intake/core/DemoRadiograph.h"
#include "platform/PictureBox.h"

#include "support/ImageBench.h"
#include "support/WindowBench.h"

using namespace quendra;
using namespace quendra::analyses;

namespace {

RecordPunti demoRecord()
{
    RecordPunti r;
    for (int x : RecordPunti::acquisitionOrder()) {
        const QPointF mm = intake::demoLandmarkMm(RecordPunti::landmarkName(x));
        r.setText(x, formatFixed(mm.x(), 1));
        r.setText(RecordPunti::yOf(x), formatFixed(mm.y(), 1));
    }
    return r;
}

void applyCells(const std::vector<CellWrite>& writes)
{
    auto& zav = diagnosis::comparativeRowsModel();
    for (const CellWrite& w : writes) {
        if (w.report == Report::Comparative)
            zav.apply({w});
        else
            reportModel(w.report).apply({w});
    }
}

template <class Analysis>
void oneRun(benchmark::State& state, Analysis analysis)
{
    const RecordPunti record = demoRecord();
    const QImage radiograph(530, 530, QImage::Format_RGB32);
    PictureBox surface;
    surface.setScaleMode(ScaleMode::Millimetres);
    surface.setFixedSize(530, 530);
    surface.setAutoRedraw(true);
    const bench::FaultCounter faults(state);
    for (auto _ : state) {
        const DriverResult d = runDriver(LandmarkSet(record), 150, Sex::Male, NormCaptions());
        RecordPunti r = record;
        applySlots(r, d.output.slotWrites);
        AnalysisInput in;
        in.landmarks = LandmarkSet(r);
        in.factor = 1.185;
        in.norms = d.norms;
        in.sex = Sex::Male;
        const AnalysisOutput out = analysis(in);
        applyCells(d.output.cells);
        applyCells(out.cells);
        surface.setPicture(radiograph);
        surface.replay(out.trace);
        benchmark::DoNotOptimize(surface.point(10, 10));
    }
}

void BM_RickettsRun(benchmark::State& state)
{
    oneRun(state, [](const AnalysisInput& in) { return ricketts(in); });
}
// Each figure is the best of three runs: the machine is shared, and the best run is the one the
// other work disturbed least.
double smallest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
#define RESULTS_BENCH(f)                                                                            \
    BENCHMARK(f)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)                      \
        ->ComputeStatistics("min", smallest)->ReportAggregatesOnly(true)
RESULTS_BENCH(BM_RickettsRun);

void BM_ComparativeRun(benchmark::State& state)
{
    oneRun(state, [](const AnalysisInput& in) {
        return diagnosis::analisiComparativa(in.landmarks, 1.185, in.norms);
    });
}
RESULTS_BENCH(BM_ComparativeRun);

}  // namespace

// The window benchmarks' run, with the ratio table.
int main(int argc, char** argv)
{
    bench::RatioReporter reporter(/*minimum=*/true);
    return bench::runWindowBenchmarks(argc, argv, &reporter, [&reporter] {
        return bench::printRatios(
            reporter, {{"Ricketts run / comparative run", "BM_RickettsRun", "BM_ComparativeRun", 3.0}}, 32);
    });
}
