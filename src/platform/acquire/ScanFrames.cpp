/*
 * Builds one QImage from the frames a scanner delivers: either a single grey or interleaved RGB
 * frame, or three separate red, green and blue frames. assemblePage checks each frame's depth and
 * line size, then grayPage copies grey lines as they are and colourPage reads colour samples
 * through sample8 or sample16. Every refusal returns a null image, with a short reason when error
 * is given.
 */
#include "platform/acquire/ScanFrames.h"

#include <QRgba64>
#include <cstring>

namespace quendra::scan {

namespace {

// Only Rgb interleaves three samples per pixel; every other kind carries one.
int channelsOf(FrameKind kind) { return kind == FrameKind::Rgb ? 3 : 1; }

bool validDepth(int depth) { return depth == 1 || depth == 8 || depth == 16; }

void setError(QString* error, const QString& text)
{
    // error may be null, and the caller then learns of a refusal only from the null image.
    if (error)
        *error = text;
}

// Sample i (0-based) of a line at the given depth, scaled to 16 bits.
inline quint16 sample16(const uchar* line, int depth, qint64 i)
{
    switch (depth) {
    // Eight pixels share a byte, most significant bit first, and a set bit becomes full scale: for
    // i = 10 this reads byte 1, bit 5.
    case 1: return (line[i >> 3] >> (7 - (i & 7))) & 1 ? 0xffff : 0;
    // Multiplying by 257 maps 255 to 65535 exactly.
    case 8: return quint16(line[i] * 257);
    default: {
        quint16 v;
        // memcpy reads the two bytes at 2*i in the host's byte order without an unaligned quint16
        // access.
        std::memcpy(&v, line + 2 * i, 2);
        return v;
    }
    }
}

inline uchar sample8(const uchar* line, int depth, qint64 i)
{
    switch (depth) {
    case 1: return (line[i >> 3] >> (7 - (i & 7))) & 1 ? 255 : 0;
    case 8: return line[i];
    default: {
        quint16 v;
        std::memcpy(&v, line + 2 * i, 2);
        return uchar(v >> 8);
    }
    }
}

QImage grayPage(const Frame& f, int lines)
{
    const int w = f.pixelsPerLine;
    QImage::Format fmt = f.depth == 1   ? QImage::Format_Mono
                         : f.depth == 8 ? QImage::Format_Grayscale8
                                        : QImage::Format_Grayscale16;
    QImage img(w, lines, fmt);
    if (img.isNull())
        return img;
    if (f.depth == 1)
        img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Only the packed pixel bytes are copied; the source steps by bytesPerLine, which skips any
    // padding at the end of each line.
    const int lineBytes = minimumBytesPerLine(FrameKind::Gray, f.depth, w);
    const auto* src = reinterpret_cast<const uchar*>(f.data.constData());
    for (int y = 0; y < lines; ++y)
        std::memcpy(img.scanLine(y), src + qint64(y) * f.bytesPerLine, size_t(lineBytes));
    return img;
}

// Colour from one interleaved frame or three channel frames (channel[c] is the frame of red,
// green, blue; `interleaved` tells which).
QImage colourPage(const Frame* channel[3], bool interleaved, int depth, int w, int lines)
{
    if (depth == 16) {
        QImage img(w, lines, QImage::Format_RGBX64);
        if (img.isNull())
            return img;
        for (int y = 0; y < lines; ++y) {
            auto* out = reinterpret_cast<QRgba64*>(img.scanLine(y));
            const uchar* l[3];
            for (int c = 0; c < 3; ++c)
                l[c] = reinterpret_cast<const uchar*>(channel[c]->data.constData())
                       + qint64(y) * channel[c]->bytesPerLine;
            for (int x = 0; x < w; ++x) {
                quint16 v[3];
                for (int c = 0; c < 3; ++c)
                    v[c] = sample16(l[c], depth, interleaved ? qint64(x) * 3 + c : x);
                out[x] = QRgba64::fromRgba64(v[0], v[1], v[2], 0xffff);
            }
        }
        return img;
    }
    QImage img(w, lines, QImage::Format_RGB888);
    if (img.isNull())
        return img;
    for (int y = 0; y < lines; ++y) {
        uchar* out = img.scanLine(y);
        const uchar* l[3];
        for (int c = 0; c < 3; ++c)
            l[c] = reinterpret_cast<const uchar*>(channel[c]->data.constData())
                   + qint64(y) * channel[c]->bytesPerLine;
        // 8-bit interleaved RGB already has RGB888's byte layout, so the whole line is copied at
        // once.
        if (interleaved && depth == 8) {
            std::memcpy(out, l[0], size_t(w) * 3);
            continue;
        }
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                out[3 * x + c] = sample8(l[c], depth, interleaved ? qint64(x) * 3 + c : x);
    }
    return img;
}

}  // namespace

int minimumBytesPerLine(FrameKind kind, int depth, int pixelsPerLine)
{
    // qint64 keeps the bit count from overflowing, and the result rounds up to whole bytes: 10 RGB
    // pixels at depth 1 are 30 bits, which is 4 bytes.
    const qint64 bits = qint64(pixelsPerLine) * channelsOf(kind) * depth;
    return int((bits + 7) / 8);
}

QImage assemblePage(const QList<Frame>& frames, QString* error)
{
    if (frames.isEmpty()) {
        setError(error, QStringLiteral("no frames"));
        return {};
    }
    for (const Frame& f : frames) {
        if (!validDepth(f.depth)) {
            setError(error, QStringLiteral("unsupported depth %1").arg(f.depth));
            return {};
        }
        // A line shorter than its pixels need would make the line copies read past the line's
        // bytes.
        if (f.pixelsPerLine <= 0
            || f.bytesPerLine < minimumBytesPerLine(f.kind, f.depth, f.pixelsPerLine)) {
            setError(error, QStringLiteral("bad line size"));
            return {};
        }
    }
    const Frame& first = frames.first();
    QImage img;
    if (first.kind == FrameKind::Gray || first.kind == FrameKind::Rgb) {
        if (frames.size() != 1) {
            setError(error, QStringLiteral("a grey or RGB page has one frame"));
            return {};
        }
        const int lines = first.lines();
        if (lines <= 0) {
            setError(error, QStringLiteral("no lines"));
            return {};
        }
        if (first.kind == FrameKind::Gray) {
            img = grayPage(first, lines);
        } else {
            const Frame* ch[3] = {&first, &first, &first};
            img = colourPage(ch, true, first.depth, first.pixelsPerLine, lines);
        }
    } else {
        const Frame* ch[3] = {nullptr, nullptr, nullptr};
        for (const Frame& f : frames) {
            // Any kind other than Red, Green or Blue maps to -1, so a grey or RGB frame among
            // colour frames is refused, and so is a second frame of one colour.
            const int c = f.kind == FrameKind::Red ? 0 : f.kind == FrameKind::Green ? 1
                          : f.kind == FrameKind::Blue ? 2 : -1;
            if (c < 0 || ch[c]) {
                setError(error, QStringLiteral("mixed or repeated colour frames"));
                return {};
            }
            ch[c] = &f;
        }
        if (!ch[0] || !ch[1] || !ch[2]) {
            setError(error, QStringLiteral("a colour channel is missing"));
            return {};
        }
        for (const Frame* f : ch)
            if (f->depth != first.depth || f->pixelsPerLine != first.pixelsPerLine) {
                setError(error, QStringLiteral("colour frames of different sizes"));
                return {};
            }
        // Channels with unequal line counts are cut to the shortest, so every line read exists in
        // all three.
        int lines = ch[0]->lines();
        for (const Frame* f : ch)
            lines = qMin(lines, f->lines());
        if (lines <= 0) {
            setError(error, QStringLiteral("no lines"));
            return {};
        }
        img = colourPage(ch, false, first.depth, first.pixelsPerLine, lines);
    }
    // A null image at this point can only come from QImage failing to allocate the requested size.
    if (img.isNull())
        setError(error, QStringLiteral("out of memory"));
    return img;
}

}  // namespace quendra::scan
