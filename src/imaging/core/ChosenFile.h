#pragma once
// Reading a file whose name came from outside (a file dialog, a folder the user fills): its kind
// and size are checked on the open file before a byte of it is read, so a device, a FIFO, a
// folder or a file larger than the caller can hold never blocks or fills memory.
#include <QByteArray>
#include <QString>

namespace quendra::imaging {

enum class ChosenFile {
    Ok,
    Empty,       // an empty name, or a file of no bytes
    NotFound,    // it does not exist or cannot be opened
    NotRegular,  // a device, a FIFO, a socket or a folder (also behind a link)
    TooLarge,    // more than maxBytes
};

// The whole of a regular file of at most maxBytes bytes into *bytes (cleared on any failure).
ChosenFile readChosenFile(const QString& fileName, qint64 maxBytes, QByteArray* bytes);

}  // namespace quendra::imaging
