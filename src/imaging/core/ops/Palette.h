#pragma once
// Palettes: the standard ones, palette files, mapping a picture onto a palette (with or without
// error diffusion) and reducing a picture to a number of colours of its own.
#include <QString>
#include <QVector>
#include <QRgb>

#include "imaging/core/ops/Operation.h"

namespace quendra::ops {

// The standard palettes by number: 1 the system palette (the 16 basic colours, a 6x6x6 colour
// cube and greys), 2 the web palette (the 6x6x6 cube), 3 the 16 basic colours, 4 black and white.
// Any other number gives an empty list.
QVector<QRgb> standardPalette(int number);

// A palette file: exactly 768 bytes, 256 entries of red, green, blue, each 0..63; entry i is the
// colour of four times its bytes.
struct PaletteFile {
    enum Status { Ok, NotValid, CannotOpen };
    Status status = NotValid;
    QString error;          // CannotOpen: the reason
    QVector<QRgb> colours;  // Ok: 256 opaque colours
};
PaletteFile readPaletteFile(const QString& path);
// The same check and reading for bytes already in memory.
PaletteFile parsePalette(const QByteArray& bytes);

// An 8-bit grey picture as the palette picture it is: 256 entries of grey, each pixel's index its
// grey level, so nothing changes on screen. Other pictures come back as they are.
Picture greyAsPalette(const Picture& in);

// The picture mapped onto the palette's colours (2..256 of them): each pixel takes the nearest
// colour, or with `dither` the error is spread to the neighbours (Floyd-Steinberg). The result is
// an 8-bit palette picture.
Result applyPalette(const Picture& in, const QVector<QRgb>& palette, bool dither, const Progress& progress = {});

// The picture reduced to `colours` (2..256) colours chosen from its own (median cut), spread by
// error diffusion. Fewer than 2 or more than 256 colours is an error.
Result dither(const Picture& in, int colours, const Progress& progress = {});

// The 256 x 128 picture that shows a palette as 16 rows of 16 swatches, 16 x 8 pixels each,
// entry 0 at the top left.
QImage paletteSwatches(const QVector<QRgb>& palette);

}  // namespace quendra::ops
