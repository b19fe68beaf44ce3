#pragma once
// Channel operations through tables and alpha sources: the colour or the alpha channel mapped
// through a table of 256 bytes, a picture split into one grey picture per channel, and the
// Channels menu's alpha from a mask or a colour, flattening and clearing with their merge types.
#include <QList>
#include <array>

#include "imaging/core/ops/Operation.h"

namespace quendra::ops {

using ByteTable = std::array<quint8, 256>;

// Red, green and blue each mapped through `table`; alpha kept. Grey pictures stay grey, palette
// pictures have their palette mapped.
Result replaceRgb(const Picture& in, const ByteTable& table, const Progress& progress = {});
// Alpha mapped through `table`; colours kept. A picture without alpha counts as opaque (every
// alpha 255) and gains alpha unless the table keeps 255 at 255.
Result replaceAlpha(const Picture& in, const ByteTable& table, const Progress& progress = {});
// The picture's channels as 8-bit grey pictures of its size: red, green, blue and, for types
// with alpha, alpha. A grey picture gives its grey (and its alpha).
QList<QImage> splitChannels(const Picture& in);

// How a new alpha combines with the picture's own (a picture without alpha counts as opaque):
// 0 replaces it, 1 keeps the more opaque, 2 the more transparent, 3 adds, 4 subtracts the new
// from the old, 5 AND, 6 OR, 7 XOR of the two bytes, 8 keeps the old.
int mergeAlphaBytes(int old, int added, int mergeType);

// The picture's alpha from the brightness of `mask`: scaled to the picture when sizeToFit,
// else laid at the top-left corner (opaque beyond it); merged by mergeType (0..8).
Result alphaFromMask(const Picture& in, const QImage& mask, bool sizeToFit, int mergeType,
                     const Progress& progress = {});
// Pixels whose red, green and blue each lie within tolerance percent of full scale of `colour`
// become transparent (alpha `matchAlpha`), the others get `otherAlpha`; merged by mergeType.
Result alphaByColour(const Picture& in, QRgb colour, double tolerance, int matchAlpha, int otherAlpha,
                     int mergeType, const Progress& progress = {});
// The picture laid over `colour` (its alpha ignored): opaque, its type without alpha.
Result flattenOnto(const Picture& in, QRgb colour, const Progress& progress = {});
// Every pixel opaque; the type without alpha.
Result clearAlphaChannel(const Picture& in, const Progress& progress = {});

}  // namespace quendra::ops
