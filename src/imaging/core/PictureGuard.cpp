#include "imaging/core/PictureGuard.h"

#include <QSet>
#include <algorithm>
#include <cstring>
#include <limits>
#include <zlib.h>

#include "imaging/core/CodecUtil.h"
#include "imaging/core/DecoderProcess.h"
#include "imaging/core/ImageCodecs.h"
#include "imaging/core/ImageTypes.h"
#include "imaging/core/SvgDocument.h"
#include "imaging/ImagingTexts.h"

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

// What the ICO reader takes for the picture of directory entry `index`, from the picture itself:
// the directory's sizes are a byte each and need not match it. An entry holding a PNG is decoded
// at the PNG's own size (16-bit channels counted as every reader counts them); one holding a
// bitmap at its header's width and half its height (the mask's rows follow the picture's), 32 bits
// a pixel, beside a mask of one bit a pixel. False when the entry or its picture's header is not
// within the bytes.
bool icoEntryCost(const QByteArray& data, int index, QSize* size, qint64* bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const auto le16 = [p](qsizetype at) { return quint32(p[at] | p[at + 1] << 8); };
    const auto le32 = [&le16](qsizetype at) { return le16(at) | le16(at + 2) << 16; };
    const auto be32 = [p](qsizetype at) { return quint32(p[at]) << 24 | p[at + 1] << 16 | p[at + 2] << 8 | p[at + 3]; };
    const qsizetype entry = 6 + qsizetype(index) * 16;
    if (index < 0 || data.size() < 6 || index >= int(le16(4)) || entry + 16 > data.size())
        return false;
    const qint64 at = le32(entry + 12);
    if (at + 40 > data.size())
        return false;
    if (data.mid(at, 8) == QByteArray("\x89PNG\r\n\x1a\n", 8)) {
        const qint64 w = be32(at + 16), h = be32(at + 20);
        if (w <= 0 || h <= 0 || w > 65535 || h > 65535)
            return false;
        *size = QSize(int(w), int(h));
        *bytes = w * h * (p[at + 24] == 16 ? openingBytesPerPixel(QImage::Format_RGBA64) : 4);
        return true;
    }
    const qint64 w = qint32(le32(at + 4)), h = qint32(le32(at + 8)) / 2;
    if (le32(at) < 12 || w <= 0 || h <= 0 || w > 65535 || h > 65535)
        return false;
    *size = QSize(int(w), int(h));
    *bytes = w * h * 4 + (w + 31) / 32 * 4 * h;
    return true;
}

PageAllocator& pageAllocator()
{
    static PageAllocator allocator;
    return allocator;
}

// The chunks of PNG bytes in order after the signature, each whose length and type are there:
// `visit(type, body, size)` until it returns false or the bytes end, with the chunk's data as far
// as the bytes hold it. True when the end chunk (IEND) was reached, false for bytes that stop
// before it.
template <typename Visit>
bool walkPngChunks(QByteArrayView data, Visit&& visit)
{
    const auto* p = reinterpret_cast<const uchar*>(data.data());
    const qsizetype n = data.size();
    qsizetype at = 8;
    while (at + 8 <= n) {
        const qint64 length = quint32(p[at]) << 24 | quint32(p[at + 1]) << 16 | quint32(p[at + 2]) << 8 | quint32(p[at + 3]);
        const char* type = reinterpret_cast<const char*>(p + at + 4);
        if (memcmp(type, "IEND", 4) == 0)
            return true;
        const qsizetype size = qsizetype(std::min<qint64>(length, n - (at + 8)));
        if (!visit(type, p + at + 8, size))
            return false;
        at += 12 + length;  // length, type, data, check sum
    }
    return false;
}

bool isPngText(const char* type)
{
    return memcmp(type, "tEXt", 4) == 0 || memcmp(type, "zTXt", 4) == 0 || memcmp(type, "iTXt", 4) == 0;
}

// The bytes a PNG text chunk's text takes once read, counted (and unpacked) only up to `limit`
// and a byte past it: a tEXt as it stands; a zTXt (keyword, 0, method, zlib data) and an iTXt
// marked compressed (keyword, 0, flag, method, language, 0, translated keyword, 0, text) unpacked
// when their method is zlib's, as the PNG library unpacks them, else as they stand. Whatever is
// not laid out so counts whole.
qint64 textChunkBytes(const char* type, const uchar* body, qsizetype size, qint64 limit)
{
    const auto* end = body + size;
    const auto inflated = [limit](const uchar* from, const uchar* to) {
        return codecs::detail::inflatedUpTo(QByteArrayView(from, to - from), MAX_WBITS, limit);
    };
    const qint64 whole = std::min<qint64>(size, limit + 1);
    const auto* keyEnd = static_cast<const uchar*>(memchr(body, 0, size_t(size)));
    if (!keyEnd || memcmp(type, "tEXt", 4) == 0)
        return whole;
    if (memcmp(type, "zTXt", 4) == 0) {
        if (keyEnd + 1 >= end || keyEnd[1] != 0)
            return whole;
        return inflated(keyEnd + 2, end);
    }
    if (keyEnd + 3 > end || keyEnd[1] == 0 || keyEnd[2] != 0)  // (uncompressed, or no method of zlib's)
        return whole;
    const auto* languageEnd = static_cast<const uchar*>(memchr(keyEnd + 3, 0, size_t(end - (keyEnd + 3))));
    const auto* translatedEnd =
        languageEnd ? static_cast<const uchar*>(memchr(languageEnd + 1, 0, size_t(end - (languageEnd + 1)))) : nullptr;
    if (!translatedEnd)
        return whole;
    return inflated(translatedEnd + 1, end);
}

// Takes what the texts of PNG bytes unpack to from *left; false (unpacking nothing past it) when
// they take more than is left.
bool takeTexts(QByteArrayView png, qint64* left)
{
    const qint64 bytes = pngTextBytes(png, std::max<qint64>(0, *left));
    if (bytes > *left)
        return false;
    *left -= bytes;
    return true;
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
    // the kinds our own codecs read (ImageCodecs.h), by their signatures; TGA has none, and a
    // PCX header can pass for a TGA's (and the other way round): the extension tells them apart
    if (codecs::looksLikePsd(data))
        return "psd";
    if (codecs::looksLikeEmf(data))
        return "emf";
    if (codecs::looksLikeWmf(data))
        return "wmf";
    const bool tgaHeader = codecs::looksLikeTga(data);
    if (codecs::looksLikePcx(data) && !(hint == "tga" && tgaHeader))
        return "pcx";
    if (codecs::hasTgaFooter(data))
        return "tga";
    // TGA and WBMP have no signature: their headers tell them, as their readers check them; the
    // file's extension names one of them when the header alone cannot tell. Any other reader that
    // takes the bytes reads a kind the program does not offer, but for the icon reader, which
    // takes the start of a true-colour TGA (no colour map: zeros where an icon or cursor directory
    // counts its pictures) for a cursor directory of none.
    const QByteArray detected = installedReaderFormat(data);
    if (detected == "tga" || (tgaHeader && (detected.isEmpty() || detected == "ico" || detected == "cur"))
        || (detected.isEmpty() && hint == "tga"))
        return "tga";
    if (detected == "wbmp" || (hint == "wbmp" && detected.isEmpty()))
        return "wbmp";
    if (otherKind)
        *otherKind = !detected.isEmpty();
    return {};
}

PictureGate judgeContent(const QByteArray& data, const QByteArray& hint, QByteArray* format, qint64* textsLeft)
{
    qint64 ownTexts = kMaxPngTextBytes;
    qint64& texts = textsLeft ? *textsLeft : ownTexts;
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
    // a file cut short, or one whose chunk or segment runs on past its end (a PNG library would
    // take the memory the chunk claims before it finds the bytes missing), is damaged: no reader
    // sees it, and none shows it whole with its missing rows black or grey
    if (endsBeforeItsPixels(data))
        return PictureGate::Invalid;
    if (*format == "jpeg" && jpegHasTooManyScans(data))
        return PictureGate::TooComplex;
    if (*format == "png" && pngTextChunkCount(data, kMaxPngTexts) > kMaxPngTexts)
        return PictureGate::TooComplex;
    // the PNG library unpacks every text chunk as it reads the picture: their bytes are counted
    // first, each unpacked only as far as what is left allows
    if (*format == "png" && !takeTexts(data, &texts))
        return PictureGate::TooComplex;
    if (*format == "ico") {
        // an icon's pictures may be PNGs, read by the same library
        const auto* p = reinterpret_cast<const uchar*>(data.constData());
        const auto le32 = [p](qsizetype at) {
            return quint32(p[at] | p[at + 1] << 8 | p[at + 2] << 16) | quint32(p[at + 3]) << 24;
        };
        // (its directory and where each entry's picture begins within the bytes, and a PNG among
        // them whole within its entry, as the icon reader hands the entry's bytes to the PNG
        // library; an entry may claim more than the file holds, as some writers count, when its
        // picture is whole within what it holds: the reader reads no more than there is, and a
        // bitmap's rows missing it refuses itself)
        const int entries = data.size() >= 6 ? int(p[4] | p[5] << 8) : 0;
        if (6 + qint64(entries) * 16 > data.size())
            return PictureGate::Invalid;
        for (int i = 0; i < entries; ++i) {
            const qsizetype entry = 6 + qsizetype(i) * 16;
            const qint64 at = le32(entry + 12);
            if (at >= data.size())
                return PictureGate::Invalid;
            const qint64 size = std::min<qint64>(le32(entry + 8), data.size() - at);
            const QByteArray picture = QByteArray::fromRawData(data.constData() + at, qsizetype(size));
            if (picture.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8)) && endsBeforeItsPixels(picture))
                return PictureGate::Invalid;
            if (!takeTexts(picture, &texts))
                return PictureGate::TooComplex;
        }
    }
    return PictureGate::Ok;
}

int pngTextChunkCount(const QByteArray& data, int stopAfter)
{
    int texts = 0;
    walkPngChunks(data, [&](const char* type, const uchar*, qsizetype) {
        if (isPngText(type))
            ++texts;
        return texts <= stopAfter;
    });
    return texts;
}

qint64 pngTextBytes(QByteArrayView data, qint64 stopAfter)
{
    qint64 bytes = 0;
    if (!data.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8)))
        return 0;
    walkPngChunks(data, [&](const char* type, const uchar* body, qsizetype size) {
        if (isPngText(type))
            bytes += textChunkBytes(type, body, size, stopAfter - bytes);
        return bytes <= stopAfter;
    });
    return bytes;  // (each chunk counted up to what was left and a byte past it)
}

void setPageAllocator(PageAllocator allocator) { pageAllocator() = std::move(allocator); }

void loadEveryReader()
{
    // (a reader warns of the empty bytes it is given)
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        QBuffer empty;
        empty.open(QIODevice::ReadOnly);
        QImageReader reader(&empty, format);
        reader.canRead();  // makes the reader of that format, loading its plugin
    }
    qInstallMessageHandler(before);
}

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
    if (codecs::isOwnKind(format)) {
        // read by our own codec (readPage), which no Qt reader is given
        ownKind_ = format;
        format.clear();
    }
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
    if (gate_ == PictureGate::Ok && ownKind_.isEmpty() && !reader_->canRead())
        gate_ = PictureGate::Invalid;
}

PictureGate GuardedReader::pageFits(int maxSide)
{
    if (gate_ != PictureGate::Ok || !ownKind_.isEmpty())  // our codecs check their sizes as they read
        return gate_;
    const int format = static_cast<int>(reader_->imageFormat());
    const qint64 perPixel = openingBytesPerPixel(format);
    // an SVG's embedded pictures are decoded with the document and kept beside its picture, and
    // a preview's scaled copy is made beside the picture it is made from
    const QSize size = reader_->size();
    const qint64 room = budget_->left() - taken_ - scaledCopyBytes(size, maxSide, decodedBytesPerPixel(format));
    if (reader_->format() == "ico") {
        // the directory's size is not the one decoded: the entry's own picture tells it
        QSize real;
        qint64 bytes = 0;
        if (!icoEntryCost(bytes_, std::max(0, reader_->currentImageNumber()), &real, &bytes))
            return PictureGate::Invalid;
        const qint64 left = budget_->left() - taken_ - scaledCopyBytes(real, maxSide, 4);
        return bytes <= left && decodeFits(real.width(), real.height(), 1, left) ? PictureGate::Ok
                                                                                 : PictureGate::TooLarge;
    }
    if (size.isValid() && !decodeFits(size.width(), size.height(), perPixel, room))
        return PictureGate::TooLarge;
    if (reader_->format() == "gif" && bytes_.size() > 13) {
        // its reader makes the logical screen the picture, and refuses one too large to hold: a
        // legal file (its screen followed by its global colours, if any, and a block) is too
        // large here, never damaged
        const int w = quint8(bytes_[6]) | (quint8(bytes_[7]) << 8);
        const int h = quint8(bytes_[8]) | (quint8(bytes_[9]) << 8);
        const quint8 flags = quint8(bytes_[10]);
        const qsizetype block = 13 + ((flags & 0x80) ? 3 * (2 << (flags & 7)) : 0);
        const bool legal = block < bytes_.size() && QByteArrayView(",!;").contains(bytes_[block]);
        if (legal && !decodeFits(w, h, 4, budget_->left() - taken_))
            return PictureGate::TooLarge;
    }
    return PictureGate::Ok;
}

PictureGate GuardedReader::readWithQt(QImage* out, int maxSide, qint64 room)
{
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
    const int limitBefore = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(int(std::clamp<qint64>((room + kMb - 1) / kMb, 1, 1 << 30)));
    QImage& img = *out;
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
        return overLimit ? PictureGate::TooLarge : PictureGate::Invalid;
    }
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
    const qint64 room = budget_->left() - taken_;
    QImage img;
    if (!ownKind_.isEmpty()) {
        // our codecs check every size a file tells against the picture cap before they take
        // memory for it: for this read the cap is what is left of the document's
        const qint64 capBefore = maxPictureBytes();
        setMaxPictureBytes(std::clamp<qint64>(room, 0, capBefore));
        ImagingError err;
        img = codecs::readOwnKind(bytes_, ownKind_, &err);
        setMaxPictureBytes(capBefore);
        if (img.isNull())
            return refuse(err.number == imaging_errors::OutOfMemory ? PictureGate::TooLarge : PictureGate::Invalid);
    } else if (const PictureGate read = readWithQt(&img, maxSide, room); read != PictureGate::Ok) {
        return refuse(read);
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

namespace {

// data:[<type>][;base64],<data> as a URL's characters
QByteArray embeddedPayload(const QByteArray& encoded)
{
    const qsizetype comma = encoded.indexOf(',');
    if (comma < 0)
        return {};
    const QByteArray meta = encoded.left(comma).toLower();
    // (read in place: a photograph's text is megabytes, and the decoded bytes are a copy anyway)
    QByteArray payload = QByteArray::fromRawData(encoded.constData() + comma + 1, encoded.size() - comma - 1);
    if (payload.contains('%'))
        payload = QByteArray::fromPercentEncoding(payload);
    if (meta.endsWith(";base64"))
        payload = QByteArray::fromBase64(payload);
    payload.detach();  // (never a view of the text, which may go before it)
    return payload;
}

}  // namespace

QByteArray embeddedPictureBytes(const QUrl& url)
{
    if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0)
        return {};
    return embeddedPayload(url.toEncoded());
}

QByteArray embeddedPictureBytes(QStringView name)
{
    return embeddedPictureBytes(QByteArrayView(name.toUtf8()));
}

QByteArray embeddedPictureBytes(QByteArrayView name)
{
    if (name.size() < 5 || qstrnicmp(name.data(), "data:", 5) != 0)
        return {};
    // (the name is read in place: a photograph's text is megabytes)
    return embeddedPayload(QByteArray::fromRawData(name.data(), name.size()));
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

ClipboardStatus clipboardPicture(QImage& out, QByteArray* fileBytes, PictureGate* why)
{
    QByteArray bytes;
    // the first form the other program offers that is of a kind the program reads, judged by
    // its bytes as every picture is (an SVG among them)
    const auto readable = [](const QByteArray& offered) {
        if (!offeredFormat(offered).isEmpty())
            return true;
        const QByteArray other = installedReaderFormat(offered);
        return other == "svg" || other == "svgz";
    };
    if (why)
        *why = PictureGate::Ok;
    const ClipboardStatus status = Clipboard::image(out, &bytes, readable);
    if (status == ClipboardStatus::Ok && out.isNull() && !bytes.isEmpty())
        out = decodeGuarded(bytes, why);
    if (fileBytes)
        *fileBytes = bytes;
    return status;
}

ClipboardStatus clipboardPicture(QImage& out)
{
    return clipboardPicture(out, nullptr, nullptr);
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

namespace {

quint32 le32At(const uchar* p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; }

// A BMP whose rows (or, run-length encoded, whose end-of-bitmap mark) are not all within its
// bytes, judged as a metafile's bitmap is (codecs::detail::dibBitsComplete).
bool bmpEndsEarly(const QByteArray& data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype n = data.size();
    constexpr qsizetype kFileHeader = 14;
    if (n < kFileHeader + 16)
        return true;  // no whole header: cut before its pixels begin
    const qint64 pixelsAt = le32At(p + 10);
    const quint32 infoSize = le32At(p + 14);
    qint64 width = 0;
    qint64 height = 0;
    quint32 bits = 0;
    if (infoSize == 12) {  // the old core header: 16-bit sides
        width = quint16(p[18] | p[19] << 8);
        height = quint16(p[20] | p[21] << 8);
        bits = quint16(p[24] | p[25] << 8);
    } else if (infoSize >= 40 && n >= kFileHeader + 40) {
        width = qint32(le32At(p + 18));
        height = qint32(le32At(p + 22));
        bits = quint16(p[28] | p[29] << 8);
    } else {
        return n < kFileHeader + qint64(infoSize);
    }
    if (width <= 0 || bits == 0 || bits > 64)
        return false;  // (no size a reader takes: the reader refuses it)
    if (pixelsAt > n)
        return true;
    const QByteArray info = QByteArray::fromRawData(data.constData() + kFileHeader, qsizetype(infoSize == 12 ? 12 : 40));
    const QByteArray rows = QByteArray::fromRawData(data.constData() + pixelsAt, qsizetype(n - pixelsAt));
    return !codecs::detail::dibBitsComplete(info, rows, width, height < 0 ? -height : height);
}

// A GIF whose blocks stop before the bytes do: its screen and colours, then each block (an
// extension's sub-blocks, an image's descriptor, colours, code size and data sub-blocks) whole up
// to the trailer. A file that ends where a block would begin, after a whole image, has every
// pixel of its pictures and loads whatever end mark its writer left out; one that stops inside a
// block, or before any image, is cut short (the GIF reader shows the missing rows blank).
bool gifEndsEarly(const QByteArray& data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype n = data.size();
    if (n < 13)
        return true;
    const auto colours = [](uchar flags) { return (flags & 0x80) ? qsizetype(3) << ((flags & 7) + 1) : qsizetype(0); };
    qsizetype at = 13 + colours(p[10]);
    // the sub-blocks from `at` up to their empty one; false when the bytes stop before it
    const auto subBlocks = [&] {
        while (at < n) {
            const uchar size = p[at++];
            if (size == 0)
                return true;
            at += size;
        }
        return false;
    };
    bool image = false;
    while (at < n) {
        const uchar block = p[at++];
        if (block == 0x3B)  // the trailer
            return !image;
        if (block == 0x21) {  // an extension: its label, then its sub-blocks
            if (++at > n || !subBlocks())
                return true;
        } else if (block == 0x2C) {  // an image: descriptor, colours, code size, data
            if (at + 9 > n)
                return true;
            at += 9 + colours(p[at + 8]) + 1;
            if (at > n || !subBlocks())
                return true;
            image = true;
        } else {
            return !image;  // no block: what follows the pictures is no matter, as after a trailer
        }
    }
    return at > n || !image;
}

// A TIFF of which a directory (each page's) or the strips or tiles it names lie past the file's
// end, in either byte order, classic or big: the TIFF reader shows a page cut inside its data
// with its missing rows blank, and stops at a directory it cannot read with the pages before it,
// as if they were all. The offsets and byte counts (SHORT, LONG or LONG8, in place or where they
// point) are read as written; a page that names no byte counts is left to its reader, and so is
// a file the readers refuse for its shape (more than 4096 entries in a directory, a directory
// met twice) or whose tables would be walked far more than once over.
bool tiffEndsEarly(const QByteArray& data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const quint64 n = quint64(data.size());
    if (n < 8)
        return true;
    const bool little = p[0] == 'I';
    const bool big = (little ? p[2] : p[3]) == 43;
    if (big && n < 16)
        return true;
    // an unsigned number of `bytes` bytes at `at`, which the caller has checked to be within n
    const auto number = [&](quint64 at, int bytes) {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= quint64(p[at + quint64(i)]) << (8 * (little ? i : bytes - 1 - i));
        return v;
    };
    const int offsetBytes = big ? 8 : 4;
    const int countBytes = big ? 8 : 2;
    const quint64 entryBytes = big ? 20 : 12;
    quint64 walkLeft = n + 65536;  // values read over every page
    QSet<quint64> seen;
    quint64 directory = number(big ? 8 : 4, offsetBytes);
    while (directory != 0 && seen.size() < 4096) {
        if (seen.contains(directory))
            return false;
        seen.insert(directory);
        if (directory > n || n - directory < quint64(countBytes))
            return true;
        const quint64 entries = number(directory, countBytes);
        if (entries > 4096)
            return false;
        const quint64 entriesAt = directory + quint64(countBytes);
        if (n - entriesAt < entries * entryBytes + quint64(offsetBytes))
            return true;
        // where the values of a tag are, their number and each one's size (0: a type that holds
        // no offsets), for strip offsets and counts, tile offsets and counts
        struct Values {
            quint64 at = 0;
            quint64 count = 0;
            int size = 0;
        };
        Values found[4];
        const quint16 tags[4] = {273, 279, 324, 325};
        for (quint64 i = 0; i < entries; ++i) {
            const quint64 entry = entriesAt + i * entryBytes;
            const quint64 tag = number(entry, 2);
            const auto which = std::find(std::begin(tags), std::end(tags), tag);
            if (which == std::end(tags))
                continue;
            Values& v = found[which - std::begin(tags)];
            const quint64 type = number(entry + 2, 2);
            v.size = type == 3 ? 2 : (type == 4 || type == 13) ? 4 : (type == 16 || type == 18) ? 8 : 0;
            v.count = number(entry + 4, offsetBytes);
            const quint64 valueAt = entry + 4 + quint64(offsetBytes);
            v.at = v.size != 0 && v.count <= quint64(offsetBytes) / quint64(v.size) ? valueAt
                                                                                    : number(valueAt, offsetBytes);
        }
        for (int pair = 0; pair < 4; pair += 2) {
            const Values& offsets = found[pair];
            const Values& counts = found[pair + 1];
            if (offsets.size == 0 || counts.size == 0)
                continue;
            // the tables within the file
            if (offsets.at > n || (n - offsets.at) / quint64(offsets.size) < offsets.count || counts.at > n ||
                (n - counts.at) / quint64(counts.size) < counts.count)
                return true;
            const quint64 units = std::min(offsets.count, counts.count);
            if (units > walkLeft)
                return false;
            walkLeft -= units;
            for (quint64 i = 0; i < units; ++i) {
                const quint64 at = number(offsets.at + i * quint64(offsets.size), offsets.size);
                const quint64 bytes = number(counts.at + i * quint64(counts.size), counts.size);
                if (at > n || bytes > n - at)
                    return true;
            }
        }
        directory = number(entriesAt + entries * entryBytes, offsetBytes);
    }
    return false;
}

}  // namespace

bool endsBeforeItsPixels(const QByteArray& data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype n = data.size();
    if (n >= 2 && p[0] == 'B' && p[1] == 'M')
        return bmpEndsEarly(data);
    if (n >= 8 && memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0)
        return !walkPngChunks(data, [](const char*, const uchar*, qsizetype) { return true; });
    if (n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) {
        // the end marker as the decoder comes to it, after the last scan: the segments stepped
        // over by their lengths (a thumbnail in one has its own end marker, a comment may hold
        // those bytes), the coded data up to the marker that ends it; bytes after it are no matter
        bool reachedEnd = false;
        const int scans = jpegScanCount(data, std::numeric_limits<int>::max(), nullptr, nullptr, &reachedEnd);
        return scans == 0 || !reachedEnd;
    }
    if (n >= 6 && (memcmp(p, "GIF87a", 6) == 0 || memcmp(p, "GIF89a", 6) == 0))
        return gifEndsEarly(data);
    if (codecs::looksLikeTiff(data))
        return tiffEndsEarly(data);
    return false;
}

int jpegScanCount(const QByteArray& data, int stopAfter, qint64* pixels, qsizetype* firstScanAt, bool* reachedEnd)
{
    if (reachedEnd)
        *reachedEnd = false;
    if (pixels)
        *pixels = 0;
    if (firstScanAt)
        *firstScanAt = -1;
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
        if (marker == 0xD9) {  // end of picture
            if (reachedEnd)
                *reachedEnd = true;
            break;
        }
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
        if (++scans == 1 && firstScanAt && at <= n)
            *firstScanAt = at;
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

namespace quendra::imaging {

QString refusalTitle(PictureGate why)
{
    switch (why) {
    case PictureGate::TooLarge: return texts::tooLargeTitle();
    case PictureGate::TooComplex: return texts::tooComplexTitle();
    case PictureGate::TookTooLong: return texts::tookTooLongTitle();
    case PictureGate::Stopped: return texts::stoppedTitle();
    case PictureGate::NotSupported: return texts::notOfferedTitle();
    case PictureGate::NoDecoder: return texts::noDecoderTitle();
    case PictureGate::DecoderEnded: return texts::decoderEndedTitle();
    case PictureGate::Ok:
    case PictureGate::Invalid: break;
    }
    return {};
}

QString refusalText(PictureGate why)
{
    switch (why) {
    case PictureGate::TooLarge: return texts::tooLarge();
    case PictureGate::TooComplex: return texts::tooComplex();
    case PictureGate::TookTooLong: return texts::tookTooLong();
    case PictureGate::NotSupported: return texts::notOfferedKind();
    case PictureGate::NoDecoder: return decoder::notStartedText();
    case PictureGate::DecoderEnded: return decoder::endedText();
    case PictureGate::Ok:
    case PictureGate::Invalid:
    case PictureGate::Stopped: break;
    }
    return {};
}

QString refusalTitle(const ImagingError& e)
{
    switch (e.number) {
    case imaging_errors::OutOfMemory:  // refused for what it would take: the memory or its parts
        return e.description == texts::tooComplex() ? texts::tooComplexTitle() : texts::tooLargeTitle();
    case imaging_errors::TookTooLong: return texts::tookTooLongTitle();
    case imaging_errors::Cancelled: return texts::stoppedTitle();
    case imaging_errors::NotSupported: return texts::notOfferedTitle();
    case imaging_errors::NoDecoder: return texts::noDecoderTitle();
    case imaging_errors::DecoderEnded: return texts::decoderEndedTitle();
    default: break;
    }
    return {};
}

}  // namespace quendra::imaging
