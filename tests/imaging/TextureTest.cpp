// The pencil-line and stipple textures on small pictures made here, with expected pixels worked
// out by hand where the result is fixed, and repeatable dots where it is scattered.
#include <gtest/gtest.h>

#include "imaging/core/ops/Texture.h"
#include "imaging/PixelFixtures.h"

using namespace quendra;
using SF = ops::ScribbleFilter;
using TF = ops::StippleFilter;

using namespace quendra::test;

namespace {

QImage row(const QList<QRgb>& pixels, bool vertical = false)
{
    QImage img(vertical ? 1 : int(pixels.size()), vertical ? int(pixels.size()) : 1, QImage::Format_RGB32);
    for (int i = 0; i < pixels.size(); ++i)
        img.setPixel(vertical ? 0 : i, vertical ? i : 0, pixels[i]);
    return img;
}

QList<QRgb> pixelsOf(const QImage& img)
{
    QList<QRgb> l;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            l << (img.pixel(x, y) & 0xFFFFFF);
    return l;
}

QRgb grey(int v) { return qRgb(v, v, v) & 0xFFFFFF; }

// Pixel (x, y) holds red = x, green = y, blue = 7.

}  // namespace

TEST(Scribble, DarkensEachPixelByItsEdgeAndTheFilterOrderCounts)
{
    struct Case {
        const char* name;
        QImage in;
        ops::ScribbleParams p;
        QList<QRgb> expected;
    };
    // the four-level posterize leaves 0, 85, 170 and 255 alone, so the lines show bare
    const Case cases[] = {
        // edge 85 at the first pixel: 170 loses 170 * 85/255 * 60% = 34
        {"lines over the filtered picture", row({grey(170), grey(85), grey(85)}), {60, SF::Posterized, true},
         {grey(136), grey(85), grey(85)}},
        // the posterize after the lines takes 136 back to 170
        {"filter after the lines", row({grey(170), grey(85), grey(85)}), {60, SF::Posterized, false},
         {grey(170), grey(85), grey(85)}},
        {"no darkness leaves the filter alone", row({grey(200), grey(100), grey(30)}), {0, SF::Posterized, true},
         {grey(255), grey(85), grey(0)}},
        {"the lower neighbour counts too", row({grey(255), grey(0)}, true), {100, SF::Posterized, true},
         {grey(0), grey(0)}},
        // brightness of (170, 85, 0) is 100: each channel loses 100/255 of itself, rounded
        {"colours keep their hue", row({qRgb(170, 85, 0), qRgb(0, 0, 0)}), {100, SF::Posterized, true},
         {qRgb(103, 52, 0) & 0xFFFFFF, grey(0)}},
        {"a flat picture has no lines", row({grey(90), grey(90), grey(90)}), {100, SF::Filtered, false},
         {grey(90), grey(90), grey(90)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ops::Result r = ops::scribble(rgb(c.in), c.p);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(pixelsOf(r.picture.image), c.expected);
    }
}

TEST(Scribble, KeepsAlphaAndRefusesWhatIsOutOfRange)
{
    QImage a(4, 3, QImage::Format_ARGB32);
    a.fill(qRgba(170, 170, 170, 128));
    for (SF f : {SF::Blurred, SF::Filtered, SF::Posterized, SF::Despeckled}) {
        const ops::Result r = ops::scribble(ops::Picture{a, ImageType::Rgba32}, {100, f, true});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.picture.image.pixel(2, 1), qRgba(170, 170, 170, 128)) << int(f);
    }
    for (const ops::ScribbleParams& p : {ops::ScribbleParams{101, SF::Blurred, false},
                                         ops::ScribbleParams{-1, SF::Blurred, false},
                                         ops::ScribbleParams{20, SF(4), false}, ops::ScribbleParams{20, SF(-1), true}})
        EXPECT_EQ(ops::scribble(rgb(xy(4, 4)), p).error.number, imaging_errors::InvalidArgument);
    EXPECT_EQ(ops::scribble(rgb(QImage()), {}).error.number, imaging_errors::NoImage);
    const ops::Result stopped = ops::scribble(rgb(xy(8, 8)), {50, SF::Posterized, true}, [](int) { return false; });
    EXPECT_EQ(stopped.error.number, imaging_errors::Cancelled);
}

TEST(Stipple, TheFiltersOverAThreeByThreeWindow)
{
    // black with a grey 90 in the middle: every window (borders repeated) holds it exactly once
    QImage dot(3, 3, QImage::Format_RGB32);
    dot.fill(qRgb(0, 0, 0));
    dot.setPixel(1, 1, qRgb(90, 90, 90));
    struct Case {
        TF filter;
        int expected;
    };
    for (const Case& c : {Case{TF::ArithmeticMean, 10}, Case{TF::Minimum, 0}, Case{TF::Maximum, 90}})
        for (bool first : {true, false}) {
            SCOPED_TRACE(int(c.filter));
            const ops::Result r = ops::stipple(rgb(dot), {0, c.filter, first});  // no scatter
            ASSERT_TRUE(r.ok());
            EXPECT_EQ(pixelsOf(r.picture.image), QList<QRgb>(9, grey(c.expected)));
        }
    // a flat picture stays flat whatever the filter and the scatter
    QImage flat(6, 5, QImage::Format_RGB32);
    flat.fill(qRgb(40, 120, 200));
    for (TF f : {TF::ArithmeticMean, TF::Minimum, TF::Maximum, TF::GeometricMean, TF::YpMean}) {
        const ops::Result r = ops::stipple(rgb(flat), {100, f, false});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(pixelsOf(r.picture.image), QList<QRgb>(30, qRgb(40, 120, 200) & 0xFFFFFF)) << int(f);
    }
}

TEST(Stipple, DotsComeFromNearbyAndRepeat)
{
    const QImage in = xy(20, 20);
    // Maximum first: the filtered pixel (x, y) holds (min(x + 1, 19), min(y + 1, 19)); the dots then
    // come from at most nearest(30 / 10) = 3 pixels away
    const ops::Result r = ops::stipple(rgb(in), {30, TF::Maximum, true});
    ASSERT_TRUE(r.ok());
    int moved = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const QRgb c = r.picture.image.pixel(x, y);
            const int fx = std::min(x + 1, 19), fy = std::min(y + 1, 19);
            EXPECT_LE(std::abs(qRed(c) - fx), 3) << x << "," << y;
            EXPECT_LE(std::abs(qGreen(c) - fy), 3) << x << "," << y;
            moved += qRed(c) != fx || qGreen(c) != fy;
        }
    EXPECT_GT(moved, 100);
    EXPECT_EQ(ops::stipple(rgb(in), {30, TF::Maximum, true}).picture.image, r.picture.image);
    // sizes up to 5 scatter by nearest(0.5) = 0: the halves go to the even neighbour
    const ops::Result still = ops::stipple(rgb(in), {5, TF::Minimum, true});
    const ops::Result filtered = ops::stipple(rgb(in), {0, TF::Minimum, true});
    EXPECT_EQ(still.picture.image, filtered.picture.image);
    EXPECT_NE(ops::stipple(rgb(in), {15, TF::Minimum, true}).picture.image, filtered.picture.image);
}

TEST(Stipple, RefusesWhatIsOutOfRangeAndStops)
{
    for (const ops::StippleParams& p : {ops::StippleParams{101, TF::Minimum, false},
                                        ops::StippleParams{-1, TF::Minimum, false},
                                        ops::StippleParams{20, TF(5), false}, ops::StippleParams{20, TF(-1), true}})
        EXPECT_EQ(ops::stipple(rgb(xy(4, 4)), p).error.number, imaging_errors::InvalidArgument);
    EXPECT_EQ(ops::stipple(rgb(QImage()), {}).error.number, imaging_errors::NoImage);
    const ops::Result stopped = ops::stipple(rgb(xy(8, 8)), {50, TF::ArithmeticMean, false}, [](int) { return false; });
    EXPECT_EQ(stopped.error.number, imaging_errors::Cancelled);
}
