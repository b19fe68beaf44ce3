#pragma once
// Artistic effects and neighbourhood operations, and the two noise textures.
#include <QRgb>
#include <vector>

#include "imaging/core/ops/Operation.h"

namespace quendra::ops {

struct BevelParams {
    int size = 10;           // width of the bevel band along each edge, in pixels
    int leftPercent = 140;   // brightness of the left band, in percent of the pixel's own
    int topPercent = 140;
    int rightPercent = 80;
    int bottomPercent = 80;
    double smoothness = 100; // 0..500: 0 a flat band; 100 fades linearly towards the inside; more fades faster
};
Result bevel(const Picture& in, const BevelParams& p, const Progress& progress = {});

struct CrackleParams {
    int depth = 50;  // 1..100: how dark the cracks are, in percent
    int mode = 0;    // 0..4: the size of the crackle cells, from fine (0) to coarse (4)
};
Result crackle(const Picture& in, const CrackleParams& p, const Progress& progress = {});

struct MotionBlurParams {
    double distance = 10;  // length of the streak in pixels
    int steps = 2;         // samples on each side of the pixel (the cost per pixel; 1..64)
    double angle = 90;     // Linear: direction in degrees, counter-clockwise from the x axis
    int style = 0;         // 0 Linear, 1 Radial (around the centre), 2 Zoom (towards the centre)
};
Result motionBlur(const Picture& in, const MotionBlurParams& p, const Progress& progress = {});

struct EmbossShapeParams {
    int depth = 5;       // distance in pixels over which the slope is measured
    int angle = 45;      // the light's direction in degrees, counter-clockwise from the x axis
    int softness = 100;  // 0..: blurs the shape first (a box of softness / 25 pixels on each side)
    QRgb shadow = qRgba(0, 0, 0, 255);        // laid over slopes turned away from the light
    QRgb highlight = qRgba(255, 255, 255, 255);  // laid over slopes facing it
};
Result embossShape(const Picture& in, const EmbossShapeParams& p, const Progress& progress = {});

struct HugoNoiseParams {
    int width = 100;       // the texture replaces the picture at this size
    int height = 100;
    int octaves = 3;       // layers of detail, each half the size of the one before (1..16)
    int smoothness = 50;   // 0..100: how much each finer layer counts, in percent of the coarser
    int size = 50;         // 0..100: the coarsest cell, 1 + size pixels
};
Result hugoNoise(const Picture& in, const HugoNoiseParams& p, const Progress& progress = {});

struct PerlinNoiseParams {
    int width = 100;
    int height = 100;
    int size = 50;  // 0..100: the gradient cell, 1 + size pixels
};
Result perlinNoise(const Picture& in, const PerlinNoiseParams& p, const Progress& progress = {});

// Box blur of one 8-bit plane, radius r on each side, by running sums (cost independent of r).
void boxBlurPlane(std::vector<uchar>& plane, int width, int height, int r);

}  // namespace quendra::ops
