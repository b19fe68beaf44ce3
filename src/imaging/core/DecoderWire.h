#pragma once
// What the program and its decoding process (DecoderProcess.h) say to each other over a socket
// pair of whole messages (SOCK_SEQPACKET): each message is a short header and at most one file
// descriptor. Bytes of any size (the file to decode, a decoded page's pixels, the metadata read)
// travel in a memory file (memfd) whose descriptor goes with the message, so neither side holds
// them twice: the receiver maps the file.
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QList>
#include <QString>
#include <algorithm>
#include <array>
#include <cstring>

#include "imaging/core/ImageMetadata.h"

namespace quendra::imaging::decoder::wire {

// The longest header either side sends (a page's description with its colour table, an error's
// texts): well within a socket's buffer, so a message always goes whole.
inline constexpr qsizetype kMaxHeader = 64 * 1024;

enum class Kind : quint8 {
    Picture = 1,   // the first picture through the gate (decodeGuarded): one page, then Done
    Pages = 2,     // every page of a file (codecs::readBytes): progress, pages, then Done
    Metadata = 3,  // the tags (metadata::read): a Metadata message, then Done
    SelfCheck = 4,  // the sandbox's self-check (DecoderSandbox.h): a Metadata message, then Done
};

// Messages from the decoding process, by their first byte.
enum class Reply : quint8 {
    Ready = 'R',     // its first message: loaded and locked down, it waits for requests
    Progress = 'P',  // percent, text
    Page = 'I',      // a decoded page (PageHead), its pixels in the message's memory file
    Metadata = 'M',  // the serialised metadata result in the message's memory file
    Done = 'D',      // the end of the answer (DoneHead)
};

struct Request {
    Kind kind = Kind::Picture;
    qint64 cap = 0;         // the picture cap (maxPictureBytes) as the program has it
    qint64 budgetLeft = 0;  // Picture: what is left of the document's budget
    qint32 maxSide = 0;     // Picture: a preview's longest side, 0 for the whole picture
    QByteArray formatHint;  // Picture: a Qt format the bytes are read as, empty to judge by content
    QString nameHint;       // Pages: the file's name, whose extension helps formats without a signature
    bool progress = false;  // Pages: report the pages' progress
    qint64 size = 0;        // the bytes to decode, in the message's memory file
};

struct PageHead {
    qint32 width = 0, height = 0;
    qint64 bytesPerLine = 0;
    qint32 format = 0;     // QImage::Format
    qint32 imageType = 0;  // ImageType of a file's page
    qint32 dotsPerMeterX = 0, dotsPerMeterY = 0;
    QList<quint32> colorTable;
};

struct DoneHead {
    qint32 gate = 0;  // PictureGate of a Picture
    qint32 formatCode = 0;
    qint64 errorNumber = 0;
    QString errorDescription, errorSource;
    qint64 sharedBytes = 0;  // of the process's resident memory, its code and the file it maps
};

// The most a Metadata message may hold in answer to request r, checked by the program before it
// copies any of it: the tags' texts and the thumbnail (bounded in the decoding process, see
// ImageMetadata.h), the error, and the JPEG's header segments, which are the file's own bytes
// (each sent with eight bytes of its own in place of its four in the file). A self-check's answer
// is small.
inline qint64 mostAnswered(const Request& r)
{
    // (the error, the counts and the two marks within the last 64 KB)
    constexpr qint64 kTexts = metadata::kMaxTagsBytes + metadata::kMaxThumbnailBytes + 64 * 1024;
    if (r.kind == Kind::SelfCheck)
        return kMaxHeader;
    return r.kind == Kind::Metadata ? kTexts + 2 * std::max<qint64>(0, r.size) : 0;
}

QDataStream& operator<<(QDataStream& s, const Request& r);
QDataStream& operator>>(QDataStream& s, Request& r);
QDataStream& operator<<(QDataStream& s, const PageHead& p);
QDataStream& operator>>(QDataStream& s, PageHead& p);
QDataStream& operator<<(QDataStream& s, const DoneHead& d);
QDataStream& operator>>(QDataStream& s, DoneHead& d);

// Sends one message (header of at most kMaxHeader bytes, fd -1 for none); false when the other
// side is gone. Never raises SIGPIPE.
bool send(int sock, const QByteArray& header, int fd = -1);
// Receives one message into header and fd (-1 when none came; the receiver closes it). False when
// the other side is gone or the message is malformed.
bool receive(int sock, QByteArray* header, int* fd);

// A memory file holding `size` bytes from `data`, written in pieces and sealed; -1 when it cannot
// be made.
int memoryFile(const char* data, qint64 size);
// Fixes the file's size and bytes for good: a mapping of it can never lose pages under the
// receiver, and the sender (the decoding process, which may have been taken over by the file it
// decoded) can no longer change what the receiver accepted. False when a writable shared mapping
// of it is left (the write seal needs none) or it cannot be sealed.
bool seal(int fd);
// True when neither the file's size nor its bytes can change any more (seal).
bool sealed(int fd);
// The first `length` bytes of a sealed memory file, mapped read-only; null when the file is not
// sealed, shorter, or cannot be mapped. The caller unmaps them.
const void* mapSealed(int fd, qint64 length);
// An empty memory file of `size` bytes; -1 when it cannot be made.
int memoryFileOfSize(qint64 size);
// The size of an open file, -1 when unknown.
qint64 fileSize(int fd);

// A header: the reply's tag followed by the streamed values.
template <typename... T>
QByteArray header(Reply tag, const T&... values)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s << quint8(tag);  // one byte, the first
    if constexpr (sizeof...(values) > 0)
        (s << ... << values);
    return out;
}

}  // namespace quendra::imaging::decoder::wire
