// What refusing a hostile picture costs, on the pictures the tests offer every road
// (tests/support/HostilePictures.h): a PNG of 1000 compressed texts of a mebibyte each, a
// megabyte of file, judged at the gate (in the program, and through the decoding process), and
// a compressed SVG of a megabyte unpacking to a comment of 1 GiB, prepared for Qt's reader; and
// what reading a long token costs the SVG preparation: a plain SVG whose one comment is 16 MiB,
// which the parser, given it in pieces, reads again from its start at each piece it has not
// doubled.
//
// Targets: each refusal under 1 s (on an idle machine tens of milliseconds: the texts are
// unpacked to their budget of 8,000,000 bytes, the document to its text ceiling of 32 MiB, and no
// further), and the long comment under 5 s (CPU time, which the machine's load changes least).
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <limits>
#include <map>
#include <string>

#include "imaging/core/DecoderProcess.h"
#include "imaging/core/PictureGuard.h"
#include "imaging/core/SvgDocument.h"
#include "support/HostilePictures.h"
#include "support/ImageBench.h"

using namespace quendra;
namespace hostile = quendra::test::hostile;

namespace {

const QByteArray& textFlood()
{
    static const QByteArray bytes = hostile::pngWithTexts(1000, 1024 * 1024);
    return bytes;
}

const QByteArray& svgzBomb()
{
    static const QByteArray bytes = hostile::svgzOfLongComment(1024);
    return bytes;
}

const QByteArray& longComment()
{
    static const QByteArray bytes = hostile::svgHead(20, 20) + "<!--" + QByteArray(16 * 1024 * 1024, 'x') +
                                    "--><rect width='20' height='20' fill='#00ff00'/></svg>";
    return bytes;
}

void BM_TextFlood_Gate(benchmark::State& state)
{
    for (auto _ : state) {
        QByteArray format;
        if (imaging::judgeContent(textFlood(), {}, &format) != imaging::PictureGate::TooComplex)
            state.SkipWithError("the text flood passed the gate");
    }
}
BENCHMARK(BM_TextFlood_Gate)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TextFlood_Process(benchmark::State& state)
{
    imaging::decoder::warmUp();
    for (auto _ : state) {
        imaging::PictureGate why = imaging::PictureGate::Ok;
        imaging::decodeGuarded(textFlood(), &why);
        if (why != imaging::PictureGate::TooComplex)
            state.SkipWithError("the text flood was not told too complex");
    }
}
BENCHMARK(BM_TextFlood_Process)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_SvgzBomb_Prepare(benchmark::State& state)
{
    for (auto _ : state) {
        QByteArray out;
        if (imaging::prepareSvg(svgzBomb(), qint64(1024) * 1024 * 1024, &out) != imaging::SvgPrepared::TooComplex)
            state.SkipWithError("the compressed SVG was not told too complex");
    }
}
BENCHMARK(BM_SvgzBomb_Prepare)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LongComment_Prepare(benchmark::State& state)
{
    for (auto _ : state) {
        QByteArray out;
        if (imaging::prepareSvg(longComment(), qint64(1024) * 1024 * 1024, &out) != imaging::SvgPrepared::Ok)
            state.SkipWithError("the SVG of a long comment was not prepared");
    }
}
BENCHMARK(BM_LongComment_Prepare)->Unit(benchmark::kMillisecond)->Iterations(2);

// Keeps the CPU time of each benchmark (the decoding process's own: its real time).
class TimeReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred)  // (the picture was not answered as it must be: a miss)
                times[r.run_name.function_name] = std::numeric_limits<double>::infinity();
            else if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                times[r.run_name.function_name] = r.run_name.function_name == "BM_TextFlood_Process"
                                                       ? r.GetAdjustedRealTime()
                                                       : r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    bench::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    textFlood();  // made before the clock runs
    svgzBomb();
    longComment();
    benchmark::Initialize(&argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::pair<const char*, double> targets[] = {
        {"BM_TextFlood_Gate", 1000}, {"BM_TextFlood_Process", 1000},
        {"BM_SvgzBomb_Prepare", 1000}, {"BM_LongComment_Prepare", 5000},
    };
    bool ok = true;
    std::printf("\n%-28s %10s %10s\n", "", "ms", "target");
    for (const auto& [name, target] : targets) {
        const auto t = reporter.times.find(name);
        if (t == reporter.times.end()) {
            std::printf("%-28s %10s %10.0f\n", name, "(not run)", target);
            continue;
        }
        const bool met = t->second < target;
        std::printf("%-28s %10.1f %10.0f%s\n", name, t->second, target, met ? "" : "  MISSED");
        ok = ok && met;
    }
    benchmark::Shutdown();
    imaging::decoder::endIdle();
    return ok ? 0 : 1;
}
