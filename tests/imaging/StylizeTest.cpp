// Edge lines, two-tone colouring and the dot screen on small pictures made here; the expected
// pixels are worked by hand from the 1-2-1 smoothing, the Sobel slopes and the dot areas.
#include <gtest/gtest.h>

#include "imaging/core/ops/Stylize.h"

using namespace quendra;

namespace {

// Grey columns: column x has the grey levels[x], on every row.
QImage columns(const std::vector<int>& levels, int rows)
{
    QImage img(int(levels.size()), rows, QImage::Format_RGB32);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < int(levels.size()); ++x)
            img.setPixel(x, y, qRgb(levels[size_t(x)], levels[size_t(x)], levels[size_t(x)]));
    return img;
}

// The columns that hold a lit pixel on the middle row, with its value.
std::vector<std::pair<int, int>> lit(const QImage& img)
{
    std::vector<std::pair<int, int>> out;
    const int y = img.height() / 2;
    for (int x = 0; x < img.width(); ++x)
        if (qGray(img.pixel(x, y)) != 0)
            out.emplace_back(x, qGray(img.pixel(x, y)));
    return out;
}

using Lit = std::vector<std::pair<int, int>>;

}  // namespace

TEST(Stylize, CannyDrawsOneLineAtAStepAtTheChosenIntensity)
{
    // smoothed row 0 0 0 63.75 191.25 255 ...: slopes 255, 765, 765, 255 at columns 2..5;
    // of the two steepest the first stays
    const QImage step = columns({0, 0, 0, 0, 255, 255, 255, 255}, 3);
    auto r = ops::canny({step, ImageType::Rgb24}, {100, 40, 40});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.picture.type, ImageType::Grey8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(qGray(r.picture.image.pixel(x, y)), x == 3 ? 255 : 0) << x << "," << y;
    r = ops::canny({step, ImageType::Rgb24}, {50, 40, 40});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(lit(r.picture.image), (Lit{{3, 128}}));
}

TEST(Stylize, CannyKeepsAWeakEdgeOnlyAboveTheThresholds)
{
    // a step of 255 (slope 765) and one of 51 down (slope 153, 20 % of the steepest) at column 9
    const QImage two = columns({0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 204, 204, 204, 204, 204, 204}, 3);
    struct Case {
        int low, high;
        Lit expected;
    };
    const Case cases[] = {
        {40, 40, {{3, 255}}},
        {10, 10, {{3, 255}, {9, 255}}},
        {10, 40, {{3, 255}}},  // weak but touching no strong pixel
        {40, 10, {{3, 255}}},  // the two are taken in order
        {0, 0, {{3, 255}, {9, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << " " << c.high);
        const auto r = ops::canny({two, ImageType::Rgb24}, {100, c.low, c.high});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(lit(r.picture.image), c.expected);
    }
}

TEST(Stylize, CannyOnAFlatPictureIsBlackAndRefusesValuesOutOfRange)
{
    QImage flat(5, 4, QImage::Format_RGB32);
    flat.fill(qRgb(90, 90, 90));
    const auto r = ops::canny({flat, ImageType::Rgb24}, {});
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(lit(r.picture.image).empty());
    for (const ops::CannyParams& p : {ops::CannyParams{101, 40, 40}, ops::CannyParams{100, -1, 40},
                                      ops::CannyParams{100, 40, 101}})
        EXPECT_FALSE(ops::canny({flat, ImageType::Rgb24}, p).ok());
}

TEST(Stylize, DuotoneRunsFromBlackThroughTheColourToWhite)
{
    const QRgb colour = qRgb(200, 100, 0);
    struct Case {
        int grey;
        QRgb expected;
    };
    // 64: half way to the colour; 191: 63 / 127 of the way from the colour to white
    const Case cases[] = {{0, qRgb(0, 0, 0)},
                          {64, qRgb(100, 50, 0)},
                          {128, qRgb(200, 100, 0)},
                          {191, qRgb(227, 177, 126)},
                          {255, qRgb(255, 255, 255)}};
    QImage img(int(std::size(cases)), 1, QImage::Format_ARGB32);
    for (int i = 0; i < int(std::size(cases)); ++i)
        img.setPixel(i, 0, qRgba(cases[i].grey, cases[i].grey, cases[i].grey, 100 + i));
    const auto r = ops::duotone({img, ImageType::Rgba32}, {colour});
    ASSERT_TRUE(r.ok());
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QRgb got = r.picture.image.pixel(i, 0);
        EXPECT_EQ(got & 0xFFFFFFu, cases[i].expected & 0xFFFFFFu) << cases[i].grey;
        EXPECT_EQ(qAlpha(got), 100 + i);
    }
    // a grey colour keeps a grey picture grey
    QImage grey(2, 1, QImage::Format_Grayscale8);
    grey.fill(64);
    const auto g = ops::duotone({grey, ImageType::Grey8}, {qRgb(50, 50, 50)});
    ASSERT_TRUE(g.ok());
    EXPECT_EQ(g.picture.type, ImageType::Grey8);
    EXPECT_EQ(qGray(g.picture.image.pixel(0, 0)), 25);
}

TEST(Stylize, HalftoneDotsCoverEachCellAsMuchAsItIsDark)
{
    // cells of 3: black, light grey (dark 55/255: a dot of radius 0.79, the centre only), white
    QImage img(9, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x)
            img.setPixel(x, y, x < 3 ? qRgb(0, 0, 0) : x < 6 ? qRgb(200, 200, 200) : qRgb(255, 255, 255));
    auto r = ops::halftone({img, ImageType::Rgb24}, {3, false});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.picture.type, ImageType::Grey8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x) {
            const int expected = x < 3 ? 0 : (x == 4 && y == 1) ? 0 : 255;
            EXPECT_EQ(qGray(r.picture.image.pixel(x, y)), expected) << x << "," << y;
        }
    // smooth: the pixel beside the grey cell's centre has 4 of its 16 samples under the dot
    r = ops::halftone({img, ImageType::Rgb24}, {3, true});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(qGray(r.picture.image.pixel(4, 1)), 0);
    EXPECT_EQ(qGray(r.picture.image.pixel(3, 1)), 191);
    EXPECT_EQ(qGray(r.picture.image.pixel(4, 0)), 191);
    EXPECT_EQ(qGray(r.picture.image.pixel(3, 0)), 255);
    EXPECT_EQ(qGray(r.picture.image.pixel(7, 1)), 255);
    EXPECT_FALSE(ops::halftone({img, ImageType::Rgb24}, {0, false}).ok());
    EXPECT_FALSE(ops::halftone({img, ImageType::Rgb24}, {65, false}).ok());
}

TEST(Stylize, FlakyPaintOnALevelColourKeepsHueAndSaturationAtTheLightnessOf208)
{
    // (200, 0, 0): hue 0, full saturation; at lightness 208/255 the channels are 1 and
    // 2 * 208/255 - 1 = 0.631 of 255, that is 255 and 161; alpha is kept
    QImage img(5, 4, QImage::Format_ARGB32);
    img.fill(qRgba(200, 0, 0, 90));
    const auto r = ops::flakyPaint({img, ImageType::Rgba32});
    ASSERT_TRUE(r.ok());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const QRgb c = r.picture.image.pixel(x, y);
            EXPECT_EQ(qRed(c), 255);
            EXPECT_NEAR(qGreen(c), 161, 1);
            EXPECT_NEAR(qBlue(c), 161, 1);
            EXPECT_EQ(qAlpha(c), 90);
        }
}

TEST(Stylize, TheCompositesDrawOutlinesOnlyAroundAShape)
{
    // grey 100 with a white 4 x 4 square: the charcoal paper is 200 and 255 there; dark strokes
    // appear next to the square only, and Flaky Paint lets the picture through only there
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(qRgb(100, 100, 100));
    for (int y = 6; y < 10; ++y)
        for (int x = 6; x < 10; ++x)
            img.setPixel(x, y, qRgb(255, 255, 255));
    const auto c = ops::charcoal({img, ImageType::Rgb24});
    ASSERT_TRUE(c.ok());
    int darkest = 255;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int v = qGray(c.picture.image.pixel(x, y));
            const bool near = x >= 3 && x <= 12 && y >= 3 && y <= 12;
            if (!near) {
                EXPECT_EQ(v, 200) << x << "," << y;
            }
            darkest = std::min(darkest, v);
        }
    EXPECT_LT(darkest, 150);
    const auto f = ops::flakyPaint({img, ImageType::Rgb24});
    ASSERT_TRUE(f.ok());
    int throughs = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int v = qGray(f.picture.image.pixel(x, y));
            const bool near = x >= 3 && x <= 12 && y >= 3 && y <= 12;
            if (!near) {
                EXPECT_EQ(v, 208) << x << "," << y;
            }
            throughs += v != 208;
        }
    EXPECT_GT(throughs, 0);
}
