#pragma once
// What every benchmark that measures windows runs: an offscreen application named as the program
// (so its data folder is the program's), with the program's tables and wiring; the benchmarks run
// through `reporter` (the console's when none); `afterRun` (when given) is asked once they have run,
// while the windows and the application still exist, and its answer is the program's (false: 1);
// then every window and the database are closed while the application still exists.
#include <benchmark/benchmark.h>
#include <functional>

namespace quendra::bench {

int runWindowBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr,
                        const std::function<bool()>& afterRun = {});

}  // namespace quendra::bench
