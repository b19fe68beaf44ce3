#include "tracing/core/SimulationConstruction.h"

#include <QPainter>

namespace quendra::tracing {

ForecastRun runForecast(const ForecastInput& input)
{
    ForecastRun run;
    run.outcome = ForecastOutcome::Skipped;
    run.working = input.working;
    run.panel = input.panel;
    return run;
}

ForecastRuns runForecastTwice(const ForecastInput& input)
{
    ForecastRuns runs;
    runs.first = runForecast(input);
    runs.second = runs.first;
    return runs;
}

LandmarkSet refreshedWorkingCopy(const LandmarkSet& live, const LandmarkSet& working)
{
    (void)working;
    return live;
}

std::optional<QPointF> PuntoSuRetta(QPointF p1, QPointF, double)
{
    return p1;
}

QPointF turnedAbout(QPointF, QPointF p, double)
{
    return p;
}

std::optional<double> growthMultiplier(int)
{
    return std::nullopt;
}

GrowthIncrements yearlyGrowthRates()
{
    return {};
}

std::optional<GrowthIncrements> growthIncrements(int)
{
    return std::nullopt;
}

std::optional<double> posteriorCranialBaseAngle(const LandmarkSet&)
{
    return std::nullopt;
}

std::optional<int> automaticMandibleTurn(double)
{
    return std::nullopt;
}

void paintForecast(QPainter&, const std::vector<DrawCommand>&, double) {}

QImage drawnForecast(const QImage& picture, const std::vector<DrawCommand>&, double)
{
    return picture;
}

}  // namespace quendra::tracing
