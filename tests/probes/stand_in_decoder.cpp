// A decoding program that speaks the program's protocol and does what its arguments say, for the
// tests of how the program holds its decoder to its limits and tells how it ended:
//
//   stand_in_decoder LOAD_MS spin            spends LOAD_MS of CPU time, says it is ready, then spins
//   stand_in_decoder LOAD_MS answer MS       ... then answers each request after MS more of CPU time
//                                            with a picture of one blue pixel
//   stand_in_decoder LOAD_MS crash SIGNAL    ... then ends by SIGNAL at each request it reads
//   stand_in_decoder LOAD_MS crash-but-check SIGNAL
//                                            ... likewise, but answers the program's check of its
//                                            decoder (the built-in picture of one pixel): a decoder
//                                            that ends on every picture the user has, as one ended
//                                            from outside on each (the out-of-memory killer) does
//
// (its CPU time counted from its start, as the system counts it for its limit, spent on four threads)
#include <QDataStream>
#include <QImage>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <unistd.h>
#include <vector>

#include "imaging/core/DecoderWire.h"
#include "imaging/core/PictureGuard.h"

#include "DecoderRequests.h"

namespace wire = quendra::imaging::decoder::wire;

namespace {

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Spins until the process has spent `until` seconds of CPU time since it started, on four threads:
// the time is spent in a quarter of it on the clock where the cores are free, and the process gets
// its share of them where the machine is busy (the program's wall-clock end, twice the CPU time
// allowed, comes after the system's CPU limit whatever the machine's load).
void spendUntil(double until)
{
    auto spin = [until] {
        volatile quint64 turns = 0;
        while (cpuSeconds() < until)
            for (int i = 0; i < 10000; ++i)
                turns = turns + 1;
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i)
        threads.emplace_back(spin);
    spin();
    for (std::thread& t : threads)
        t.join();
}

// Whether the request's bytes are the program's picture of one pixel: a PNG of one pixel, read
// from the request's memory file by its header (a 1 x 1 IHDR), the file left as it was.
bool isTheOnePixelCheck(int fd, qint64 size)
{
    if (fd < 0 || size <= 0 || size > 4096)
        return false;
    QByteArray bytes(int(size), '\0');
    if (::pread(fd, bytes.data(), size_t(size), 0) != size)
        return false;
    static const QByteArray onePixelHead("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x01\x00\x00\x00\x01", 24);
    return bytes.startsWith(onePixelHead);
}

void answerWithABluePixel(int sock, wire::Kind kind)
{
    const quint32 pixel = 0xff0000ffu;  // (RGB32: blue)
    const int fd = wire::memoryFile(reinterpret_cast<const char*>(&pixel), sizeof pixel);
    wire::PageHead p;
    p.width = 1;
    p.height = 1;
    p.bytesPerLine = 4;
    p.format = int(QImage::Format_RGB32);
    p.imageType = 5;  // 24-bit RGB
    if (kind != wire::Kind::Metadata && fd >= 0)
        wire::send(sock, wire::header(wire::Reply::Page, p), fd);
    if (fd >= 0)
        ::close(fd);
    wire::DoneHead done;
    done.gate = int(quendra::imaging::PictureGate::Ok);
    wire::send(sock, wire::header(wire::Reply::Done, done));
}

}  // namespace

int main(int argc, char** argv)
{
    constexpr int kSock = 3;
    if (argc < 3)
        return 2;
    const double load = std::atof(argv[1]) / 1000;
    const char* behaviour = argv[2];
    const double value = argc > 3 ? std::atof(argv[3]) : 0;
    spendUntil(load);
    if (!wire::send(kSock, wire::header(wire::Reply::Ready)))
        return 0;
    if (std::strcmp(behaviour, "spin") == 0)
        spendUntil(1e9);
    const bool butCheck = std::strcmp(behaviour, "crash-but-check") == 0;
    for (;;) {
        wire::Request r;
        bool check = false;
        if (!probes::nextRequest(kSock, &r, butCheck ? &isTheOnePixelCheck : nullptr, &check))
            return 0;
        if (std::strcmp(behaviour, "crash") == 0 || (butCheck && !check)) {
            std::signal(int(value), SIG_DFL);
            ::kill(::getpid(), int(value));
            _exit(3);  // (a signal that does not end it)
        }
        if (!butCheck)
            spendUntil(cpuSeconds() + value / 1000);
        answerWithABluePixel(kSock, r.kind);
    }
}
