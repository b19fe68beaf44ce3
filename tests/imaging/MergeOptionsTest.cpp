// A picture merged over another by a merge type and an amount (fast blend and screen), worked
// by hand on single pixels.
#include <gtest/gtest.h>

#include "imaging/core/ops/Draw.h"

using namespace quendra;

namespace {

// Format_RGB32 keeps every pixel opaque, so the tests compare only the low 24 colour bits.
QImage filled(int w, int h, QRgb c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

TEST(MergeOptions, FastBlendMixesAndScreenLightensWithinThePictureOnly)
{
    const ops::Picture base{filled(3, 1, qRgb(100, 100, 100)), ImageType::Rgb24};
    const QImage over = filled(1, 1, qRgb(200, 50, 0));
    struct Case {
        int mergeType;
        double amount;
        QRgb expected;
    };
    // Fast blend moves each channel from the base toward the overlay by the amount, e.g. at 0.5:
    // 100 + (200 - 100) * 0.5 = 150, 100 + (50 - 100) * 0.5 = 75, 100 + (0 - 100) * 0.5 = 50.
    const Case cases[] = {
        {ops::kMergeFastBlend, 0.5, qRgb(150, 75, 50)},
        {ops::kMergeFastBlend, 0.0, qRgb(100, 100, 100)},
        {ops::kMergeFastBlend, 1.0, qRgb(200, 50, 0)},
        // screen: 255 - (255 - a)(255 - b) / 255 = (221.6, 130.4, 100), half way from the base
        {ops::kMergeScreen, 0.5, qRgb(161, 115, 100)},
        {ops::kMergeScreen, 1.0, qRgb(222, 130, 100)},
    };
    for (const Case& c : cases) {
        // The 1 x 1 overlay sits at (1, 0), so only the middle pixel may change; 0x646464 is the
        // untouched base of 100, 100, 100.
        const ops::Result r = ops::drawImageWithMergeOptions(base, over, 1, 0, c.mergeType, c.amount);
        ASSERT_TRUE(r.ok()) << c.mergeType << " " << c.amount;
        EXPECT_EQ(r.picture.image.pixel(1, 0) & 0xFFFFFFu, c.expected & 0xFFFFFFu) << c.mergeType << " " << c.amount;
        EXPECT_EQ(r.picture.image.pixel(0, 0) & 0xFFFFFFu, 0x646464u);
        EXPECT_EQ(r.picture.image.pixel(2, 0) & 0xFFFFFFu, 0x646464u);
        EXPECT_EQ(r.picture.type, ImageType::Rgb24);
    }
    // grey over grey stays grey
    const ops::Picture grey{filled(2, 2, qRgb(40, 40, 40)).convertToFormat(QImage::Format_Grayscale8), ImageType::Grey8};
    const ops::Result g = ops::drawImageWithMergeOptions(grey, filled(2, 2, qRgb(90, 90, 90)), 0, 0, ops::kMergeScreen, 1);
    ASSERT_TRUE(g.ok());
    EXPECT_EQ(g.picture.type, ImageType::Grey8);
}

TEST(MergeOptions, OtherMergeTypesAndAmountsOutsideZeroToOneAreRefused)
{
    const ops::Picture base{filled(2, 2, qRgb(1, 2, 3)), ImageType::Rgb24};
    const QImage over = filled(1, 1, qRgb(4, 5, 6));
    // Merge types 3 and 14 are refused, as are amounts 1.5, -0.1 and NaN with type 0; each gives
    // error number 5.
    for (const auto& [type, amount] : std::vector<std::pair<int, double>>{{3, 0.5}, {0, 1.5}, {14, -0.1}, {0, NAN}}) {
        const ops::Result r = ops::drawImageWithMergeOptions(base, over, 0, 0, type, amount);
        EXPECT_FALSE(r.ok()) << type << " " << amount;
        EXPECT_EQ(r.error.number, 5);
    }
    // A null overlay image is refused too.
    EXPECT_FALSE(ops::drawImageWithMergeOptions(base, QImage(), 0, 0, 0, 0.5).ok());
}

}  // namespace
