#pragma once
// The frames of the animated demonstrations, built without any window: the rotator (the picture
// turned in steps of 10 degrees, each on a black square), the perspective spin (the picture
// turning about a vertical line, a quarter turn at a time) and the pulse of the floating logo.
#include <QImage>
#include <QPoint>
#include <QSize>
#include <functional>
#include <vector>

#include "imaging/core/ImageTypes.h"
#include "imaging/core/ImagingError.h"

namespace quendra::imaging::demo {

// The side of the rotator's square: the picture's diagonal, whole (halves to even).
int rotatorSide(int width, int height);

// The picture made smaller (never larger) so that `side(width, height)` of the result fits in
// `room`; the picture itself when it already fits or room is empty.
QImage fitRotatorToScreen(const QImage& picture, QSize room);
QImage fitSpinToScreen(const QImage& picture, QSize room);

// Frame i (0..35) of the rotator: the picture turned clockwise by 10 i degrees over black,
// centred on a black side x side square (side = rotatorSide of the picture). Null with err
// set when an operation fails.
QImage rotatorFrame(const QImage& picture, ImageType type, int i, int side, ImagingError& err);

// All 36 frames; `shown` is called after each (false stops the building).
std::vector<QImage> rotatorFrames(const QImage& picture, ImageType type,
                                  const std::function<bool(int index, const QImage& frame)>& shown, ImagingError& err);

// Where a spin frame stands against the vertical centre line of the stage.
enum class SpinPlace { LeftEdgeOnCentre, RightEdgeOnCentre, EdgeOn };
struct SpinFrame {
    QImage image;
    SpinPlace place = SpinPlace::LeftEdgeOnCentre;
};

// Frames per quarter turn for `count` images asked: round(count / 4), halves to even.
int spinFramesPerQuarter(int count);
// The 4b frames of the spin (b frames per quarter): b, 1, b, b - 1, 1, b - 1 from its six stages.
// `shown` is called after each. Empty with err set when a step fails.
std::vector<SpinFrame> spinFrames(const QImage& picture, int count,
                                  const std::function<void(const SpinFrame&)>& shown, ImagingError& err);
// Where the timer shows frame `index` of `total`: right edge on the centre for the middle half
// of the series (0.25 <= index / total < 0.75), left edge otherwise.
SpinPlace spinTimerPlace(int index, int total);
// Top-left corner of a frame of `frame` size placed on a stage of `stage` size.
QPoint spinFramePosition(SpinPlace place, QSize frame, QSize stage);
QPoint centredPosition(QSize frame, QSize stage);

// The floating logo's pulse: opacity 5, 10, ..., 95, 90, ..., 5, 5, 10, ...; at the bottom of
// every pulse the next colour of the cycle blue, red, green is laid over the logo.
struct OverlayPulse {
    int opacity = 0;
    int step = 0;
    int colour = 0;  // the next colour: 0 blue, 1 red, 2 green
};
// Advances one frame; returns the colour to lay over the logo now (opaque), or 0 for none.
QRgb advancePulse(OverlayPulse& pulse);
// Lays `colour`'s hue over the logo (saturation and luminance kept).
QImage colorizeLogo(const QImage& logo, QRgb colour);
// The top-left corner that centres a picture of `size` on (x, y).
// Where the transparent balls' ball of row i (0..15) and column j (0..19) is drawn on a picture:
// the steps hstep = whole((W - ball width) / 19) and vstep = whole((H - ball height) / 15), then
// x = hstep * j and y = whole(vstep * 8 - vstep * 8 * (1 - i / 8) * sin(j / 19 * 3.14159)).
// A picture smaller than the ball gives negative steps and positions.
QPoint ballPosition(QSize picture, QSize ball, int row, int column);
QPoint overlayCorner(int x, int y, QSize size);

}  // namespace quendra::imaging::demo
