/*
 * Reads a process's /proc files into buffers the caller owns, without allocating. stat parses a
 * stat file's state letter and its summed user and system ticks; cpuSeconds and ticksToMs turn
 * ticks into time using the clock rate, which is read once.
 */
#include "platform/ProcFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace quendra::platform::proc {

size_t readFile(qint64 pid, const char* name, char* buffer, size_t size)
{
    if (size == 0)
        return 0;
    buffer[0] = '\0';
    char path[96];
    const int made = pid == kSelf ? std::snprintf(path, sizeof path, "/proc/self/%s", name)
                                  : std::snprintf(path, sizeof path, "/proc/%lld/%s", static_cast<long long>(pid), name);
    // A path that would not fit is refused rather than cut short into the name of another file.
    if (made < 0 || size_t(made) >= sizeof path)
        return 0;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    size_t got = 0;
    // One byte is kept for the terminator; a short read loops on, and an interrupted one is
    // retried.
    while (got + 1 < size) {
        const ssize_t n = ::read(fd, buffer + got, size - 1 - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    ::close(fd);
    buffer[got] = '\0';
    return got;
}

Stat stat(qint64 pid, const char* name)
{
    Stat s;
    char text[1024];
    if (readFile(pid, name, text, sizeof text) == 0)
        return s;
    s.read = true;
    // The last bracket ends the name, so brackets inside the name cannot shift the fields.
    const char* at = std::strrchr(text, ')');  // (the name before it may hold blanks and brackets)
    if (!at)
        return s;
    ++at;
    // after the name: state (field 3) ... utime (14), stime (15)
    qint64 ticks = 0;
    for (int field = 3; field <= 15; ++field) {
        while (*at == ' ')
            ++at;
        if (*at == '\0')
            return s;
        if (field == 3)
            s.state = *at;
        else if (field >= 14)
            ticks += std::strtoll(at, nullptr, 10);
        while (*at != '\0' && *at != ' ')
            ++at;
    }
    s.cpuTicks = ticks;
    return s;
}

namespace {
// At least 1, so a failing sysconf cannot make the divisions below divide by zero.
const long kTicksPerSecond = std::max(1L, sysconf(_SC_CLK_TCK));
}

double cpuSeconds(qint64 pid)
{
    return double(stat(pid).cpuTicks) / double(kTicksPerSecond);
}

qint64 ticksToMs(qint64 ticks)
{
    return ticks * 1000 / kTicksPerSecond;
}

}  // namespace quendra::platform::proc
