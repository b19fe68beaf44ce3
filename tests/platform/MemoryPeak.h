#pragma once
// The peak resident memory of this process, measured from a starting point: tests that feed
// hostile input check that it did not make the program take memory it had no business taking.
#include <QFile>
#include <QtGlobal>

#include "platform/Memory.h"
#include "support/TestEnv.h"

namespace quendra::test {

// True where freed memory stays resident for a while (AddressSanitizer's quarantine): the peak
// then counts everything allocated since the start, not what was held at once.
inline const bool kFreedMemoryStaysResident = sanitized();

// Resets the kernel's peak-RSS mark (VmHWM) of this process; false where that is not possible.
inline bool resetMemoryPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// A field of /proc/self/status in kB (VmHWM, VmRSS), or -1.
inline qint64 statusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// (platform::handBackFreedMemory before a MemoryPeak: the peak measured next counts what is
// held, not whether the allocator happened to keep blocks from earlier work to reuse)
// How far the peak rose above the resident memory at the time of the call, in bytes.
class MemoryPeak {
public:
    MemoryPeak() : supported_(resetMemoryPeak()), startKb_(statusKb("VmRSS")) {}
    bool supported() const { return supported_ && startKb_ >= 0; }
    qint64 riseBytes() const { return (statusKb("VmHWM") - startKb_) * 1024; }

private:
    bool supported_;
    qint64 startKb_;
};

}  // namespace quendra::test
