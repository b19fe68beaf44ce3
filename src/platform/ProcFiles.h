#pragma once
// What the system tells of a process (ours, a thread of ours, or a decoding process) in its /proc
// files, read without allocating: the watchers that read them look every few milliseconds for as
// long as what they watch lasts.
#include <QtGlobal>
#include <array>
#include <cstdlib>
#include <cstring>

namespace quendra::platform::proc {

// This process, where a process's number is asked for.
inline constexpr qint64 kSelf = 0;

// The file /proc/<pid>/<name> (kSelf: /proc/self/<name>; a name may be "task/<id>/stat") read into
// `buffer` as a string, as much of it as the buffer holds less one byte. Its length; 0 when it
// cannot be read (the process or thread is gone).
size_t readFile(qint64 pid, const char* name, char* buffer, size_t size);

// Fields of /proc/<pid>/status as the file gives them (the first number after the name), in the
// order asked; `missing` for one not there or a process that is gone. (The memory fields stand in
// the file's first kilobyte or so; the buffer holds the whole of it.)
template <size_t N>
std::array<qint64, N> statusValues(qint64 pid, const std::array<const char*, N>& fields, qint64 missing = 0)
{
    std::array<qint64, N> out;
    out.fill(missing);
    char text[4096];
    if (readFile(pid, "status", text, sizeof text) == 0)
        return out;
    for (const char* line = text; *line != '\0';) {
        const char* end = std::strchr(line, '\n');
        if (!end)
            end = line + std::strlen(line);
        for (size_t i = 0; i < N; ++i) {
            const size_t n = std::strlen(fields[i]);
            if (size_t(end - line) > n && std::strncmp(line, fields[i], n) == 0 && line[n] == ':')
                out[i] = std::strtoll(line + n + 1, nullptr, 10);  // ("VmHWM:\t  1234 kB", "Seccomp:\t2")
        }
        line = *end != '\0' ? end + 1 : end;
    }
    return out;
}

// The memory fields of /proc/<pid>/status in bytes (the file gives kB); 0 for one not there.
template <size_t N>
std::array<qint64, N> statusBytes(qint64 pid, const std::array<const char*, N>& fields)
{
    std::array<qint64, N> out = statusValues(pid, fields);
    for (qint64& value : out)
        value *= 1024;
    return out;
}

// What a stat file (/proc/<pid>/stat, or a thread's "task/<id>/stat") says of its process or thread.
struct Stat {
    bool read = false;   // false: it is gone
    char state = '?';    // 'R' running or about to, 'S' sleeping, ...
    qint64 cpuTicks = 0;  // user and system time, in clock ticks
};
Stat stat(qint64 pid, const char* name = "stat");

// The CPU time (user and system) of a process, in seconds; 0 when it is gone.
double cpuSeconds(qint64 pid);
// Clock ticks in milliseconds.
qint64 ticksToMs(qint64 ticks);

}  // namespace quendra::platform::proc
