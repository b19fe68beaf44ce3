#include "imaging/core/SvgDocument.h"

#include <QBuffer>
#include <QImageReader>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <zlib.h>

#include "imaging/core/ImageTypes.h"

namespace quendra::imaging {

namespace {

// Appends bytes with every run of blanks (space, tab, line ends) cut to one: a line end when the
// run held one, else a space. Markup and embedded data mean the same with the runs shortened.
class BlankRuns {
public:
    explicit BlankRuns(QByteArray& out) : out_(out) {}
    void add(const char* p, qsizetype n)
    {
        for (qsizetype i = 0; i < n; ++i) {
            const char c = p[i];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                if (!blank_)
                    kept_ = ' ';
                blank_ = true;
                if (c == '\n')
                    kept_ = '\n';
                continue;
            }
            if (blank_) {
                out_.append(kept_);
                blank_ = false;
            }
            out_.append(c);
        }
    }
    void finish()
    {
        if (blank_)
            out_.append(kept_);
        blank_ = false;
    }

private:
    QByteArray& out_;
    bool blank_ = false;
    char kept_ = ' ';
};

// Unpacks a gzip stream into `text` through `runs`, stopping as soon as more than maxBytes came out.
SvgPrepared gunzip(const QByteArray& data, qint64 maxBytes, QByteArray& text)
{
    z_stream zs{};
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
        return SvgPrepared::Invalid;
    BlankRuns runs(text);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = uInt(data.size());
    char chunk[64 * 1024];
    qint64 unpacked = 0;
    SvgPrepared result = SvgPrepared::Invalid;
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const qsizetype got = qsizetype(sizeof chunk - zs.avail_out);
        unpacked += got;
        if (unpacked > maxBytes) {
            result = SvgPrepared::TooLarge;
            break;
        }
        runs.add(chunk, got);
        if (rc == Z_STREAM_END) {
            runs.finish();
            result = SvgPrepared::Ok;
            break;
        }
        if (rc != Z_OK)  // damaged, or cut short (no input left to go on with)
            break;
    }
    inflateEnd(&zs);
    return result;
}

bool isHref(const QXmlStreamAttribute& a)
{
    const QStringView name = a.qualifiedName();
    return name == u"href" || name.endsWith(u":href");
}

bool reachesOut(const QXmlStreamAttribute& a)
{
    if (!isHref(a))
        return false;
    const QStringView v = a.value().trimmed();
    return !v.startsWith(u'#') && !v.startsWith(u"data:", Qt::CaseInsensitive);
}

bool isImage(QStringView name) { return name == u"image" || name.endsWith(u":image"); }

// How deep SVG documents may sit inside each other as embedded pictures: the outer document is
// level 0; an SVG embedded deeper is dropped.
constexpr int kDeepestNesting = 2;

QByteArray formatOf(const QByteArray& data)
{
    QByteArray copy = data;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buf);
}

SvgPrepared prepare(const QByteArray& data, qint64& left, int depth, QByteArray* out);

enum class Embedded { Keep, Drop, TooLarge };

// An image element's embedded picture, as Qt's SVG reader would decode it when the document is
// read (the bytes after the last "base64," of a reference starting with "data"), passed through
// the same guard as any picture: an SVG is prepared in its turn (down to kDeepestNesting), and
// every picture must tell its size up front and fit in what is left of the cap, counted in the
// bytes its pixels take once decoded. *href becomes the reference to exactly the bytes judged.
Embedded embeddedPicture(const QStringView value, qint64& left, int depth, QString* href)
{
    if (!value.startsWith(u"data"))
        return Embedded::Drop;
    const qsizetype at = value.lastIndexOf(u"base64,");
    if (at < 0)
        return Embedded::Drop;  // Qt's reader draws nothing for other embedded data
    QByteArray bytes = QByteArray::fromBase64(value.mid(at + 7).toLatin1());
    if (bytes.isEmpty())
        return Embedded::Drop;
    QByteArray format = formatOf(bytes);
    const bool svg = format == "svg" || format == "svgz";
    if (svg) {
        if (depth >= kDeepestNesting)
            return Embedded::Drop;
        QByteArray doc;
        switch (prepare(bytes, left, depth + 1, &doc)) {
        case SvgPrepared::Ok: break;
        case SvgPrepared::TooLarge: return Embedded::TooLarge;
        case SvgPrepared::NotSvg:
        case SvgPrepared::Invalid: return Embedded::Drop;
        }
        bytes = doc;
        format = "svg";
    }
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, format);
    reader.setDecideFormatFromContent(format.isEmpty());
    if (!reader.canRead())
        return Embedded::Drop;
    const QSize size = reader.size();
    if (!size.isValid())
        return Embedded::Drop;  // a size known only by decoding: not decoded at all
    const qint64 perPixel = openingBytesPerPixel(static_cast<int>(reader.imageFormat()));
    if (!decodeFits(size.width(), size.height(), perPixel, left))
        return Embedded::TooLarge;
    left -= qint64(size.width()) * size.height() * perPixel;
    *href = QStringLiteral("data:image/%1;base64,")
                .arg(svg ? QStringLiteral("svg+xml") : QString::fromLatin1(reader.format())) +
            QString::fromLatin1(bytes.toBase64());
    return Embedded::Keep;
}

SvgPrepared prepare(const QByteArray& data, qint64& left, int depth, QByteArray* out)
{
    out->clear();
    const QByteArray format = formatOf(data);
    if (format != "svg" && format != "svgz")
        return SvgPrepared::NotSvg;

    QByteArray text;
    if (data.startsWith("\x1f\x8b")) {
        const SvgPrepared unpacked = gunzip(data, left, text);
        if (unpacked != SvgPrepared::Ok)
            return unpacked;
    } else {
        if (data.size() > left)
            return SvgPrepared::TooLarge;
        BlankRuns runs(text);
        runs.add(data.constData(), data.size());
        runs.finish();
    }
    left -= text.size();

    // the document again, element by element, with only what draws the picture
    QXmlStreamReader r(text);
    r.setNamespaceProcessing(false);  // names and xmlns declarations pass as written
    QXmlStreamWriter w(out);
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartDocument:
            w.writeStartDocument();
            break;
        case QXmlStreamReader::EndDocument:
            w.writeEndDocument();
            break;
        case QXmlStreamReader::StartElement: {
            const QXmlStreamAttributes attributes = r.attributes();
            const QStringView name = r.qualifiedName();
            QXmlStreamAttributes kept;
            bool drawn = true;
            if (isImage(name)) {
                // a picture is drawn only from embedded data that passes the guard
                bool referred = false;
                for (const QXmlStreamAttribute& a : attributes) {
                    if (!isHref(a)) {
                        kept.append(a);
                        continue;
                    }
                    referred = true;
                    QString href;
                    const Embedded e = drawn ? embeddedPicture(a.value(), left, depth, &href) : Embedded::Drop;
                    if (e == Embedded::TooLarge) {
                        out->clear();
                        return SvgPrepared::TooLarge;
                    }
                    drawn = drawn && e == Embedded::Keep;
                    kept.append(a.qualifiedName().toString(), href);
                }
                drawn = drawn && referred;
            } else {
                for (const QXmlStreamAttribute& a : attributes)
                    if (!reachesOut(a))
                        kept.append(a);
            }
            if (!drawn) {
                r.skipCurrentElement();  // a picture from elsewhere, or one refused: nothing of it is drawn
                break;
            }
            w.writeStartElement(name.toString());
            for (const QXmlStreamAttribute& a : kept)
                w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            break;
        }
        case QXmlStreamReader::EndElement:
            w.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (r.isCDATA())
                w.writeCDATA(r.text().toString());
            else
                w.writeCharacters(r.text().toString());
            break;
        default:  // comments, processing instructions, the document type, unresolved entities
            break;
        }
    }
    if (r.hasError() || w.hasError() || out->isEmpty()) {
        out->clear();
        return SvgPrepared::Invalid;
    }
    return SvgPrepared::Ok;
}

}  // namespace

SvgPrepared prepareSvg(const QByteArray& data, qint64 maxBytes, QByteArray* out, qint64* taken)
{
    qint64 left = maxBytes;
    const SvgPrepared result = prepare(data, left, 0, out);
    if (taken)
        *taken = maxBytes - left;
    return result;
}

}  // namespace quendra::imaging
