// The automatic diagnosis on a filled set of comparative rows: reading the captions it compares
// and running the eleven rules.
//
// Target: under 0.1 ms.
#include <benchmark/benchmark.h>

#include "common/NumberText.h"
#include "diagnosis/core/AutomaticDiagnosis.h"
#include "diagnosis/core/ComparativeRows.h"
#include "diagnosis/core/ComparativeRowsModel.h"

namespace {

using namespace quendra::diagnosis;

// Writes each listed row's value, with one decimal, into that row's result caption, and the norm
// values into the norm captions. It then sets two text captions and the patient ID 7, which the
// benchmark passes again.
void fill(ComparativeRowsModel& m)
{
    const std::map<int, double> results = {
        {1, 82},    {2, 2},     {3, 76},    {4, 184},   {5, 2},     {6, 87},    {7, 0.5},
        {8, 1},     {9, 87.4},  {10, 107.4}, {11, 81.4}, {12, 20},  {13, 26},   {14, 32},
        {16, 62.6}, {21, 130},  {25, 4},    {27, 22},   {31, -1},   {32, 178},  {33, 1},
        {37, 50},   {38, 70},   {45, 90}};
    const std::map<int, double> norms = {{5, 2},      {6, 87},   {7, 6},     {9, 87.4},
                                         {10, 107.4}, {13, 26},  {16, 62.6}, {31, -2}};
    // Rows missing from the map keep whatever text the model starts with.
    for (const auto& [row, v] : results)
        m.setText(QString::fromUtf8(comparativeRow(row).resultLabel), quendra::formatOneDecimal(v));
    for (const auto& [row, v] : norms)
        m.setText(QString::fromUtf8(comparativeRow(row).normLabel), quendra::formatOneDecimal(v));
    m.setText(QStringLiteral("Label112"),
              QStringLiteral("Normal position of mandible in relation to cranial base"));
    m.setText(QStringLiteral("Label1"), QStringLiteral("Correct position of 6S"));
    m.setPatientId(7);
}

void BM_AutomaticDiagnosis(benchmark::State& state)
{
    ComparativeRowsModel model;
    fill(model);
    // The same default state is passed on every pass, so each run starts from identical input.
    const DiagnosisState before;
    for (auto _ : state) {
        auto after = diagnosiAutomatica(model, 7, before);
        benchmark::DoNotOptimize(after);
    }
}
BENCHMARK(BM_AutomaticDiagnosis)->Unit(benchmark::kMicrosecond);

}  // namespace

// Provides main; the run only reports, and the exit status does not depend on the target.
BENCHMARK_MAIN();
