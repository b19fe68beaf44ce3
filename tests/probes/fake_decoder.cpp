// A decoding process that breaks what the program asks of its decoder, as one taken over by a
// crafted file could: every page it sends is sealed in its size alone (it keeps the pixels
// writable, and changes them after sending), and every metadata answer is larger than any a request
// can have. The program must accept neither.
#include <QDataStream>
#include <QImage>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "imaging/core/DecoderWire.h"
#include "imaging/core/PictureGuard.h"

#include "DecoderRequests.h"

namespace wire = quendra::imaging::decoder::wire;

namespace {

// A 16 x 16 page of one grey, whose file stays writable; its mapping here is changed to white
// once the page is sent.
void sendWritablePage(int sock)
{
    constexpr int kSide = 16;
    constexpr qint64 kBytes = kSide * kSide * 4;
    const int fd = memfd_create("fake-page", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0 || ftruncate(fd, kBytes) != 0)
        return;
    auto* pixels = static_cast<uchar*>(mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    if (pixels == MAP_FAILED)
        return;
    std::fill(pixels, pixels + kBytes, uchar(0x80));
    fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW);
    wire::PageHead p;
    p.width = kSide;
    p.height = kSide;
    p.bytesPerLine = kSide * 4;
    p.format = int(QImage::Format_RGB32);
    wire::send(sock, wire::header(wire::Reply::Page, p), fd);
    std::fill(pixels, pixels + kBytes, uchar(0xFF));
    ::close(fd);
}

// A metadata answer of 64 MiB (a file of that size, sealed, with nothing written in it).
void sendHugeMetadata(int sock)
{
    constexpr qint64 kBytes = 64 * 1024 * 1024;
    const int fd = memfd_create("fake-metadata", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0 || ftruncate(fd, kBytes) != 0)
        return;
    wire::seal(fd);
    wire::send(sock, wire::header(wire::Reply::Metadata, kBytes), fd);
    ::close(fd);
}

}  // namespace

int main()
{
    constexpr int kSock = 3;
    if (!wire::send(kSock, wire::header(wire::Reply::Ready)))
        return 0;
    for (;;) {
        wire::Request r;
        if (!probes::nextRequest(kSock, &r))
            return 0;
        wire::DoneHead done;
        done.gate = int(quendra::imaging::PictureGate::Ok);
        if (r.kind == wire::Kind::Metadata)
            sendHugeMetadata(kSock);
        else
            sendWritablePage(kSock);
        if (!wire::send(kSock, wire::header(wire::Reply::Done, done)))
            return 0;
    }
}
