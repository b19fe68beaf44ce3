#pragma once
// Operations on the colour and alpha channels of the Channels menu: blurring alpha, swapping,
// adjusting and shifting the colour channels. Alpha from a mask or a colour, alpha through a
// table, flattening, clearing alpha and the merge types are in ChannelTables.h.
#include <QImage>
#include <QRgb>
#include <array>

#include "imaging/core/ops/Operation.h"

namespace quendra::ops {

struct AntialiasAlphaParams {
    double level = 1;  // 0 or more: the alpha is blurred by three passes of a box this many pixels each side
};
Result antialiasAlpha(const Picture& in, const AntialiasAlphaParams& p, const Progress& progress = {});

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
