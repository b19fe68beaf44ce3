#pragma once
// Hostile pictures, made here from nothing: SVG documents that hide a reference out of their
// bytes inside an embedded SVG, compressed documents that unpack far beyond their size, and
// headers that claim pictures far larger than their bytes, documents of far more text or
// elements, JPEG of far more scans and PNG of far more text than any picture needs, and pictures
// cut short (GIF and TIFF pages too) or with a chunk running past their end. The tests offer them to every road a
// picture takes; the fuzz seed maker (fuzz/make_seeds.cpp) writes the same files as seeds.
// Header-only, on Qt and zlib alone.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <algorithm>
#include <functional>
#include <vector>
#include <zlib.h>

namespace quendra::test::hostile {

inline void putBe32(QByteArray& b, quint32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.append(char((v >> shift) & 0xff));
}

inline void putLe16(QByteArray& b, quint32 v)
{
    b.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
}

inline void putLe32(QByteArray& b, quint32 v)
{
    for (int shift = 0; shift < 32; shift += 8)
        b.append(char((v >> shift) & 0xff));
}

inline void putPngChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    putBe32(png, quint32(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    png.append(body);
    putBe32(png, quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
}

// The signature and header of a PNG of RGBA at `depth` bits a channel, w x h pixels.
inline QByteArray pngHead(quint32 w, quint32 h, char depth)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    putBe32(ihdr, w);
    putBe32(ihdr, h);
    ihdr.append(depth).append(char(6)).append('\0').append('\0').append('\0');
    putPngChunk(png, "IHDR", ihdr);
    return png;
}

// A PNG of RGBA at `depth` bits a channel whose header claims w x h, followed by one short row of
// data: a few hundred bytes however large the claim.
inline QByteArray pngClaiming(quint32 w, quint32 h, char depth)
{
    QByteArray png = pngHead(w, h, depth);
    putPngChunk(png, "IDAT", qCompress(QByteArray(64, 0)).mid(4));  // zlib data without Qt's length
    putPngChunk(png, "IEND", {});
    return png;
}

// Feeds `in` to the deflate stream `zs`, appending all it gives out to `out` (`flush` as deflate
// takes it).
inline void deflateAppend(z_stream& zs, QByteArray& out, const QByteArray& in, int flush)
{
    char chunk[64 * 1024];
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    zs.avail_in = uInt(in.size());
    do {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        deflate(&zs, flush);
        out.append(chunk, qsizetype(sizeof chunk - zs.avail_out));
    } while (zs.avail_out == 0);
}

// A whole PNG of RGBA at `depth` bits a channel, w x h pixels all transparent black: its rows of
// zeros are compressed one by one, so neither making nor storing it takes the picture's memory
// (1000 x 1000 at 16 bits is about 8 KiB).
inline QByteArray pngOfZeros(quint32 w, quint32 h, char depth)
{
    QByteArray png = pngHead(w, h, depth);
    z_stream zs{};
    if (deflateInit(&zs, 9) != Z_OK)
        return {};
    const QByteArray row(1 + qsizetype(w) * 4 * (depth / 8), '\0');  // filter type 0, then the pixels
    QByteArray idat;
    for (quint32 y = 0; y < h; ++y)
        deflateAppend(zs, idat, row, y + 1 == h ? Z_FINISH : Z_NO_FLUSH);
    deflateEnd(&zs);
    putPngChunk(png, "IDAT", idat);
    putPngChunk(png, "IEND", {});
    return png;
}

// head, `count` copies of unit and tail, deflated with zlib's `windowBits` (16 + 15: gzip; 15:
// zlib data): a document that unpacks to far more than it is, made without holding it whole.
inline QByteArray deflateRepeating(int windowBits, const QByteArray& head, const QByteArray& unit, qint64 count,
                                   const QByteArray& tail)
{
    z_stream zs{};
    if (deflateInit2(&zs, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out;
    auto feed = [&](const QByteArray& in, int flush) { deflateAppend(zs, out, in, flush); };
    feed(head, Z_NO_FLUSH);
    const qint64 perBlock = std::max<qint64>(1, (1024 * 1024) / std::max<qsizetype>(1, unit.size()));
    const QByteArray block = unit.repeated(qsizetype(std::min(perBlock, count)));
    for (qint64 left = count; left > 0; left -= perBlock)
        feed(left >= perBlock ? block : unit.repeated(qsizetype(left)), Z_NO_FLUSH);
    feed(tail, Z_FINISH);
    deflateEnd(&zs);
    return out;
}

// A PNG text chunk of `type` (tEXt, zTXt or iTXt, the last compressed) whose text is `textBytes`
// of one letter: a compressed one takes about a thousandth of that.
inline QByteArray pngTextChunk(const char* type, qint64 textBytes)
{
    const QByteArray text = QByteArrayView(type) == "tEXt" ? QByteArray(qsizetype(textBytes), 'x')
                                                           : deflateRepeating(MAX_WBITS, {}, "x", textBytes, {});
    // keyword and its end; then the method (zTXt), or the flag, the method, no language and no
    // translated keyword (iTXt)
    QByteArray body("Comment\0", 8);
    if (QByteArrayView(type) == "zTXt")
        body.append('\0');
    else if (QByteArrayView(type) == "iTXt")
        body.append("\1\0\0\0", 4);
    QByteArray chunk;
    putPngChunk(chunk, type, body + text);
    return chunk;
}

// The 16 x 16 PNG of pngOfZeros with `chunks` copies of that text chunk before its pixels (one
// compressed copy repeated, so that 1000 chunks of a mebibyte make a file of a megabyte at once).
inline QByteArray pngWithTexts(int chunks, qint64 eachBytes, const char* type = "zTXt")
{
    const QByteArray whole = pngOfZeros(16, 16, 8);
    const qsizetype afterHeader = 8 + 25;  // the signature and IHDR
    return whole.left(afterHeader) + pngTextChunk(type, eachBytes).repeated(chunks) + whole.mid(afterHeader);
}

// gzip of head, `blanks` spaces and tail: a compressed document that unpacks to far more than
// it is (24 MiB of blanks take about 24 KiB).
inline QByteArray gzipWithBlanks(const QByteArray& head, qint64 blanks, const QByteArray& tail)
{
    return deflateRepeating(16 + MAX_WBITS, head, " ", blanks, tail);
}

// gzip of head, `count` copies of unit and tail, made from one compressed copy of unit repeated
// (each compressed on its own and ending on a byte, so that copies follow each other as they
// are): a gigabyte of document in a megabyte, made at once.
inline QByteArray gzipOfCopies(const QByteArray& head, const QByteArray& unit, qint64 count, const QByteArray& tail)
{
    // raw deflate data of `in`, ending the stream (Z_FINISH) or only its last block (Z_FULL_FLUSH)
    const auto raw = [](const QByteArray& in, int flush) {
        z_stream zs{};
        if (deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
            return QByteArray();
        QByteArray out;
        deflateAppend(zs, out, in, flush);
        deflateEnd(&zs);
        return out;
    };
    const auto crcOf = [](const QByteArray& b) {
        return crc32(0, reinterpret_cast<const Bytef*>(b.constData()), uInt(b.size()));
    };
    QByteArray out("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10);  // gzip, deflate, no name or time, Unix
    out += raw(head, Z_FULL_FLUSH);
    const QByteArray copy = raw(unit, Z_FULL_FLUSH);
    out.reserve(out.size() + copy.size() * count + 1024);
    uLong crc = crcOf(head);
    const uLong unitCrc = crcOf(unit);
    for (qint64 i = 0; i < count; ++i) {
        out += copy;
        crc = crc32_combine(crc, unitCrc, z_off_t(unit.size()));
    }
    out += raw(tail, Z_FINISH);
    crc = crc32_combine(crc, crcOf(tail), z_off_t(tail.size()));
    QByteArray trailer;
    putLe32(trailer, quint32(crc));
    putLe32(trailer, quint32(head.size() + unit.size() * count + tail.size()));  // (modulo 2^32)
    return out + trailer;
}

inline QByteArray svgHead(int w, int h)
{
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='" +
           QByteArray::number(w) + "' height='" + QByteArray::number(h) + "'>";
}

// A 40 x 20 SVG: a blue left half, and on the right half an image element embedding `inner` as
// base64 data of the given type.
inline QByteArray svgEmbedding(const QByteArray& inner, const QByteArray& type = "image/svg+xml")
{
    return svgHead(40, 20) + "<rect width='20' height='20' fill='#0000ff'/><image x='20' y='0' width='20' "
                             "height='20' xlink:href='data:" + type + ";base64," + inner.toBase64() + "'/></svg>";
}

// A 20 x 20 SVG, green, with an image element over it that refers to `path` (a file name or URL).
inline QByteArray svgReferringTo(const QByteArray& path)
{
    return svgHead(20, 20) + "<rect width='20' height='20' fill='#00ff00'/><image width='20' height='20' "
                             "xlink:href='" + path + "'/><image width='20' height='20' href='" + path + "'/></svg>";
}

// An SVG declaring w x h, drawn with one rectangle.
inline QByteArray svgDeclaring(int w, int h)
{
    return svgHead(w, h) + "<rect width='10' height='10' fill='#00ff00'/></svg>";
}

// A compressed 20 x 20 SVG whose text unpacks to about 6 MB of descriptions (no blanks to
// shorten): a few KB of file that the parser, the document written again and Qt's reader would
// each hold again.
inline QByteArray svgzOfText()
{
    return deflateRepeating(16 + MAX_WBITS, svgHead(20, 20), "<desc>" + QByteArray(1000, 'x') + "</desc>", 6000,
                            "<rect width='20' height='20' fill='#00ff00'/></svg>");
}

// A compressed 20 x 20 SVG holding a comment of `mib` mebibytes of one letter (no blanks to
// shorten) before its drawing: a megabyte of file a gigabyte, which the parser is given only in pieces and would
// read again from its start at each.
inline QByteArray svgzOfLongComment(qint64 mib)
{
    return gzipOfCopies(svgHead(20, 20) + "<!--", QByteArray(1024 * 1024, 'x'), mib,
                        "--><rect width='20' height='20' fill='#00ff00'/></svg>");
}

// A 20 x 20 SVG of `count` empty groups: 4 bytes of text an element.
inline QByteArray svgOfElements(int count)
{
    return svgHead(20, 20) + QByteArray("<g/>").repeated(count) + "</svg>";
}

// The segments of a JPEG, each from its marker to the next marker (a scan with its coded data).
inline std::vector<QByteArray> jpegSegments(const QByteArray& jpeg)
{
    std::vector<QByteArray> parts;
    qsizetype at = 2;  // after the start marker
    parts.push_back(jpeg.left(2));
    while (at + 3 < jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const uchar marker = uchar(jpeg[at + 1]);
        if (marker == 0xD9) {
            parts.push_back(jpeg.mid(at));
            break;
        }
        qsizetype end = at + 2 + (qsizetype(uchar(jpeg[at + 2])) << 8 | uchar(jpeg[at + 3]));
        if (marker == 0xDA)  // the coded data runs to a marker that is no stuffed zero or restart
            while (end + 1 < jpeg.size() &&
                   !(uchar(jpeg[end]) == 0xFF && jpeg[end + 1] != 0 && (uchar(jpeg[end + 1]) & 0xF8) != 0xD0))
                ++end;
        parts.push_back(jpeg.mid(at, end - at));
        at = end;
    }
    if (at < jpeg.size() && (parts.empty() || !parts.back().startsWith("\xFF\xD9")))
        parts.push_back(jpeg.mid(at));  // the end marker, when the walk stopped before it
    return parts;
}

// `img` as a progressive JPEG from Qt's writer with its second scan (the first of the fine
// detail) repeated `repeats` more times: a few bytes a scan, each decoded over the whole picture.
// Empty when the writer made no progressive picture.
inline QByteArray jpegRepeatingAScan(const QImage& img, int repeats)
{
    QByteArray jpeg;
    QBuffer buf(&jpeg);
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, "jpeg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(img))
        return {};
    QByteArray out;
    int scans = 0;
    for (const QByteArray& part : jpegSegments(jpeg)) {
        out += part;
        if (part.startsWith("\xFF\xDA") && ++scans == 2)
            out += part.repeated(repeats);
    }
    return scans >= 2 ? out : QByteArray();
}

// The same of a 16 x 16 picture.
inline QByteArray jpegRepeatingAScan(int repeats)
{
    QImage img(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            img.setPixel(x, y, qRgb(x * 16, y * 16, (x ^ y) * 16));
    return jpegRepeatingAScan(img, repeats);
}

// The same JPEG with `stray` put between two of its segments, after the `after`-th (0: right
// after the start marker): bytes the JPEG decoder skips with a warning before it reads on.
inline QByteArray jpegWithStrayBytes(const QByteArray& jpeg, int after, const QByteArray& stray)
{
    const std::vector<QByteArray> parts = jpegSegments(jpeg);
    QByteArray out;
    for (size_t i = 0; i < parts.size(); ++i) {
        out += parts[i];
        if (int(i) == after)
            out += stray;
    }
    return out;
}

struct TiffField {
    quint16 tag;
    quint16 type;  // 3: 16 bits, 4: 32 bits
    std::vector<quint32> values;
};

// A little-endian TIFF of one directory and `data` after it. fieldsAt gives the directory's fields
// when `data` starts at the offset it is given (asked twice: the fields' sizes must not depend on it).
inline QByteArray littleTiff(const std::function<std::vector<TiffField>(quint32 dataAt)>& fieldsAt,
                             const QByteArray& data)
{
    const auto sorted = [&](quint32 at) {
        std::vector<TiffField> f = fieldsAt(at);
        std::sort(f.begin(), f.end(), [](const TiffField& a, const TiffField& b) { return a.tag < b.tag; });
        return f;
    };
    const auto bytesOf = [](const TiffField& f) { return quint32(f.values.size()) * (f.type == 3 ? 2 : 4); };
    std::vector<TiffField> fields = sorted(0);
    const quint32 arraysAt = 8 + 2 + 12 * quint32(fields.size()) + 4;
    quint32 arrays = 0;
    for (const TiffField& f : fields)
        arrays += bytesOf(f) > 4 ? bytesOf(f) : 0;
    fields = sorted(arraysAt + arrays);
    QByteArray out("II*\0", 4);
    putLe32(out, 8);
    putLe16(out, quint32(fields.size()));
    QByteArray tail;
    for (const TiffField& f : fields) {
        putLe16(out, f.tag);
        putLe16(out, f.type);
        putLe32(out, quint32(f.values.size()));
        QByteArray values;
        for (quint32 v : f.values)
            f.type == 3 ? putLe16(values, v) : putLe32(values, v);
        if (values.size() > 4) {
            putLe32(out, arraysAt + quint32(tail.size()));
            tail += values;
        } else {
            out += values.leftJustified(4, '\0');
        }
    }
    putLe32(out, 0);
    return out + tail + data;
}

enum class JpegTiff { Strips, Tiles, OldStyle };

// A YCbCr TIFF 16 pixels wide whose `units` strips (or tiles) of 16 x 16 are each the JPEG `jpeg`
// (Qt's writer samples colour 2 x 2, as libtiff expects): JPEG compression as libtiff writes it in
// strips or in tiles, or the old style, which also names the first as its interchange stream.
inline QByteArray tiffOfJpeg(const QByteArray& jpeg, JpegTiff kind, int units = 1)
{
    QByteArray data = jpeg.repeated(units);
    return littleTiff(
        [&](quint32 at) {
            std::vector<quint32> offsets, counts;
            for (int i = 0; i < units; ++i) {
                offsets.push_back(at + quint32(i * jpeg.size()));
                counts.push_back(quint32(jpeg.size()));
            }
            std::vector<TiffField> f = {
                {256, 3, {16}}, {257, 3, {quint32(16 * units)}}, {258, 3, {8, 8, 8}},
                {259, 3, {kind == JpegTiff::OldStyle ? 6u : 7u}}, {262, 3, {6 /* YCbCr */}}, {277, 3, {3}},
            };
            if (kind == JpegTiff::Tiles) {
                f.push_back({322, 3, {16}});
                f.push_back({323, 3, {16}});
                f.push_back({324, 4, offsets});
                f.push_back({325, 4, counts});
            } else {
                f.push_back({273, 4, offsets});
                f.push_back({278, 3, {16}});
                f.push_back({279, 4, counts});
            }
            if (kind == JpegTiff::OldStyle) {
                f.push_back({513, 4, {at}});
                f.push_back({514, 4, {quint32(jpeg.size())}});
            }
            return f;
        },
        data);
}

// An RGB TIFF of w x h whose one strip holds `samples` samples a pixel (deflated zeros): libtiff
// decodes a strip whole into a buffer sized from the tags, w x h x samples bytes, however few the
// bytes the picture itself takes.
inline QByteArray tiffOfWideStrip(quint32 w, quint32 h, quint32 samples)
{
    const QByteArray data = deflateRepeating(MAX_WBITS, {}, QByteArray(1, '\0'), qint64(w) * h * samples, {});
    return littleTiff(
        [&](quint32 at) {
            return std::vector<TiffField>{
                {256, 3, {w}}, {257, 3, {h}}, {258, 3, {8}}, {259, 3, {8 /* deflate */}}, {262, 3, {2 /* RGB */}},
                {273, 4, {at}}, {277, 3, {samples}}, {278, 3, {h}}, {279, 4, {quint32(data.size())}},
            };
        },
        data);
}

// A picture of w x h in `format` from Qt's writer (a few colours, so that every format keeps some).
inline QByteArray written(const char* format, int w = 16, int h = 16)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, (x + y) % 3 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, format);
    return writer.write(img) ? out : QByteArray();
}

// A 16 x 16 MNG (an animation format, which no file dialog of the program offers) holding one
// PNG: the signature, its header, the PNG's chunks and its end.
inline QByteArray mngOfOnePicture()
{
    QByteArray mng("\x8aMNG\r\n\x1a\n", 8);
    QByteArray mhdr;
    for (quint32 v : {16u, 16u, 1u /* ticks a second */, 0u, 0u, 0u, 0u /* simplicity */})
        putBe32(mhdr, v);
    putPngChunk(mng, "MHDR", mhdr);
    mng += written("png").mid(8);  // IHDR, IDAT, IEND
    putPngChunk(mng, "MEND", {});
    return mng;
}

// An ICO of one entry whose directory claims 16 x 16 and whose picture is the PNG `png`: its size
// is known only by decoding it.
inline QByteArray icoHolding(const QByteArray& png)
{
    QByteArray ico;
    putLe16(ico, 0);
    putLe16(ico, 1);  // an icon
    putLe16(ico, 1);  // one entry
    ico.append(char(16)).append(char(16)).append('\0').append('\0');
    putLe16(ico, 1);   // planes
    putLe16(ico, 32);  // bits a pixel
    putLe32(ico, quint32(png.size()));
    putLe32(ico, 6 + 16);
    return ico + png;
}

// The header of a 16 x 16 PNG, five short texts and the length and type of a sixth, compressed,
// that claims `claimed` bytes.
inline QByteArray pngUpToAClaimedText(quint32 claimed)
{
    QByteArray png = pngHead(16, 16, 8);
    for (int i = 0; i < 5; ++i)
        png += pngTextChunk(i % 2 ? "zTXt" : "tEXt", 40);
    putBe32(png, claimed);
    return png + "zTXt";
}

// A 16 x 16 PNG as the fuzzing found it: its header, five short texts and a sixth, compressed,
// whose length claims `claimed` bytes (913,047,715) where the file holds a few, padded with zeros
// to `fileBytes`: the chunk runs on past the file's end, and the PNG library would take the memory
// it claims before it finds its bytes missing. Cut anywhere past the sixth text's length and type
// (pngUpToAClaimedText), the claim stays.
inline QByteArray pngTextPastItsEnd(qsizetype fileBytes = 65536, quint32 claimed = 913'047'715)
{
    QByteArray png = pngUpToAClaimedText(claimed);
    png += QByteArray("Comment\0\0", 9) + qCompress(QByteArray("a comment")).mid(4);  // (zlib data)
    return png.leftJustified(fileBytes, '\0', true);
}

// The grey of pixel (x, y) in the hand-made GIF and TIFF pictures below: no two neighbours alike,
// and no row all black.
inline uchar greyAt(int x, int y, int page = 0)
{
    return uchar((x * 7 + y * 13 + page * 50) % 251 + 4);
}

// A GIF of w x h (GIF89a, 256 greys, greyAt), its pixels coded as the LZW codes of single pixels
// with a clear code every 250 so that every code is 9 bits; its data in sub-blocks of 255 bytes,
// then the trailer (`trailer`: a writer may leave it out). `images` pictures, each after the
// last, as an animation's frames.
inline QByteArray gifOf(int w, int h, bool trailer = true, int images = 1)
{
    QByteArray gif("GIF89a");
    putLe16(gif, quint32(w));
    putLe16(gif, quint32(h));
    gif.append(char(0xF7)).append('\0').append('\0');  // 256 colours in the global table
    for (int i = 0; i < 256; ++i)
        gif.append(char(i)).append(char(i)).append(char(i));
    for (int image = 0; image < images; ++image) {
        gif.append(char(0x2C));
        putLe16(gif, 0);
        putLe16(gif, 0);
        putLe16(gif, quint32(w));
        putLe16(gif, quint32(h));
        gif.append('\0');   // no colours of its own, not interlaced
        gif.append(char(8));  // code size: 8 bits, codes of 9 bits from a clear (256), end: 257
        QByteArray codes;
        quint32 bits = 0;
        int held = 0;
        const auto put = [&](quint32 code) {
            bits |= code << held;
            held += 9;
            while (held >= 8) {
                codes.append(char(bits & 0xFF));
                bits >>= 8;
                held -= 8;
            }
        };
        int sinceClear = 0;
        put(256);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (++sinceClear == 250) {
                    put(256);
                    sinceClear = 0;
                }
                put(greyAt(x, y, image));
            }
        put(257);
        if (held > 0)
            codes.append(char(bits & 0xFF));
        for (qsizetype at = 0; at < codes.size(); at += 255) {
            const QByteArray block = codes.mid(at, 255);
            gif.append(char(block.size())).append(block);
        }
        gif.append('\0');
    }
    if (trailer)
        gif.append(char(0x3B));
    return gif;
}

// A TIFF of `pages` pages of w x h greys (greyAt of each page), uncompressed, one strip a page,
// little-endian, classic or big (`big`), each page's directory followed by its strip: cut inside
// a page's strip, that page runs past the end and the directories after it are gone.
inline QByteArray tiffOfPages(int pages, quint32 w, quint32 h, bool big = false)
{
    const auto put = [big](QByteArray& b, quint64 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.append(char((v >> (8 * i)) & 0xff));
    };
    const int offsetBytes = big ? 8 : 4;
    QByteArray tiff = big ? QByteArray("II+\0\x08\0\0\0", 8) : QByteArray("II*\0", 4);
    put(tiff, quint64(tiff.size() + offsetBytes), offsetBytes);  // the first directory, next
    const quint64 strip = quint64(w) * h;
    const quint64 directoryBytes = quint64(big ? 8 + 9 * 20 + 8 : 2 + 9 * 12 + 4);
    for (int page = 0; page < pages; ++page) {
        const quint64 stripAt = quint64(tiff.size()) + directoryBytes;
        const quint64 next = page + 1 < pages ? stripAt + strip + (strip & 1) : 0;
        const std::vector<std::pair<quint16, quint64>> fields = {
            {256, w}, {257, h}, {258, 8}, {259, 1 /* none */}, {262, 1 /* black is zero */},
            {273, stripAt}, {277, 1}, {278, h}, {279, strip}};
        put(tiff, fields.size(), big ? 8 : 2);
        for (const auto& [tag, value] : fields) {
            put(tiff, tag, 2);
            put(tiff, tag == 273 || tag == 279 ? 4 : 3, 2);  // LONG or SHORT
            put(tiff, 1, offsetBytes);
            put(tiff, value, offsetBytes);  // (in place, the rest of its room zeros)
        }
        put(tiff, next, offsetBytes);
        for (quint32 y = 0; y < h; ++y)
            for (quint32 x = 0; x < w; ++x)
                tiff.append(char(greyAt(int(x), int(y), page)));
        if (strip & 1)
            tiff.append('\0');
    }
    return tiff;
}

// What a road must make of a picture of the table.
enum class Expected {
    Drawn,       // drawn without what it refers to
    OverTheCap,  // refused for its size under a cap of kCap
    Damaged,     // refused as damaged (a file cut short, a chunk running past its end)
};

struct Picture {
    const char* name;
    QByteArray bytes;
    Expected expected;
};


// Under this cap every picture expected OverTheCap is beyond it, counted as it is opened: 16-bit
// pixels at 12 bytes (1000 x 1000 is 12,000,000 bytes, 4,000,000 at 4), blanks unpacked (24 MiB),
// a declared SVG at 4 bytes a pixel (10000 x 10000 is 400,000,000), text unpacked and written
// again (6 MB each), a comment unpacked (64 MiB); the elements, the scans and a PNG's texts (64
// MiB unpacked) are beyond what any picture needs at any cap.
inline constexpr qint64 kCap = 8 * 1024 * 1024;

// The table: device, fifo and secret are paths an inner SVG refers to (a device, a FIFO, a file
// that must never be read). The damaged ones end before their pixels: cut short, or with a chunk
// that runs on past the file's end.
inline std::vector<Picture> pictures(const QByteArray& device, const QByteArray& fifo, const QByteArray& secret)
{
    const QByteArray deep = pngOfZeros(1000, 1000, 16);
    const qsizetype claimedHead = pngUpToAClaimedText(913'047'715).size();
    const auto cutToHalf = [](const QByteArray& b) { return b.left(b.size() / 2); };
    const QByteArray bomb = gzipWithBlanks(svgHead(20, 20), qint64(24) * 1024 * 1024,
                                           "<rect width='20' height='20' fill='#00ff00'/></svg>");
    return {
        {"nested SVG referring to a device", svgEmbedding(svgReferringTo(device)), Expected::Drawn},
        {"nested SVG referring to a FIFO", svgEmbedding(svgReferringTo(fifo)), Expected::Drawn},
        {"nested SVG referring to a file", svgEmbedding(svgReferringTo(secret)), Expected::Drawn},
        {"nested SVG referring to a file URL", svgEmbedding(svgReferringTo("file://" + secret)), Expected::Drawn},
        {"nested compressed SVG unpacking to 24 MiB", svgEmbedding(bomb), Expected::OverTheCap},
        {"nested 16-bit PNG of 1000 x 1000", svgEmbedding(deep, "image/png"), Expected::OverTheCap},
        {"16-bit PNG of 1000 x 1000", deep, Expected::OverTheCap},
        {"SVG declaring 10000 x 10000", svgDeclaring(10000, 10000), Expected::OverTheCap},
        {"nested SVG declaring 10000 x 10000", svgEmbedding(svgDeclaring(10000, 10000)), Expected::OverTheCap},
        {"compressed SVG unpacking to 6 MB of text", svgzOfText(), Expected::OverTheCap},
        {"SVG of 50,001 elements (its root and 50,000 groups)", svgOfElements(50'000), Expected::OverTheCap},
        {"progressive JPEG with one scan 3000 times", jpegRepeatingAScan(3000), Expected::OverTheCap},
        {"nested progressive JPEG with one scan 3000 times", svgEmbedding(jpegRepeatingAScan(3000), "image/jpeg"), Expected::OverTheCap},
        {"PNG of 1000 compressed texts of 64 KiB each", pngWithTexts(1000, 64 * 1024), Expected::OverTheCap},
        {"compressed SVG unpacking to a comment of 64 MiB", svgzOfLongComment(64), Expected::OverTheCap},
        {"PNG whose sixth text claims 913,047,715 bytes past its end (65,536 bytes)", pngTextPastItsEnd(),
         Expected::Damaged},
        {"the same cut a byte past that text's length and type", pngTextPastItsEnd().left(claimedHead + 1),
         Expected::Damaged},
        {"the same cut to 4,096 bytes", pngTextPastItsEnd().left(4096), Expected::Damaged},
        {"PNG cut to half", cutToHalf(written("png", 64, 48)), Expected::Damaged},
        {"JPEG cut to half", cutToHalf(written("jpeg", 64, 48)), Expected::Damaged},
        {"BMP cut to 900 bytes", written("bmp", 64, 48).left(900), Expected::Damaged},
        {"GIF cut to half", cutToHalf(gifOf(64, 48)), Expected::Damaged},
        {"GIF cut to 900 bytes", gifOf(64, 48).left(900), Expected::Damaged},
        {"TIFF of 3 pages cut inside its second", tiffOfPages(3, 64, 48).left(64 * 48 + 300), Expected::Damaged},
        {"icon holding the PNG whose sixth text claims 913,047,715 bytes past its end",
         icoHolding(pngTextPastItsEnd()), Expected::Damaged},
    };
}

// A normal PNG of RGBA at 8 bits a channel, w x h pixels all transparent black, whose picture data
// runs on past its rows with `zeroMiB` MiB of zeros: a few kilobytes a gigabyte, and a decoder
// that reads the data to its end works for seconds a gigabyte. The data is made by repeating one
// compressed mebibyte of zeros (each ends on a byte, after the zeros before it), so making it
// takes no time; its check sum at the end is wrong, which only its very end tells.
inline QByteArray pngRunningOnWithZeros(quint32 w, quint32 h, qint64 zeroMiB)
{
    z_stream zs{};
    if (deflateInit(&zs, 9) != Z_OK)
        return {};
    const QByteArray mib(1024 * 1024, '\0');
    auto flushed = [&](int flush) {
        QByteArray out;
        deflateAppend(zs, out, flush == Z_FINISH ? QByteArray() : mib, flush);
        return out;
    };
    const qint64 rowsMiB = (qint64(w) * 4 + 1) * h / mib.size() + 1;  // the rows: zeros too (filter none)
    QByteArray data = flushed(Z_SYNC_FLUSH);                          // (with the stream's header)
    const QByteArray more = flushed(Z_SYNC_FLUSH);                    // a mebibyte after zeros
    const qint64 repeats = std::max<qint64>(0, rowsMiB + zeroMiB - 2);
    data.reserve(data.size() + more.size() * repeats + 64);
    for (qint64 i = 0; i < repeats; ++i)
        data.append(more);
    data.append(flushed(Z_FINISH));
    deflateEnd(&zs);
    QByteArray png = pngHead(w, h, 8);
    constexpr qsizetype kChunk = 1 << 20;
    for (qsizetype at = 0; at < data.size(); at += kChunk)
        putPngChunk(png, "IDAT", data.mid(at, kChunk));
    putPngChunk(png, "IEND", {});
    return png;
}

}  // namespace quendra::test::hostile
