// A personal method of 40 measures of every computed kind, evaluated for a patient who has all
// the points: values, judgements, report lines and drawing commands.
//
// Target: under 5 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "common/NumberText.h"
#include "personal/core/MeasureEvaluation.h"
#include "personal/core/MeasureRules.h"

namespace {

using namespace quendra::personal;

// Builds a slot marked as placed, with both coordinates converted to the stored number form that
// the evaluation reads.
PointSlot placed(double x, double y)
{
    return PointSlot{PointState::Placed, 1, quendra::toStoredNumber(x), quendra::toStoredNumber(y)};
}

void BM_FortyMeasureMethod(benchmark::State& state)
{
    // Measure i takes kinds[i % 10], so each of the ten kinds gets exactly four of the forty
    // measures.
    const QString kinds[] = {kKindAngle,  kKindIntersection,       kKindDistance,   kKindRatio,
                             kKindLine,   kKindDistanceToVertical, kKindDifference, kKindSum,
                             kKindTitle,  kKindConstructed};
    std::vector<std::pair<MeasureDefinition, MeasureInputs>> method;
    for (int i = 0; i < 40; ++i) {
        MeasureDefinition m;
        m.id = i + 1;
        m.description = QStringLiteral("Measure %1").arg(i + 1);
        m.kind = kinds[i % 10];
        m.points = {QStringLiteral("Nasion         3"), QStringLiteral("Sella         2"),
                    QStringLiteral("Point A         1"), QStringLiteral("Point B         5")};
        m.constructed = QStringLiteral("Built         120");
        m.construction = kFourPointsIntersection;
        m.colour = QStringLiteral("BLUE");
        m.norm = QStringLiteral("82");
        m.deviation = QStringLiteral("2");
        m.normalText = QStringLiteral("Normal Value");
        m.overText = QStringLiteral("Over Normal Value");
        m.underText = QStringLiteral("Under Normal Value");
        // Every third measure multiplies: i = 0, 3, …, 39 gives 14 of the 40.
        m.multiply = i % 3 == 0;
        m.operand = QStringLiteral("1.5");
        MeasureInputs in;
        // The coordinates shift with i so that no two measures see the same points; for i = 6 they
        // are (16,12), (40,21), (12,37), (43,42).
        in.pointSlots = {placed(10 + i, 12), placed(40, 15 + i), placed(12, 40 - i / 2.0),
                         placed(45 - i / 3.0, 42)};
        in.factor = 1.1;
        method.emplace_back(m, in);
    }
    // The method is built once, before the timed loop, so each iteration times only the forty
    // evaluations.
    for (auto _ : state) {
        int lines = 0;
        for (const auto& [m, in] : method)
            lines += evaluateMeasure(m, in).reportLine ? 1 : 0;
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_FortyMeasureMethod)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
