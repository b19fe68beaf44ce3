#include "imaging/core/SvgDocument.h"

#include <QBuffer>
#include <QImageReader>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <zlib.h>

#include "imaging/core/CodecUtil.h"
#include "imaging/core/ImageTypes.h"
#include "imaging/core/PictureGuard.h"

namespace quendra::imaging {

namespace {

// Appends bytes with every run of blanks (space, tab, line ends) cut to one: a line end when the
// run held one, else a space. Markup and embedded data mean the same with the runs shortened.
// Runs are followed across the pieces a document is read in.
class BlankRuns {
public:
    void add(QByteArray& out, const char* p, qsizetype n)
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
                out.append(kept_);
                blank_ = false;
            }
            out.append(c);
        }
    }
    void finish(QByteArray& out)
    {
        if (blank_)
            out.append(kept_);
        blank_ = false;
    }

private:
    bool blank_ = false;
    char kept_ = ' ';
};

// A document's text in pieces (kPiece bytes, or as many as asked), blank runs shortened, a
// compressed one unpacked as it is read: the parser takes one piece at a time, so the text is
// never held whole (nor again as UTF-16) beside the document written from it.
class SvgText {
public:
    static constexpr qsizetype kPiece = 64 * 1024;
    static constexpr qsizetype kLargestPiece = 8 * 1024 * 1024;

    explicit SvgText(const QByteArray& data) : data_(data), packed_(data.startsWith("\x1f\x8b"))
    {
        if (packed_) {
            damaged_ = inflateInit2(&zs_, 16 + MAX_WBITS) != Z_OK;
            done_ = damaged_;
            zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data_.constData()));
            zs_.avail_in = uInt(data_.size());
        }
    }
    ~SvgText()
    {
        if (packed_)
            inflateEnd(&zs_);  // harmless on a stream whose start failed
    }
    SvgText(const SvgText&) = delete;
    SvgText& operator=(const SvgText&) = delete;

    bool atEnd() const { return done_; }
    bool damaged() const { return damaged_; }
    qint64 unpacked() const { return unpacked_; }  // bytes of text read so far, before shortening

    // The next piece of `size` bytes of text (before shortening) into `piece`, replacing what it
    // held.
    void next(QByteArray& piece, qsizetype size = kPiece)
    {
        piece.clear();
        if (done_)
            return;
        if (!packed_) {
            const qsizetype n = std::min<qsizetype>(size, data_.size() - at_);
            runs_.add(piece, data_.constData() + at_, n);
            at_ += n;
            unpacked_ += n;
            if (at_ >= data_.size()) {
                runs_.finish(piece);
                done_ = true;
            }
            return;
        }
        char chunk[kPiece];
        for (qsizetype left = size; left > 0 && !done_;) {
            zs_.next_out = reinterpret_cast<Bytef*>(chunk);
            zs_.avail_out = uInt(std::min<qsizetype>(sizeof chunk, left));
            const uInt asked = zs_.avail_out;
            const int rc = inflate(&zs_, Z_NO_FLUSH);
            const qsizetype got = qsizetype(asked - zs_.avail_out);
            unpacked_ += got;
            left -= got;
            runs_.add(piece, chunk, got);
            if (rc == Z_STREAM_END) {
                runs_.finish(piece);
                done_ = true;
            } else if (rc != Z_OK) {  // damaged, or cut short (no input left to go on with)
                damaged_ = done_ = true;
            }
        }
    }

private:
    const QByteArray& data_;
    const bool packed_;
    z_stream zs_{};
    BlankRuns runs_;
    qsizetype at_ = 0;
    qint64 unpacked_ = 0;
    bool done_ = false;
    bool damaged_ = false;
};

// The bytes the parser was made to read again on this thread (testing::svgBytesReadAgain).
thread_local qint64 t_readAgain = 0;

// What Qt's XML parser holds of a long text or value, a byte for each character: the pieces it
// was given, their UTF-16 decoding and the token itself (measured: under five bytes).
constexpr qint64 kParserBytesPerChar = 5;

// The parser's own text as a string for the writer, without a copy: valid until the parser reads
// on (a long text or value would otherwise be held once more, as UTF-16).
QString unCopied(QStringView v) { return QString::fromRawData(v.data(), v.size()); }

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

// What a document and the documents embedded in it may still take: bytes of the picture cap,
// bytes of text read and elements parsed.
struct Budget {
    qint64 bytes;
    qint64 text = kMaxSvgText;
    qint64 elements = kMaxSvgElements;
    qint64 pictureTexts = kMaxPngTextBytes;  // what the embedded pictures' texts may unpack to
};

SvgPrepared prepare(const QByteArray& data, Budget& left, int depth, QByteArray* out);

enum class Embedded { Keep, Drop, TooLarge, TooComplex };

// An image element's embedded picture, as Qt's SVG reader would decode it when the document is
// read (the bytes after the last "base64," of a reference starting with "data"), passed through
// the same guard as any picture: an SVG is prepared in its turn (down to kDeepestNesting), and
// every picture must tell its size up front and fit in what is left of the cap, counted in the
// bytes its pixels take once decoded. *href becomes the reference to exactly the bytes judged.
Embedded embeddedPicture(const QStringView value, Budget& left, int depth, QString* href)
{
    if (!value.startsWith(u"data"))
        return Embedded::Drop;
    const qsizetype at = value.lastIndexOf(u"base64,");
    if (at < 0)
        return Embedded::Drop;  // Qt's reader draws nothing for other embedded data
    QByteArray bytes = QByteArray::fromBase64(value.mid(at + 7).toLatin1());
    if (bytes.isEmpty())
        return Embedded::Drop;
    const QByteArray detected = installedReaderFormat(bytes);  // what Qt's SVG reader will take the bytes for
    const bool svg = detected == "svg" || detected == "svgz";
    QByteArray format;
    if (svg) {
        if (depth >= kDeepestNesting)
            return Embedded::Drop;
        QByteArray doc;
        switch (prepare(bytes, left, depth + 1, &doc)) {
        case SvgPrepared::Ok: break;
        case SvgPrepared::TooLarge: return Embedded::TooLarge;
        case SvgPrepared::TooComplex: return Embedded::TooComplex;
        case SvgPrepared::NotSvg:
        case SvgPrepared::Invalid: return Embedded::Drop;
        }
        bytes = doc;
        format = "svg";
    } else {
        // a picture of a kind the program offers, judged as any picture is before it is
        // decoded, and the kind Qt's SVG reader takes it for
        switch (judgeContent(bytes, {}, &format, &left.pictureTexts)) {
        case PictureGate::Ok: break;
        case PictureGate::TooLarge: return Embedded::TooLarge;
        case PictureGate::TooComplex: return Embedded::TooComplex;
        case PictureGate::Invalid:
        case PictureGate::NotSupported:
        case PictureGate::Stopped:
        case PictureGate::TookTooLong:
        case PictureGate::NoDecoder:
        case PictureGate::DecoderEnded: return Embedded::Drop;
        }
        if (format != detected)
            return Embedded::Drop;
    }
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    if (!reader.canRead())
        return Embedded::Drop;
    const QSize size = reader.size();
    if (!size.isValid())
        return Embedded::Drop;  // a size known only by decoding: not decoded at all
    const qint64 perPixel = openingBytesPerPixel(static_cast<int>(reader.imageFormat()));
    if (!decodeFits(size.width(), size.height(), perPixel, left.bytes))
        return Embedded::TooLarge;
    left.bytes -= qint64(size.width()) * size.height() * perPixel;
    *href = QStringLiteral("data:image/%1;base64,")
                .arg(svg ? QStringLiteral("svg+xml") : QString::fromLatin1(reader.format())) +
            QString::fromLatin1(bytes.toBase64());
    return Embedded::Keep;
}

SvgPrepared prepare(const QByteArray& data, Budget& left, int depth, QByteArray* out)
{
    out->clear();
    const QByteArray format = installedReaderFormat(data);
    if (format != "svg" && format != "svgz")
        return SvgPrepared::NotSvg;
    auto refuse = [out](SvgPrepared why) {
        out->clear();
        out->squeeze();
        return why;
    };

    // a compressed document is measured first, unpacked only as far as it may take and no
    // further: one that unpacks beyond it is refused at once, before the parser is given any of
    // it (a megabyte of file can unpack to a gigabyte, which the parser would take a minute over)
    if (data.startsWith("\x1f\x8b")) {
        const qint64 unpacked =
            codecs::detail::inflatedUpTo(data, 16 + MAX_WBITS, std::max<qint64>(0, std::min(left.bytes, left.text)));
        if (unpacked > left.bytes)
            return refuse(SvgPrepared::TooLarge);
        if (unpacked > left.text)
            return refuse(SvgPrepared::TooComplex);
    }

    // the document again, element by element, with only what draws the picture; the text is
    // parsed as it is read, and what it takes is counted as it grows: the text read, the
    // document written and the UTF-16 copy of the element the parser holds
    SvgText text(data);
    QXmlStreamReader r;
    r.setNamespaceProcessing(false);  // names and xmlns declarations pass as written
    QXmlStreamWriter w(out);
    QByteArray piece;
    // The parser reads a token that a piece ends inside of again from its start when it is given
    // the next piece: a long comment, processing instruction or text would be read again at each
    // of its pieces (minutes for a few megabytes). While a piece brings no token, the next is
    // twice as large (up to kLargestPiece), so a token is read again only a few times: in all
    // about twice its length, and once more each kLargestPiece past that.
    qsizetype pieceSize = SvgText::kPiece;
    bool tokenSincePiece = true;
    qint64 sinceToken = 0;  // bytes given since the last token ended, which a new piece reads again
    int skipping = 0;  // depth inside an element that is not drawn
    for (;;) {
        const QXmlStreamReader::TokenType token = r.readNext();
        if (token == QXmlStreamReader::Invalid) {
            if (r.error() != QXmlStreamReader::PrematureEndOfDocumentError || text.atEnd())
                break;
            pieceSize = tokenSincePiece ? SvgText::kPiece : std::min(2 * pieceSize, SvgText::kLargestPiece);
            tokenSincePiece = false;
            text.next(piece, pieceSize);
            if (text.unpacked() + out->size() > left.bytes)
                return refuse(SvgPrepared::TooLarge);
            if (text.unpacked() > left.text)
                return refuse(SvgPrepared::TooComplex);
            t_readAgain += sinceToken;
            sinceToken += piece.size();
            r.addData(piece);
            continue;
        }
        tokenSincePiece = true;
        sinceToken = 0;
        if (token == QXmlStreamReader::StartElement && --left.elements < 0)
            return refuse(SvgPrepared::TooComplex);
        if (skipping > 0) {
            // a picture from elsewhere, or one refused: nothing of it is drawn
            skipping += token == QXmlStreamReader::StartElement ? 1 : token == QXmlStreamReader::EndElement ? -1 : 0;
            continue;
        }
        switch (token) {
        case QXmlStreamReader::StartDocument:
            w.writeStartDocument();
            break;
        case QXmlStreamReader::EndDocument:
            w.writeEndDocument();
            break;
        case QXmlStreamReader::StartElement: {
            const QXmlStreamAttributes attributes = r.attributes();
            qint64 held = 0;  // the element's attributes, as the parser holds them
            for (const QXmlStreamAttribute& a : attributes)
                held += kParserBytesPerChar * (a.qualifiedName().size() + a.value().size());
            if (text.unpacked() + out->size() + held > left.bytes)
                return refuse(SvgPrepared::TooLarge);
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
                    if (e == Embedded::TooLarge)
                        return refuse(SvgPrepared::TooLarge);
                    if (e == Embedded::TooComplex)
                        return refuse(SvgPrepared::TooComplex);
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
                skipping = 1;
                break;
            }
            w.writeStartElement(name.toString());
            for (const QXmlStreamAttribute& a : kept)
                w.writeAttribute(a.qualifiedName().toString(), unCopied(a.value()));
            break;
        }
        case QXmlStreamReader::EndElement:
            w.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (text.unpacked() + out->size() + kParserBytesPerChar * r.text().size() > left.bytes)
                return refuse(SvgPrepared::TooLarge);
            if (r.isCDATA())
                w.writeCDATA(unCopied(r.text()));
            else
                w.writeCharacters(unCopied(r.text()));
            break;
        default:  // comments, processing instructions, the document type, unresolved entities
            break;
        }
        if (text.unpacked() + out->size() > left.bytes)
            return refuse(SvgPrepared::TooLarge);
        if (token == QXmlStreamReader::EndDocument)
            break;
    }
    if (r.hasError() || w.hasError() || text.damaged() || out->isEmpty())
        return refuse(SvgPrepared::Invalid);
    // the text read counts as before; the document written is held while Qt's reader draws it
    left.text -= text.unpacked();
    left.bytes -= text.unpacked() + out->size();
    return SvgPrepared::Ok;
}

}  // namespace

SvgPrepared prepareSvg(const QByteArray& data, qint64 maxBytes, QByteArray* out, qint64* taken)
{
    Budget left{maxBytes};
    const SvgPrepared result = prepare(data, left, 0, out);
    if (taken)
        *taken = maxBytes - left.bytes;
    return result;
}

namespace testing {

qint64 svgBytesReadAgain() { return t_readAgain; }

}  // namespace testing

}  // namespace quendra::imaging
