/*
 * Implements the wire between the program and its decoding process: QDataStream operators write
 * and read each header struct field by field in one fixed order, send and receive carry one header
 * plus at most one descriptor as SCM_RIGHTS, and the memfd helpers make the files those
 * descriptors name. A sender fills and seals a memory file (memoryFile), or makes an empty one
 * (memoryFileOfSize) and seals it later, then sends its descriptor. The receiver maps it with
 * mapSealed, which takes only a sealed file at least as long as asked.
 */
#include "imaging/core/DecoderWire.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quendra::imaging::decoder::wire {

QDataStream& operator<<(QDataStream& s, const Request& r)
{
    // The field order here must match operator>> exactly; kind goes as a single byte.
    return s << quint8(r.kind) << r.cap << r.budgetLeft << r.maxSide << r.formatHint << r.nameHint << r.progress
             << r.size;
}

QDataStream& operator>>(QDataStream& s, Request& r)
{
    // Read into one byte and cast back to Kind, mirroring the quint8 that operator<< writes.
    quint8 kind = 0;
    s >> kind >> r.cap >> r.budgetLeft >> r.maxSide >> r.formatHint >> r.nameHint >> r.progress >> r.size;
    r.kind = Kind(kind);
    return s;
}

QDataStream& operator<<(QDataStream& s, const PageHead& p)
{
    // Same order as operator>> below; the colour table goes last as a list.
    return s << p.width << p.height << p.bytesPerLine << p.format << p.imageType << p.dotsPerMeterX
             << p.dotsPerMeterY << p.colorTable;
}

QDataStream& operator>>(QDataStream& s, PageHead& p)
{
    return s >> p.width >> p.height >> p.bytesPerLine >> p.format >> p.imageType >> p.dotsPerMeterX >>
           p.dotsPerMeterY >> p.colorTable;
}

QDataStream& operator<<(QDataStream& s, const DoneHead& d)
{
    return s << d.gate << d.formatCode << d.errorNumber << d.errorDescription << d.errorSource << d.sharedBytes;
}

QDataStream& operator>>(QDataStream& s, DoneHead& d)
{
    return s >> d.gate >> d.formatCode >> d.errorNumber >> d.errorDescription >> d.errorSource >> d.sharedBytes;
}

bool send(int sock, const QByteArray& header, int fd)
{
    // Refuses empty headers and any above kMaxHeader, which receive's buffer could not take whole.
    if (header.isEmpty() || header.size() > kMaxHeader)
        return false;
    iovec iov{const_cast<char*>(header.constData()), size_t(header.size())};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    // Room for exactly one int descriptor; attached only when fd >= 0, so fd -1 sends the header
    // alone.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (fd >= 0) {
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &fd, sizeof(int));
    }
    for (;;) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE; anything short
        // of the whole header, other than an interrupted call, is a failure.
        const ssize_t n = sendmsg(sock, &msg, MSG_NOSIGNAL);
        if (n == header.size())
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        return false;
    }
}

bool receive(int sock, QByteArray* header, int* fd)
{
    *fd = -1;
    // Grown to kMaxHeader so any header fits, then cut to the real length once it has arrived.
    header->resize(kMaxHeader);
    iovec iov{header->data(), size_t(header->size())};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n = -1;
    do {
        // MSG_CMSG_CLOEXEC marks a received descriptor close-on-exec as it arrives.
        n = recvmsg(sock, &msg, MSG_CMSG_CLOEXEC);
    } while (n < 0 && errno == EINTR);
    // Descriptors are collected before the message is judged, so none leaks: the first is kept and
    // any extra one is closed.
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS && c->cmsg_len >= CMSG_LEN(sizeof(int))) {
            int got = -1;
            std::memcpy(&got, CMSG_DATA(c), sizeof(int));
            if (*fd < 0)
                *fd = got;
            else
                ::close(got);
        }
    }
    // Zero bytes (peer closed), an error, or a truncated header or control part all fail, and a
    // descriptor already taken is closed.
    if (n <= 0 || (msg.msg_flags & (MSG_TRUNC | MSG_CTRUNC))) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
        header->clear();
        return false;
    }
    header->resize(n);
    return true;
}

int memoryFileOfSize(qint64 size)
{
    // MFD_ALLOW_SEALING is what lets seal() add seals later.
    const int fd = memfd_create("quendra-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return -1;
    // A negative size is refused only after creation, so the fresh descriptor is closed.
    if (size < 0 || ftruncate(fd, off_t(size)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int memoryFile(const char* data, qint64 size)
{
    const int fd = memoryFileOfSize(size);
    if (fd < 0)
        return -1;
    // in pieces: each write is a copy into the file's own pages, never a mapping of the whole
    constexpr qint64 kPiece = 4 * 1024 * 1024;
    for (qint64 at = 0; at < size;) {
        // For 10 MiB the writes go 4, 4 and 2 MiB; a short write just advances `at` by n.
        const ssize_t n = pwrite(fd, data + at, size_t(std::min(kPiece, size - at)), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes would loop forever, so it counts as failure.
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        at += n;
    }
    if (!seal(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool seal(int fd)
{
    // F_SEAL_SEAL stops any later seal changes; F_SEAL_WRITE fails while a writable shared mapping
    // exists.
    return fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) == 0;
}

bool sealed(int fd)
{
    // F_SEAL_SEAL is not required: only a fixed size and fixed bytes matter to the reader.
    constexpr int kAll = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;
    const int seals = fcntl(fd, F_GET_SEALS);
    return seals >= 0 && (seals & kAll) == kAll;
}

const void* mapSealed(int fd, qint64 length)
{
    // Seals and real size are checked before mapping, so the mapped pages cannot shrink or change
    // under the reader.
    if (fd < 0 || length <= 0 || fileSize(fd) < length || !sealed(fd))
        return nullptr;
    void* address = mmap(nullptr, size_t(length), PROT_READ, MAP_SHARED, fd, 0);
    return address == MAP_FAILED ? nullptr : address;
}

qint64 fileSize(int fd)
{
    struct stat st {};
    return fstat(fd, &st) == 0 ? qint64(st.st_size) : -1;
}

}  // namespace quendra::imaging::decoder::wire
