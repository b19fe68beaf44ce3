// The decoding process's side of DecoderProcess.h: each request is decoded by the in-process
// readers, and every page's pixels are written into a memory file that goes back with its
// description. Nothing here trusts the bytes more than the readers do; the process itself is
// what the system bounds.
#include "imaging/core/DecoderProcess.h"

#include <QFile>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

#include "imaging/core/DecoderWire.h"
#include "imaging/core/ImageTypes.h"
#include "imaging/ImagingTexts.h"

namespace quendra::imaging::decoder {

namespace {

// The peak mark (VmHWM) starts afresh with each request, so the program reads this request's peak;
// the answer tells how much of it is code and the mapped file, which no data limit holds.
void resetServerPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

qint64 serverStatusBytes(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

bool sendPage(int sock, const QImage& img, ImageType type)
{
    wire::PageHead p;
    p.width = img.width();
    p.height = img.height();
    p.bytesPerLine = img.bytesPerLine();
    p.format = int(img.format());
    p.imageType = int(type);
    p.dotsPerMeterX = img.dotsPerMeterX();
    p.dotsPerMeterY = img.dotsPerMeterY();
    for (const QRgb c : img.colorTable())
        p.colorTable.append(c);
    const int fd = wire::memoryFile(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
    if (fd < 0)
        return false;
    const bool sent = wire::send(sock, wire::header(wire::Reply::Page, p), fd);
    ::close(fd);
    return sent;
}

bool sendBlob(int sock, wire::Reply tag, const QByteArray& blob)
{
    const int fd = wire::memoryFile(blob.constData(), blob.size());
    if (fd < 0)
        return false;
    const bool sent = wire::send(sock, wire::header(tag, qint64(blob.size())), fd);
    ::close(fd);
    return sent;
}

void answer(int sock, const wire::Request& r, const QByteArray& data, wire::DoneHead& done)
{
    setMaxPictureBytes(r.cap);
    switch (r.kind) {
    case wire::Kind::Picture: {
        PictureBudget budget(std::max<qint64>(0, r.budgetLeft));
        PictureGate why = PictureGate::Invalid;
        const QImage img = decodeGuardedInProcess(data, &why, r.maxSide, &budget, r.formatHint);
        done.gate = int(why);
        if (!img.isNull() && !sendPage(sock, img, ImageType::Rgba32))
            done.gate = int(PictureGate::TooLarge);  // no memory file for it
        return;
    }
    case wire::Kind::Pages: {
        ProgressFn progress;
        if (r.progress)
            progress = [sock](int percent, const QString& text, bool&) {
                wire::send(sock, wire::header(wire::Reply::Progress, qint32(percent), text));
            };
        DecodeResult res = codecs::readBytesInProcess(data, r.nameHint, progress);
        done.formatCode = res.formatCode;
        done.errorNumber = res.error.number;
        done.errorDescription = res.error.description;
        done.errorSource = res.error.source;
        while (!res.pages.isEmpty()) {  // each page goes as soon as it is sent
            const DecodedPage page = res.pages.takeFirst();
            if (!sendPage(sock, page.image, page.type)) {
                done.errorNumber = imaging_errors::OutOfMemory;
                done.errorDescription = texts::tooLarge();
                return;
            }
        }
        return;
    }
    case wire::Kind::Metadata: {
        const metadata::ReadResult m = metadata::readInProcess(data);
        QByteArray blob;
        QDataStream s(&blob, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_0);
        s << m.error << m.data->exif << m.data->iptc << m.data->thumbnail << qint32(m.data->markers.size());
        for (const JpegSegment& seg : m.data->markers)
            s << qint32(seg.app) << seg.payload;
        if (blob.size() > r.cap) {
            // tags by the million: the program would hold them all, past what a picture may take
            blob.clear();
            QDataStream none(&blob, QIODevice::WriteOnly);
            none.setVersion(QDataStream::Qt_6_0);
            none << texts::tooLarge() << QList<QPair<QString, QString>>() << QList<QPair<QString, QString>>()
                 << QByteArray() << qint32(0);
        }
        sendBlob(sock, wire::Reply::Metadata, blob);
        return;
    }
    }
}

}  // namespace

int serve(int sock)
{
    for (;;) {
        QByteArray head;
        int fd = -1;
        if (!wire::receive(sock, &head, &fd))
            return 0;
        wire::Request r;
        QDataStream s(head);
        s.setVersion(QDataStream::Qt_6_0);
        s >> r;
        wire::DoneHead done;
        done.gate = int(PictureGate::Invalid);
        void* mapped = MAP_FAILED;
        if (s.status() == QDataStream::Ok && fd >= 0 && r.size > 0 && wire::fileSize(fd) >= r.size)
            mapped = mmap(nullptr, size_t(r.size), PROT_READ, MAP_SHARED, fd, 0);
        if (fd >= 0)
            ::close(fd);
        resetServerPeak();
        if (mapped != MAP_FAILED) {
            // the file's bytes stay in the shared mapping: no copy in this process's own memory
            const QByteArray data = QByteArray::fromRawData(static_cast<const char*>(mapped), qsizetype(r.size));
            try {
                answer(sock, r, data, done);
            } catch (const std::bad_alloc&) {
                done.gate = int(PictureGate::TooLarge);
                done.errorNumber = imaging_errors::OutOfMemory;
                done.errorDescription = texts::tooLarge();
            }
            done.sharedBytes = serverStatusBytes("RssFile") + serverStatusBytes("RssShmem");
            munmap(mapped, size_t(r.size));
        } else {
            done.errorNumber = imaging_errors::InvalidPicture;
            done.errorDescription = texts::notSupported();
        }
        if (!wire::send(sock, wire::header(wire::Reply::Done, done)))
            return 0;
    }
}

}  // namespace quendra::imaging::decoder
