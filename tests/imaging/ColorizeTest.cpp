/*
 * Checks the byte-scale colour conversions and the colorize operation built on them. rgbToHsl and
 * hslToRgb are tested against hand-worked values, with hue running 0..255 so that green is 85 and
 * blue 170. colorize copies only the chosen hue, saturation or luminance of one colour into each
 * pixel and keeps alpha. It turns a grey picture into a colour one, and it stops when its progress
 * callback says no.
 */
#include <QImage>
#include <gtest/gtest.h>

#include "imaging/core/ops/Colorize.h"

using namespace quendra;

namespace {

struct HslCase {
    QRgb rgb;
    int hue, saturation, luminance;
};

}  // namespace

TEST(Colorize, RedGreenBlueToHueSaturationLuminanceOnAByteScale)
{
    // Luminance is (largest + smallest) / 2, rounded: 255 / 2 gives 128, and (255 + 128) / 2 =
    // 191.5 gives 192. The hue of (255, 255, 128), which lies between red and green, comes to 43.
    const HslCase cases[] = {
        {qRgb(255, 0, 0), 0, 255, 128},     {qRgb(0, 255, 0), 85, 255, 128},
        {qRgb(0, 0, 255), 170, 255, 128},   {qRgb(128, 128, 128), 0, 0, 128},
        {qRgb(255, 255, 255), 0, 0, 255},   {qRgb(0, 0, 0), 0, 0, 0},
        {qRgb(200, 0, 0), 0, 255, 100},     {qRgb(255, 255, 128), 43, 255, 192},
    };
    for (const HslCase& c : cases) {
        // The trace packs the colour into one number, red * 65536 + green * 256 + blue, so a
        // failing case names its colour.
        SCOPED_TRACE(qRed(c.rgb) * 65536 + qGreen(c.rgb) * 256 + qBlue(c.rgb));
        const ops::Hsl h = ops::rgbToHsl(qRed(c.rgb), qGreen(c.rgb), qBlue(c.rgb));
        EXPECT_EQ(h.hue, c.hue);
        EXPECT_EQ(h.saturation, c.saturation);
        EXPECT_EQ(h.luminance, c.luminance);
    }
}

TEST(Colorize, HueSaturationLuminanceBackToRedGreenBlue)
{
    EXPECT_EQ(ops::hslToRgb(0, 255, 100), qRgb(200, 0, 0));
    EXPECT_EQ(ops::hslToRgb(85, 255, 100), qRgb(0, 200, 0));
    EXPECT_EQ(ops::hslToRgb(0, 255, 128), qRgb(255, 1, 1));  // luminance 128 is a hair above half
    EXPECT_EQ(ops::hslToRgb(0, 255, 192), qRgb(255, 129, 129));
    EXPECT_EQ(ops::hslToRgb(200, 0, 100), qRgb(100, 100, 100));  // no saturation: a grey, hue or not
    // out-of-range values are held to 0..255
    EXPECT_EQ(ops::hslToRgb(-5, 999, 300), qRgb(255, 255, 255));
}

TEST(Colorize, TakesOnlyTheChosenComponentsAndKeepsAlpha)
{
    QImage img(3, 2, QImage::Format_ARGB32);
    img.fill(qRgba(100, 100, 100, 77));
    const ops::Picture grey{img, ImageType::Rgba32};
    // hue and saturation of pure red on a grey of 100
    ops::Result r = ops::colorize(grey, {qRgb(255, 0, 0), true, true, false});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.picture.image.pixel(2, 1), qRgba(200, 0, 0, 77));
    // luminance alone: the grey of 100 takes the luminance of pure red (128) and stays grey
    r = ops::colorize(grey, {qRgb(255, 0, 0), false, false, true});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.picture.image.pixel(0, 0), qRgba(128, 128, 128, 77));
    // nothing taken: the picture as it was
    r = ops::colorize(grey, {qRgb(255, 0, 0), false, false, false});
    EXPECT_EQ(r.picture.image.pixel(0, 0), qRgba(100, 100, 100, 77));
}

TEST(Colorize, AGreyPictureBecomesAColourPictureWhenItTakesHue)
{
    QImage img(2, 2, QImage::Format_Grayscale8);
    img.fill(100);
    const ops::Result r = ops::colorize(ops::Picture{img, ImageType::Grey8}, {qRgb(0, 0, 255), true, true, false});
    ASSERT_TRUE(r.ok());
    EXPECT_NE(r.picture.type, ImageType::Grey8);
    EXPECT_EQ(QColor(r.picture.image.pixel(0, 0)), QColor(0, 0, 200));
}

TEST(Colorize, StopsWhenAsked)
{
    QImage img(64, 64, QImage::Format_RGB32);
    img.fill(qRgb(1, 2, 3));
    // Default parameters with a callback that refuses the first report: the result must not be ok.
    const ops::Result r = ops::colorize(ops::Picture{img, ImageType::Rgb24}, {}, [](int) { return false; });
    EXPECT_FALSE(r.ok());
}
