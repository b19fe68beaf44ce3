// The main of every benchmark that measures windows and has no table of its own to print.
#include "WindowBench.h"

int main(int argc, char** argv)
{
    return quendra::bench::runWindowBenchmarks(argc, argv);
}
