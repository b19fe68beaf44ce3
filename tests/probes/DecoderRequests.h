#pragma once
// The test decoders' reading of the program's requests: the next request on the socket, its
// page's descriptor closed unread (neither test decoder looks at the bytes); false once the
// program has closed the socket.
#include <QByteArray>
#include <QDataStream>
#include <unistd.h>

#include "imaging/core/DecoderWire.h"

namespace probes {

inline bool nextRequest(int sock, quendra::imaging::decoder::wire::Request* request)
{
    namespace wire = quendra::imaging::decoder::wire;
    QByteArray head;
    int fd = -1;
    if (!wire::receive(sock, &head, &fd))
        return false;
    if (fd >= 0)
        ::close(fd);
    QDataStream s(head);
    s.setVersion(QDataStream::Qt_6_0);
    s >> *request;
    return true;
}

}  // namespace probes
