// The neighbourhood and table filters on small pictures made here; expected pixels worked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "imaging/core/ops/Filters.h"
#include "imaging/PixelFixtures.h"

using namespace quendra;

using namespace quendra::test;

namespace {

// Makes a Format_RGB32 picture of one colour; the dots, flat pictures and constant-channel cases
// below are all built from it.
QImage filled(int w, int h, QRgb c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Black with one white pixel at (cx, cy).
QImage dot(int w, int h, int cx, int cy)
{
    // Every pixel but the dot is pure black, so the white() helper can check that a result holds
    // nothing but black and white.
    QImage img = filled(w, h, qRgb(0, 0, 0));
    img.setPixel(cx, cy, qRgb(255, 255, 255));
    return img;
}

// The white pixels' bounding box and count.
struct WhiteArea {
    // Starts as a null QRect, so the first union gives exactly that pixel's 1 x 1 square; a
    // picture with no white keeps it null and compares equal to QRect().
    QRect box;
    int count = 0;
};
// Walks every pixel, adds each pure white one to the box and the count, and fails the running test
// at any pixel that is neither white nor black, so a filter that leaves grey shades is caught here
// as well.
WhiteArea white(const QImage& img)
{
    WhiteArea a;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu) {
                a.box |= QRect(x, y, 1, 1);
                ++a.count;
            } else {
                EXPECT_EQ(img.pixel(x, y) & 0xFFFFFFu, 0u) << x << "," << y;
            }
    return a;
}

// Red = 10 * x, green = 50, blue = 200 - 10 * x.
QImage ramp(int w, int h)
{
    // Red rises and blue falls by 10 per column while green and rows stay constant; for the widths
    // used (5 columns) red runs 0..40 and blue 200..160, so every value stays inside 0..255.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(10 * x, 50, 200 - 10 * x));
    return img;
}

}  // namespace

TEST(Filters, NegativeInvertsTheChannelsTheColourHolds)
{
    // Only channels at 255 in the chosen colour are inverted: with red chosen, 10 becomes 255 - 10
    // = 245 while 20 and 30 pass through, and black leaves the input as it is.
    const QImage in = filled(2, 2, qRgb(10, 20, 30));
    struct Case {
        QRgb colour;
        QRgb expected;
    };
    const Case cases[] = {
        {qRgb(255, 255, 255), qRgb(245, 235, 225)},
        {qRgb(255, 0, 0), qRgb(245, 20, 30)},
        {qRgb(0, 255, 0), qRgb(10, 235, 30)},
        {qRgb(0, 0, 255), qRgb(10, 20, 225)},
        {qRgb(0, 0, 0), qRgb(10, 20, 30)},
    };
    for (const Case& c : cases) {
        const ops::Result r = ops::colourNegative(rgb(in), {c.colour});
        ASSERT_TRUE(r.ok());
        // The input is uniform, so pixel (1, 1) stands for the whole result.
        EXPECT_EQ(r.picture.image.pixel(1, 1) & 0xFFFFFFu, c.expected & 0xFFFFFFu) << std::hex << c.colour;
    }
}

TEST(Filters, MaximumGrowsAPixelIntoASquareAndMinimumShrinksItBack)
{
    // A single white pixel at the centre of 9 x 9 keeps every window away from the border.
    const QImage in = dot(9, 9, 4, 4);
    const ops::Result grown = ops::orderStatistic(rgb(in), {3, ops::Rank::Maximum, true});
    ASSERT_TRUE(grown.ok());
    const WhiteArea g = white(grown.picture.image);
    EXPECT_EQ(g.box, QRect(3, 3, 3, 3));
    EXPECT_EQ(g.count, 9);

    // The minimum of a 3 x 3 window is white only where all nine pixels are white, which inside
    // the 3 x 3 square holds only at its centre (4, 4).
    const ops::Result shrunk = ops::orderStatistic(grown.picture, {3, ops::Rank::Minimum, true});
    ASSERT_TRUE(shrunk.ok());
    const WhiteArea s = white(shrunk.picture.image);
    EXPECT_EQ(s.box, QRect(4, 4, 1, 1));
    EXPECT_EQ(s.count, 1);

    // a window of 5 grows it two pixels each way
    const ops::Result wide = ops::orderStatistic(rgb(in), {5, ops::Rank::Maximum, true});
    ASSERT_TRUE(wide.ok());
    EXPECT_EQ(white(wide.picture.image).box, QRect(2, 2, 5, 5));
}

TEST(Filters, MedianRemovesASpeckAndKeepsABlock)
{
    // A 12 x 9 picture holding a lone speck at (2, 2) and a white 5 x 5 block covering x 6..10 and
    // y 3..7.
    QImage in = dot(12, 9, 2, 2);
    for (int y = 3; y < 8; ++y)
        for (int x = 6; x < 11; ++x)
            in.setPixel(x, y, qRgb(255, 255, 255));
    const ops::Result r = ops::orderStatistic(rgb(in), {3, ops::Rank::Median, true});
    ASSERT_TRUE(r.ok());
    const QImage& out = r.picture.image;
    EXPECT_EQ(out.pixel(2, 2) & 0xFFFFFFu, 0u);  // the speck is gone
    // a 5 x 5 block loses its corners only (a corner sees 4 white of 9)
    EXPECT_EQ(out.pixel(6, 3) & 0xFFFFFFu, 0u);
    // (7, 3) lies on the block's top edge: its window rows 3 and 4 give 6 white of 9, so the
    // median stays white.
    EXPECT_EQ(out.pixel(7, 3) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(out.pixel(8, 5) & 0xFFFFFFu, 0xFFFFFFu);
    // (10, 7) is the block's lower right corner, with 4 white of 9 like (6, 3).
    EXPECT_EQ(out.pixel(10, 7) & 0xFFFFFFu, 0u);
}

TEST(Filters, MedianOfEachChannelOnTheRightEdge)
{
    // one row: the window repeats the last pixel outward, so the last output is the median of
    // (40, 50, 50) = 50 in red
    QImage in(5, 1, QImage::Format_RGB32);
    const int reds[] = {90, 10, 30, 40, 50};
    for (int x = 0; x < 5; ++x)
        in.setPixel(x, 0, qRgb(reds[x], 255 - reds[x], 7));
    const ops::Result r = ops::orderStatistic(rgb(in), {3, ops::Rank::Median, true});
    ASSERT_TRUE(r.ok());
    const int expected[] = {90, 30, 30, 40, 50};  // (90,90,10) (90,10,30) (10,30,40) (30,40,50) (40,50,50)
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(qRed(r.picture.image.pixel(x, 0)), expected[x]) << x;
        // Green is 255 minus red, which reverses the order, so each green median must be 255 minus
        // the red one; this shows every channel is sorted on its own.
        EXPECT_EQ(qGreen(r.picture.image.pixel(x, 0)), 255 - expected[x]) << x;
        // Blue is 7 everywhere, and any median of equal values is that value.
        EXPECT_EQ(qBlue(r.picture.image.pixel(x, 0)), 7);
    }
}

TEST(Filters, KnownKernelsOnARamp)
{
    const QImage in = ramp(5, 3);
    // the difference of the right and the left neighbour, raised by 128
    ops::ConvolutionParams diff;
    // The kernel is read in row order for a 3 x 1 window, giving right neighbour minus left
    // neighbour.
    diff.kernel = {-1, 0, 1};
    diff.width = 3;
    diff.height = 1;
    diff.divisor = 1;
    diff.offset = 128;
    struct Case {
        ops::Edges edges;
        int redAt0, redAt2, redAt4;
    };
    // At x = 2 the result is 30 - 10 + 128 = 148 for every edge mode. Extend repeats the border,
    // so x = 0 gives 10 - 0 and x = 4 gives 40 - 30. Wrap takes the far column, so x = 0 gives 10
    // - 40 = -30 and x = 4 gives 0 - 30. Keep leaves the border pixels as they were in the input
    // (0 and 40).
    const Case cases[] = {
        {ops::Edges::Extend, 128 + 10, 128 + 20, 128 + 10},
        {ops::Edges::Wrap, 128 + 10 - 40, 128 + 20, 128 + 0 - 30},
        {ops::Edges::Keep, 0, 148, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.edges));
        diff.edges = c.edges;
        const ops::Result r = ops::convolve(rgb(in), diff);
        ASSERT_TRUE(r.ok());
        const QImage& out = r.picture.image;
        EXPECT_EQ(qRed(out.pixel(0, 1)), c.redAt0);
        EXPECT_EQ(qRed(out.pixel(2, 1)), c.redAt2);
        EXPECT_EQ(qRed(out.pixel(4, 1)), c.redAt4);
        EXPECT_EQ(qGreen(out.pixel(2, 1)), 128);        // a flat channel gives only the offset
        // Blue at x = 2 is 170 - 190 = -20, plus the offset of 128.
        EXPECT_EQ(qBlue(out.pixel(2, 1)), 128 - 20);    // a falling ramp
    }

    // a 3 x 3 box divided by its own sum (divisor 0) keeps a ramp's inside as it is
    ops::ConvolutionParams box;
    // No width or height is set, so this case and the next rely on the default size matching a
    // kernel of 9 values.
    box.kernel.assign(9, 1.0);
    box.divisor = 0;
    const ops::Result b = ops::convolve(rgb(in), box);
    ASSERT_TRUE(b.ok());
    // On a linear ramp the mean of three neighbours equals the middle one, for example (10 + 20 +
    // 30) / 3 = 20, and rows are equal, so the whole window average reproduces the pixel.
    for (int x = 1; x < 4; ++x)
        EXPECT_EQ(b.picture.image.pixel(x, 1), in.pixel(x, 1)) << x;
    // at the left edge the repeated border pixel pulls the mean down: (0 + 0 + 10) / 3
    EXPECT_EQ(qRed(b.picture.image.pixel(0, 1)), 3);

    // results below 0 and above 255 are clipped
    ops::ConvolutionParams strong;
    // Only the centre weight is set, so each result is 3 times the pixel plus the offset, and the
    // checks below test the clipping on both ends.
    strong.kernel = {0, 0, 0, 0, 3, 0, 0, 0, 0};
    strong.offset = -100;
    const ops::Result s = ops::convolve(rgb(in), strong);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(qRed(s.picture.image.pixel(0, 0)), 0);     // 0 * 3 - 100
    EXPECT_EQ(qBlue(s.picture.image.pixel(0, 0)), 255);  // 200 * 3 - 100
    EXPECT_EQ(qRed(s.picture.image.pixel(3, 0)), 0);     // 30 * 3 - 100 = -10
    EXPECT_EQ(qRed(s.picture.image.pixel(4, 0)), 20);    // 40 * 3 - 100
}

TEST(Filters, ConvolutionMatrixReadsItsFirstIndexAcross)
{
    // m[x][y]: only m[2][0] set, so each pixel takes its upper right neighbour
    std::vector<std::vector<double>> m(3, std::vector<double>(3, 0.0));
    // Under the m[x][y] reading, column 2 and row 0 are the right and upper weights; since red
    // depends only on x, pixel (1, 1) takes the red of column 2, which is 20.
    m[2][0] = 1;
    ops::ConvolutionParams p = ops::kernelFromColumns(m);
    const ops::Result r = ops::convolve(rgb(ramp(5, 3)), p);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(qRed(r.picture.image.pixel(1, 1)), 20);
}

TEST(Filters, ConvolutionKeepsAlphaUnlessAskedAndRefusesBadKernels)
{
    // Alpha is 0 everywhere but at the centre, so any spreading of alpha shows at once.
    QImage in(3, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            in.setPixel(x, y, qRgba(90, 90, 90, x == 1 && y == 1 ? 255 : 0));
    ops::ConvolutionParams box;
    box.kernel.assign(9, 1.0);
    box.divisor = 9;
    const ops::Result kept = ops::convolve(ops::Picture{in, ImageType::Rgba32}, box);
    ASSERT_TRUE(kept.ok());
    // Without includeAlpha the alpha channel passes through unfiltered, even though the colours
    // are averaged.
    EXPECT_EQ(qAlpha(kept.picture.image.pixel(1, 1)), 255);
    EXPECT_EQ(qAlpha(kept.picture.image.pixel(0, 0)), 0);
    box.includeAlpha = true;
    const ops::Result spread = ops::convolve(ops::Picture{in, ImageType::Rgba32}, box);
    ASSERT_TRUE(spread.ok());
    EXPECT_EQ(qAlpha(spread.picture.image.pixel(1, 1)), 28);  // 255 / 9 = 28.3

    ops::ConvolutionParams even;
    even.kernel.assign(4, 1.0);
    even.width = 2;
    even.height = 2;
    // A kernel of even size has no centre pixel and is refused.
    EXPECT_FALSE(ops::convolve(rgb(ramp(4, 4)), even).ok());
    ops::ConvolutionParams mismatched;
    mismatched.kernel.assign(8, 1.0);
    // Eight values cannot fill the default window, so the call fails rather than reading past the
    // kernel.
    EXPECT_FALSE(ops::convolve(rgb(ramp(4, 4)), mismatched).ok());
}

TEST(Filters, GaussianBoxesMatchTheSpreadAndKeepFlatPicturesFlat)
{
    for (double sigma : {0.8, 2.0, 5.0, 20.0}) {
        // Three box passes stand in for one Gaussian; each size must be odd so that a box has a
        // centre.
        const std::vector<int> sizes = ops::gaussianBoxSizes(sigma);
        ASSERT_EQ(sizes.size(), 3u);
        double variance = 0;
        for (int n : sizes) {
            EXPECT_EQ(n % 2, 1);
            // A box of width n has variance (n*n - 1) / 12 (a 3-box gives 8 / 12), and variances
            // add over repeated passes, so the square root of the sum is the spread actually
            // reached.
            variance += (double(n) * n - 1) / 12.0;
        }
        // The tolerance grows with sigma (0.5 at sigma 0.8, 5.3 at sigma 20) because only odd
        // whole sizes are available.
        EXPECT_NEAR(std::sqrt(variance), sigma, 0.25 * sigma + 0.3) << sigma;
    }
    const QImage flat = filled(20, 15, qRgb(17, 130, 240));
    const ops::Result r = ops::gaussianBlur(rgb(flat), {6.0});
    ASSERT_TRUE(r.ok());
    // Averages of equal values are that value, so a flat picture must come back unchanged; the
    // input is converted to the output's format first so that only pixels are compared.
    EXPECT_EQ(r.picture.image, flat.convertToFormat(r.picture.image.format()));
    const ops::Result none = ops::gaussianBlur(rgb(ramp(5, 3)), {0.0});
    ASSERT_TRUE(none.ok());
    // A spread of 0 returns the ramp untouched.
    EXPECT_EQ(none.picture.image, ramp(5, 3));
}

TEST(Filters, GaussianSpreadsAPixelSymmetricallyAndKeepsItsWeight)
{
    // 41 x 41 leaves 20 pixels from the centre to each border, about ten times sigma, so almost
    // none of the weight reaches the edges.
    QImage in = filled(41, 41, qRgb(0, 0, 0));
    // a bright 3 x 3 patch so the weight survives rounding to bytes
    for (int y = 19; y < 22; ++y)
        for (int x = 19; x < 22; ++x)
            in.setPixel(x, y, qRgb(255, 255, 255));
    const ops::Result r = ops::gaussianBlur(rgb(in), {2.0});
    ASSERT_TRUE(r.ok());
    const QImage& out = r.picture.image;
    long sum = 0;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x)
            sum += qRed(out.pixel(x, y));
    // The patch holds 9 * 255 = 2295 in red; a blur should keep that total, and the 5 % margin
    // (about 115) allows for rounding each pixel to a byte.
    EXPECT_NEAR(double(sum), 9.0 * 255, 9.0 * 255 * 0.05);
    EXPECT_EQ(out.pixel(20 - 3, 20), out.pixel(20 + 3, 20));
    EXPECT_EQ(out.pixel(20, 20 - 3), out.pixel(20, 20 + 3));
    // The spread must be the same along x and y, so both axes are compared at the same distance of
    // 3.
    EXPECT_EQ(out.pixel(20 - 3, 20), out.pixel(20, 20 - 3));
    EXPECT_GT(qRed(out.pixel(20, 20)), qRed(out.pixel(23, 20)));
    // The corner lies 19 pixels from the patch in each direction and must stay black.
    EXPECT_EQ(qRed(out.pixel(0, 0)), 0);
}

TEST(Filters, MorphologyWithTheStructuringElement)
{
    const QImage in = dot(9, 9, 4, 4);
    ops::MorphologyParams p;  // the 3 x 3 element
    struct Case {
        ops::Morphology op;
        QRect box;
        int count;
    };
    // Erosion deletes the lone pixel, so opening (erosion, then dilation) has nothing left to
    // grow; closing (dilation, then erosion) returns the dot; the top hat result matches the input
    // minus its opening, which is the dot itself.
    const Case cases[] = {
        {ops::Morphology::Dilation, QRect(3, 3, 3, 3), 9},
        {ops::Morphology::Erosion, QRect(), 0},
        {ops::Morphology::Open, QRect(), 0},
        {ops::Morphology::Close, QRect(4, 4, 1, 1), 1},
        {ops::Morphology::TopHat, QRect(4, 4, 1, 1), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.op));
        p.operation = c.op;
        const ops::Result r = ops::morphology(rgb(in), p);
        ASSERT_TRUE(r.ok());
        const WhiteArea a = white(r.picture.image);
        EXPECT_EQ(a.box, c.box);
        EXPECT_EQ(a.count, c.count);
    }
    // a cross-shaped element grows a cross
    p.element = {0, 1, 0, 1, 1, 1, 0, 1, 0};
    p.operation = ops::Morphology::Dilation;
    const ops::Result cross = ops::morphology(rgb(in), p);
    ASSERT_TRUE(cross.ok());
    EXPECT_EQ(white(cross.picture.image).count, 5);
    // (3, 3) is diagonal to the dot and not covered by the cross.
    EXPECT_EQ(cross.picture.image.pixel(3, 3) & 0xFFFFFFu, 0u);
    p.element.assign(9, 0);
    // An element with no set cells is refused.
    EXPECT_FALSE(ops::morphology(rgb(in), p).ok());
}

TEST(Filters, TablesOnAListOfValues)
{
    struct Case {
        int value, threshold, posterized, solarized, plus50, minus100;
    };
    // threshold 30..200; posterize into 4 levels 0, 85, 170, 255; solarize above 128
    const Case cases[] = {
        {0, 0, 0, 0, 50, 0},        {29, 0, 0, 29, 79, 0},       {30, 255, 0, 30, 80, 0},
        {63, 255, 0, 63, 113, 0},   {64, 255, 85, 64, 114, 0},   {127, 255, 85, 127, 177, 27},
        {128, 255, 170, 128, 178, 28}, {129, 255, 170, 126, 179, 29}, {191, 255, 170, 64, 241, 91},
        {192, 255, 255, 63, 242, 92}, {200, 255, 255, 55, 250, 100}, {201, 0, 255, 54, 251, 101},
        {255, 0, 255, 0, 255, 155},
    };
    // One grey pixel per case, so column i checks the row cases[i].
    QImage in(int(std::size(cases)), 1, QImage::Format_RGB32);
    for (int i = 0; i < int(std::size(cases)); ++i)
        in.setPixel(i, 0, qRgb(cases[i].value, cases[i].value, cases[i].value));
    const ops::Result th = ops::threshold(rgb(in), {30, 200});
    const ops::Result po = ops::posterize(rgb(in), {4});
    const ops::Result so = ops::solarize(rgb(in), {0});
    const ops::Result up = ops::intensity(rgb(in), {50});
    const ops::Result down = ops::intensity(rgb(in), {-100});
    for (const ops::Result* r : {&th, &po, &so, &up, &down})
        ASSERT_TRUE(r->ok());
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].value);
        EXPECT_EQ(qRed(th.picture.image.pixel(i, 0)), cases[i].threshold);
        EXPECT_EQ(qRed(po.picture.image.pixel(i, 0)), cases[i].posterized);
        EXPECT_EQ(qRed(so.picture.image.pixel(i, 0)), cases[i].solarized);
        EXPECT_EQ(qRed(up.picture.image.pixel(i, 0)), cases[i].plus50);
        EXPECT_EQ(qRed(down.picture.image.pixel(i, 0)), cases[i].minus100);
    }
    // A low bound above the high one, or above 255, is refused, as is posterizing into a single
    // level.
    EXPECT_FALSE(ops::threshold(rgb(in), {300, 255}).ok());
    EXPECT_FALSE(ops::posterize(rgb(in), {1}).ok());
}

TEST(Filters, GreyPicturesStayGrey)
{
    QImage grey(4, 4, QImage::Format_Grayscale8);
    grey.fill(100);
    const ops::Picture in{grey, ImageType::Grey8};
    ops::ConvolutionParams box;
    box.kernel.assign(9, 1.0);
    box.divisor = 9;
    // These calls do not check ok(); they only check the picture type that comes back.
    EXPECT_EQ(ops::convolve(in, box).picture.type, ImageType::Grey8);
    EXPECT_EQ(ops::orderStatistic(in, {3}).picture.type, ImageType::Grey8);
    EXPECT_EQ(ops::threshold(in, {}).picture.type, ImageType::Grey8);
    EXPECT_EQ(ops::colourNegative(in, {qRgb(255, 255, 255)}).picture.type, ImageType::Grey8);
    // Inverting red alone makes the channels differ, so the result has to become colour.
    EXPECT_EQ(ops::colourNegative(in, {qRgb(255, 0, 0)}).picture.type, ImageType::Rgb24);
}

TEST(Filters, MosaicTakesEachBlocksMeanInTheChosenChannels)
{
    // 3 x 2 picture, blocks of 2 x 2: the left block holds reds 0, 10, 20, 30; the right block is
    // one column wide and holds 40 and 50
    QImage in(3, 2, QImage::Format_RGB32);
    in.setPixel(0, 0, qRgb(0, 1, 9));
    in.setPixel(1, 0, qRgb(10, 1, 9));
    in.setPixel(0, 1, qRgb(20, 1, 9));
    in.setPixel(1, 1, qRgb(30, 1, 9));
    in.setPixel(2, 0, qRgb(40, 3, 9));
    in.setPixel(2, 1, qRgb(50, 6, 9));
    // The third field reads as a channel mask: 7 takes all three, 2 only green (red 1 and blue 4,
    // matching the 5 for red and blue further down).
    const ops::Result all = ops::mosaic(rgb(in), {2, 2, 7});
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all.picture.image.pixel(1, 1) & 0xFFFFFFu, qRgb(15, 1, 9) & 0xFFFFFFu);
    // The right block is cut to one column by the picture edge, so it averages only its two
    // pixels: red (40 + 50) / 2 = 45 and green (3 + 6) / 2 = 4.5.
    EXPECT_EQ(all.picture.image.pixel(2, 0) & 0xFFFFFFu, qRgb(45, 5, 9) & 0xFFFFFFu);  // 4.5 rounds up
    const ops::Result green = ops::mosaic(rgb(in), {2, 2, 2});
    ASSERT_TRUE(green.ok());
    // With mask 2 only green becomes the block mean; red keeps 40 and blue keeps 9.
    EXPECT_EQ(green.picture.image.pixel(2, 0) & 0xFFFFFFu, qRgb(40, 5, 9) & 0xFFFFFFu);
    // A block width of 0 is refused.
    EXPECT_FALSE(ops::mosaic(rgb(in), {0, 2, 7}).ok());
}

TEST(Filters, MidpointIsTheMiddleOfSmallestAndLargest)
{
    QImage in(3, 1, QImage::Format_RGB32);
    in.setPixel(0, 0, qRgb(10, 0, 0));
    in.setPixel(1, 0, qRgb(90, 0, 0));
    in.setPixel(2, 0, qRgb(20, 0, 0));
    const ops::Result r = ops::orderStatistic(rgb(in), {3, ops::Rank::Midpoint, true});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(qRed(r.picture.image.pixel(1, 0)), 50);  // (10 + 90) / 2
    // At the right edge the last pixel is repeated, so the window is 90, 20, 20, with smallest 20
    // and largest 90.
    EXPECT_EQ(qRed(r.picture.image.pixel(2, 0)), 55);  // (20 + 90) / 2
}

TEST(Filters, ConvolutionTouchesOnlyTheChosenChannels)
{
    ops::ConvolutionParams p;
    // With an all-zero kernel, each chosen channel becomes the offset alone, and green (not in
    // mask 5) keeps its 2.
    p.kernel = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    p.offset = 77;
    p.channels = 5;  // red and blue
    const ops::Result r = ops::convolve(rgb(filled(3, 3, qRgb(1, 2, 3))), p);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.picture.image.pixel(1, 1) & 0xFFFFFFu, qRgb(77, 2, 77) & 0xFFFFFFu);
}

TEST(Filters, HighPassUnsharpAndNoiseOnFlatPictures)
{
    const QImage flat = filled(9, 7, qRgb(40, 120, 250));
    const ops::Result hp = ops::highPass(rgb(flat), {5.0});
    ASSERT_TRUE(hp.ok());
    // On a flat picture the high-pass difference is zero everywhere, which shows as mid grey 128
    // in every channel.
    EXPECT_EQ(hp.picture.image.pixel(4, 3) & 0xFFFFFFu, qRgb(128, 128, 128) & 0xFFFFFFu);
    const ops::Result us = ops::unsharpMask(rgb(flat), {0, 2.0, 2.4});
    ASSERT_TRUE(us.ok());
    // Blurring a flat picture changes nothing, so the unsharp mask adds no difference and returns
    // the same pixel.
    EXPECT_EQ(us.picture.image.pixel(4, 3), flat.pixel(4, 3));
    // no spread, no change; the same seed, the same grain
    for (int type = 0; type < 4; ++type) {
        // The loop covers noise types 0 to 3, and the call is given a seed of 7; type 4 is refused
        // at the end.
        const ops::Result none = ops::noise(rgb(flat), {type, 0.0, false, true, 7});
        ASSERT_TRUE(none.ok());
        EXPECT_EQ(none.picture.image, flat);
        const ops::Result a = ops::noise(rgb(flat), {type, 100.0, true, true, 7});
        const ops::Result b = ops::noise(rgb(flat), {type, 100.0, true, true, 7});
        EXPECT_EQ(a.picture.image, b.picture.image);
        EXPECT_NE(a.picture.image, flat);
        // monochromatic grain moves the three channels together (unless one is clipped)
        const QRgb c = a.picture.image.pixel(3, 3);
        // Red starts at 40 and blue at 250, so grain larger than those margins clips one channel
        // and breaks the equal shift; such pixels are skipped.
        if (qBlue(c) < 255 && qRed(c) > 0) {
            EXPECT_EQ(qGreen(c) - 120, qRed(c) - 40);
        }
    }
    EXPECT_FALSE(ops::noise(rgb(flat), {4, 10.0}).ok());
}

TEST(Filters, NormalizedDifferenceOfRedAndGreen)
{
    QImage in(4, 1, QImage::Format_RGB32);
    in.setPixel(0, 0, qRgb(0, 0, 50));
    in.setPixel(1, 0, qRgb(100, 0, 0));
    in.setPixel(2, 0, qRgb(0, 100, 0));
    in.setPixel(3, 0, qRgb(30, 10, 0));
    // The result is one grey value per pixel from red and green; blue alone (pixel 0) counts as
    // zero difference.
    const ops::Result r = ops::normalizedDifference(rgb(in));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.picture.type, ImageType::Grey8);
    const QImage& out = r.picture.image;
    EXPECT_EQ(qGray(out.pixel(0, 0)), 128);
    EXPECT_EQ(qGray(out.pixel(1, 0)), 255);
    // All red maps to 128 + 127 = 255 and all green to 128 - 127 = 1, so the scale is 127 on each
    // side of 128.
    EXPECT_EQ(qGray(out.pixel(2, 0)), 1);
    // 191.5 lies exactly halfway between 191 and 192, so the rounding rule decides; it goes to the
    // even 192.
    EXPECT_EQ(qGray(out.pixel(3, 0)), 128 + 64);  // 127 * 20 / 40 = 63.5, to even
}

TEST(Filters, RedEyeChangesRedPixelsInsideTheAreaOnly)
{
    QImage in = filled(6, 6, qRgb(200, 40, 40));
    // This pixel lies inside the area, but its red is barely above its green and blue, so it must
    // survive.
    in.setPixel(3, 3, qRgb(90, 80, 85));  // not red enough
    const ops::Result r = ops::redEye(rgb(in), {QRect(2, 2, 3, 3), 100, 50});
    ASSERT_TRUE(r.ok());
    const QImage& out = r.picture.image;
    // At strength 100, red drops all the way to the level of green and blue (40).
    EXPECT_EQ(out.pixel(2, 2) & 0xFFFFFFu, qRgb(40, 40, 40) & 0xFFFFFFu);
    EXPECT_EQ(out.pixel(4, 4) & 0xFFFFFFu, qRgb(40, 40, 40) & 0xFFFFFFu);
    EXPECT_EQ(out.pixel(3, 3), in.pixel(3, 3));
    EXPECT_EQ(out.pixel(1, 2), in.pixel(1, 2));
    EXPECT_EQ(out.pixel(5, 5), in.pixel(5, 5));
    const ops::Result half = ops::redEye(rgb(in), {QRect(0, 0, 1, 1), 50, 50});
    ASSERT_TRUE(half.ok());
    // At strength 50 red moves half of the 160 gap: 200 - 80 = 120.
    EXPECT_EQ(qRed(half.picture.image.pixel(0, 0)), 120);  // halfway from 200 to 40
}

TEST(Filters, EmbossLightsALevelPictureByTheElevation)
{
    const QImage flat = filled(5, 5, qRgb(200, 100, 50));
    struct Case {
        int elevation;
        int grey;
    };
    // A level surface faces straight up, so its light depends only on the elevation; the azimuth
    // of 45 plays no part here.
    const Case cases[] = {{90, 255}, {60, 221}, {0, 0}};  // 255 sin(elevation): 220.8 for 60
    for (const Case& c : cases) {
        const ops::Result r = ops::emboss(rgb(flat), {45, c.elevation, 4, false});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.picture.image.pixel(2, 2) & 0xFFFFFFu, qRgb(c.grey, c.grey, c.grey) & 0xFFFFFFu) << c.elevation;
    }
    // a step rising to the east: its edge faces a light from the west and turns from one from the east
    QImage step = filled(6, 3, qRgb(0, 0, 0));
    for (int y = 0; y < 3; ++y)
        for (int x = 3; x < 6; ++x)
            step.setPixel(x, y, qRgb(255, 255, 255));
    const ops::Result east = ops::emboss(rgb(step), {0, 45, 4, false});
    const ops::Result west = ops::emboss(rgb(step), {180, 45, 4, false});
    ASSERT_TRUE(east.ok() && west.ok());
    // The east light (azimuth 0) leaves the step's edge at x = 3 darker than the level ground at x
    // = 0, and the west light (180) makes it brighter.
    EXPECT_LT(qRed(east.picture.image.pixel(3, 1)), qRed(east.picture.image.pixel(0, 1)));
    EXPECT_GT(qRed(west.picture.image.pixel(3, 1)), qRed(west.picture.image.pixel(0, 1)));
    // with texture the colours are shaded: at elevation 90 a level picture is unchanged
    const ops::Result tex = ops::emboss(rgb(flat), {45, 90, 4, true});
    ASSERT_TRUE(tex.ok());
    // At elevation 90 the level surface gets full light, so the shading factor is 1 and the
    // colours stay as they were.
    EXPECT_EQ(tex.picture.image.pixel(2, 2), flat.pixel(2, 2));
}

TEST(Filters, VibrationTakesEveryPixelFromNearby)
{
    // pixel (x, y) holds red = 10 x, green = 10 y: each result tells where it came from
    QImage in(20, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            in.setPixel(x, y, qRgb(10 * x, 10 * y, 0));
    const ops::Result still = ops::vibration(rgb(in), {0, 3});
    ASSERT_TRUE(still.ok());
    // A first value of 0 moves nothing.
    EXPECT_EQ(still.picture.image, in);
    const ops::Result r = ops::vibration(rgb(in), {50, 3});  // up to 3 pixels away
    ASSERT_TRUE(r.ok());
    EXPECT_NE(r.picture.image, in);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const QRgb c = r.picture.image.pixel(x, y);
            // Red / 10 gives back the source column and green / 10 the source row, so each result
            // pixel must come from at most 3 pixels away in each direction.
            EXPECT_LE(std::abs(qRed(c) / 10 - x), 3);
            EXPECT_LE(std::abs(qGreen(c) / 10 - y), 3);
        }
    // 0 and 50 are accepted for the first value, but 101 is refused.
    EXPECT_FALSE(ops::vibration(rgb(in), {101}).ok());
}

TEST(Filters, HarmonicGeometricAndYpMeansOfAWindow)
{
    // one row 0, 8, 0 and a window of 3: the middle pixel sees 0, 8, 0
    QImage in(3, 1, QImage::Format_RGB32);
    in.setPixel(0, 0, qRgb(0, 0, 0));
    in.setPixel(1, 0, qRgb(8, 8, 8));
    in.setPixel(2, 0, qRgb(0, 0, 0));
    struct Case {
        ops::MeanKind kind;
        bool removePositive;
        int middle;  // at x = 1, of the values plus one 1, 9, 1
    };
    const Case cases[] = {
        {ops::MeanKind::Harmonic, false, 0},   // 3 / (1 + 1/9 + 1) - 1 = 0.42
        {ops::MeanKind::Geometric, false, 1},  // (1 * 9 * 1)^(1/3) - 1 = 1.08
        {ops::MeanKind::Yp, false, 4},         // sqrt((1 + 81 + 1) / 3) - 1 = 4.26
        {ops::MeanKind::Yp, true, 0},          // ((1 + 1/81 + 1) / 3)^(-1/2) - 1 = 0.22
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // One is added to each value before the mean and taken away after it, so a zero pixel does
        // not make the harmonic or geometric mean undefined or zero.
        const ops::Result r = ops::windowMean(rgb(in), {3, c.kind, c.removePositive, true});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(qRed(r.picture.image.pixel(1, 0)), c.middle);
    }
    // the outer pixels see 0, 0, 8 (1, 1, 9): Yp with the power 2 gives sqrt(83 / 3) - 1 as well
    const ops::Result yp = ops::windowMean(rgb(in), {3, ops::MeanKind::Yp, false, true});
    // The edge is extended, so (0, 0) sees 0, 0, 8; the mean is (1 + 1 + 81) / 3 = 27.7, whose
    // root is 5.26, minus 1 gives 4.
    EXPECT_EQ(qRed(yp.picture.image.pixel(0, 0)), 4);
    const QImage flat = filled(5, 5, qRgb(60, 60, 60));
    for (auto kind : {ops::MeanKind::Harmonic, ops::MeanKind::Geometric, ops::MeanKind::Yp}) {
        const ops::Result r = ops::windowMean(rgb(flat), {5, kind, false, true});
        ASSERT_TRUE(r.ok());
        // Any of these means of equal values is that value, so the flat picture must come through
        // unchanged.
        EXPECT_EQ(r.picture.image, flat);
    }
}

TEST(Filters, SaturationAndTintOnOneColour)
{
    // (200, 100, 50): grey 0.299 * 200 + 0.587 * 100 + 0.114 * 50 = 124.2
    const QImage in = filled(2, 2, qRgb(200, 100, 50));
    struct Case {
        double level;
        QRgb expected;
    };
    // Each channel moves away from the grey 124.2 by the level: at 2.0 red is 124.2 + 2 * 75.8,
    // and at 0 every channel becomes the grey.
    const Case cases[] = {
        {0.0, qRgb(124, 124, 124)},
        {1.0, qRgb(200, 100, 50)},
        {2.0, qRgb(255, 76, 0)},  // 275.8, 75.8 and -24.2, clipped
    };
    for (const Case& c : cases) {
        const ops::Result r = ops::saturation(rgb(in), {c.level});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.picture.image.pixel(0, 0) & 0xFFFFFFu, c.expected & 0xFFFFFFu) << c.level;
    }
    // 10.5 lies outside the accepted range for the level.
    EXPECT_FALSE(ops::saturation(rgb(in), {10.5}).ok());
    const ops::Result magenta = ops::tint(rgb(in), {50});
    ASSERT_TRUE(magenta.ok());
    // Red goes up by 50 and green down by 50, while blue goes up by 12.5 to 62.5.
    EXPECT_EQ(magenta.picture.image.pixel(0, 0) & 0xFFFFFFu, qRgb(250, 50, 63) & 0xFFFFFFu);  // 62.5 rounds up
    const ops::Result none = ops::tint(rgb(in), {0});
    // A tint of 0 must give back the exact input pixel.
    EXPECT_EQ(none.picture.image.pixel(0, 0), in.pixel(0, 0));
}
