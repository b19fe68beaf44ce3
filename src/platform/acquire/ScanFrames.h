#pragma once
// Turning the raw frames a scanner sends into pictures. Kept apart from the scanner service so
// the conversion can be checked with made-up data, without any scanner.
//
// A page arrives as one frame (grey or interleaved RGB) or as three frames, one per colour
// channel, in any order. Samples are 1, 8 or 16 bits; 16-bit samples are in the machine's byte
// order; 1-bit samples are packed, first pixel in the highest bit, and every line starts on a
// byte. A 1-bit grey sample of 1 is black; in colour frames 1 is full intensity. Lines may carry
// padding after their pixels (bytesPerLine larger than needed); a last line that arrived only in
// part is dropped.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace quendra::scan {

enum class FrameKind { Gray, Rgb, Red, Green, Blue };

struct Frame {
    FrameKind kind = FrameKind::Gray;
    int depth = 8;          // bits per sample: 1, 8 or 16
    int pixelsPerLine = 0;
    int bytesPerLine = 0;
    QByteArray data;        // the lines, one after the other
    int lines() const { return bytesPerLine > 0 ? int(data.size() / bytesPerLine) : 0; }
};

// The picture of one page: Format_Mono (1-bit grey, white at index 0, black at index 1),
// Format_Grayscale8, Format_Grayscale16, Format_RGB888 (1 and 8-bit colour) or Format_RGBX64
// (16-bit colour). A null image, with the reason in `error`, when the frames do not make a page
// (unknown depth, a channel missing or repeated, channels of different sizes, no lines).
QImage assemblePage(const QList<Frame>& frames, QString* error = nullptr);

// Bytes one line needs for the given kind, depth and width (the smallest valid bytesPerLine).
int minimumBytesPerLine(FrameKind kind, int depth, int pixelsPerLine);

}  // namespace quendra::scan
