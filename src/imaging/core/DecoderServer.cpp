// The decoding process's side of DecoderProcess.h: each request is decoded by the in-process
// readers, and every page's pixels are written into a memory file that goes back with its
// description. Nothing here trusts the bytes more than the readers do; the process itself is
// what the system bounds.
#include "imaging/core/DecoderProcess.h"

#include <QFile>
#include <QFont>
#include <QPainter>
#include <algorithm>
#include <fcntl.h>
#include <new>
#include <vector>
#include <sys/mman.h>
#include <unistd.h>

#include "imaging/core/DecoderSandbox.h"
#include "imaging/core/DecoderWire.h"
#include "imaging/core/ImageTypes.h"
#include "imaging/ImagingTexts.h"
#include "platform/ProcFiles.h"

namespace quendra::imaging::decoder {

namespace {

// The peak mark (VmHWM) starts afresh with each request, so the program reads this request's peak;
// the answer tells how much of it is code and the mapped file, which no data limit holds. (Opened
// before the process locks itself down, which leaves it no file to open for writing.)
int g_clearRefs = -1;
void resetServerPeak()
{
    if (g_clearRefs >= 0 && ::write(g_clearRefs, "5", 1) < 0) {
        // (the peak then counts from an earlier request: never less than this one's)
    }
}

// The most of the process's resident memory that was code or mapped files during the request.
qint64 g_sharedSeen = 0;
void noteSharedBytes()
{
    const auto [file, shmem] = platform::proc::statusBytes<2>(platform::proc::kSelf, {"RssFile", "RssShmem"});
    g_sharedSeen = std::max(g_sharedSeen, file + shmem);
}

// Pages decoded straight into memory files (setPageAllocator): their first byte, and the file.
struct SharedPage {
    void* address;
    size_t length;
    int fd;
};
std::vector<SharedPage>& sharedPages()
{
    static std::vector<SharedPage> pages;
    return pages;
}

void releaseSharedPage(void* address)
{
    auto& pages = sharedPages();
    for (auto it = pages.begin(); it != pages.end(); ++it)
        if (it->address == address) {
            munmap(it->address, it->length);
            ::close(it->fd);
            pages.erase(it);
            return;
        }
}

// A large picture in a memory file of its own, for a reader to decode into; null when none is
// made (the reader then allocates its own, and the page is copied into a memory file when it
// goes: for a small picture that costs less than a file and its mapping). Its memory is the
// file's, which its decoded size (checked by the gate before) alone bounds; the reader's working
// memory stays under the data limit.
QImage sharedPicture(QSize size, QImage::Format format)
{
    constexpr qint64 kLarge = 4 * 1024 * 1024;
    const int depth = QImage(1, 1, format).depth();
    if (depth <= 0 || size.isEmpty())
        return {};
    const qint64 bytesPerLine = ((qint64(size.width()) * depth + 31) >> 5) << 2;
    const qint64 length = bytesPerLine * size.height();
    if (length < kLarge)
        return {};
    const int fd = wire::memoryFileOfSize(length);
    if (fd < 0)
        return {};
    void* address = mmap(nullptr, size_t(length), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (address == MAP_FAILED) {
        ::close(fd);
        return {};
    }
    sharedPages().push_back({address, size_t(length), fd});
    QImage img(static_cast<uchar*>(address), size.width(), size.height(), qsizetype(bytesPerLine), format,
               releaseSharedPage, address);
    if (img.isNull())
        releaseSharedPage(address);
    return img;
}

// The memory file a page was decoded into, when it is that whole picture; -1 otherwise.
int sharedFileOf(const QImage& img)
{
    for (const SharedPage& p : sharedPages())
        if (img.constBits() == p.address && size_t(img.sizeInBytes()) == p.length)
            return p.fd;
    return -1;
}

// Seals the memory file a page was decoded into against any change. Its writable shared mapping
// here goes first (the seal needs none): the same bytes are mapped again, read-only and private,
// at the same place, so the picture stays whole for as long as this process still holds it.
bool sealShared(const QImage& img)
{
    for (const SharedPage& p : sharedPages())
        if (img.constBits() == p.address) {
            void* again = mmap(p.address, p.length, PROT_READ, MAP_PRIVATE | MAP_FIXED, p.fd, 0);
            return again == p.address && wire::seal(p.fd);
        }
    return false;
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
    if (const int shared = sharedFileOf(img); shared >= 0) {  // decoded there: sent as it is
        noteSharedBytes();  // (while its pages are still mapped here)
        if (sealShared(img))
            return wire::send(sock, wire::header(wire::Reply::Page, p), shared);
    }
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
    case wire::Kind::SelfCheck: {
        sendBlob(sock, wire::Reply::Metadata, sandbox::runSelfCheck(data));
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

// Everything the decoders load at their first use, loaded now while the files are still there to
// open: Qt's picture readers, the fonts an SVG's text is laid out in (the font database, a text
// drawn), the SVG reader and the metadata library.
void loadWhatDecodersUse()
{
    loadEveryReader();
    QImage canvas(64, 16, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setFont(QFont(QStringLiteral("Times New Roman")));
        painter.drawText(canvas.rect(), QStringLiteral("Wag 4fx"));
    }
    const QByteArray svg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
                         R"(<text x="0" y="8" font-family="Comic Sans MS">a</text></svg>)");
    decodeGuardedInProcess(svg);
    // a TIFF of one tag (its width)
    const QByteArray tiff("II*\0\x08\0\0\0\x01\0\x00\x01\x03\0\x01\0\0\0\x01\0\0\0\0\0\0\0", 26);
    metadata::readInProcess(tiff);
}

}  // namespace

int serve(int sock, const QStringList& arguments)
{
    // what it decodes with, loaded; then nothing more of the system's than reading it
    g_clearRefs = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    loadWhatDecodersUse();
    if (!sandbox::lockDown(!arguments.contains(QLatin1String(sandbox::kWithoutFileRule))))
        return sandbox::kCouldNotLockDown;  // the kernel offers a part that could not be set: no decoding with less
    setPageAllocator(&sharedPicture);
    // (the program reads what it holds now as a fresh process's size)
    if (!wire::send(sock, wire::header(wire::Reply::Ready)))
        return 0;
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
        g_sharedSeen = 0;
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
            noteSharedBytes();
            done.sharedBytes = g_sharedSeen;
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
