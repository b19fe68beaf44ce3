/*
 * One flag for the whole process, set and read with relaxed atomics from any thread; no other data
 * is ordered by it.
 */
#include "platform/ProgramEnding.h"

#include <atomic>

namespace quendra::platform {

namespace {
std::atomic<bool> g_ending{false};
}

void noteProgramEnding(bool ending)
{
    g_ending.store(ending, std::memory_order_relaxed);
}

bool programIsEnding()
{
    return g_ending.load(std::memory_order_relaxed);
}

}  // namespace quendra::platform
