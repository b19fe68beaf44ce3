#pragma once
// What the image benchmarks share: the test picture (a gradient with coloured ellipses, so no
// operation meets a uniform picture), a loop that keeps each result alive, and a reporter that
// keeps each benchmark's time for the ratio table printed after the run.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace quendra::bench {

inline QImage makePicture(int w, int h)
{
    QImage p(w, h, QImage::Format_RGB32);
    QPainter g(&p);
    QLinearGradient lin(0, 0, w, h);
    lin.setColorAt(0, QColor(30, 60, 90));
    lin.setColorAt(1, QColor(220, 200, 160));
    g.fillRect(p.rect(), lin);
    for (int i = 0; i < 40; ++i) {
        g.setBrush(QColor((i * 50) % 256, (i * 90) % 256, (i * 130) % 256));
        g.setPen(Qt::NoPen);
        g.drawEllipse(QPointF((i * 733) % w, (i * 419) % h), 40 + (i * 37) % 200, 30 + (i * 53) % 150);
    }
    return p;
}

// The page faults of the whole process (every thread) so far: a figure the machine's load does
// not change, where the time does.
inline long minorFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// Reports the page faults per iteration of the loop it is made before (counter "faults").
class FaultCounter {
public:
    explicit FaultCounter(benchmark::State& state) : m_state(state), m_before(minorFaults()) {}
    ~FaultCounter()
    {
        m_state.counters["faults"] =
            benchmark::Counter(double(minorFaults() - m_before), benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& m_state;
    long m_before;
};

// One call before the clock and the fault counter run: the first result of a size takes fresh
// memory, the ones after come from the operations' buffer pool, and a run of a single iteration
// (as a slow operation gets under load) would otherwise count that first result's faults.
template <class Fn>
void run(benchmark::State& state, Fn fn)
{
    {
        const QImage first = fn();
        benchmark::DoNotOptimize(first.constBits());
    }
    const FaultCounter faults(state);
    for (auto _ : state) {
        QImage out = fn();
        benchmark::DoNotOptimize(out.constBits());
    }
}

// The base the operations are held to: one pass copying the picture into a destination of the
// same size and format, made and touched once before the clock runs. A copy into fresh memory
// would time the kernel's page faults instead, which swing tenfold with the machine's load and
// would let any operation pass its ratio.
inline void copyIntoTouched(benchmark::State& state, const QImage& source)
{
    QImage destination(source.size(), source.format());
    destination.fill(0);
    uchar* to = destination.bits();
    const uchar* from = source.constBits();
    const size_t bytes = size_t(source.sizeInBytes());  // same size and format: the same scan lines
    const FaultCounter faults(state);
    for (auto _ : state) {
        std::memcpy(to, from, bytes);
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
    }
}

// Keeps the real time per iteration of every benchmark: of each run, or with `minimum` the
// "min" aggregate of its repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(bool minimum = false) : m_minimum(minimum) {}
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            const bool take = m_minimum ? (r.run_type == Run::RT_Aggregate && r.aggregate_name == "min")
                                        : (r.run_type == Run::RT_Iteration && r.iterations > 0);
            if (take)
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    bool m_minimum;
};

// The offscreen platform unless told otherwise, for a run without a display.
inline void useOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// One line of the ratio table: the time of `ours` over the time of `base` (multiplied by `scale`,
// for a base that works on fewer pixels), which must stay within `target`.
struct Ratio {
    const char* what;
    const char* ours;
    const char* base;
    double target;
    double scale = 1;
};

// Prints the ratio table from the times the reporter kept, its first column `whatWidth` wide; a
// line whose benchmarks did not run is left out. False when a target is missed.
inline bool printRatios(const RatioReporter& reporter, const std::vector<Ratio>& ratios, int whatWidth)
{
    bool ok = true;
    std::printf("\n%-*s %10s %10s %7s %7s\n", whatWidth, "ratio", "ours (ms)", "base (ms)", "ratio", "target");
    for (const Ratio& r : ratios) {
        const auto a = reporter.times.find(r.ours);
        const auto b = reporter.times.find(r.base);
        if (a == reporter.times.end() || b == reporter.times.end())
            continue;
        const double ratio = a->second / (b->second * r.scale);
        const bool met = ratio <= r.target;
        std::printf("%-*s %10.2f %10.2f %7.2f %7.2f%s\n", whatWidth, r.what, a->second, b->second, ratio, r.target,
                    met ? "" : "  MISSED");
        ok = ok && met;
    }
    return ok;
}

// The main of a benchmark program with a ratio table: runs the benchmarks asked for on the
// command line, prints the table and fails when a target is missed. With `minimum` each time is
// the best of the benchmark's repetitions.
inline int runWithRatios(int argc, char** argv, bool minimum, const std::vector<Ratio>& ratios, int whatWidth)
{
    useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(minimum);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool ok = printRatios(reporter, ratios, whatWidth);
    benchmark::Shutdown();
    return ok ? 0 : 1;
}

}  // namespace quendra::bench
