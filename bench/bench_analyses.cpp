// The results for one patient: the driver's arithmetic (constructed points, age, norms) and the
// five analyses (Steiner, Downs, McNamara, Ricketts, comparative), each with its judgements and
// trace list. Target: all of it together under 0.1 ms.
#include <QCoreApplication>
#include <QLocale>
#include <benchmark/benchmark.h>
#include <map>

#include "analyses/core/Downs.h"
#include "analyses/core/McNamara.h"
#include "analyses/core/ResultsDriver.h"
#include "analyses/core/Ricketts.h"
#include "analyses/core/Steiner.h"
#include "diagnosis/core/ComparativeAnalysis.h"

using namespace quendra;
using namespace quendra::analyses;

namespace {

using P = RecordPunti;

// A boy's tracing, landmarks as the digitising form writes them (one decimal).
RecordPunti patient()
{
    // Each landmark slot maps to its x and y; the map orders the writes by slot, but each slot is
    // written once, so the order does not change the record.
    const std::map<int, std::pair<double, double>> pts = {
        {P::N, {128.2, 52.3}},    {P::EN, {150.6, 96.1}},  {P::NM, {134.4, 50.2}},
        {P::SNA, {130.8, 100.4}}, {P::A, {127.3, 110.7}},  {P::LS, {146.1, 122.2}},
        {P::LI, {142.3, 145.6}},  {P::B, {124.1, 154.2}},  {P::PM, {122.2, 164.3}},
        {P::PG, {126.5, 170.8}},  {P::GN, {121.7, 177.1}}, {P::ME, {116.3, 180.5}},
        {P::D, {118.4, 165.9}},   {P::GO, {68.1, 150.3}},  {P::XI, {82.9, 126.4}},
        {P::BA, {52.2, 98.8}},    {P::PC, {58.6, 92.7}},   {P::DC, {62.5, 88.2}},
        {P::PO, {40.3, 80.6}},    {P::S, {60.7, 60.1}},    {P::PT, {72.4, 78.5}},
        {P::OR, {118.9, 76.4}},   {P::SNP, {82.3, 102.9}}, {P::PGC, {138.2, 172.6}},
        {P::AIS, {122.6, 108.2}}, {P::IS, {132.1, 134.9}}, {P::II, {129.8, 131.3}},
        {P::AII, {116.7, 158.4}}, {P::M6S, {96.3, 120.7}}, {P::OCLP, {90.4, 128.8}},
        {P::TMJ, {62.9, 86.1}},
    };
    // A default QLocale formats with the current locale's decimal separator, and 'f' with
    // precision 1 gives one decimal, so every coordinate is stored as text in the record, as the
    // form writes it.
    const QLocale loc;
    RecordPunti r;
    for (const auto& [slot, p] : pts) {
        r.setText(slot, loc.toString(p.first, 'f', 1));
        // Each landmark takes two texts: x in its own slot, y in the slot that yOf gives for it.
        r.setText(RecordPunti::yOf(slot), loc.toString(p.second, 'f', 1));
    }
    return r;
}

// The record with the driver's constructed points, as the comparative analysis reads it.
RecordPunti drivenRecord()
{
    RecordPunti punti = patient();
    // The driver runs on the bare landmarks with the age argument 130 and male sex; its slot
    // writes, the constructed points, go into the record so the comparative analysis finds them
    // beside the digitised ones.
    applySlots(punti, runDriver(LandmarkSet(punti), 130, Sex::Male, NormCaptions()).output.slotWrites);
    return punti;
}

AnalysisInput driven()
{
    AnalysisInput in;
    const RecordPunti punti = patient();
    // The driver runs here only for its norms; the landmarks come from drivenRecord, which runs it
    // again on the same record with the same arguments, so norms and points agree.
    const auto d = runDriver(LandmarkSet(punti), 130, Sex::Male, NormCaptions());
    in.landmarks = LandmarkSet(drivenRecord());
    in.norms = d.norms;
    in.sex = Sex::Male;
    // The same factor is given to the comparative analysis in comparative() and in
    // BM_DriverAndAllFive, so every benchmark measures at one scale.
    in.factor = 1.185;
    return in;
}

void BM_Driver(benchmark::State& state)
{
    const RecordPunti punti = patient();
    // LandmarkSet is built inside the loop, so its construction is timed with the driver;
    // DoNotOptimize keeps the unused result from being dropped.
    for (auto _ : state)
        benchmark::DoNotOptimize(runDriver(LandmarkSet(punti), 130, Sex::Male, NormCaptions()));
}
BENCHMARK(BM_Driver);

// One benchmark per analysis, chosen by the function pointer in the template argument; the input
// is built once before the loop, so only the analysis is timed.
template <AnalysisOutput (*F)(const AnalysisInput&)>
void BM_Analysis(benchmark::State& state)
{
    const AnalysisInput in = driven();
    // An analysis that fails on this input is reported as an error, not timed.
    if (!F(in).ok())
        state.SkipWithError("the analysis failed");
    for (auto _ : state)
        benchmark::DoNotOptimize(F(in));
}
// downs takes a second argument, fixed to true here so that it fits the template's signature.
AnalysisOutput downsChosen(const AnalysisInput& in) { return downs(in, true); }
// The comparative analysis takes landmarks, factor and norms instead of an AnalysisInput; this
// wrapper makes it fit the template.
AnalysisOutput comparative(const AnalysisInput& in)
{
    return diagnosis::analisiComparativa(in.landmarks, 1.185, in.norms);
}
BENCHMARK(BM_Analysis<steiner>)->Name("BM_Steiner");
BENCHMARK(BM_Analysis<downsChosen>)->Name("BM_Downs");
BENCHMARK(BM_Analysis<mcNamara>)->Name("BM_McNamara");
BENCHMARK(BM_Analysis<ricketts>)->Name("BM_Ricketts");
BENCHMARK(BM_Analysis<comparative>)->Name("BM_Comparative");

// Everything one patient's results take: the driver, its points into the record, the five
// analyses and the plausibility check. Target: under 0.1 ms.
void BM_DriverAndAllFive(benchmark::State& state)
{
    const RecordPunti punti = patient();
    // Unlike driven(), every step runs inside the loop, each time on a fresh copy of the record,
    // so one iteration's slot writes never reach the next.
    for (auto _ : state) {
        AnalysisInput in;
        RecordPunti withPoints = punti;
        const auto d = runDriver(LandmarkSet(withPoints), 130, Sex::Male, NormCaptions());
        applySlots(withPoints, d.output.slotWrites);
        in.landmarks = LandmarkSet(withPoints);
        in.norms = d.norms;
        in.sex = Sex::Male;
        in.factor = 1.185;
        benchmark::DoNotOptimize(steiner(in));
        benchmark::DoNotOptimize(downs(in, true));
        benchmark::DoNotOptimize(mcNamara(in));
        benchmark::DoNotOptimize(ricketts(in));
        const auto z = diagnosis::analisiComparativa(in.landmarks, 1.185, in.norms);
        // incongruent over the comparative cells is the plausibility check named above.
        benchmark::DoNotOptimize(incongruent(z.cells));
    }
}
BENCHMARK(BM_DriverAndAllFive);

}  // namespace

int main(int argc, char** argv)
{
    // The QCoreApplication exists for the whole run, before any benchmark builds its input.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
