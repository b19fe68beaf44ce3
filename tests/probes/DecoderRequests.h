#pragma once
// The test decoders' reading of the program's requests: the next request on the socket, its
// page's descriptor closed (unread, unless `look` is given, which answers *seen from it); false
// once the program has closed the socket.
#include <QByteArray>
#include <QDataStream>
#include <unistd.h>

#include "imaging/core/DecoderWire.h"

namespace probes {

inline bool nextRequest(int sock, quendra::imaging::decoder::wire::Request* request,
                        bool (*look)(int fd, qint64 size) = nullptr, bool* seen = nullptr)
{
    namespace wire = quendra::imaging::decoder::wire;
    QByteArray head;
    int fd = -1;
    if (!wire::receive(sock, &head, &fd))
        return false;
    QDataStream s(head);
    s.setVersion(QDataStream::Qt_6_0);
    s >> *request;
    if (look && seen)
        *seen = look(fd, request->size);
    if (fd >= 0)
        ::close(fd);
    return true;
}

}  // namespace probes
