// Photoshop documents: only the flattened composite image is read and written; layers, masks and
// image resources are skipped on reading and left empty on writing. Read: bitmap, grey, indexed,
// RGB and CMYK modes in 1, 8 or 16 bits, raw or PackBits, with an alpha channel when present.
#include <QVector>

#include "imaging/core/CodecUtil.h"
#include "imaging/core/ImageCodecs.h"
#include "imaging/ImagingTexts.h"

namespace quendra::codecs {

using namespace detail;

namespace {
const QString kPsdSource = QStringLiteral("Imaging.PSD");
enum Mode { Bitmap = 0, Grey = 1, Indexed = 2, Rgb = 3, Cmyk = 4 };
}  // namespace

bool looksLikePsd(const QByteArray& d)
{
    return d.size() >= 26 && d.startsWith("8BPS") && uchar(d[4]) == 0 && uchar(d[5]) == 1;
}

QImage readPsd(const QByteArray& data, ImagingError* err)
{
    auto fail = [&]() {
        if (err)
            *err = corrupt(kPsdSource);
        return QImage();
    };
    if (!looksLikePsd(data))
        return fail();
    Reader r(data, 12);
    const int channels = r.be16();
    const qint64 h = r.be32();
    const qint64 w = r.be32();
    const int depth = r.be16();
    const int mode = r.be16();
    if (r.failed() || channels < 1 || channels > 56)
        return fail();
    if (!(depth == 1 || depth == 8 || depth == 16))
        return fail();
    if (!imaging::checkClaimedSize(w, h, err, kPsdSource))
        return {};
    int colourChannels = 0;
    switch (mode) {
    case Bitmap: colourChannels = 1; if (depth != 1) return fail(); break;
    case Grey: colourChannels = 1; break;
    case Indexed: colourChannels = 1; if (depth != 8) return fail(); break;
    case Rgb: colourChannels = 3; break;
    case Cmyk: colourChannels = 4; break;
    default: return fail();
    }
    // 1-bit samples exist only in bitmap mode; the other modes read whole bytes per sample.
    if (depth == 1 && mode != Bitmap)
        return fail();
    if (channels < colourChannels)
        return fail();
    const bool alpha = channels > colourChannels && mode != Bitmap && mode != Indexed;

    const uint32_t modeLen = r.be32();
    QVector<QRgb> palette;
    if (mode == Indexed) {
        if (modeLen < 768)
            return fail();
        const qsizetype at = r.pos();
        for (int i = 0; i < 256; ++i) {
            Reader pr(data, at);
            pr.skip(i);
            const int cr = pr.u8();
            pr.skip(255);
            const int cg = pr.u8();
            pr.skip(255);
            const int cb = pr.u8();
            palette.push_back(qRgb(cr, cg, cb));
        }
    }
    r.skip(modeLen);
    r.skip(r.be32());  // image resources
    r.skip(r.be32());  // layers and masks
    const int compression = r.be16();
    if (r.failed() || compression > 1)
        return fail();

    const int used = colourChannels + (alpha ? 1 : 0);
    const qsizetype rowBytes = (w * depth + 7) / 8;
    const qint64 planeBytes = qint64(rowBytes) * h;
    // The file must hold the data that could fill the picture. Nothing of the channels is held
    // beside the picture: each row of each channel is read where it stands (unpacked into one row
    // when packed) and goes straight into the picture's row, so a 16-bit picture takes no more
    // memory than an 8-bit one.
    const qsizetype dataAt = r.pos();
    QVector<qint64> rowAt(used);  // where the next row of each channel starts
    QVector<uint16_t> lengths;
    if (compression == 0) {
        if (!r.has(planeBytes * used))
            return fail();
        for (int c = 0; c < used; ++c)
            rowAt[c] = dataAt + c * planeBytes;
    } else {
        // the table of packed row lengths for every channel comes first
        if (!r.has(qint64(channels) * h * 2))
            return fail();
        lengths.resize(qsizetype(used) * h);
        qint64 packedTotal = 0;
        for (qsizetype i = 0; i < lengths.size(); ++i) {
            if (i % h == 0)
                rowAt[i / h] = dataAt + qint64(channels) * h * 2 + packedTotal;
            lengths[i] = r.be16();
            packedTotal += lengths[i];
        }
        // a PackBits row needs two bytes for every 128 bytes it unpacks to
        if (r.failed() || !r.has(qint64(channels) * h * 2 - qint64(used) * h * 2 + packedTotal) ||
            packedTotal < planeBytes / 64)
            return fail();
    }

    QImage img;
    if (mode == Bitmap) {
        img = QImage(int(w), int(h), QImage::Format_Mono);
        // in PSD bitmaps a set bit is black
        if (imaging::checkAllocated(img, err, kPsdSource))
            img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    } else if (mode == Indexed || (mode == Grey && !alpha)) {
        img = QImage(int(w), int(h), mode == Indexed ? QImage::Format_Indexed8 : QImage::Format_Grayscale8);
        if (mode == Indexed && !img.isNull())
            img.setColorTable(palette);
    } else {
        img = QImage(int(w), int(h), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
    if (!imaging::checkAllocated(img, err, kPsdSource))
        return {};

    // one row of every used channel: where it stands in the file, or unpacked here
    QVector<QByteArray> unpacked(compression == 0 ? 0 : used);
    for (QByteArray& row : unpacked)
        row.resize(rowBytes);
    QVector<const uchar*> row(used);
    for (qint64 y = 0; y < h; ++y) {
        for (int c = 0; c < used; ++c) {
            if (compression == 0) {
                row[c] = reinterpret_cast<const uchar*>(data.constData()) + rowAt[c];
                rowAt[c] += rowBytes;
                continue;
            }
            const uint16_t len = lengths[c * h + y];
            Reader pr(data, rowAt[c]);
            if (!pr.has(len))
                return fail();
            const QByteArray packed = QByteArray::fromRawData(pr.ptr(), len);
            Reader rowReader(packed);
            uchar* out = reinterpret_cast<uchar*>(unpacked[c].data());
            if (!unpackBits(rowReader, out, int(rowBytes)))
                return fail();
            row[c] = out;
            rowAt[c] += len;
        }
        const auto sample = [&](int c, qint64 x) -> int { return depth == 16 ? row[c][x * 2] : row[c][x]; };
        uchar* dst = img.scanLine(int(y));
        if (mode == Bitmap) {
            memcpy(dst, row[0], size_t(rowBytes));
            continue;
        }
        if (mode == Indexed || (mode == Grey && !alpha)) {
            for (qint64 x = 0; x < w; ++x)
                dst[x] = uchar(sample(0, x));
            continue;
        }
        QRgb* px = reinterpret_cast<QRgb*>(dst);
        for (qint64 x = 0; x < w; ++x) {
            int cr, cg, cb;
            if (mode == Grey) {
                cr = cg = cb = sample(0, x);
            } else if (mode == Rgb) {
                cr = sample(0, x);
                cg = sample(1, x);
                cb = sample(2, x);
            } else {  // CMYK is stored inverted: 255 means no ink
                const int k = sample(3, x);
                cr = sample(0, x) * k / 255;
                cg = sample(1, x) * k / 255;
                cb = sample(2, x) * k / 255;
            }
            const int a = alpha ? sample(colourChannels, x) : 255;
            px[x] = qRgba(cr, cg, cb, a);
        }
    }
    return img;
}

QByteArray writePsd(const QImage& in, ImageType t)
{
    QImage img;
    int mode = Rgb, depth = 8, channels = 3;
    switch (t) {
    case ImageType::Bilevel:
        img = in.convertToFormat(QImage::Format_Mono);
        mode = Bitmap;
        depth = 1;
        channels = 1;
        break;
    case ImageType::Palette8:
        img = in.convertToFormat(QImage::Format_Indexed8);
        mode = Indexed;
        channels = 1;
        break;
    case ImageType::Grey8:
        img = in.convertToFormat(QImage::Format_Grayscale8);
        mode = Grey;
        channels = 1;
        break;
    case ImageType::Grey16Alpha:
        img = in.convertToFormat(QImage::Format_ARGB32);
        mode = Grey;
        channels = 2;
        break;
    case ImageType::Rgb24: img = in.convertToFormat(QImage::Format_RGB32); break;
    case ImageType::Palette8Alpha:
    case ImageType::Rgba32:
        img = in.convertToFormat(QImage::Format_ARGB32);
        channels = 4;
        break;
    }
    if (img.isNull())
        return {};
    const int w = img.width(), h = img.height();
    QByteArray out;
    out.append("8BPS");
    putBe16(out, 1);
    out.append(QByteArray(6, 0));
    putBe16(out, uint32_t(channels));
    putBe32(out, uint32_t(h));
    putBe32(out, uint32_t(w));
    putBe16(out, uint32_t(depth));
    putBe16(out, uint32_t(mode));
    if (mode == Indexed) {
        putBe32(out, 768);
        const auto ct = img.colorTable();
        for (int comp = 0; comp < 3; ++comp)
            for (int i = 0; i < 256; ++i) {
                const QRgb c = i < ct.size() ? ct[i] : qRgb(0, 0, 0);
                out.append(char(comp == 0 ? qRed(c) : comp == 1 ? qGreen(c) : qBlue(c)));
            }
    } else {
        putBe32(out, 0);
    }
    putBe32(out, 0);  // image resources
    putBe32(out, 0);  // layers and masks

    const int rowBytes = (w * depth + 7) / 8;
    QByteArray row(rowBytes, 0);
    QVector<QByteArray> packed;
    packed.reserve(qsizetype(channels) * h);
    bool monoInverted = false;
    if (mode == Bitmap) {
        const auto ct = img.colorTable();
        monoInverted = ct.size() >= 2 && qGray(ct[0]) < qGray(ct[1]);  // index 0 is the dark one
    }
    for (int c = 0; c < channels; ++c) {
        for (int y = 0; y < h; ++y) {
            uchar* r = reinterpret_cast<uchar*>(row.data());
            const uchar* s = img.constScanLine(y);
            if (mode == Bitmap) {
                for (int i = 0; i < rowBytes; ++i)
                    r[i] = monoInverted ? uchar(~s[i]) : s[i];
            } else if (mode == Indexed || (mode == Grey && channels == 1)) {
                memcpy(r, s, size_t(w));
            } else {
                const QRgb* p = reinterpret_cast<const QRgb*>(s);
                for (int x = 0; x < w; ++x) {
                    if (mode == Grey)
                        r[x] = uchar(c == 0 ? qRed(p[x]) : qAlpha(p[x]));
                    else
                        r[x] = uchar(c == 0 ? qRed(p[x]) : c == 1 ? qGreen(p[x]) : c == 2 ? qBlue(p[x]) : qAlpha(p[x]));
                }
            }
            packed.push_back(packBits(r, rowBytes));
        }
    }
    bool fits = true;  // packed row lengths are 16-bit numbers
    for (const auto& p : packed)
        fits = fits && p.size() <= 0xFFFF;
    if (fits) {
        putBe16(out, 1);  // PackBits
        for (const auto& p : packed)
            putBe16(out, uint32_t(p.size()));
        for (const auto& p : packed)
            out.append(p);
        return out;
    }
    putBe16(out, 0);  // raw rows
    for (const auto& p : packed) {
        QByteArray raw(rowBytes, 0);
        Reader pr(p);
        unpackBits(pr, reinterpret_cast<uchar*>(raw.data()), rowBytes);
        out.append(raw);
    }
    return out;
}

}  // namespace quendra::codecs
