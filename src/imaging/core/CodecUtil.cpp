#include "imaging/core/CodecUtil.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <limits>
#include <zlib.h>

#include "imaging/ImagingTexts.h"

namespace quendra::codecs::detail {

qint64 inflatedUpTo(QByteArrayView data, int windowBits, qint64 limit)
{
    z_stream zs{};
    if (limit < 0 || inflateInit2(&zs, windowBits) != Z_OK)
        return 0;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = uInt(std::min<qsizetype>(data.size(), std::numeric_limits<uInt>::max()));
    Bytef out[16 * 1024];
    qint64 got = 0;
    while (got <= limit) {
        const uInt want = uInt(std::min<qint64>(sizeof out, limit + 1 - got));
        zs.next_out = out;
        zs.avail_out = want;
        const int rc = inflate(&zs, Z_NO_FLUSH);
        got += want - zs.avail_out;
        if (rc != Z_OK)  // the end, a fault, or no input left to go on with
            break;
    }
    inflateEnd(&zs);
    return got;
}

ImagingError corrupt(const QString& source)
{
    return ImagingError{imaging_errors::InvalidPicture, imaging::texts::notSupported(), source};
}

QByteArray packBits(const uchar* data, int n)
{
    QByteArray out;
    out.reserve(n + n / 64 + 2);
    int i = 0;
    while (i < n) {
        // a run of at least 3 equal bytes is packed; shorter repeats go into literals
        int run = 1;
        while (i + run < n && run < 128 && data[i + run] == data[i])
            ++run;
        if (run >= 3) {
            out.append(char(1 - run));
            out.append(char(data[i]));
            i += run;
            continue;
        }
        int start = i;
        int len = 0;
        while (i < n && len < 128) {
            if (i + 2 < n && data[i] == data[i + 1] && data[i] == data[i + 2])
                break;
            ++i;
            ++len;
        }
        out.append(char(len - 1));
        out.append(reinterpret_cast<const char*>(data + start), len);
    }
    return out;
}

bool unpackBits(Reader& in, uchar* out, int n)
{
    int o = 0;
    while (o < n) {
        if (!in.has(1))
            return false;
        const int8_t h = int8_t(in.u8());
        if (h >= 0) {
            const int cnt = h + 1;
            if (!in.has(cnt))
                return false;
            for (int k = 0; k < cnt; ++k) {
                const uint8_t v = in.u8();
                if (o < n)
                    out[o++] = v;
            }
        } else if (h != -128) {
            const int cnt = 1 - h;
            const uint8_t v = in.u8();
            if (in.failed())
                return false;
            for (int k = 0; k < cnt && o < n; ++k)
                out[o++] = v;
        }
    }
    return true;
}

Dib makeDib(const QImage& img, ImageType t)
{
    Dib dib;
    QImage src = img;
    int bpp = 24;
    QVector<QRgb> table;
    switch (t) {
    case ImageType::Bilevel:
        bpp = 1;
        src = img.convertToFormat(QImage::Format_Mono);
        table = src.colorTable();
        break;
    case ImageType::Palette8:
    case ImageType::Palette8Alpha:
        bpp = 8;
        src = img.convertToFormat(QImage::Format_Indexed8);
        table = src.colorTable();
        break;
    case ImageType::Grey8:
        bpp = 8;
        src = img.convertToFormat(QImage::Format_Grayscale8);
        for (int i = 0; i < 256; ++i)
            table.push_back(qRgb(i, i, i));
        break;
    case ImageType::Rgb24: bpp = 24; src = img.convertToFormat(QImage::Format_RGB32); break;
    case ImageType::Grey16Alpha:
    case ImageType::Rgba32: bpp = 32; src = img.convertToFormat(QImage::Format_ARGB32); break;
    }
    const int w = src.width();
    const int h = src.height();
    const int stride = ((w * bpp + 31) / 32) * 4;
    QByteArray& info = dib.info;
    putLe32(info, 40);
    putLe32(info, uint32_t(w));
    putLe32(info, uint32_t(h));
    putLe16(info, 1);
    putLe16(info, uint32_t(bpp));
    putLe32(info, 0);  // BI_RGB
    putLe32(info, uint32_t(stride * h));
    putLe32(info, 3780);  // 96 DPI
    putLe32(info, 3780);
    putLe32(info, uint32_t(table.size()));
    putLe32(info, 0);
    for (QRgb c : table) {
        info.append(char(qBlue(c)));
        info.append(char(qGreen(c)));
        info.append(char(qRed(c)));
        info.append(char(0));
    }
    QByteArray& bits = dib.bits;
    bits.resize(qsizetype(stride) * h, 0);
    for (int y = 0; y < h; ++y) {
        uchar* row = reinterpret_cast<uchar*>(bits.data()) + qsizetype(h - 1 - y) * stride;
        const uchar* s = src.constScanLine(y);
        if (bpp == 1) {
            memcpy(row, s, size_t((w + 7) / 8));
        } else if (bpp == 8) {
            memcpy(row, s, size_t(w));
        } else {
            const QRgb* p = reinterpret_cast<const QRgb*>(s);
            for (int x = 0; x < w; ++x) {
                if (bpp == 24) {
                    row[x * 3] = uchar(qBlue(p[x]));
                    row[x * 3 + 1] = uchar(qGreen(p[x]));
                    row[x * 3 + 2] = uchar(qRed(p[x]));
                } else {
                    row[x * 4] = uchar(qBlue(p[x]));
                    row[x * 4 + 1] = uchar(qGreen(p[x]));
                    row[x * 4 + 2] = uchar(qRed(p[x]));
                    row[x * 4 + 3] = uchar(qAlpha(p[x]));
                }
            }
        }
    }
    return dib;
}

qsizetype dibInfoSize(const QByteArray& d)
{
    Reader r(d);
    const uint32_t hs = r.le32();
    if (r.failed())
        return -1;
    if (hs == 12) {  // OS/2 core header: 3-byte colour entries
        r.skip(6);
        const int bpp = r.le16();
        if (r.failed())
            return -1;
        return 12 + (bpp <= 8 ? (qsizetype(1) << bpp) * 3 : 0);
    }
    if (hs < 40 || hs > 1024)
        return -1;
    r.seek(14);
    const int bpp = r.le16();
    const uint32_t comp = r.le32();
    r.seek(32);
    uint32_t used = r.le32();
    if (r.failed())
        return -1;
    if (bpp <= 8 && used == 0)
        used = 1u << bpp;
    if (used > 256)
        return -1;
    qsizetype size = hs + qsizetype(used) * 4;
    if (hs == 40 && (comp == 3 || comp == 6))  // BI_BITFIELDS masks follow a plain header
        size += comp == 3 ? 12 : 16;
    return size;
}

namespace {
// Pieces of bytes read as one file, none of them copied.
class JoinedBytes : public QIODevice {
public:
    explicit JoinedBytes(QList<QByteArray> parts) : parts_(std::move(parts))
    {
        for (const QByteArray& p : parts_)
            size_ += p.size();
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return size_; }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        qint64 at = pos();
        qint64 done = 0;
        for (const QByteArray& p : parts_) {
            if (done == max)
                break;
            if (at >= p.size()) {
                at -= p.size();
                continue;
            }
            const qint64 n = std::min<qint64>(p.size() - at, max - done);
            memcpy(out + done, p.constData() + at, size_t(n));
            done += n;
            at = 0;
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QList<QByteArray> parts_;
    qint64 size_ = 0;
};

// True when a run-length encoded DIB's data reaches its end-of-bitmap mark, or fills every pixel
// of its w x h before its bytes end: a writer may leave the mark out after its last row (the
// reader stops there with every row drawn), but data that stops inside a row or before the last
// one leaves the rest blank. A run or a move past a row's end counts up to that end only.
bool rleComplete(const QByteArray& bits, bool fourBit, qint64 w, qint64 h)
{
    Reader r(bits);
    qint64 x = 0;
    qint64 y = 0;  // rows as stored (from the bottom)
    const auto filled = [&] { return y >= h || (y == h - 1 && x >= w); };
    while (r.has(2) && !filled()) {
        const int count = r.u8();
        const int code = r.u8();
        if (count > 0) {
            x += count;
            continue;
        }
        if (code == 0) {  // end of a row
            x = 0;
            ++y;
        } else if (code == 1) {
            return true;
        } else if (code == 2) {  // a move right and up
            if (!r.has(2))
                return false;
            x += r.u8();
            y += r.u8();
        } else {  // `code` pixels as they stand, padded to a word
            const int bytes = ((fourBit ? (code + 1) / 2 : code) + 1) / 2 * 2;
            if (!r.has(bytes))
                return false;
            r.skip(bytes);
            x += code;
        }
    }
    return filled();
}
}  // namespace

bool dibBitsComplete(const QByteArray& info, const QByteArray& bits, qint64 w, qint64 h)
{
    Reader r(info);
    const uint32_t hs = r.le32();
    int bpp = 0;
    uint32_t comp = 0;
    if (hs == 12) {
        r.seek(10);
        bpp = r.le16();
    } else {
        r.seek(14);
        bpp = r.le16();
        comp = r.le32();
    }
    if (r.failed())
        return false;
    if (comp == 1 || comp == 2)  // RLE8, RLE4
        return rleComplete(bits, comp == 2, w, h);
    if (comp != 0 && comp != 3 && comp != 6)
        return true;  // embedded JPEG or PNG: their own readers tell a truncated stream
    if (bpp <= 0 || w <= 0)
        return false;
    // (compared by division: the sides a header claims may multiply past 64 bits)
    const qint64 stride = (w * bpp + 31) / 32 * 4;
    return h <= qint64(bits.size()) / stride;
}

QImage decodeDib(const QByteArray& info, const QByteArray& bits, ImagingError* err, const QString& source)
{
    Reader r(info);
    const uint32_t hs = r.le32();
    qint64 w = 0, h = 0;
    if (hs == 12) {
        w = r.le16();
        h = int16_t(r.le16());
    } else {
        w = int32_t(r.le32());
        h = int32_t(r.le32());
    }
    if (r.failed() || hs < 12) {
        if (err)
            *err = corrupt(source);
        return {};
    }
    if (!imaging::checkClaimedSize(w, h < 0 ? -h : h, err, source))
        return {};
    if (!dibBitsComplete(info, bits, w, h < 0 ? -h : h)) {
        if (err)
            *err = corrupt(source);
        return {};
    }
    // the BMP reader is given the DIB behind a file header as it stands: the bits are not copied
    QByteArray head;
    head.append("BM");
    putLe32(head, uint32_t(14 + info.size() + bits.size()));
    putLe32(head, 0);
    putLe32(head, uint32_t(14 + info.size()));
    JoinedBytes file({head, info, bits});
    file.open(QIODevice::ReadOnly);
    QImageReader reader(&file, "bmp");
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    QImage img;
    if (!reader.read(&img)) {
        if (err)
            *err = corrupt(source);
        return {};
    }
    return img;
}

}  // namespace quendra::codecs::detail
