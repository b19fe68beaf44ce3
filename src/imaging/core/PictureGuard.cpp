#include "imaging/core/PictureGuard.h"

#include <algorithm>
#include <cstring>

#include "imaging/core/CodecUtil.h"
#include "imaging/core/DecoderProcess.h"
#include "imaging/core/ImageCodecs.h"
#include "imaging/core/ImageTypes.h"
#include "imaging/core/SvgDocument.h"

namespace quendra::imaging {

namespace {

// A preview's copy of at most maxSide a side, at the bytes a pixel Qt's smooth scaling gives it;
// nothing when the picture is no larger.
qint64 scaledCopyBytes(QSize size, int maxSide, qint64 bytesPerPixel)
{
    if (maxSide <= 0 || !size.isValid() || (size.width() <= maxSide && size.height() <= maxSide))
        return 0;
    const QSize s = size.scaled(maxSide, maxSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return qint64(s.width()) * s.height() * std::max<qint64>(4, bytesPerPixel);
}

qint64 scaledBytesPerPixel(const QImage& img)
{
    return img.format() == QImage::Format_Grayscale16 ? 8 : std::max(4, img.depth() / 8);
}

// The full-size copy Qt's smooth scaling first makes of a picture in a format it does not scale
// as it is (the two it would only premultiply are premultiplied in place before, see readPage).
qint64 scalingCopyBytes(const QImage& img)
{
    switch (img.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied: return 0;
    default: return qint64(img.width()) * img.height() * scaledBytesPerPixel(img);
    }
}

PageAllocator& pageAllocator()
{
    static PageAllocator allocator;
    return allocator;
}

}  // namespace

QByteArray installedReaderFormat(const QByteArray& data)
{
    QByteArray copy = data;  // (shared, not copied)
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

QByteArray offeredFormat(const QByteArray& data, const QByteArray& hint, bool* otherKind)
{
    if (otherKind)
        *otherKind = false;
    const auto startsWith = [&data](const char* signature, qsizetype n) {
        return data.startsWith(QByteArrayView(signature, n));
    };
    if (startsWith("\x89PNG\r\n\x1a\n", 8))
        return "png";
    if (startsWith("\xFF\xD8", 2))
        return "jpeg";
    if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6))
        return "gif";
    if (startsWith("BM", 2))
        return "bmp";
    if (codecs::looksLikeTiff(data))
        return "tiff";
    if (startsWith("\0\0\1\0", 4))  // an icon directory (a cursor's says 2)
        return "ico";
    // TGA and WBMP have no signature: their readers judge their headers; the file's extension
    // names one of them when the header alone cannot tell. Any other reader that takes the bytes
    // reads a kind the program does not offer.
    const QByteArray detected = installedReaderFormat(data);
    for (const QByteArray& headerless : {QByteArray("tga"), QByteArray("wbmp")})
        if (detected == headerless || (hint == headerless && detected.isEmpty()))
            return headerless;
    if (otherKind)
        *otherKind = !detected.isEmpty();
    return {};
}

PictureGate judgeContent(const QByteArray& data, const QByteArray& hint, QByteArray* format)
{
    bool otherKind = false;
    *format = offeredFormat(data, hint, &otherKind);
    if (format->isEmpty())
        return otherKind ? PictureGate::NotSupported : PictureGate::Invalid;
    if (*format == "tiff") {
        // Qt's TIFF reader opens and decodes the same directories with none of these limits
        switch (codecs::detail::checkTiff(data)) {
        case codecs::detail::TiffCheck::Ok: break;
        case codecs::detail::TiffCheck::Unreadable: return PictureGate::Invalid;
        case codecs::detail::TiffCheck::TooLarge: return PictureGate::TooLarge;
        case codecs::detail::TiffCheck::TooComplex: return PictureGate::TooComplex;
        }
    }
    if (*format == "jpeg" && jpegHasTooManyScans(data))
        return PictureGate::TooComplex;
    return PictureGate::Ok;
}

void setPageAllocator(PageAllocator allocator) { pageAllocator() = std::move(allocator); }

GuardedReader::GuardedReader(const QByteArray& data, const QByteArray& formatHint, PictureBudget* budget)
    : budget_(budget ? budget : &own_)
{
    QByteArray format;
    if (data.isEmpty()) {
        gate_ = PictureGate::Invalid;
    } else {
        switch (prepareSvg(data, budget_->left(), &bytes_, &taken_)) {
        case SvgPrepared::NotSvg:
            bytes_ = data;
            gate_ = judgeContent(data, formatHint, &format);
            break;
        case SvgPrepared::Ok:
            format = "svg";
            gate_ = PictureGate::Ok;
            break;
        case SvgPrepared::TooLarge: gate_ = PictureGate::TooLarge; break;
        case SvgPrepared::TooComplex: gate_ = PictureGate::TooComplex; break;
        case SvgPrepared::Invalid: gate_ = PictureGate::Invalid; break;
        }
    }
    if (gate_ != PictureGate::Ok)
        format.clear();
    buffer_.setBuffer(&bytes_);
    buffer_.open(QIODevice::ReadOnly);
    // the reader of the kind judged, and no other: Qt would otherwise try every installed reader
    // on bytes its chosen one does not take
    reader_ = std::make_unique<QImageReader>(&buffer_, format);
    reader_->setDecideFormatFromContent(false);
    reader_->setAutoDetectImageFormat(false);
    reader_->setAutoTransform(false);
    // asked before anything else: some readers (ICO) judge from where the bytes were last read,
    // which asking the page count or the size moves on
    if (gate_ == PictureGate::Ok && !reader_->canRead())
        gate_ = PictureGate::Invalid;
}

PictureGate GuardedReader::pageFits(int maxSide)
{
    if (gate_ != PictureGate::Ok)
        return gate_;
    const int format = static_cast<int>(reader_->imageFormat());
    const qint64 perPixel = openingBytesPerPixel(format);
    // an SVG's embedded pictures are decoded with the document and kept beside its picture, and
    // a preview's scaled copy is made beside the picture it is made from
    const QSize size = reader_->size();
    const qint64 room = budget_->left() - taken_ - scaledCopyBytes(size, maxSide, decodedBytesPerPixel(format));
    if (size.isValid() && !decodeFits(size.width(), size.height(), perPixel, room))
        return PictureGate::TooLarge;
    return PictureGate::Ok;
}

QImage GuardedReader::readPage(PictureGate* why, int maxSide)
{
    auto refuse = [why](PictureGate g) {
        if (why)
            *why = g;
        return QImage();
    };
    if (const PictureGate fits = pageFits(maxSide); fits != PictureGate::Ok)
        return refuse(fits);
    const QSize size = reader_->size();
    // only these decode at the asked size; Qt's other readers scale after a full decode through
    // a converted copy, which is left to the scaling below
    const QByteArray format = reader_->format();
    if (maxSide > 0 && size.isValid() && (size.width() > maxSide || size.height() > maxSide) &&
        (format == "jpeg" || format == "svg" || format == "svgz"))
        reader_->setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    // a format that cannot tell its size up front is still held by Qt's allocation limit (one
    // for all readers, in whole megabytes): what is left of the cap, for this read only
    constexpr qint64 kMb = 1024 * 1024;
    const qint64 room = budget_->left() - taken_;
    const int limitBefore = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(int(std::clamp<qint64>((room + kMb - 1) / kMb, 1, 1 << 30)));
    QImage img;
    if (pageAllocator() && size.isValid() && !reader_->scaledSize().isValid())
        img = pageAllocator()(size, reader_->imageFormat());
    const bool read = reader_->read(&img);
    const int limitMb = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(limitBefore);
    if (!read || img.isNull()) {
        const bool overLimit =
            reader_->error() == QImageReader::InvalidDataError &&
            (reader_->errorString().contains(QLatin1String("allocation"), Qt::CaseInsensitive) ||
             (size.isValid() && qint64(size.width()) * size.height() * 4 > qint64(limitMb) * kMb));
        return refuse(overLimit ? PictureGate::TooLarge : PictureGate::Invalid);
    }
    // a size told only by the decode is judged after it, before the picture goes anywhere
    if (!decodeFits(img.width(), img.height(), 4, room))
        return refuse(PictureGate::TooLarge);
    if (maxSide > 0 && (img.width() > maxSide || img.height() > maxSide)) {
        // the decoded picture, the copy the smooth scaling works on and the scaled copy at once
        if (img.sizeInBytes() + scalingCopyBytes(img) + scaledCopyBytes(img.size(), maxSide, scaledBytesPerPixel(img)) >
            room)
            return refuse(PictureGate::TooLarge);
        if (img.format() == QImage::Format_ARGB32)  // (in place: the picture is this reader's alone)
            img.convertTo(QImage::Format_ARGB32_Premultiplied);
        else if (img.format() == QImage::Format_RGBA64)
            img.convertTo(QImage::Format_RGBA64_Premultiplied);
        img = img.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    budget_->take(img.sizeInBytes());
    if (why)
        *why = PictureGate::Ok;
    return img;
}

QImage decodeGuardedInProcess(const QByteArray& data, PictureGate* why, int maxSide, PictureBudget* budget,
                              const QByteArray& formatHint)
{
    GuardedReader guarded(data, formatHint, budget);
    return guarded.readPage(why, maxSide);
}

QByteArray embeddedPictureBytes(const QUrl& url)
{
    if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0)
        return {};
    // data:[<type>][;base64],<data>
    const QByteArray encoded = url.toEncoded();
    const qsizetype comma = encoded.indexOf(',');
    if (comma < 0)
        return {};
    const QByteArray meta = encoded.left(comma).toLower();
    QByteArray payload = QByteArray::fromPercentEncoding(encoded.mid(comma + 1));
    if (meta.endsWith(";base64"))
        payload = QByteArray::fromBase64(payload);
    return payload;
}

QImage textPicture(const QUrl& url, PictureBudget* budget)
{
    QImage nothing(1, 1, QImage::Format_ARGB32);
    nothing.fill(Qt::transparent);
    const QByteArray payload = embeddedPictureBytes(url);
    if (payload.isEmpty())
        return nothing;
    // asked for by rich text while it lays itself out: no box may turn the event loop here
    const decoder::QuietDecodes quiet;
    const QImage img = decodeGuarded(payload, nullptr, 0, budget);
    return img.isNull() ? nothing : img;
}

ClipboardStatus clipboardPicture(QImage& out)
{
    QByteArray fileBytes;
    const ClipboardStatus status = Clipboard::image(out, &fileBytes);
    if (status == ClipboardStatus::Ok && out.isNull() && !fileBytes.isEmpty())
        out = decodeGuarded(fileBytes);
    return status;
}

int jpegScanLimit(qint64 pixels)
{
    if (pixels <= 0)
        return kMaxJpegScans;
    return int(std::clamp<qint64>(kJpegScanPixelWork / pixels, kJpegScansAnyEncoderWrites, kMaxJpegScans));
}

bool jpegHasTooManyScans(const QByteArray& data)
{
    qint64 pixels = 0;
    const int scans = jpegScanCount(data, kMaxJpegScans, &pixels);
    return scans > jpegScanLimit(pixels);
}

int jpegScanCount(const QByteArray& data, int stopAfter, qint64* pixels)
{
    if (pixels)
        *pixels = 0;
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype n = data.size();
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return 0;
    int scans = 0;
    qsizetype at = 2;
    while (at + 1 < n && scans <= stopAfter) {
        // the next marker as the JPEG decoder finds it: whatever is no 0xFF is skipped (it warns
        // of stray bytes and reads on), so are fill bytes, and 0xFF 0x00 is no marker
        const void* ff = memchr(p + at, 0xFF, size_t(n - at));
        if (!ff)
            break;
        at = static_cast<const uchar*>(ff) - p;
        while (at + 1 < n && p[at + 1] == 0xFF)
            ++at;
        if (at + 1 >= n)
            break;
        const uchar marker = p[at + 1];
        at += 2;
        if (marker == 0x00)
            continue;
        if (marker == 0xD9)  // end of picture
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // markers without a length
        if (at + 2 > n)
            break;
        // a frame header (start of frame: every 0xC0 to 0xCF but the tables 0xC4, 0xC8, 0xCC)
        // gives the picture's size: precision, height, width
        if (pixels && marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC
            && at + 7 <= n)
            *pixels = qint64(p[at + 3] << 8 | p[at + 4]) * (p[at + 5] << 8 | p[at + 6]);
        at += (qsizetype(p[at]) << 8 | p[at + 1]);
        if (marker != 0xDA)
            continue;
        ++scans;
        // the coded data: up to the next marker that is neither a stuffed zero nor a restart
        while (at < n) {
            const void* ff = memchr(p + at, 0xFF, size_t(n - at));
            if (!ff)
                return scans;
            at = static_cast<const uchar*>(ff) - p;
            if (at + 1 >= n)
                return scans;
            const uchar next = p[at + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF)
                at += next == 0xFF ? 1 : 2;
            else
                break;
        }
    }
    return scans;
}

}  // namespace quendra::imaging
