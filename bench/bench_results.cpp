// One run of the results driver as the user sees it: the driver's arithmetic and an analysis
// (Ricketts and the comparative, the longest traces), the cells written into the report models,
// and the trace replayed over a 530 x 530 radiograph on a millimetre surface. Target: < 20 ms.
#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include "analyses/core/ReportModels.h"
#include "analyses/core/ResultsDriver.h"
#include "analyses/core/Ricketts.h"
#include "common/NumberText.h"
#include "diagnosis/core/ComparativeAnalysis.h"
#include "diagnosis/core/DiagnosisModels.h"
#include "intake/core/DemoRadiograph.h"
#include "platform/PictureBox.h"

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
BENCHMARK(BM_RickettsRun)->Unit(benchmark::kMillisecond);

void BM_ComparativeRun(benchmark::State& state)
{
    oneRun(state, [](const AnalysisInput& in) {
        return diagnosis::analisiComparativa(in.landmarks, 1.185, in.norms);
    });
}
BENCHMARK(BM_ComparativeRun)->Unit(benchmark::kMillisecond);

}  // namespace
