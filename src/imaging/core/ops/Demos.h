#pragma once
// The pixel work of the demonstration commands: a colour grid, mirroring every other row or
// column, a keyed scrambling of the pixels that the same key undoes, a random palette and a
// luminance histogram.
#include <QString>
#include <QVector>
#include <array>

#include "imaging/core/ops/Operation.h"

namespace quendra::ops {

// Nearest whole number, halves to the even neighbour (the rounding of the demonstrations).
double roundHalfEven(double v);

// Every pixel whose x or y is a multiple of 8 becomes RGB(R, G, B), opaque, with
// R = round(x * 255 / W), G = round(y * 255 / H), B = round(255 - (R + G) / 2), halves to even.
// Pictures of fewer than 24 bits per pixel become 24-bit RGB first; the others keep their type.
Result colourGrid(const Picture& in, const Progress& progress = {});

struct FlipLinesParams {
    int direction = 0;  // 0: rows 0, 2, 4, ... mirrored left to right; 1: columns 0, 2, 4, ... top to bottom
};
// Whole pixels change places (palette indices stay indices), so the type is kept.
Result flipAlternateLines(const Picture& in, const FlipLinesParams& p, const Progress& progress = {});

struct ScrambleParams {
    QString key;           // never empty; the caller refuses an empty key
    bool decrypt = false;  // false scrambles, true takes the scrambling of the same key back
};
// Adds (or subtracts) a stream of bytes drawn from the key to every channel of every pixel, modulo
// the channel's range: palette indices modulo the palette's size, bilevel pixels as bits, grey
// with alpha with one grey value per pixel. The type and palette are kept, so decrypting with the
// same key restores every pixel exactly.
Result scramble(const Picture& in, const ScrambleParams& p, const Progress& progress = {});

struct RandomPaletteParams {
    QVector<QRgb> colours;  // the new palette entries, from entry 0 on (at most 256)
};
// Whether a picture of the type has a palette: bilevel, 8-bit palette and 8-bit grey (whose
// palette is the 256 greys).
bool hasPalette(ImageType type);
// Pictures with a palette only: the entries are replaced (a bilevel picture's two, the others'
// up to 256, the palette growing to hold them); indices are kept. An 8-bit grey picture becomes
// the palette picture of its greys first. Any other type is error 5.
Result replacePalette(const Picture& in, const RandomPaletteParams& p, const Progress& progress = {});
// 256 opaque entries whose red, green and blue are each floor(r * 255) of a fresh uniform
// random r in [0, 1): 0..254, never 255. `seed` starts the generator.
QVector<QRgb> randomPaletteColours(quint64 seed);

// How many pixels have each luminance 0..255 (0.299 R + 0.587 G + 0.114 B, rounded).
std::array<qint64, 256> luminanceHistogram(const QImage& image);

}  // namespace quendra::ops
