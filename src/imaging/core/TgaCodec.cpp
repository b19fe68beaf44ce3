// Truevision Targa. Read: colour-mapped, true-colour and grey pictures, raw or run-length encoded,
// 8, 15, 16, 24 and 32 bits, any origin. Written raw: colour-mapped 8 bits for the palette types,
// grey 8 bits, true colour 24 bits, or 32 bits for the types with alpha; top-left origin.
#include <QVector>

#include "imaging/core/CodecUtil.h"
#include "imaging/core/ImageCodecs.h"

namespace quendra::codecs {

using namespace detail;

namespace {
const QString kTgaSource = QStringLiteral("Imaging.TGA");

// Reads one colour as stored, blue first: 15 and 16 bits as five bits a channel with the top bit
// ignored, each scaled by 255 / 31 (16 gives 131), 32 bits with alpha, 8 bits as grey; any other
// depth reads nothing and gives 0.
QRgb readColour(Reader& r, int bits)
{
    switch (bits) {
    case 8: {
        const int v = r.u8();
        return qRgb(v, v, v);
    }
    case 15:
    case 16: {
        const int v = r.le16();
        const int cr = (v >> 10) & 31, cg = (v >> 5) & 31, cb = v & 31;
        return qRgb(cr * 255 / 31, cg * 255 / 31, cb * 255 / 31);
    }
    case 24: {
        const int cb = r.u8(), cg = r.u8(), cr = r.u8();
        return qRgb(cr, cg, cb);
    }
    case 32: {
        const int cb = r.u8(), cg = r.u8(), cr = r.u8(), a = r.u8();
        return qRgba(cr, cg, cb, a);
    }
    }
    return 0;
}

// The 18 bytes of the header, in their order (the origin's four bytes passed over).
struct Header {
    int idLen, cmType, type, cmFirst, cmLen, cmBits, w, h, bits, desc;
};
// Reads the fields in file order; callers check r.failed() before they use any of them.
Header readHeader(Reader& r)
{
    Header t{};
    t.idLen = r.u8();
    t.cmType = r.u8();
    t.type = r.u8();
    t.cmFirst = r.le16();
    t.cmLen = r.le16();
    t.cmBits = r.u8();
    r.skip(4);
    t.w = r.le16();
    t.h = r.le16();
    t.bits = r.u8();
    t.desc = r.u8();
    return t;
}
}  // namespace

bool hasTgaFooter(const QByteArray& d)
{
    // 44 bytes is the 18-byte header plus the 26-byte footer writeTga appends: two zero offsets
    // and the 18-byte signature with its closing zero.
    return d.size() >= 44 && d.endsWith(QByteArray("TRUEVISION-XFILE.\0", 18));
}

// Stricter than readTga's own checks: it also refuses a zero width or height, the descriptor's top
// two bits, and map fields that are not zero when the header says there is no map.
bool looksLikeTga(const QByteArray& d)
{
    // the header as writers fill it: a colour map only where one is said to be, the kinds, depths
    // and origin bits the format has, and the colour map and identification within the bytes
    Reader r(d);
    const auto [idLen, cmType, type, cmFirst, cmLen, cmBits, w, h, bits, desc] = readHeader(r);
    if (r.failed() || cmType > 1 || w == 0 || h == 0 || (desc & 0xC0) != 0)
        return false;
    // Types 9 to 11 are the run-length forms of 1 to 3; 4 to 8 and anything above 11 are refused.
    const int base = type >= 9 ? type - 8 : type;
    if (base < 1 || base > 3 || (type > 3 && type < 9) || type > 11)
        return false;
    if (base == 1 && (cmType != 1 || bits != 8))
        return false;
    if (base == 2 && !(bits == 15 || bits == 16 || bits == 24 || bits == 32))
        return false;
    if (base == 3 && bits != 8 && bits != 16)
        return false;
    if (cmType == 0 && (cmFirst != 0 || cmLen != 0 || !(cmBits == 0 || cmBits == 15 || cmBits == 16
                                                       || cmBits == 24 || cmBits == 32)))
        return false;
    if (cmType == 1 && (cmLen == 0 || cmLen > 256 + cmFirst || !(cmBits == 15 || cmBits == 16 || cmBits == 24
                                                                  || cmBits == 32)))
        return false;
    // The header, identification and colour map must leave at least one byte for pixels: with no
    // identification and a 256-entry 24-bit map, the data must be longer than 18 + 768 = 786
    // bytes.
    return 18 + idLen + qint64(cmLen) * ((cmBits + 7) / 8) < d.size();
}

QImage readTga(const QByteArray& data, ImagingError* err)
{
    auto fail = [&]() {
        if (err)
            *err = corrupt(kTgaSource);
        return QImage();
    };
    Reader r(data);
    const auto [idLen, cmType, type, cmFirst, cmLen, cmBits, w, h, bits, desc] = readHeader(r);
    if (r.failed() || cmType > 1)
        return fail();
    const bool rle = type >= 9;
    const int base = rle ? type - 8 : type;
    if (base < 1 || base > 3 || (type > 3 && type < 9) || type > 11)
        return fail();
    if (base == 1 && (cmType != 1 || bits != 8 || cmLen == 0 || cmLen > 256 + cmFirst))
        return fail();
    if (base == 2 && !(bits == 15 || bits == 16 || bits == 24 || bits == 32))
        return fail();
    if (base == 3 && bits != 8 && bits != 16)
        return fail();
    // A map is read through readColour even on true-colour and grey types, where it is only passed
    // over, so its depth must be one readColour takes.
    if (cmType == 1 && !(cmBits == 15 || cmBits == 16 || cmBits == 24 || cmBits == 32))
        return fail();
    // The claimed size is checked before the map or any pixel is read.
    if (!imaging::checkClaimedSize(w, h, err, kTgaSource))
        return {};
    r.skip(idLen);
    QVector<QRgb> palette;
    if (cmType == 1) {
        for (int i = 0; i < cmLen; ++i)
            palette.push_back(readColour(r, cmBits));
    }
    if (r.failed())
        return fail();
    // The picture is taken only when the file can fill it: raw pixels one by one, a run-length
    // packet at most 128 of them.
    const qint64 pixelBytes = base == 1 || (base == 3 && bits == 8) ? 1 : (bits + 7) / 8;
    const qint64 pixels = qint64(w) * h;
    const qint64 input = r.remaining();
    // Each raw pixel needs pixelBytes of input, and each run-length packet at least one header
    // byte and one pixel for up to 128 pixels. Example: 400 bytes left at 24 bits allow at most
    // (400 / 4 + 1) * 128 = 12,928 pixels packed, or 133 raw, so a 200 by 100 picture is refused
    // either way.
    if (rle ? (input / (1 + pixelBytes) + 1) * 128 < pixels : input / pixelBytes < pixels)
        return fail();

    // The descriptor's low four bits count alpha bits; only 16- and 32-bit true-colour pixels keep
    // them, while 16-bit grey always takes its second byte as alpha.
    const bool alphaBits = (desc & 0x0F) > 0 && (bits == 32 || bits == 16) && base != 3;
    QImage img;
    if (base == 1) {
        img = QImage(w, h, QImage::Format_Indexed8);
        if (!imaging::checkAllocated(img, err, kTgaSource))
            return {};
        // Map entries are placed from cmFirst on; indices they do not reach stay opaque black, and
        // entries that would fall at 256 or above are dropped.
        QVector<QRgb> table(256, qRgb(0, 0, 0));
        bool anyAlpha = false;
        for (int i = 0; i < cmLen && cmFirst + i < 256; ++i) {
            table[cmFirst + i] = cmBits == 32 ? palette[i] : (palette[i] | 0xff000000u);
            anyAlpha = anyAlpha || qAlpha(table[cmFirst + i]) != 255;
        }
        if (cmBits == 32 && !anyAlpha)
            for (auto& c : table)
                c |= 0xff000000u;
        img.setColorTable(table);
    } else if (base == 3 && bits == 8) {
        img = QImage(w, h, QImage::Format_Grayscale8);
    } else {
        img = QImage(w, h, alphaBits || (base == 3 && bits == 16) ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
    if (!imaging::checkAllocated(img, err, kTgaSource))
        return {};

    const bool topDown = desc & 0x20;
    const bool rightToLeft = desc & 0x10;
    const qint64 total = qint64(w) * h;
    qint64 n = 0;
    // The run state lives outside the loop, so a packet may run on past the end of a row into the
    // next.
    int runLeft = 0;
    bool runRepeat = false;
    QRgb runColour = 0;
    int runIndex = 0;
    // (the header's depth by value: not every compiler this builds with captures a structured binding)
    auto readPixel = [&, bits = bits](QRgb& colour, int& index) {
        if (base == 1 || (base == 3 && bits == 8)) {
            index = r.u8();
        } else if (base == 3) {
            const int g = r.u8(), a = r.u8();
            colour = qRgba(g, g, g, a);
        } else {
            colour = readColour(r, bits);
            if (!alphaBits)
                colour |= 0xff000000u;
        }
    };
    while (n < total) {
        QRgb colour = 0;
        int index = 0;
        if (rle) {
            if (runLeft == 0) {
                // With the top bit set one pixel is repeated, otherwise that many raw pixels
                // follow; the low seven bits hold the count less one, so 0x85 repeats one pixel
                // six times and 0x05 brings six raw pixels.
                const int hdr = r.u8();
                runRepeat = hdr & 0x80;
                runLeft = (hdr & 0x7F) + 1;
                if (runRepeat)
                    readPixel(runColour, runIndex);
            }
            if (runRepeat) {
                colour = runColour;
                index = runIndex;
            } else {
                readPixel(colour, index);
            }
            --runLeft;
        } else {
            readPixel(colour, index);
        }
        // Checked after every pixel, so input that ends early fails the whole picture instead of
        // returning it part filled.
        if (r.failed())
            return fail();
        const int px = int(n % w);
        const int py = int(n / w);
        const int x = rightToLeft ? w - 1 - px : px;
        // Pixels arrive in file order and by default the first row is the bottom one, so pixel 0
        // lands at y h - 1 unless descriptor bit 5 asks for top-down; bit 4 mirrors x.
        const int y = topDown ? py : h - 1 - py;
        if (img.format() == QImage::Format_Indexed8 || img.format() == QImage::Format_Grayscale8)
            img.scanLine(y)[x] = uchar(index);
        else
            reinterpret_cast<QRgb*>(img.scanLine(y))[x] = colour;
        ++n;
    }
    return img;
}

QByteArray writeTga(const QImage& in, ImageType t)
{
    QImage img;
    int type = 2, bits = 24;
    bool mapped = false;
    // Bilevel and both palette types become colour-mapped 8-bit indices, grey becomes type 3, and
    // 16-bit grey with alpha is written as 32-bit true colour with alpha.
    switch (t) {
    case ImageType::Bilevel:
    case ImageType::Palette8:
    case ImageType::Palette8Alpha:
        img = in.convertToFormat(QImage::Format_Indexed8);
        type = 1;
        bits = 8;
        mapped = true;
        break;
    case ImageType::Grey8:
        img = in.convertToFormat(QImage::Format_Grayscale8);
        type = 3;
        bits = 8;
        break;
    case ImageType::Rgb24: img = in.convertToFormat(QImage::Format_RGB32); break;
    case ImageType::Grey16Alpha:
    case ImageType::Rgba32:
        img = in.convertToFormat(QImage::Format_ARGB32);
        bits = 32;
        break;
    }
    if (img.isNull())
        return {};
    const int w = img.width(), h = img.height();
    const auto ct = mapped ? img.colorTable() : QVector<QRgb>();
    const bool mapAlpha = t == ImageType::Palette8Alpha;
    QByteArray out;
    out.reserve(18 + ct.size() * 4 + qsizetype(w) * h * (bits / 8));
    out.append(char(0));
    out.append(char(mapped ? 1 : 0));
    out.append(char(type));
    putLe16(out, 0);
    putLe16(out, mapped ? uint32_t(ct.size()) : 0);
    // Map entries take 32 bits, alpha included, only for Palette8Alpha; other mapped pictures
    // store 24-bit entries.
    out.append(char(mapped ? (mapAlpha ? 32 : 24) : 0));
    putLe16(out, 0);
    putLe16(out, 0);
    putLe16(out, uint32_t(w));
    putLe16(out, uint32_t(h));
    out.append(char(bits));
    // Bit 5 puts the origin at the top left, matching rows written from y 0 down; the low bits
    // claim 8 alpha bits for 32-bit pixels or an alpha-carrying map.
    out.append(char(0x20 | (bits == 32 || mapAlpha ? 8 : 0)));  // top-left origin, alpha bits
    for (QRgb c : ct) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        if (mapAlpha)
            out.append(char(qAlpha(c)));
    }
    for (int y = 0; y < h; ++y) {
        const uchar* s = img.constScanLine(y);
        // Indexed and grey rows hold one byte a pixel, so the first w bytes of each scanline are
        // the row and its padding is left out.
        if (bits == 8) {
            out.append(reinterpret_cast<const char*>(s), w);
            continue;
        }
        const QRgb* p = reinterpret_cast<const QRgb*>(s);
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(p[x])));
            out.append(char(qGreen(p[x])));
            out.append(char(qRed(p[x])));
            if (bits == 32)
                out.append(char(qAlpha(p[x])));
        }
    }
    // TGA 2.0 footer, so the file can be told by content
    putLe32(out, 0);
    putLe32(out, 0);
    out.append("TRUEVISION-XFILE.");
    out.append(char(0));
    return out;
}

}  // namespace quendra::codecs
