#pragma once
// Point operations: each output pixel depends on the same input pixel only (and, for the
// histogram operations, on tables gathered over the whole picture first).
#include <QRgb>

#include "imaging/core/ops/Operation.h"

namespace quendra::ops {

Result negative(const Picture& in, const Progress& progress = {});

struct GammaParams {
    double gamma = 1.0;  // above 1 lightens the middle tones, below 1 darkens them; must be > 0
};
Result gamma(const Picture& in, const GammaParams& p, const Progress& progress = {});

struct ConstantAlphaParams {
    int alpha = 255;    // 0..255
    int mergeType = 0;  // 0..8, the merge types of ChannelTables.h (0 replaces the alpha)
};
Result constantAlpha(const Picture& in, const ConstantAlphaParams& p, const Progress& progress = {});

struct ReplaceColourParams {
    QRgb oldColour = qRgb(255, 255, 255);
    QRgb newColour = qRgb(255, 255, 255);
    double tolerance = 1.0;  // 0..100: percent of full scale each channel may differ from oldColour
    bool opaque = true;      // replaced pixels become fully opaque; false keeps their own alpha
};
Result replaceColour(const Picture& in, const ReplaceColourParams& p, const Progress& progress = {});

// Channel masks: 1 red, 2 green, 4 blue (7 all).
struct HistogramParams {
    int low = 0;     // 0..255
    int high = 255;  // 0..255
    int channels = 7;
};
// Spreads each chosen channel linearly so its darkest value present becomes `low` and its
// lightest `high`.
Result histogramStretch(const Picture& in, const HistogramParams& p, const Progress& progress = {});
// Spreads each chosen channel so its values are used about equally often between `low` and `high`.
Result histogramEqualize(const Picture& in, const HistogramParams& p, const Progress& progress = {});

// One 256-entry table per channel on any picture: through the palette for palette pictures, else
// per pixel; a grey picture stays grey only when the three tables are the same.
Result throughTables(const Picture& in, const uchar* red, const uchar* green, const uchar* blue,
                     const Progress& progress, const QString& source);

// Applies one 256-entry table per channel (red, green, blue) to a 32-bit picture, keeping alpha;
// the shared kernel of the point operations.
QImage applyTables(const QImage& src32, const uchar* red, const uchar* green, const uchar* blue, const Progress& progress,
                   bool& cancelled, ImagingError& err, const QString& source);

}  // namespace quendra::ops
