#pragma once
// Neighbourhood filters and the tone filters built on tables: one generic convolution, a Gaussian
// blur made of box passes (the same cost per pixel at any radius), order statistics over a square
// window kept as running histograms, morphology with a structuring element, and table operations.
#include <QRect>
#include <QRgb>
#include <vector>

#include "imaging/core/ops/Operation.h"

namespace quendra::ops {

// How a neighbourhood filter reads beyond the picture's border.
enum class Edges : int {
    Extend = 0,  // the border pixels repeat outward
    Wrap = 1,    // the opposite side continues
    Keep = 2,    // the band the kernel cannot cover whole keeps its own pixels
};

struct ConvolutionParams {
    // Row-major coefficients, `width` across and `height` down; both sides odd, 1..63.
    std::vector<double> kernel;
    int width = 3;
    int height = 3;
    // The weighted sum is divided by this, then `offset` is added; 0 divides by the kernel's sum
    // (by 1 when that sum is 0).
    double divisor = 1;
    double offset = 0;
    Edges edges = Edges::Extend;
    bool includeAlpha = false;  // alpha is filtered too; otherwise each pixel keeps its own
    int channels = 7;           // the colour channels filtered (1 red, 2 green, 4 blue); the others kept
};
Result convolve(const Picture& in, const ConvolutionParams& p, const Progress& progress = {});

// The kernel from a matrix whose first index runs across (x) and second down (y), as the presets
// write their matrices: m[x][y].
ConvolutionParams kernelFromColumns(const std::vector<std::vector<double>>& m);

struct GaussianParams {
    double sigma = 1.0;  // the standard deviation in pixels, 0..1000; 0 leaves the picture as it is
    bool includeAlpha = true;
};
// Three box passes each way whose sizes together match the Gaussian's spread.
Result gaussianBlur(const Picture& in, const GaussianParams& p, const Progress& progress = {});
// The box sizes (odd) three passes use for a Gaussian of this spread.
std::vector<int> gaussianBoxSizes(double sigma, int passes = 3);

enum class Rank : int { Median = 0, Minimum = 1, Maximum = 2, Midpoint = 3 };
struct OrderParams {
    int size = 3;  // the side of the square window, 1..255 (an even size grows by one)
    Rank rank = Rank::Median;
    bool ignoreAlpha = true;  // alpha kept as it is; otherwise ranked like the colours
};
// Each channel separately: the median, smallest or largest value in the window around the pixel,
// or the middle between the smallest and the largest (the border pixels repeat outward).
Result orderStatistic(const Picture& in, const OrderParams& p, const Progress& progress = {});

enum class Morphology : int { Dilation = 0, Erosion = 1, Open = 2, Close = 3, TopHat = 4 };
struct MorphologyParams {
    // The structuring element, row-major, odd sides; every entry not 0 belongs to it.
    std::vector<int> element{1, 1, 1, 1, 2, 1, 1, 1, 1};
    int width = 3;
    int height = 3;
    Morphology operation = Morphology::Dilation;
};
// Dilation takes the largest value of each channel under the element, erosion the smallest;
// open is erosion then dilation, close the reverse, top hat the picture less its opening.
Result morphology(const Picture& in, const MorphologyParams& p, const Progress& progress = {});

// Table operations (alpha is kept).
struct ThresholdParams {
    int low = 30;    // 0..255
    int high = 255;  // 0..255
    bool ignoreAlpha = true;  // alpha kept as it is; otherwise thresholded like the colours
};
// Each channel becomes 255 where its value lies within low..high, else 0.
Result threshold(const Picture& in, const ThresholdParams& p, const Progress& progress = {});

struct PosterizeParams {
    int levels = 4;  // 2..256 values per channel, spread evenly over 0..255
};
Result posterize(const Picture& in, const PosterizeParams& p, const Progress& progress = {});

struct SolarizeParams {
    int threshold = 0;  // 0..255: values above it are inverted; 0 stands for the middle, 128
};
Result solarize(const Picture& in, const SolarizeParams& p, const Progress& progress = {});

struct IntensityParams {
    int amount = 0;  // -255..255, added to every channel
};
Result intensity(const Picture& in, const IntensityParams& p, const Progress& progress = {});

struct ColourNegativeParams {
    // The channels to invert: those this colour holds are inverted in proportion (255 inverts
    // fully); white inverts every channel.
    QRgb colour = qRgb(255, 255, 255);
};
Result colourNegative(const Picture& in, const ColourNegativeParams& p, const Progress& progress = {});

struct MosaicParams {
    int blockWidth = 10;   // 1..32767
    int blockHeight = 10;
    int channels = 7;      // the channels made blocky (1 red, 2 green, 4 blue); the others kept
};
// Each block, counted from the top left corner, takes the mean of its pixels.
Result mosaic(const Picture& in, const MosaicParams& p, const Progress& progress = {});

struct NoiseParams {
    int type = 0;          // 0 Gaussian, 1 negative exponential, 2 Rayleigh, 3 uniform
    double variance = 100; // of the added values, 0..65025
    bool monochromatic = false;  // one value for the three channels of a pixel
    bool ignoreAlpha = true;
    quint32 seed = 0;      // 0 draws a fresh one
};
Result noise(const Picture& in, const NoiseParams& p, const Progress& progress = {});

struct HighPassParams {
    double radius = 20;  // the spread of the blur taken away, 0..1000 pixels
};
// The picture less its Gaussian blur, around the middle grey 128: flat areas become grey.
Result highPass(const Picture& in, const HighPassParams& p, const Progress& progress = {});

struct UnsharpMaskParams {
    int threshold = 0;    // 0..255: differences from the blur up to this are left alone
    double radius = 1;    // the blur's spread in pixels
    double amount = 2.4;  // how much of the difference is added back (1 = as much again)
};
Result unsharpMask(const Picture& in, const UnsharpMaskParams& p, const Progress& progress = {});

// The normalized difference of the red and the green channel as a grey picture:
// 128 + 127 (red - green) / (red + green), 128 where both are 0.
Result normalizedDifference(const Picture& in, const Progress& progress = {});

struct RedEyeParams {
    QRect area;           // where to look; clipped to the picture
    int saturation = 50;  // 0..100: how strongly a red pixel loses its red
    int range = 50;       // 0..100: how far from pure red a colour may be and still count
};
Result redEye(const Picture& in, const RedEyeParams& p, const Progress& progress = {});

struct EmbossParams {
    int angle = 45;      // the light's direction in degrees, counter-clockwise from the x axis
    int elevation = 45;  // the light's height above the picture in degrees, 0..90
    int depth = 4;       // how steep the relief is, 0..100
    bool texture = false;  // the picture's colours shaded by the relief; otherwise grey relief only
};
// A relief of the picture's brightness lit from the given direction: flat areas take the
// brightness the light gives a level surface (255 times the sine of the elevation).
Result emboss(const Picture& in, const EmbossParams& p, const Progress& progress = {});

struct VibrationParams {
    int amount = 25;    // 0..100: each pixel takes one from up to amount / 25 + 1 pixels away
    quint32 seed = 0;   // 0 draws a fresh one
};
// Shakes the picture: every pixel is replaced by a pixel picked at random near it.
Result vibration(const Picture& in, const VibrationParams& p, const Progress& progress = {});

enum class MeanKind : int { Harmonic = 0, Geometric = 1, Yp = 2 };
struct MeanParams {
    int size = 3;  // the side of the square window, 1..63 (an even size grows by one)
    MeanKind kind = MeanKind::Geometric;
    bool removePositiveOutliers = false;  // Yp only: the power -2 (else 2), which pulls towards dark values
    bool ignoreAlpha = true;
};
// Each channel's mean over the window, of the values plus one less one (so 0 stays usable):
// harmonic n / sum(1 / v), geometric exp(mean(log v)), Yp (mean(v^p))^(1/p).
Result windowMean(const Picture& in, const MeanParams& p, const Progress& progress = {});

struct SaturationParams {
    double level = 1.0;  // 0..10: 0 grey, 1 as it is, above 1 more colourful
};
// Each colour moved away from (or towards) its own grey, 0.299 red + 0.587 green + 0.114 blue.
Result saturation(const Picture& in, const SaturationParams& p, const Progress& progress = {});

struct TintParams {
    int tint = 0;  // -100..100: towards green below 0, towards magenta above
};
// Green lowered by tint percent of its value and red and blue raised by half as much (or the
// other way round below 0).
Result tint(const Picture& in, const TintParams& p, const Progress& progress = {});

struct BrightnessContrastParams {
    int brightness = 0;  // -100..100: adds brightness * 1.28 to every channel
    int contrast = 0;    // -100..100: spreads values around 128 by (100 + contrast) / 100
};
Result brightnessContrast(const Picture& in, const BrightnessContrastParams& p, const Progress& progress = {});

}  // namespace quendra::ops
