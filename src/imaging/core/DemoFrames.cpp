/*
 * Builds the demos' frames as plain QImages with no window. Rotator frames are the picture turned
 * by ops::rotate in 10-degree steps and centred on a black square by ops::canvas. Spin frames are
 * ops::perspective distortions of the picture flattened on black, with the second and fourth
 * quarters made by mirroring earlier frames in reverse. Placement helpers give each frame's corner
 * on the stage, and every whole number passes through wholeOf. The pulse state advances once per
 * call and hands back a colour only at its low point.
 */
#include "imaging/core/DemoFrames.h"

#include <QPainter>
#include <cmath>

#include "imaging/core/ops/Colorize.h"
#include "imaging/core/ops/Demos.h"
#include "imaging/core/ops/Geometry.h"
#include "imaging/core/ops/Transforms.h"

namespace quendra::imaging::demo {

namespace {

// Halves go to even: 2.5 gives 2, 3.5 gives 4.
int wholeOf(double v) { return int(ops::roundHalfEven(v)); }

// The picture's alpha laid over black: what the stage shows of a translucent picture.
QImage flattenOnBlack(const QImage& picture)
{
    // RGB32 has no alpha, and the black fill beneath makes translucent pixels blend over black.
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(qRgb(0, 0, 0));
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    return out;
}

QImage shrinkBy(const QImage& picture, double scale)
{
    // Never enlarges: a scale of 1 or more returns the picture untouched.
    if (scale >= 1.0 || picture.isNull())
        return picture;
    // Floor keeps the result within the room, with at least one pixel each way; 1000x600 at 0.5
    // gives 500x300.
    const int w = std::max(1, int(std::floor(picture.width() * scale)));
    const int h = std::max(1, int(std::floor(picture.height() * scale)));
    return picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The corners' coordinates are whole numbers, halves to even.
ops::Quad spinQuad(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3)
{
    return {QPointF(wholeOf(x0), wholeOf(y0)), QPointF(wholeOf(x1), wholeOf(y1)), QPointF(wholeOf(x2), wholeOf(y2)),
            QPointF(wholeOf(x3), wholeOf(y3))};
}

}  // namespace

int rotatorSide(int width, int height)
{
    // 300x400 gives exactly 500; 100x100 gives 141.42, so 141.
    return wholeOf(std::sqrt(double(width) * width + double(height) * height));
}

QImage fitRotatorToScreen(const QImage& picture, QSize room)
{
    if (picture.isNull() || room.isEmpty())
        return picture;
    const int side = rotatorSide(picture.width(), picture.height());
    // The square must fit both ways, so the room's smaller side limits it; side 500 in an 800x400
    // room gives scale 0.8.
    const int limit = std::min(room.width(), room.height());
    if (side <= limit)
        return picture;
    return shrinkBy(picture, double(limit) / side);
}

QImage fitSpinToScreen(const QImage& picture, QSize room)
{
    if (picture.isNull() || room.isEmpty())
        return picture;
    // a frame stands on one side of the centre line; the edge-on frame is 1.5 times as tall
    const double sx = (room.width() / 2.0) / picture.width();
    const double sy = room.height() / (1.5 * picture.height());
    // A 400x300 picture in an 800x600 room gives sx = 1 and sy = 1.33, so it stays as it is.
    return shrinkBy(picture, std::min(sx, sy));
}

QImage rotatorFrame(const QImage& picture, ImageType type, int i, int side, ImagingError& err)
{
    const QRgb black = qRgba(0, 0, 0, 255);
    // Frame i turns by 10 i degrees, so frames 0 to 35 cover 0 to 350, with black as the fill
    // colour.
    ops::Result turned = ops::rotate(ops::Picture{picture, type}, {10.0 * i, black});
    if (!turned.ok()) {
        err = turned.error;
        return {};
    }
    const int wr = turned.picture.image.width(), hr = turned.picture.image.height();
    // The turned size wr x hr changes with the angle, so half the spare room goes on each side;
    // side 500 and wr 400 give an offset of 50.
    ops::Result square = ops::canvas(turned.picture,
                                     {side, side, black, wholeOf((side - wr) / 2.0), wholeOf((side - hr) / 2.0)});
    if (!square.ok()) {
        err = square.error;
        return {};
    }
    return square.picture.image;
}

std::vector<QImage> rotatorFrames(const QImage& picture, ImageType type,
                                  const std::function<bool(int, const QImage&)>& shown, ImagingError& err)
{
    std::vector<QImage> frames;
    const int side = rotatorSide(picture.width(), picture.height());
    for (int i = 0; i < 36; ++i) {
        // err keeps the error of the last frame that failed, even when later frames succeed.
        QImage f = rotatorFrame(picture, type, i, side, err);
        if (f.isNull())
            continue;  // a frame that fails is left out; the others still play
        frames.push_back(f);
        // False from the callback stops after that frame, so the vector holds only what was built.
        if (shown && !shown(i, frames.back()))
            break;
    }
    return frames;
}

int spinFramesPerQuarter(int count) { return wholeOf(count / 4.0); }

std::vector<SpinFrame> spinFrames(const QImage& picture, int count, const std::function<void(const SpinFrame&)>& shown,
                                  ImagingError& err)
{
    std::vector<SpinFrame> frames;
    if (picture.isNull())
        return frames;
    // Count 10 gives b = 2 (2.5 halves to even) and 8 frames; b of 0 or less leaves only the two
    // edge-on frames.
    const int b = spinFramesPerQuarter(count);
    const double W = picture.width(), H = picture.height();
    const QImage front = flattenOnBlack(picture);
    // Each frame is appended and reported at once, so the callback sees frames in play order.
    auto add = [&frames, &shown](QImage image, SpinPlace place) {
        frames.push_back({std::move(image), place});
        if (shown)
            shown(frames.back());
    };
    auto distort = [&err](const QImage& from, const ops::Quad& q) -> QImage {
        ops::Result r = ops::perspective(ops::Picture{from, ImageType::Rgb24}, q);
        if (!r.ok() && r.error.number == imaging_errors::InvalidArgument) {
            // a picture smaller than the quarter's steps has turned edge-on (its corners met)
            // before the last of them: those frames are the edge-on column
            return from.scaled(1, from.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        if (!r.ok()) {
            err = r.error;
            return {};
        }
        return r.picture.image;
    };
    // first quarter: the front turns away
    for (int i = 0; i < b; ++i) {
        // The left edge stays full height while the right edge moves left by W/b and shrinks by
        // H/(2b) at each end; W = H = 100, b = 2, i = 1 put the right corners at (49, 25) and (49,
        // 74).
        const QImage f = distort(front, spinQuad(0, H - 1, 0, 0, W - 1 - W * i / b, H * i / (2.0 * b), W - 1 - W * i / b,
                                                 H - 1 - H * i / (2.0 * b)));
        // Any failure other than the edge-on case empties the whole result, with err already set
        // by distort.
        if (f.isNull())
            return {};
        add(f, SpinPlace::LeftEdgeOnCentre);
    }
    // edge-on
    add(front.scaled(1, int(H), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), SpinPlace::EdgeOn);
    // second quarter: the back swings into view, the first quarter mirrored in reverse
    for (int k = b - 1; k >= 0; --k)
        add(frames[size_t(k)].image.mirrored(true, false), SpinPlace::RightEdgeOnCentre);
    // third quarter: the back turns towards the viewer
    const QImage back = front.mirrored(true, false);
    for (int i = 1; i < b; ++i) {
        // The left edge grows past the picture to H - 1 + H i / b, making the near side taller; i
        // starts at 1 because i = 0 would repeat the flat back the second quarter ended on.
        const QImage f = distort(back, spinQuad(0, H - 1 + H * i / b, 0, 0, W - 1 - W * i / b, H * i / (2.0 * b),
                                                W - 1 - W * i / b, H - 1 + H * i / (2.0 * b)));
        if (f.isNull())
            return {};
        add(f, SpinPlace::RightEdgeOnCentre);
    }
    // edge-on again, taller as it comes nearer
    add(front.scaled(1, std::max(1, wholeOf(1.5 * H)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
        SpinPlace::LeftEdgeOnCentre);
    // fourth quarter: the front comes back, the third quarter mirrored in reverse
    for (int k = 3 * b - 1; k >= 2 * b + 1; --k)
        add(frames[size_t(k)].image.mirrored(true, false), SpinPlace::LeftEdgeOnCentre);
    return frames;
}

SpinPlace spinTimerPlace(int index, int total)
{
    // A total of 0 or less counts as the start of the series; index 5 of 20 is 0.25 and goes
    // right.
    const double f = total > 0 ? double(index) / total : 0.0;
    return f >= 0.25 && f < 0.75 ? SpinPlace::RightEdgeOnCentre : SpinPlace::LeftEdgeOnCentre;
}

QPoint spinFramePosition(SpinPlace place, QSize frame, QSize stage)
{
    // Vertically centred; only the horizontal position depends on which edge meets the centre
    // line.
    const int y = wholeOf(stage.height() / 2.0 - frame.height() / 2.0);
    switch (place) {
    case SpinPlace::RightEdgeOnCentre:
        // The frame ends at the centre line, its right edge on it.
        return {wholeOf(stage.width() / 2.0 - frame.width()), y};
    case SpinPlace::EdgeOn:
        // The one-pixel column straddles the centre: stage width 800 gives 399.5, rounded to 400.
        return {wholeOf(stage.width() / 2.0 - 0.5), y};
    case SpinPlace::LeftEdgeOnCentre:
        break;
    }
    // Left edge on the centre line, the frame reaching right.
    return {wholeOf(stage.width() / 2.0), y};
}

QPoint centredPosition(QSize frame, QSize stage)
{
    return {wholeOf((stage.width() - frame.width()) / 2.0), wholeOf((stage.height() - frame.height()) / 2.0)};
}

QRgb advancePulse(OverlayPulse& pulse)
{
    // A zero step marks a fresh pulse, so the first call rises: opacity 0 becomes 5.
    if (pulse.step == 0)
        pulse.step = 5;
    pulse.opacity += pulse.step;
    QRgb lay = 0;
    // Clamped to 95 at the top before turning down.
    if (pulse.opacity > 94) {
        pulse.opacity = 95;
        pulse.step = -5;
    } else if (pulse.opacity <= 0) {
        // At the bottom the pulse restarts at 5, rising, and this pulse's colour is handed out.
        pulse.opacity = 5;
        pulse.step = 5;
        static const QRgb cycle[3] = {qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(0, 255, 0)};
        // The double modulo keeps a negative index within 0 to 2: -1 gives 2, green.
        const int c = ((pulse.colour % 3) + 3) % 3;
        lay = cycle[c];
        pulse.colour = (c + 1) % 3;
    }
    return lay;
}

QImage colorizeLogo(const QImage& logo, QRgb colour)
{
    ops::ColorizeParams p;
    p.colour = colour;
    p.takeHue = true;
    p.takeSaturation = false;
    p.takeLuminance = false;
    ops::Result r = ops::colorize(ops::Picture{logo, typeOf(logo)}, p);
    // On failure the logo comes back unchanged, never empty.
    return r.ok() ? r.picture.image : logo;
}

QPoint ballPosition(QSize picture, QSize ball, int row, int column)
{
    // A 400x300 picture with a 20x20 ball gives hstep = 380 / 19 = 20 and vstep = round(18.67) =
    // 19.
    const int vstep = wholeOf((picture.height() - ball.height()) / 15.0);
    const int hstep = wholeOf((picture.width() - ball.width()) / 19.0);
    // The sine runs from 0 at column 0 to near 1 at columns 9 and 10, so row 0 arcs up to y near
    // 0, row 8 lies flat at 8 vstep and later rows bend downward.
    const int y = wholeOf(vstep * 8 - vstep * 8 * (1 - row / 8.0) * std::sin(column / 19.0 * 3.14159));
    return QPoint(hstep * column, y);
}

QPoint overlayCorner(int x, int y, QSize size)
{
    // A 5x5 size centred on (10, 10) starts at (8, 8), since 7.5 rounds to 8.
    return {wholeOf(x - size.width() / 2.0), wholeOf(y - size.height() / 2.0)};
}

}  // namespace quendra::imaging::demo
