// ZSoft PCX: run-length encoded planes. Read: 1 bit in 1 to 4 planes, 2, 4 and 8 bits in one plane
// (with the 256-entry palette at the end of the file when present), 8 bits in 3 or 4 planes.
// Written: 1 bit mono, 8 bits with palette, 24 bits in three planes, 32 bits in four planes.
#include <QVector>
#include <algorithm>
#include <cstring>
#include <new>

#include "imaging/core/CodecUtil.h"
#include "imaging/core/ImageCodecs.h"
#include "imaging/ImagingTexts.h"

namespace quendra::codecs {

using namespace detail;

namespace {
const QString kSource = QStringLiteral("Imaging.PCX");

QRgb egaColour(int i)
{
    static const QRgb ega[16] = {qRgb(0, 0, 0),     qRgb(0, 0, 170),     qRgb(0, 170, 0),   qRgb(0, 170, 170),
                                 qRgb(170, 0, 0),   qRgb(170, 0, 170),   qRgb(170, 85, 0),  qRgb(170, 170, 170),
                                 qRgb(85, 85, 85),  qRgb(85, 85, 255),   qRgb(85, 255, 85), qRgb(85, 255, 255),
                                 qRgb(255, 85, 85), qRgb(255, 85, 255),  qRgb(255, 255, 85), qRgb(255, 255, 255)};
    return ega[i & 15];
}
}  // namespace

// Checks only the fixed 128-byte header: byte 0 must be 0x0A, the version must be 0, 2, 3, 4 or 5,
// the encoding 0 or 1, the bits 1, 2, 4 or 8, and the planes 1 to 4. readPcx checks this again and
// then narrows which mixes of bits and planes it accepts.
bool looksLikePcx(const QByteArray& d)
{
    if (d.size() < 128 || uchar(d[0]) != 0x0A)
        return false;
    const int version = uchar(d[1]);
    const int enc = uchar(d[2]);
    const int bpp = uchar(d[3]);
    const int planes = uchar(d[65]);
    return (version == 0 || version == 2 || version == 3 || version == 4 || version == 5) && enc <= 1 &&
           (bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8) && planes >= 1 && planes <= 4;
}

// Reads the header and checks its sizes against the memory cap and against the bytes that follow.
// It then chooses a palette and unpacks one line at a time into the picture, so the file's pixels
// are never held whole beside it.
QImage readPcx(const QByteArray& data, ImagingError* err)
{
    auto fail = [&]() {
        if (err)
            *err = corrupt(kSource);
        return QImage();
    };
    if (!looksLikePcx(data))
        return fail();
    Reader r(data);
    r.seek(1);
    const int version = r.u8();
    const int enc = r.u8();
    const int bpp = r.u8();
    // The window's corners are inclusive: xmin 0 and xmax 639 give a width of 640.
    const int xmin = r.le16(), ymin = r.le16(), xmax = r.le16(), ymax = r.le16();
    r.seek(16);
    // The header's 16-colour palette of 48 bytes starts at byte 16. It is used only for pictures
    // of fewer than 8 bits in one plane.
    QVector<QRgb> headerPal(16);
    for (int i = 0; i < 16; ++i) {
        const int cr = r.u8(), cg = r.u8(), cb = r.u8();
        headerPal[i] = qRgb(cr, cg, cb);
    }
    r.seek(65);
    const int planes = r.u8();
    const int bytesPerLine = r.le16();
    if (r.failed() || xmax < xmin || ymax < ymin)
        return fail();
    const int w = xmax - xmin + 1;
    const int h = ymax - ymin + 1;
    if (!imaging::checkClaimedSize(w, h, err, kSource))
        return {};
    // One plane's line must hold w * bpp bits. For example, w = 100 at 1 bit needs at least 13
    // bytes (104 bits); a line length of zero is refused as well.
    if (qint64(bytesPerLine) * 8 < qint64(w) * bpp || bytesPerLine == 0)
        return fail();
    const bool supported = (bpp == 1 && planes <= 4) || (planes == 1 && (bpp == 2 || bpp == 4 || bpp == 8)) ||
                           (bpp == 8 && (planes == 3 || planes == 4));
    if (!supported)
        return fail();

    // The header's line length is checked against the memory cap and against what the data can
    // hold before anything is decoded: a short file claiming huge lines fails at once. The lines
    // are then unpacked one at a time straight into the picture (nothing of the file is held
    // beside it); runs may cross line ends in files from some writers, so a run goes on into the
    // next line.
    const qint64 lineBytes = qint64(bytesPerLine) * planes;
    // Counts every plane of every line. For example, 8 bits in 3 planes with 640 bytes a line and
    // h = 480 gives 1920 * 480 = 921600 bytes.
    const qint64 total = lineBytes * h;
    if (total > imaging::maxPictureBytes()) {
        if (err)
            *err = ImagingError{imaging_errors::OutOfMemory, imaging::texts::tooLarge(), kSource};
        return {};
    }
    // These are the bytes after the header. Raw data must cover the total. For encoded data, at
    // most input / 2 + 1 runs can exist, so 100 bytes can unpack to at most 51 * 63 = 3213 bytes.
    const qint64 input = qint64(data.size()) - 128;
    // a run of two bytes gives at most 63 bytes
    if (enc == 0 ? input < total : (input / 2 + 1) * 63 < total)
        return fail();
    // Only encoded files need a line buffer; a raw line is read where it stands in data.
    QByteArray unpacked(enc == 0 ? 0 : qsizetype(lineBytes), 0);
    // These values are kept between calls to nextLine, so the part of a run past one line's end
    // goes into the next line.
    int runLeft = 0;
    uint8_t runValue = 0;
    r.seek(128);
    // Returns lineBytes bytes of the next line, or null once the data runs out. An encoded line
    // lives in `unpacked` and is overwritten by the next call.
    const auto nextLine = [&]() -> const uchar* {
        if (enc == 0) {
            const auto* line = reinterpret_cast<const uchar*>(r.ptr());
            r.skip(lineBytes);
            return r.failed() ? nullptr : line;
        }
        uchar* out = reinterpret_cast<uchar*>(unpacked.data());
        qint64 o = 0;
        while (o < lineBytes) {
            if (runLeft == 0) {
                if (!r.has(1))
                    return nullptr;
                uint8_t c = r.u8();
                int count = 1;
                // A byte with its top two bits set is a count (its low six bits) followed by the
                // value. Any other byte is a single literal. For example, 0xC5 0x20 gives five
                // bytes of 0x20; a count of 0 gives nothing.
                if ((c & 0xC0) == 0xC0) {
                    count = c & 0x3F;
                    if (!r.has(1))
                        return nullptr;
                    c = r.u8();
                }
                runLeft = count;
                runValue = c;
                continue;
            }
            // Only what fits in this line is written; the rest of the run stays in runLeft.
            const qint64 n = std::min<qint64>(runLeft, lineBytes - o);
            memset(out + o, runValue, size_t(n));
            o += n;
            runLeft -= int(n);
        }
        return out;
    };

    QImage img;
    // Each line holds its planes one after another, each bytesPerLine long: red, green, blue, and
    // alpha when there is a fourth. Pixel x of plane p is at line[p * bytesPerLine + x].
    if (bpp == 8 && planes >= 3) {
        img = QImage(w, h, planes == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (!imaging::checkAllocated(img, err, kSource))
            return {};
        for (int y = 0; y < h; ++y) {
            const uchar* line = nextLine();
            if (!line)
                return fail();
            QRgb* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const int a = planes == 4 ? line[3 * bytesPerLine + x] : 255;
                dst[x] = qRgba(line[x], line[bytesPerLine + x], line[2 * bytesPerLine + x], a);
            }
        }
        return img;
    }
    img = QImage(w, h, QImage::Format_Indexed8);
    if (!imaging::checkAllocated(img, err, kSource))
        return {};
    QVector<QRgb> pal;
    if (bpp == 8) {
        // the 256-colour palette: 0x0C then 768 bytes at the very end
        if (data.size() >= 769 + 128 && uchar(data[data.size() - 769]) == 0x0C && version >= 5) {
            Reader pr(data, data.size() - 768);
            for (int i = 0; i < 256; ++i) {
                const int cr = pr.u8(), cg = pr.u8(), cb = pr.u8();
                pal.push_back(qRgb(cr, cg, cb));
            }
        } else {
            for (int i = 0; i < 256; ++i)
                pal.push_back(qRgb(i, i, i));
        }
    } else {
        // For example, 1 bit in 4 planes gives 16 colours, and 2 bits in 1 plane gives 4.
        const int colours = 1 << (bpp * planes);
        // The header palette counts as blank when its first two entries are equal. A blank
        // two-colour palette becomes black and white. A blank one, or any in a version 3 file,
        // becomes the fixed 16-colour table.
        const bool headerBlank = headerPal[0] == headerPal[1];
        for (int i = 0; i < colours; ++i) {
            if (colours == 2 && headerBlank)
                pal.push_back(i ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            else if (headerBlank || version == 3)
                pal.push_back(egaColour(i));
            else
                pal.push_back(headerPal[i]);
        }
    }
    img.setColorTable(pal);
    for (int y = 0; y < h; ++y) {
        const uchar* line = nextLine();
        if (!line)
            return fail();
        uchar* dst = img.scanLine(y);
        for (int x = 0; x < w; ++x) {
            int v = 0;
            if (bpp == 8) {
                v = line[x];
            } else {
                // Plane p adds bits p * bpp and up to the value. Within a plane the field is read
                // most significant bit first. For example, bpp 1 and x = 10 read byte 1 shifted
                // right by 8 - 1 - 2 = 5.
                for (int p = 0; p < planes; ++p) {
                    const uchar* pl = line + p * bytesPerLine;
                    const int bit = x * bpp;
                    const int b = (pl[bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
                    v |= b << (p * bpp);
                }
            }
            dst[x] = uchar(v < pal.size() ? v : 0);
        }
    }
    // A picture of 1 bit in one plane is handed back as a one-bit picture.
    if (bpp == 1 && planes == 1)
        return img.convertToFormat(QImage::Format_Mono);
    return img;
}

// The asked type decides the bits and planes written. Palette types are written as 8-bit indexed,
// both grey types as 8-bit grey, and Rgb24 and Rgba32 as 3 or 4 planes of 8 bits.
QByteArray writePcx(const QImage& in, ImageType t)
{
    QImage img;
    int bpp = 8, planes = 1;
    switch (t) {
    case ImageType::Bilevel: img = in.convertToFormat(QImage::Format_Mono); bpp = 1; break;
    case ImageType::Palette8:
    case ImageType::Palette8Alpha: img = in.convertToFormat(QImage::Format_Indexed8); break;
    case ImageType::Grey8:
    case ImageType::Grey16Alpha: img = imaging::toType(in, ImageType::Grey8); break;
    case ImageType::Rgb24: img = in.convertToFormat(QImage::Format_RGB32); planes = 3; break;
    case ImageType::Rgba32: img = in.convertToFormat(QImage::Format_ARGB32); planes = 4; break;
    }
    if (img.isNull())
        return {};
    const int w = img.width(), h = img.height();
    // The line length is rounded to whole bytes and then made even: 101 pixels at 1 bit give 13
    // bytes, then 14.
    int bytesPerLine = (w * bpp + 7) / 8;
    bytesPerLine += bytesPerLine & 1;  // lines are an even number of bytes
    QByteArray out;
    // This reserve is only a capacity estimate: the header, half the raw pixels, and the trailing
    // palette.
    out.reserve(128 + qsizetype(bytesPerLine) * planes * h / 2 + 769);
    // The header starts with the 0x0A mark, version 5, run-length encoding and the bits. Then come
    // the window from 0,0 to w-1,h-1 and 96 as both resolutions.
    out.append(char(0x0A));
    out.append(char(5));
    out.append(char(1));
    out.append(char(bpp));
    putLe16(out, 0);
    putLe16(out, 0);
    putLe16(out, uint32_t(w - 1));
    putLe16(out, uint32_t(h - 1));
    putLe16(out, 96);
    putLe16(out, 96);
    // The header palette is filled only for one-bit pictures, from their two colours; otherwise it
    // stays zero.
    QByteArray headerPal(48, 0);
    if (bpp == 1) {
        const auto ct = img.colorTable();
        for (int i = 0; i < 2 && i < ct.size(); ++i) {
            headerPal[i * 3] = char(qRed(ct[i]));
            headerPal[i * 3 + 1] = char(qGreen(ct[i]));
            headerPal[i * 3 + 2] = char(qBlue(ct[i]));
        }
    }
    out.append(headerPal);
    out.append(char(0));
    out.append(char(planes));
    putLe16(out, uint32_t(bytesPerLine));
    // The palette kind is 2 (grey) for the grey types and 1 for every other type. The following
    // zeros fill the header up to 128 bytes.
    putLe16(out, t == ImageType::Grey8 || t == ImageType::Grey16Alpha ? 2 : 1);
    putLe16(out, 0);
    putLe16(out, 0);
    out.append(QByteArray(128 - out.size(), 0));

    // One buffer serves every line. It is zeroed for each line, so the padding past the picture's
    // width is always 0.
    QByteArray line(qsizetype(bytesPerLine) * planes, 0);
    for (int y = 0; y < h; ++y) {
        uchar* l = reinterpret_cast<uchar*>(line.data());
        memset(l, 0, size_t(line.size()));
        const uchar* s = img.constScanLine(y);
        if (planes == 1) {
            // A single plane copies the scan line's bytes as they are: packed bits at 1 bit, or
            // indices or grey levels at 8 bits.
            memcpy(l, s, size_t(bpp == 1 ? (w + 7) / 8 : w));
        } else {
            const QRgb* p = reinterpret_cast<const QRgb*>(s);
            for (int x = 0; x < w; ++x) {
                l[x] = uchar(qRed(p[x]));
                l[bytesPerLine + x] = uchar(qGreen(p[x]));
                l[2 * bytesPerLine + x] = uchar(qBlue(p[x]));
                if (planes == 4)
                    l[3 * bytesPerLine + x] = uchar(qAlpha(p[x]));
            }
        }
        // runs are kept within one plane of one line
        for (int p = 0; p < planes; ++p) {
            const uchar* pl = l + p * bytesPerLine;
            int i = 0;
            while (i < bytesPerLine) {
                // Runs stop at 63, the largest six-bit count. A single byte with its top two bits
                // set is written as a run of one, because a reader would take it for a count. For
                // example, 0xC8 becomes 0xC1 0xC8.
                int run = 1;
                while (i + run < bytesPerLine && run < 63 && pl[i + run] == pl[i])
                    ++run;
                if (run > 1 || (pl[i] & 0xC0) == 0xC0)
                    out.append(char(0xC0 | run));
                out.append(char(pl[i]));
                i += run;
            }
        }
    }
    // A single 8-bit plane is followed by 0x0C and 768 palette bytes. A Grayscale8 picture, or an
    // empty colour table, writes a grey ramp; entries past a short table are written black.
    if (bpp == 8 && planes == 1) {
        out.append(char(0x0C));
        const auto ct = img.format() == QImage::Format_Grayscale8 ? QVector<QRgb>() : img.colorTable();
        for (int i = 0; i < 256; ++i) {
            const QRgb c = ct.isEmpty() ? qRgb(i, i, i) : (i < ct.size() ? ct[i] : qRgb(0, 0, 0));
            out.append(char(qRed(c)));
            out.append(char(qGreen(c)));
            out.append(char(qBlue(c)));
        }
    }
    return out;
}

}  // namespace quendra::codecs
