#include "imaging/core/SvgDocument.h"

#include <QBuffer>
#include <QImageReader>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <zlib.h>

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

bool reachesOut(const QXmlStreamAttribute& a)
{
    const QStringView name = a.qualifiedName();
    if (name != u"href" && !name.endsWith(u":href"))
        return false;
    const QStringView v = a.value().trimmed();
    return !v.startsWith(u'#') && !v.startsWith(u"data:", Qt::CaseInsensitive);
}

}  // namespace

SvgPrepared prepareSvg(const QByteArray& data, qint64 maxBytes, QByteArray* out)
{
    out->clear();
    QByteArray format;
    {
        QByteArray copy = data;
        QBuffer buf(&copy);
        buf.open(QIODevice::ReadOnly);
        format = QImageReader::imageFormat(&buf);
    }
    if (format != "svg" && format != "svgz")
        return SvgPrepared::NotSvg;

    QByteArray text;
    if (data.startsWith("\x1f\x8b")) {
        const SvgPrepared unpacked = gunzip(data, maxBytes, text);
        if (unpacked != SvgPrepared::Ok)
            return unpacked;
    } else {
        if (data.size() > maxBytes)
            return SvgPrepared::TooLarge;
        BlankRuns runs(text);
        runs.add(data.constData(), data.size());
        runs.finish();
    }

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
            const bool outside = std::any_of(attributes.begin(), attributes.end(), reachesOut);
            const QStringView name = r.qualifiedName();
            if (outside && (name == u"image" || name.endsWith(u":image"))) {
                r.skipCurrentElement();  // a picture from elsewhere: nothing of it is drawn
                break;
            }
            w.writeStartElement(name.toString());
            for (const QXmlStreamAttribute& a : attributes)
                if (!reachesOut(a))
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

}  // namespace quendra::imaging
