#include "imaging/core/ImageMetadata.h"

#include <QFile>
#include <algorithm>
#include <exiv2/exiv2.hpp>
#include <mutex>

#include "imaging/core/ChosenFile.h"
#include "imaging/core/ImageTypes.h"
#include "imaging/core/PictureGuard.h"
#include "imaging/ImagingTexts.h"

namespace quendra::metadata {

namespace {

void quietLibrary()
{
    // The library writes its warnings to stderr by default; damaged headers are reported to the
    // caller instead.
    static std::once_flag once;
    std::call_once(once, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
}

// A value as shown: at most kMaxValueChars characters, its end marked where it was cut. Only the
// bytes that can make those characters (four at most a character) are converted.
QString text(const std::string& s)
{
    const size_t enough = size_t(kMaxValueChars) * 4;
    const bool longer = s.size() > enough;
    const QString t = QString::fromUtf8(s.data(), qsizetype(std::min(s.size(), enough))).trimmed();
    if (!longer && t.size() <= kMaxValueChars)
        return t;
    qsizetype keep = std::min(t.size(), kMaxValueChars - 1);
    if (keep > 0 && t.at(keep - 1).isHighSurrogate())
        --keep;
    return t.left(keep) + QChar(0x2026);
}

// The room the tags of both lists share (kMaxTagsBytes), each list ending with a mark when some
// of its tags found none.
class TagRoom {
public:
    // False when the tag found no room: the list is then marked, and no later tag is read.
    bool add(QList<QPair<QString, QString>>& list, const QString& name, const QString& value)
    {
        const qint64 cost = 8 + 2 * qint64(name.size() + value.size());
        if (full_ || cost > left_) {
            full_ = true;
            list.append({QString(QChar(0x2026)), imaging::texts::tagsLeftOut()});
            return false;
        }
        left_ -= cost;
        list.append({name, value});
        return true;
    }
    bool full() const { return full_; }

private:
    // (the two marks' room kept aside)
    qint64 left_ = kMaxTagsBytes - 2 * (8 + 2 * (1 + imaging::texts::tagsLeftOut().size()));
    bool full_ = false;
};

bool isJpeg(const QByteArray& d)
{
    return d.size() >= 4 && uchar(d[0]) == 0xFF && uchar(d[1]) == 0xD8;
}

struct RawSegment {
    int marker = 0;      // the byte after 0xFF
    qsizetype start = 0;  // offset of the 0xFF
    qsizetype end = 0;    // offset after the segment
};

// The header segments from SOI up to (not including) the first SOS. ok false when cut short.
QList<RawSegment> headerSegments(const QByteArray& d, qsizetype* bodyStart, bool* ok)
{
    QList<RawSegment> out;
    *ok = false;
    *bodyStart = d.size();
    if (!isJpeg(d))
        return out;
    qsizetype p = 2;
    while (p + 1 < d.size()) {
        if (uchar(d[p]) != 0xFF)
            return out;  // not at a marker: damaged
        qsizetype q = p + 1;
        while (q < d.size() && uchar(d[q]) == 0xFF)  // fill bytes
            ++q;
        if (q >= d.size())
            return out;
        const int marker = uchar(d[q]);
        if (marker == 0xDA || marker == 0xD9) {  // start of scan, or an empty image
            *bodyStart = p;
            *ok = true;
            return out;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            out.append({marker, p, q + 1});
            p = q + 1;
            continue;
        }
        if (q + 2 >= d.size())
            return out;
        const int len = (uchar(d[q + 1]) << 8) | uchar(d[q + 2]);
        if (len < 2 || q + 1 + len > d.size())
            return out;
        out.append({marker, p, q + 1 + len});
        p = q + 1 + len;
    }
    return out;
}

void appendSegment(QByteArray& out, int marker, const QByteArray& payload)
{
    const int len = int(payload.size()) + 2;
    out.append(char(0xFF));
    out.append(char(marker));
    out.append(char((len >> 8) & 0xFF));
    out.append(char(len & 0xFF));
    out.append(payload);
}

// Whether the library takes the bytes for a format of its own. Asked inside a handler, so it
// must not throw itself: a throw there would end the program.
bool knownToLibrary(const QByteArray& bytes) noexcept
{
    try {
        return Exiv2::ImageFactory::getType(reinterpret_cast<const Exiv2::byte*>(bytes.constData()),
                                            long(bytes.size())) != Exiv2::ImageType::none;
    } catch (...) {
        return false;
    }
}

}  // namespace

QList<JpegSegment> appSegments(const QByteArray& jpeg, bool* ok)
{
    qsizetype body = 0;
    bool good = false;
    const QList<RawSegment> raw = headerSegments(jpeg, &body, &good);
    if (ok)
        *ok = good;
    QList<JpegSegment> out;
    for (const RawSegment& s : raw) {
        const int n = s.marker - 0xE0;
        if (n >= 1 && n <= 14) {
            const qsizetype payloadStart = s.start + 4;
            out.append({n, jpeg.mid(payloadStart, s.end - payloadStart)});
        }
    }
    return out;
}

QByteArray withSegments(const QByteArray& jpeg, const QList<JpegSegment>& segments, quint32 mask)
{
    qsizetype body = 0;
    bool ok = false;
    const QList<RawSegment> raw = headerSegments(jpeg, &body, &ok);
    if (!ok)
        return {};
    quint32 inserted = 0;
    QList<JpegSegment> chosen;
    for (const JpegSegment& s : segments) {
        if (s.app < 1 || s.app > 14 || !(mask & (1u << (s.app - 1))) || s.payload.size() > 65533)
            continue;
        chosen.append(s);
        inserted |= 1u << (s.app - 1);
    }
    QByteArray out;
    out.reserve(jpeg.size() + 1024);
    out.append(jpeg.left(2));  // SOI
    int i = 0;
    // the JFIF (APP0) segments stay first, as readers expect
    for (; i < raw.size() && raw[i].marker == 0xE0; ++i)
        out.append(jpeg.mid(raw[i].start, raw[i].end - raw[i].start));
    for (const JpegSegment& s : chosen)
        appendSegment(out, 0xE0 + s.app, s.payload);
    for (; i < raw.size(); ++i) {
        const int n = raw[i].marker - 0xE0;
        if (n >= 1 && n <= 14 && (inserted & (1u << (n - 1))))
            continue;
        out.append(jpeg.mid(raw[i].start, raw[i].end - raw[i].start));
    }
    out.append(jpeg.mid(body));
    return out;
}

ReadResult readInProcess(const QByteArray& bytes)
{
    quietLibrary();
    auto data = std::make_shared<ImageMetadata>();
    ReadResult r;
    if (isJpeg(bytes)) {
        bool ok = true;
        data->markers = appSegments(bytes, &ok);
        if (!ok)
            r.error = QStringLiteral("The JPEG header is damaged.");
    }
    if (bytes.size() < kMinMetadataBytes) {
        // Too short for any tag: the library is not asked (it throws on such stubs, and our own
        // savers write pictures this small).
        r.data = std::move(data);
        return r;
    }
    try {
        Exiv2::Image::AutoPtr image =
            Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()), long(bytes.size()));
        if (image.get()) {
            image->readMetadata();
            TagRoom room;
            Exiv2::ExifData& exif = image->exifData();
            for (auto it = exif.begin(); it != exif.end(); ++it) {
                std::string value;
                try {
                    value = it->print(&exif);
                } catch (...) {
                    value = it->toString();
                }
                if (!room.add(data->exif, text(it->tagName()), text(value)))
                    break;
            }
            Exiv2::ExifThumbC thumb(exif);
            const Exiv2::DataBuf buf = thumb.copy();
            if (buf.size_ > 0 && buf.size_ <= kMaxThumbnailBytes)
                data->thumbnail = QByteArray(reinterpret_cast<const char*>(buf.pData_), int(buf.size_));
            const Exiv2::IptcData& iptc = image->iptcData();
            for (auto it = iptc.begin(); it != iptc.end(); ++it)
                if (!room.add(data->iptc, text(it->tagName()), text(it->toString())))
                    break;
        }
    } catch (const std::exception& e) {
        // formats the library does not know are not an error; a header it cannot read is
        if (r.error.isEmpty() && knownToLibrary(bytes))
            r.error = QString::fromLocal8Bit(e.what()).left(kMaxValueChars);
    } catch (...) {
        if (r.error.isEmpty() && knownToLibrary(bytes))
            r.error = QStringLiteral("The picture's metadata is damaged.");
    }
    r.data = std::move(data);
    return r;
}

ReadResult readFile(const QString& path)
{
    QByteArray bytes;
    const imaging::ChosenFile got = imaging::readChosenFile(path, imaging::maxPictureBytes(), &bytes);
    if (got == imaging::ChosenFile::Ok || got == imaging::ChosenFile::Empty)
        return read(bytes);
    ReadResult r;
    r.data = std::make_shared<ImageMetadata>();
    if (got == imaging::ChosenFile::TooLarge) {
        // the picture itself is refused for its size; its file is not read for the tags either
        r.error = QStringLiteral("The file is too large.");
    } else if (got == imaging::ChosenFile::NotRegular) {
        r.error = QStringLiteral("The file is no regular file.");
    } else {
        QFile f(path);  // not opened a moment ago: the system's words for why
        r.error = f.open(QIODevice::ReadOnly) ? QStringLiteral("The file cannot be read.") : f.errorString();
    }
    return r;
}

QImage thumbnailImage(const ImageMetadata& m)
{
    if (m.thumbnail.isEmpty())
        return {};
    return imaging::decodeGuarded(m.thumbnail);  // bytes of the file: the same gate as the picture
}

QString libraryVersion()
{
    return QString::fromLatin1(Exiv2::versionString().c_str());
}

}  // namespace quendra::metadata
