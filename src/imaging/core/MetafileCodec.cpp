// Windows metafiles that carry one bitmap. Pictures are written as a metafile holding a single
// stretched DIB record (WMF: META_STRETCHDIB, EMF: EMR_STRETCHDIBITS). On reading, the first
// bitmap record of the file is decoded; a metafile without a bitmap record (vector drawing) is
// not supported, since this program has no vector renderer for them.
#include "imaging/core/CodecUtil.h"
#include "imaging/core/ImageCodecs.h"

namespace quendra::codecs {

using namespace detail;

namespace {
const QString kWmfSource = QStringLiteral("Imaging.WMF");
const QString kEmfSource = QStringLiteral("Imaging.EMF");
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr uint32_t kSrcCopy = 0x00CC0020u;

// WMF record functions holding a DIB
constexpr int kMetaStretchDib = 0x0F43;
constexpr int kMetaDibStretchBlt = 0x0B41;
constexpr int kMetaDibBitBlt = 0x0940;
constexpr int kMetaSetDibToDev = 0x0D33;
constexpr int kMetaEof = 0x0000;

// EMF record types
constexpr uint32_t kEmrHeader = 1;
constexpr uint32_t kEmrEof = 14;
constexpr uint32_t kEmrBitBlt = 76;
constexpr uint32_t kEmrStretchBlt = 77;
constexpr uint32_t kEmrSetDiBitsToDevice = 80;
constexpr uint32_t kEmrStretchDiBits = 81;
constexpr uint32_t kEmfSignature = 0x464D4520u;

// Bytes of the file where they stand: a metafile's bitmap is as large as the picture, and is
// never copied on its way to the reader.
QByteArray view(const QByteArray& data, qsizetype at, qsizetype n)
{
    return QByteArray::fromRawData(data.constData() + at, n);
}

// Splits a packed DIB (header, colour table, bits) into its two parts, as views of its bytes.
bool splitPackedDib(const QByteArray& dib, QByteArray* info, QByteArray* bits)
{
    const qsizetype infoSize = dibInfoSize(dib);
    if (infoSize <= 0 || infoSize > dib.size())
        return false;
    *info = view(dib, 0, infoSize);
    *bits = view(dib, infoSize, dib.size() - infoSize);
    return true;
}
}  // namespace

bool looksLikeWmf(const QByteArray& d)
{
    if (d.size() < 18)
        return false;
    Reader r(d);
    if (r.le32() == kPlaceableKey)
        return d.size() >= 22 + 18;
    r.seek(0);
    const int type = r.le16();
    const int headerWords = r.le16();
    const int version = r.le16();
    return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0300 || version == 0x0100);
}

bool looksLikeEmf(const QByteArray& d)
{
    if (d.size() < 88)
        return false;
    Reader r(d);
    const uint32_t type = r.le32();
    r.seek(40);
    return type == kEmrHeader && r.le32() == kEmfSignature;
}

QImage readWmf(const QByteArray& data, ImagingError* err)
{
    auto fail = [&]() {
        if (err)
            *err = corrupt(kWmfSource);
        return QImage();
    };
    if (!looksLikeWmf(data))
        return fail();
    Reader r(data);
    qsizetype start = 0;
    if (r.le32() == kPlaceableKey)
        start = 22;
    r.seek(start + 2);
    const int headerWords = r.le16();
    r.seek(start + qsizetype(headerWords) * 2);
    while (!r.failed() && r.remaining() >= 6) {
        const qsizetype recStart = r.pos();
        const qint64 sizeWords = r.le32();
        const int function = r.le16();
        const qint64 recBytes = sizeWords * 2;
        if (r.failed() || sizeWords < 3 || recStart + recBytes > data.size())
            return fail();
        if (function == kMetaEof)
            break;
        qsizetype params = 0;  // bytes of fixed parameters before the DIB
        switch (function) {
        case kMetaStretchDib: params = 4 + 2 + 8 * 2; break;
        case kMetaDibStretchBlt: params = 4 + 8 * 2; break;
        case kMetaDibBitBlt: params = 4 + 6 * 2; break;
        case kMetaSetDibToDev: params = 2 + 8 * 2; break;
        default: break;
        }
        const qsizetype dibAt = recStart + 6 + params;
        if (params > 0 && dibAt + 40 <= recStart + recBytes) {
            QByteArray info, bits;
            const QByteArray dib = view(data, dibAt, recStart + recBytes - dibAt);
            if (!splitPackedDib(dib, &info, &bits))
                return fail();
            return decodeDib(info, bits, err, kWmfSource);
        }
        r.seek(recStart + recBytes);
    }
    return fail();
}

QByteArray writeWmf(const QImage& img, ImageType t, bool placeable)
{
    const int w = img.width(), h = img.height();
    if (w > 32767 || h > 32767)
        return {};  // WMF coordinates are 16-bit
    const Dib dib = makeDib(img, t);
    QByteArray dibBytes = dib.info + dib.bits;
    if (dibBytes.size() % 2)
        dibBytes.append(char(0));

    QByteArray records;
    auto record = [&](int function, const QByteArray& params) {
        putLe32(records, uint32_t(3 + params.size() / 2));
        putLe16(records, uint32_t(function));
        records.append(params);
    };
    QByteArray p;
    putLe16(p, 0);  // y, x: parameters go in reverse order
    putLe16(p, 0);
    record(0x020B, p);  // META_SETWINDOWORG
    p.clear();
    putLe16(p, uint32_t(h));
    putLe16(p, uint32_t(w));
    record(0x020C, p);  // META_SETWINDOWEXT
    p.clear();
    putLe32(p, kSrcCopy);
    putLe16(p, 0);  // DIB_RGB_COLORS
    putLe16(p, uint32_t(h));  // source height, width, y, x
    putLe16(p, uint32_t(w));
    putLe16(p, 0);
    putLe16(p, 0);
    putLe16(p, uint32_t(h));  // destination height, width, y, x
    putLe16(p, uint32_t(w));
    putLe16(p, 0);
    putLe16(p, 0);
    p.append(dibBytes);
    const uint32_t maxRecordWords = uint32_t(3 + p.size() / 2);
    record(kMetaStretchDib, p);
    record(kMetaEof, QByteArray());

    QByteArray out;
    if (placeable) {
        QByteArray ph;
        putLe32(ph, kPlaceableKey);
        putLe16(ph, 0);
        putLe16(ph, 0);
        putLe16(ph, 0);
        putLe16(ph, uint32_t(w));
        putLe16(ph, uint32_t(h));
        putLe16(ph, 96);  // logical units per inch: one unit a pixel at 96 DPI
        putLe32(ph, 0);
        uint16_t checksum = 0;
        for (int i = 0; i < 20; i += 2)
            checksum ^= uint16_t(uchar(ph[i]) | (uchar(ph[i + 1]) << 8));
        putLe16(ph, checksum);
        out.append(ph);
    }
    putLe16(out, 1);       // memory metafile
    putLe16(out, 9);       // header words
    putLe16(out, 0x0300);  // version
    putLe32(out, uint32_t(9 + records.size() / 2));
    putLe16(out, 0);  // objects
    putLe32(out, maxRecordWords);
    putLe16(out, 0);
    out.append(records);
    return out;
}

QImage readEmf(const QByteArray& data, ImagingError* err)
{
    auto fail = [&]() {
        if (err)
            *err = corrupt(kEmfSource);
        return QImage();
    };
    if (!looksLikeEmf(data))
        return fail();
    Reader r(data);
    while (!r.failed() && r.remaining() >= 8) {
        const qsizetype recStart = r.pos();
        const uint32_t type = r.le32();
        const qint64 size = r.le32();
        if (r.failed() || size < 8 || size % 4 || recStart + size > data.size())
            return fail();
        if (type == kEmrEof)
            break;
        qsizetype offsetsAt = -1;  // where offBmiSrc, cbBmiSrc, offBitsSrc, cbBitsSrc stand
        switch (type) {
        case kEmrStretchDiBits:
        case kEmrSetDiBitsToDevice: offsetsAt = 8 + 16 + 24; break;
        case kEmrBitBlt:
        case kEmrStretchBlt: offsetsAt = 8 + 16 + 16 + 4 + 8 + 24 + 4 + 4; break;
        default: break;
        }
        if (offsetsAt > 0 && offsetsAt + 16 <= size) {
            Reader o(data, recStart + offsetsAt);
            const qint64 offBmi = o.le32(), cbBmi = o.le32(), offBits = o.le32(), cbBits = o.le32();
            if (cbBmi > 0 && cbBits > 0) {
                if (offBmi + cbBmi > size || offBits + cbBits > size)
                    return fail();
                return decodeDib(view(data, recStart + offBmi, cbBmi), view(data, recStart + offBits, cbBits), err,
                                 kEmfSource);
            }
        }
        r.seek(recStart + size);
    }
    return fail();
}

QByteArray writeEmf(const QImage& img, ImageType t)
{
    const int w = img.width(), h = img.height();
    const Dib dib = makeDib(img, t);
    QByteArray info = dib.info;
    while (info.size() % 4)
        info.append(char(0));

    // EMR_STRETCHDIBITS
    QByteArray rec;
    const uint32_t fixed = 80;
    putLe32(rec, kEmrStretchDiBits);
    putLe32(rec, 0);  // size, set below
    putLe32(rec, 0);  // bounds
    putLe32(rec, 0);
    putLe32(rec, uint32_t(w - 1));
    putLe32(rec, uint32_t(h - 1));
    putLe32(rec, 0);  // xDest, yDest, xSrc, ySrc
    putLe32(rec, 0);
    putLe32(rec, 0);
    putLe32(rec, 0);
    putLe32(rec, uint32_t(w));  // cxSrc, cySrc
    putLe32(rec, uint32_t(h));
    putLe32(rec, fixed);
    putLe32(rec, uint32_t(info.size()));
    putLe32(rec, fixed + uint32_t(info.size()));
    putLe32(rec, uint32_t(dib.bits.size()));
    putLe32(rec, 0);  // DIB_RGB_COLORS
    putLe32(rec, kSrcCopy);
    putLe32(rec, uint32_t(w));  // cxDest, cyDest
    putLe32(rec, uint32_t(h));
    rec.append(info);
    rec.append(dib.bits);
    while (rec.size() % 4)
        rec.append(char(0));
    setLe32(rec, 4, uint32_t(rec.size()));

    QByteArray eof;
    putLe32(eof, kEmrEof);
    putLe32(eof, 20);
    putLe32(eof, 0);
    putLe32(eof, 16);
    putLe32(eof, 20);

    QByteArray head;
    const uint32_t headSize = 88;
    putLe32(head, kEmrHeader);
    putLe32(head, headSize);
    putLe32(head, 0);  // bounds in device units
    putLe32(head, 0);
    putLe32(head, uint32_t(w - 1));
    putLe32(head, uint32_t(h - 1));
    putLe32(head, 0);  // frame in 0.01 mm at 96 DPI
    putLe32(head, 0);
    putLe32(head, uint32_t(qint64(w) * 2540 / 96));
    putLe32(head, uint32_t(qint64(h) * 2540 / 96));
    putLe32(head, kEmfSignature);
    putLe32(head, 0x10000);
    putLe32(head, uint32_t(headSize + rec.size() + eof.size()));
    putLe32(head, 3);  // records
    putLe16(head, 1);  // handles (index 0 is reserved)
    putLe16(head, 0);
    putLe32(head, 0);  // description
    putLe32(head, 0);
    putLe32(head, 0);  // palette entries
    putLe32(head, 1000);  // reference device: 1000 x 1000 pixels at 96 DPI
    putLe32(head, 1000);
    putLe32(head, 265);
    putLe32(head, 265);
    return head + rec + eof;
}

}  // namespace quendra::codecs
