// The comparative analysis for one patient: 45 results, their judgements, CC and the trace.
//
// Target: together with the four other analyses and the driver's arithmetic, under 0.1 ms.
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <map>

#include "common/NumberText.h"
#include "common/RecordPunti.h"
#include "diagnosis/core/ComparativeAnalysis.h"
#include "diagnosis/core/ComparativeRowsModel.h"

namespace {

using quendra::RecordPunti;

RecordPunti tracing()
{
    using P = RecordPunti;
    // Coordinates are whole numbers or one decimal; unlike the tracing in bench_analyses, this set
    // has OCLA and no LS.
    const std::map<int, std::pair<double, double>> points = {
        {P::N, {130, 50}},    {P::EN, {160, 100}},  {P::NM, {140, 48}},   {P::SNA, {135, 95}},
        {P::A, {128, 105}},   {P::LI, {140, 140}},  {P::B, {122, 150}},   {P::PM, {124, 158}},
        {P::PG, {123, 165}},  {P::GN, {118, 172}},  {P::ME, {112, 175}},  {P::D, {115, 160}},
        {P::GO, {65, 145}},   {P::XI, {80, 120}},   {P::BA, {50, 100}},   {P::PC, {58, 85}},
        {P::DC, {60, 90}},    {P::PO, {40, 78}},    {P::S, {60, 60}},     {P::PT, {80, 85}},
        {P::OR, {115, 76.5}}, {P::SNP, {82, 98}},   {P::PGC, {135, 168}}, {P::AIS, {122, 108}},
        {P::IS, {131, 132}},  {P::II, {128, 130}},  {P::AII, {116, 160}}, {P::M6S, {100, 128}},
        {P::OCLP, {90, 132}}, {P::OCLA, {129.5, 131}}, {P::TMJ, {62, 88}},
    };
    RecordPunti r;
    for (const auto& [slot, p] : points) {
        // Each coordinate goes in as text through formatGeneral, x in the slot and y in the slot
        // that yOf gives.
        r.setText(slot, quendra::formatGeneral(p.first));
        r.setText(RecordPunti::yOf(slot), quendra::formatGeneral(p.second));
    }
    return r;
}

quendra::diagnosis::NormsByLabel norms()
{
    // Norm texts keyed by label, eleven of them; the analysis reads its norms by these labels.
    return {{"Label48", "2.0"},    {"Label52", "87.0"},     {"Label160(0)", "6.0"},
            {"Label147", "87.4"},  {"Label136", "107.4"},   {"Label154(2)", "81.4"},
            {"Label130", "26.0"},  {"Label9(1)", "62.6"},   {"Label88", "26.0"},
            {"Label17", "12.0"},   {"Label62", "-2.0"}};
}

// The whole run as the results driver makes it.
void BM_ComparativeAnalysis(benchmark::State& state)
{
    const RecordPunti rec = tracing();
    const auto n = norms();
    // Factor 1 here, where bench_analyses passes 1.185, so the two files do not measure at the
    // same scale.
    const double factor = 1.000;
    for (auto _ : state) {
        // LandmarkSet is rebuilt from the record in each iteration, so its construction is part of
        // the time.
        auto out = quendra::diagnosis::analisiComparativa(quendra::LandmarkSet(rec), factor, n);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ComparativeAnalysis)->Unit(benchmark::kMicrosecond);

// The run with the norms read from the rows model, and its writes applied to the model.
void BM_ComparativeAnalysisIntoModel(benchmark::State& state)
{
    const RecordPunti rec = tracing();
    // The model is filled with the same norm texts by label, and analisiComparativa reads them
    // from the model instead of from the map.
    quendra::diagnosis::ComparativeRowsModel model;
    for (const auto& [label, text] : norms())
        model.setText(label, text);
    const double factor = 1.000;
    for (auto _ : state) {
        // Judgements are reset first, so each iteration applies its cells to a model in the same
        // state rather than to the one the previous iteration left.
        model.resetJudgements();
        const auto out = quendra::diagnosis::analisiComparativa(quendra::LandmarkSet(rec), factor, model);
        model.apply(out.cells);
        benchmark::DoNotOptimize(model);
    }
}
BENCHMARK(BM_ComparativeAnalysisIntoModel)->Unit(benchmark::kMicrosecond);

// The geometry alone: the 45 values and the trace.
void BM_ComparativeMeasures(benchmark::State& state)
{
    const RecordPunti rec = tracing();
    for (auto _ : state) {
        // Only the measures and trace, with no norms given, so no judgements are timed.
        auto m = quendra::diagnosis::measureComparative(quendra::LandmarkSet(rec), 1.0);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_ComparativeMeasures)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // An argument the benchmark library did not recognise ends the program with 1 before any
    // benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
