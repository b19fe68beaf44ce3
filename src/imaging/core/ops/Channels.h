#pragma once
// Operations on the colour and alpha channels: alpha from a mask picture or from a colour, a
// table over alpha, flattening onto a colour, blurring and clearing alpha, swapping, adjusting
// and shifting the colour channels.
//
// Merge types say how a new alpha value n meets the pixel's existing one e (pictures without
// alpha count as fully opaque, 255): 0 n, 1 max(e, n), 2 min(e, n), 3 e + n (at most 255),
// 4 e - n (at least 0), 5 e AND n, 6 e OR n, 7 e XOR n, 8 e.
#include <QImage>
#include <QRgb>
#include <array>

#include "imaging/core/ops/Operation.h"

namespace quendra::ops {

constexpr int kMergeTypeCount = 9;
// The merged alpha (both 0..255); mergeType must be 0..8.
int mergeAlpha(int existing, int incoming, int mergeType);

struct AlphaMaskParams {
    QImage mask;            // its brightness becomes the alpha (white opaque, black transparent)
    bool sizeToFit = true;  // scaled to the picture; otherwise laid at the top left corner
    int mergeType = 0;      // 0..8
};
// Outside a mask that does not cover the picture the alpha stays as it was.
Result alphaFromMask(const Picture& in, const AlphaMaskParams& p, const Progress& progress = {});

struct AlphaByColourParams {
    QRgb colour = qRgb(255, 255, 255);
    double tolerance = 5;  // 0..100: percent of full scale each of red, green, blue may differ
    int mergeType = 0;     // 0..8
};
// Pixels of the colour (within the tolerance) get alpha 0, all others 255, merged with the
// existing alpha.
Result alphaByColour(const Picture& in, const AlphaByColourParams& p, const Progress& progress = {});

// Each alpha value a becomes table[a] (a picture without alpha starts from 255 everywhere).
Result replaceAlpha(const Picture& in, const std::array<uchar, 256>& table, const Progress& progress = {});

// The picture laid over an opaque background of the colour; the result has no alpha.
Result flattenAlpha(const Picture& in, QRgb background, const Progress& progress = {});

struct AntialiasAlphaParams {
    double level = 1;  // 0 or more: the alpha is blurred by three passes of a box this many pixels each side
};
Result antialiasAlpha(const Picture& in, const AntialiasAlphaParams& p, const Progress& progress = {});

// Drops the alpha channel; the colours stay as they are.
Result clearAlpha(const Picture& in, const Progress& progress = {});

// Channel numbers: 0 red, 1 green, 2 blue, 3 alpha.
struct SwapChannelsParams {
    std::array<int, 4> sources{0, 1, 2, 3};  // the channel each of red, green, blue, alpha is taken from
};
Result swapChannels(const Picture& in, const SwapChannelsParams& p, const Progress& progress = {});

// Literal amounts are added to the channels (-255..255); percent amounts change each value by
// that percent of itself. The result is held to 0..255. Alpha counts only for pictures with alpha.
struct AdjustRgbParams {
    double red = 0, green = 0, blue = 0, alpha = 0;
    bool percent = false;
};
Result adjustRgb(const Picture& in, const AdjustRgbParams& p, const Progress& progress = {});

// Hue, saturation and luminance on 0..255 (Colorize.h). Literal amounts are added; in percent
// the hue turns by that percent of the full circle and saturation and luminance change by that
// percent of themselves. Hue goes round, the others are held to 0..255. Alpha is kept.
struct AdjustHslParams {
    double hue = 0, saturation = 0, luminance = 0;
    bool percent = false;
};
Result adjustHsl(const Picture& in, const AdjustHslParams& p, const Progress& progress = {});

// The channels of the mask (1 red, 2 green, 4 blue) move right by dx and down by dy pixels; the
// edge of the picture is repeated into the uncovered part. Alpha and the other channels stay.
struct ShiftChannelsParams {
    int mask = 1;
    int dx = 0, dy = 0;
};
Result shiftChannels(const Picture& in, const ShiftChannelsParams& p, const Progress& progress = {});

}  // namespace quendra::ops
