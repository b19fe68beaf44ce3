#include "platform/ProcessSignals.h"

#include <csignal>
#include <cstring>
#include <pthread.h>

namespace quendra {

namespace {
void ignoreBrokenPipe(int) {}
}  // namespace

void protectFromBrokenPipes()
{
    // No disposition alone holds: Qt's network layer sets SIG_IGN the first time a socket
    // writes, and SANE's reader threads put an ignored SIGPIPE back to the default when a scan
    // ends. A signal blocked in every thread is never delivered, whatever the disposition: the
    // write fails with EPIPE and the caller reports it. Threads inherit the mask of the thread
    // that starts them, so this runs first, before any thread exists.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    // And a do-nothing handler, which SANE leaves alone, for a thread that unblocks it.
    struct sigaction act;
    std::memset(&act, 0, sizeof act);
    act.sa_handler = &ignoreBrokenPipe;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &act, nullptr);
}

}  // namespace quendra
