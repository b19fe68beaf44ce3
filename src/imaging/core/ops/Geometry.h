#pragma once
// Geometric operations: flip, rotate, crop, canvas, skew, automatic crop and the line warp.
#include <QRect>
#include <QRgb>

#include "imaging/core/ops/Operation.h"

namespace quendra::ops {

struct FlipParams {
    int direction = 0;  // 0 horizontal (left and right change places), 1 vertical
};
Result flip(const Picture& in, const FlipParams& p, const Progress& progress = {});

struct RotateParams {
    double degrees = 90;  // clockwise on screen
    QRgb background = qRgba(0, 0, 0, 255);  // fills the corners the turned picture leaves
};
// Multiples of 90 degrees turn the pixels exactly and keep the type; any other angle samples
// bilinearly into the bounding box of the turned picture (the corners take the background).
Result rotate(const Picture& in, const RotateParams& p, const Progress& progress = {});

struct CropParams {
    QRect rect;  // clipped to the picture; nothing left is an error
};
Result crop(const Picture& in, const CropParams& p, const Progress& progress = {});

struct CanvasParams {
    int width = 0;
    int height = 0;
    QRgb colour = qRgba(0, 0, 0, 255);  // of the new area, with its opacity
    int offsetX = 0;  // where the old picture's top-left corner lands on the new canvas
    int offsetY = 0;
};
Result canvas(const Picture& in, const CanvasParams& p, const Progress& progress = {});

struct SkewParams {
    int direction = 0;  // 0 horizontal: rows slide sideways; 1 vertical: columns slide down
    int offset = 40;    // how far the last row (column) slides against the first, in pixels
    QRgb background = qRgba(255, 255, 255, 255);
    bool fast = false;  // whole-pixel steps instead of blending neighbours
};
Result skew(const Picture& in, const SkewParams& p, const Progress& progress = {});

struct AutoCropParams {
    double tolerance = 1.0;  // percent of full scale a channel may differ from the border colour
    bool useColour = false;  // false: the colour of the top-left pixel is the border colour
    QRgb colour = 0;
};
// Cuts away the rows and columns at the edges that hold only the border colour.
Result autoCrop(const Picture& in, const AutoCropParams& p, const Progress& progress = {});

struct LineWarpParams {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the line drawn: the picture is dragged from start to end
};
// Pixels near the line's end are pulled along the line, less the further they lie from its end;
// the reach is the line's length.
Result lineWarp(const Picture& in, const LineWarpParams& p, const Progress& progress = {});

// Bilinear sample of a 32-bit picture at (fx, fy) in 16.16 fixed point; outside pixels count as
// `outside`. Shared by the inverse-mapping operations.
QRgb sampleBilinear(const QImage& src, qint64 fx, qint64 fy, QRgb outside);

}  // namespace quendra::ops
