// The channel operations on small pictures worked by hand: the merge types, alpha from a mask and
// by colour, inverted, flattened, blurred and cleared alpha, swaps, RGB/HSL adjustment and channel
// shift; and how the Channels menu reads its prompts' answers.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "imaging/core/AlphaMaskPictures.h"
#include "imaging/core/ChannelsMenu.h"
#include "imaging/core/ops/ChannelTables.h"
#include "imaging/core/ops/Channels.h"

using namespace quendra;
namespace ch = quendra::imaging::channels;

namespace {

// Builds a w x h picture of one colour in Format_ARGB32, which stores colour unpremultiplied, and
// tags it Rgba32 so the operations treat it as carrying alpha.
ops::Picture rgba(int w, int h, QRgb fill)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(fill);
    return {img, ImageType::Rgba32};
}

// Lays the colours out left to right in a picture one pixel high. For Rgb24 the image is
// Format_RGB32, where every pixel reads back with alpha 255, so a colour picture behaves as fully
// opaque.
ops::Picture row(std::initializer_list<QRgb> pixels, ImageType type = ImageType::Rgba32)
{
    QImage img(int(pixels.size()), 1, type == ImageType::Rgb24 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    int x = 0;
    for (QRgb p : pixels)
        img.setPixel(x++, 0, p);
    return {img, type};
}

// Reads the alpha of each pixel of row 0 only, which suits the one-row pictures that row() builds.
std::vector<int> alphas(const ops::Result& r)
{
    std::vector<int> a;
    for (int x = 0; x < r.picture.image.width(); ++x)
        a.push_back(qAlpha(r.picture.image.pixel(x, 0)));
    return a;
}

}  // namespace

TEST(ChannelOperations, MergeTypesCombineTheNewAlphaWithTheExistingOne)
{
    struct Case {
        // Each case gives a merge type, the alpha already in the pixel, the alpha arriving and the
        // expected result. Type 0 takes the new value, 1 the larger and 2 the smaller. Type 3 is
        // the sum held at 255 (50 + 100 = 150), 4 is existing minus new held at 0, 5 to 7 are
        // bitwise and, or and xor (64, 236, 172), and 8 keeps the existing alpha.
        int merge, existing, incoming, expected;
    };
    // 200 = 11001000, 100 = 01100100 in binary
    const Case cases[] = {{0, 200, 100, 100}, {1, 200, 100, 200}, {2, 200, 100, 100}, {3, 200, 100, 255},
                          {3, 50, 100, 150},  {4, 200, 100, 100}, {4, 50, 100, 0},    {5, 200, 100, 64},
                          {6, 200, 100, 236}, {7, 200, 100, 172}, {8, 200, 100, 200}, {8, 0, 255, 0}};
    for (const Case& c : cases) {
        // Labels a failure with its merge type, since types 3, 4 and 8 each appear in two cases.
        SCOPED_TRACE(c.merge);
        EXPECT_EQ(ops::mergeAlphaBytes(c.existing, c.incoming, c.merge), c.expected);
    }
}

TEST(ChannelOperations, SwapsTakeEachChannelFromItsSourceAndLeaveAlpha)
{
    // Green and blue are both 0, so swapping them leaves this pixel as it was; that case still
    // checks that the call succeeds and that alpha 200 stays.
    const ops::Picture red = rgba(4, 4, qRgba(255, 0, 0, 200));
    struct Case {
        ch::Command swap;
        QRgb expected;
    };
    const Case cases[] = {{ch::SwapRedBlue, qRgba(0, 0, 255, 200)},
                          {ch::SwapRedGreen, qRgba(0, 255, 0, 200)},
                          {ch::SwapBlueGreen, qRgba(255, 0, 0, 200)}};
    for (const Case& c : cases) {
        // swapSources turns a menu command into four source indices. Output channel i takes input
        // channel src[i], counting red, green, blue and alpha as 0 to 3.
        const ops::Result r = ops::swapChannels(red, {ch::swapSources(c.swap)});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.picture.image.pixel(3, 3), c.expected) << c.swap;
        EXPECT_EQ(r.picture.type, ImageType::Rgba32);
    }
    // a picture of mixed colours: every pixel swaps
    const ops::Result r = ops::swapChannels(row({qRgba(1, 2, 3, 4), qRgba(10, 20, 30, 40)}), {{2, 1, 0, 3}});
    // With sources {2, 1, 0, 3}, red takes blue and blue takes red, so (1, 2, 3, 4) becomes (3, 2,
    // 1, 4).
    EXPECT_EQ(r.picture.image.pixel(0, 0), qRgba(3, 2, 1, 4));
    EXPECT_EQ(r.picture.image.pixel(1, 0), qRgba(30, 20, 10, 40));
}

TEST(ChannelOperations, InvertTableTurnsAlphaOver)
{
    // The table maps each old alpha to a new one by index; inverting gives 255 minus the value, so
    // 200 becomes 55.
    const auto t = ch::invertTable();
    EXPECT_EQ(t[0], 255);
    EXPECT_EQ(t[200], 55);
    EXPECT_EQ(t[255], 0);
    const ops::Result r = ops::replaceAlpha(rgba(4, 4, qRgba(255, 0, 0, 200)), t);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.picture.image.pixel(0, 0), qRgba(255, 0, 0, 55));
    // a picture without alpha counts as opaque and becomes clear
    const ops::Result opaque = ops::replaceAlpha(row({qRgb(9, 8, 7)}, ImageType::Rgb24), t);
    // The Rgb24 row reads back alpha 255, which the table turns to 0, so the result is retagged
    // Rgba32 to carry it.
    EXPECT_EQ(opaque.picture.type, ImageType::Rgba32);
    EXPECT_EQ(opaque.picture.image.pixel(0, 0), qRgba(9, 8, 7, 0));
}

TEST(ChannelOperations, SwapAndInvertedAlphaOverSeveralThreadsGiveEveryPixelItsOwnResult)
{
    // an odd width (rows that do not end on a whole step of four pixels) and enough rows for
    // several threads; every pixel different in every channel
    ops::setThreadLimit(4);
    // The guard sets the limit back to 0 even when an assertion leaves early, so the limit of 4
    // never carries into later tests.
    const auto restore = qScopeGuard([] { ops::setThreadLimit(0); });
    QImage img(601, 389, QImage::Format_ARGB32);
    // The differing multipliers of x and y give each channel its own pattern, masked to 0..255, so
    // a pixel taken from the wrong place or channel shows as a mismatch.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgba((x * 7 + y) & 255, (x * 3 + y * 5) & 255, (x + y * 11) & 255, (x * 13 + y * 2) & 255));
    const ops::Picture in{img, ImageType::Rgba32};
    // Applies the expected function to each input pixel and counts the output pixels that differ,
    // reporting one total instead of a failure per pixel. ASSERT inside the lambda returns only
    // from the lambda.
    auto expectEach = [&](const ops::Result& r, const std::function<QRgb(QRgb)>& expected, const char* what) {
        ASSERT_TRUE(r.ok()) << what;
        ASSERT_EQ(r.picture.image.size(), img.size()) << what;
        int wrong = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                wrong += r.picture.image.pixel(x, y) != expected(img.pixel(x, y));
        EXPECT_EQ(wrong, 0) << what;
    };
    // Besides plain swaps, {0, 0, 0, 3} copies red into all three colours and {3, 3, 3, 3} puts
    // alpha everywhere, so one source may feed several outputs; {3, 1, 2, 0} exchanges red and
    // alpha.
    const std::array<int, 4> swaps[] = {{2, 1, 0, 3}, {1, 0, 2, 3}, {3, 1, 2, 0}, {0, 0, 0, 3}, {3, 3, 3, 3}};
    for (const auto& src : swaps)
        expectEach(ops::swapChannels(in, {src}), [&](QRgb c) {
            const int ch[4] = {qRed(c), qGreen(c), qBlue(c), qAlpha(c)};
            return qRgba(ch[src[0]], ch[src[1]], ch[src[2]], ch[src[3]]);
        }, "swap");
    std::vector<int> reports;
    // Returning true lets the operation go on; the recorded percentages must never fall and must
    // end at 100.
    const ops::Progress record = [&](int percent) {
        reports.push_back(percent);
        return true;
    };
    expectEach(ops::replaceAlpha(in, ch::invertTable(), record),
               [](QRgb c) { return qRgba(qRed(c), qGreen(c), qBlue(c), 255 - qAlpha(c)); }, "invert alpha");
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), 100);
    // a stop once part of the rows are done: no picture, and said so
    const ops::Progress stopHalfway = [](int percent) { return percent < 40; };
    // stopHalfway answers false once a report reaches 40, so both operations stop partway and must
    // return the Cancelled error number instead of a picture.
    for (const ops::Result& r : {ops::replaceAlpha(in, ch::invertTable(), stopHalfway),
                                 ops::swapChannels(in, {{2, 1, 0, 3}}, stopHalfway)}) {
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error.number, imaging_errors::Cancelled);
    }
}

TEST(ChannelOperations, MaskBrightnessBecomesAlphaThroughTheMergeType)
{
    // Four pixels of alpha 200 against a mask two pixels wide, so the last two pixels lie beyond
    // the mask.
    const ops::Picture in = row({qRgba(5, 5, 5, 200), qRgba(5, 5, 5, 200), qRgba(5, 5, 5, 200), qRgba(5, 5, 5, 200)});
    // The mask's grey level is the incoming alpha: 0 for the first pixel, 100 for the second.
    QImage mask(2, 1, QImage::Format_Grayscale8);
    mask.setPixel(0, 0, qRgb(0, 0, 0));
    mask.setPixel(1, 0, qRgb(100, 100, 100));
    struct Case {
        int merge;
        bool fit;
        std::vector<int> expected;
    };
    // Without fitting, the mask keeps its own size and the two pixels past it merge with 255.
    // Merge 4, for example, gives 200 - 0 = 200, 200 - 100 = 100, and 200 - 255 held at 0.
    const Case cases[] = {
        // at the top left: beyond the mask counts as white (opaque), merged the same way
        {0, false, {0, 100, 255, 255}},
        {3, false, {200, 255, 255, 255}},
        {4, false, {200, 100, 0, 0}},
        {2, false, {0, 100, 200, 200}},
        {1, false, {200, 200, 255, 255}},
        {8, false, {200, 200, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.merge);
        const ops::Result r = ops::alphaFromMask(in, mask, c.fit, c.merge);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(alphas(r), c.expected);
        // Only alpha changes: the red of pixel 1 keeps its 5.
        EXPECT_EQ(qRed(r.picture.image.pixel(1, 0)), 5);  // colours stay
    }
    // sized to fit, a one-pixel mask covers the whole picture
    QImage one(1, 1, QImage::Format_Grayscale8);
    one.fill(100);
    EXPECT_EQ(alphas(ops::alphaFromMask(in, one, true, 0)), (std::vector<int>{100, 100, 100, 100}));
    // a colour picture gains alpha; a merge type beyond 8 is refused
    const ops::Result gained = ops::alphaFromMask(row({qRgb(1, 2, 3)}, ImageType::Rgb24), one, true, 0);
    EXPECT_EQ(gained.picture.type, ImageType::Rgba32);
    // Merge type 9 lies outside 0..8, and a null QImage gives no mask; both calls must fail.
    EXPECT_FALSE(ops::alphaFromMask(in, one, true, 9).ok());
    EXPECT_FALSE(ops::alphaFromMask(in, QImage(), true, 0).ok());
}

TEST(ChannelOperations, AlphaByColourClearsTheMatchingPixelsWithinTheTolerance)
{
    // tolerance 5 is 12.75 levels of 255: 12 away matches, 13 does not
    const ops::Picture in =
        row({qRgba(255, 0, 0, 200), qRgba(243, 12, 0, 200), qRgba(242, 0, 0, 200), qRgba(0, 0, 255, 200)});
    // Pixel 1 is 12 off in both red and green and still matches, so the tolerance holds for each
    // channel, not for their sum. With merge 0, matches get 0 and the rest 255.
    EXPECT_EQ(alphas(ops::alphaByColour(in, qRgb(255, 0, 0), 5, 0, 255, 0)), (std::vector<int>{0, 0, 255, 255}));
    // At tolerance 0 only the exact colour matches.
    EXPECT_EQ(alphas(ops::alphaByColour(in, qRgb(255, 0, 0), 0, 0, 255, 0)), (std::vector<int>{0, 255, 255, 255}));
    // the most transparent per pixel: the others keep their own alpha
    EXPECT_EQ(alphas(ops::alphaByColour(in, qRgb(255, 0, 0), 5, 0, 255, 2)), (std::vector<int>{0, 0, 200, 200}));
}

TEST(ChannelOperations, FlattenLaysThePictureOverTheColour)
{
    // 51 of 255 red over white: red stays 255, green and blue (255 * 204 + 127) / 255 = 204
    const ops::Result r = ops::flattenOnto(row({qRgba(255, 0, 0, 51), qRgba(0, 0, 0, 0), qRgba(7, 8, 9, 255)}),
                                           qRgb(255, 255, 255));
    // A fully transparent pixel becomes the white behind it, a fully opaque one keeps its colour,
    // and the result drops alpha as Rgb24.
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.picture.type, ImageType::Rgb24);
    EXPECT_EQ(r.picture.image.pixel(0, 0), qRgb(255, 204, 204));
    EXPECT_EQ(r.picture.image.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(r.picture.image.pixel(2, 0), qRgb(7, 8, 9));
}

TEST(ChannelOperations, ClearAlphaKeepsTheStoredColours)
{
    // Format_ARGB32 stores colour unpremultiplied, so the colour kept under alpha 0 comes back
    // once alpha is dropped.
    const ops::Result r = ops::clearAlphaChannel(row({qRgba(10, 20, 30, 0), qRgba(40, 50, 60, 128)}));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.picture.type, ImageType::Rgb24);
    EXPECT_EQ(r.picture.image.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(r.picture.image.pixel(1, 0), qRgb(40, 50, 60));
}

TEST(ChannelOperations, AntialiasBlursAlphaWithThreeBoxPasses)
{
    // an alpha step 0 0 255 255 blurred by boxes of one pixel each side (the edge repeats):
    // 0 85 170 255, then 28 85 170 227, then 47 94 161 208
    const ops::Picture step = row({qRgba(1, 1, 1, 0), qRgba(1, 1, 1, 0), qRgba(1, 1, 1, 255), qRgba(1, 1, 1, 255)});
    // {1} is the box reach of one pixel on each side; a reach of 0 leaves the step as it was, and
    // -1 is refused.
    const ops::Result r = ops::antialiasAlpha(step, {1});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(alphas(r), (std::vector<int>{47, 94, 161, 208}));
    EXPECT_EQ(alphas(ops::antialiasAlpha(step, {0})), (std::vector<int>{0, 0, 255, 255}));
    // the same step standing upright goes through the passes down the columns
    QImage column(1, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        column.setPixel(0, y, step.image.pixel(y, 0));
    // The same four values must come out top to bottom, so the passes also run down the columns.
    const ops::Result down = ops::antialiasAlpha({column, ImageType::Rgba32}, {1});
    std::vector<int> downAlphas;
    for (int y = 0; y < 4; ++y)
        downAlphas.push_back(qAlpha(down.picture.image.pixel(0, y)));
    EXPECT_EQ(downAlphas, (std::vector<int>{47, 94, 161, 208}));
    EXPECT_FALSE(ops::antialiasAlpha(step, {-1}).ok());
}

TEST(ChannelOperations, AdjustRgbLiteralAndPercent)
{
    const ops::Picture in = row({qRgba(100, 150, 200, 100)});
    struct Case {
        ops::AdjustRgbParams p;
        QRgb expected;
    };
    // Amounts are red, green, blue, alpha, then whether they are percentages. Literally, 200 + 100
    // = 300 is held at 255 and alpha gives 100 + 10 = 110. The last case takes red down 100
    // percent to 0 and green up 100 percent to 300, held at 255.
    const Case cases[] = {
        {{51, -51, 100, 10, false}, qRgba(151, 99, 255, 110)},
        // 51 of 255 is 20 percent: 100 -> 120, 150 -> 120, 200 -> 240, alpha 100 -> 120
        {{51 / 2.55, -51 / 2.55, 51 / 2.55, 51 / 2.55, true}, qRgba(120, 120, 240, 120)},
        {{-255, -255, -255, -255, false}, qRgba(0, 0, 0, 0)},
        {{-100, 100, 0, 0, true}, qRgba(0, 255, 200, 100)},
    };
    for (const Case& c : cases) {
        const ops::Result r = ops::adjustRgb(in, c.p);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.picture.image.pixel(0, 0), c.expected);
    }
    // without alpha the alpha amount does nothing
    const ops::Result opaque = ops::adjustRgb(row({qRgb(1, 2, 3)}, ImageType::Rgb24), {0, 0, 0, -100, false});
    // An Rgb24 picture stays Rgb24 and gains no alpha.
    EXPECT_EQ(opaque.picture.type, ImageType::Rgb24);
    EXPECT_EQ(opaque.picture.image.pixel(0, 0), qRgb(1, 2, 3));
}

TEST(ChannelOperations, AdjustHslTurnsHueRoundAndScalesSaturation)
{
    // (200, 0, 0) is hue 0, saturation 255, luminance 100; hue 85 of the same is (0, 200, 0)
    const ops::Result green = ops::adjustHsl(row({qRgba(200, 0, 0, 77)}), {85, 0, 0, false});
    // Alpha 77 comes through the hue turn unchanged.
    ASSERT_TRUE(green.ok());
    EXPECT_EQ(green.picture.image.pixel(0, 0), qRgba(0, 200, 0, 77));
    // hue goes round: blue (170) + 171 = 341, which is 85
    const ops::Result round = ops::adjustHsl(row({qRgb(0, 0, 200)}, ImageType::Rgb24), {171, 0, 0, false});
    // The sum wraps at 256, not 255: 341 - 256 = 85, which is green.
    EXPECT_EQ(round.picture.image.pixel(0, 0), qRgb(0, 200, 0));
    // -100 percent of saturation leaves the grey of the luminance
    const ops::Result grey = ops::adjustHsl(row({qRgb(200, 0, 0)}, ImageType::Rgb24), {0, -100, 0, true});
    // The luminance of (200, 0, 0) is (200 + 0) / 2 = 100, which the grey takes on all three
    // channels.
    EXPECT_EQ(grey.picture.image.pixel(0, 0), qRgb(100, 100, 100));
    // a grey picture stays grey while its pixels do
    QImage g(2, 1, QImage::Format_Grayscale8);
    g.fill(100);
    // With percent false the 20 is added to luminance, so 100 becomes 120, and a Grey8 picture
    // comes back Grey8.
    const ops::Result lighter = ops::adjustHsl({g, ImageType::Grey8}, {0, 0, 20, false});
    EXPECT_EQ(lighter.picture.type, ImageType::Grey8);
    EXPECT_EQ(qRed(lighter.picture.image.pixel(0, 0)), 120);
}

TEST(ChannelOperations, ShiftMovesOnlyTheChosenChannelsAndRepeatsTheEdge)
{
    const ops::Picture in =
        row({qRgb(0, 100, 7), qRgb(10, 100, 7), qRgb(20, 100, 7), qRgb(30, 100, 7)}, ImageType::Rgb24);
    struct Case {
        ops::ShiftChannelsParams p;
        std::vector<int> reds;
    };
    // A first field of 1 moves red, while 2 leaves red untouched. Red shifted right by 1 repeats
    // the left edge (0, 0, 10, 20), and shifted left repeats the right edge (10, 20, 30, 30).
    const Case cases[] = {{{1, 1, 0}, {0, 0, 10, 20}},
                          {{1, -1, 0}, {10, 20, 30, 30}},
                          {{1, 2, 5}, {0, 0, 0, 10}},  // one row: down repeats the same row
                          {{2, 1, 0}, {0, 10, 20, 30}},
                          {{1, 0, 0}, {0, 10, 20, 30}}};
    for (const Case& c : cases) {
        const ops::Result r = ops::shiftChannels(in, c.p);
        ASSERT_TRUE(r.ok());
        std::vector<int> reds;
        for (int x = 0; x < 4; ++x) {
            reds.push_back(qRed(r.picture.image.pixel(x, 0)));
            // Green and blue are the same in every pixel, so moving them could not show here;
            // these checks only catch values that changed.
            EXPECT_EQ(qGreen(r.picture.image.pixel(x, 0)), 100);
            EXPECT_EQ(qBlue(r.picture.image.pixel(x, 0)), 7);
        }
        EXPECT_EQ(reds, c.reds);
    }
}

TEST(ChannelOperations, EveryOneStopsWhenAskedAndSaysSo)
{
    const ops::Picture big = rgba(600, 600, qRgba(10, 20, 30, 200));
    // The callback refuses the first report, so every operation must end with Cancelled instead of
    // a picture.
    const ops::Progress stop = [](int) { return false; };
    const std::vector<std::function<ops::Result()>> runs = {
        [&] { return ops::replaceAlpha(big, ch::invertTable(), stop); },
        [&] { return ops::antialiasAlpha(big, {2}, stop); },
        [&] { return ops::swapChannels(big, {{2, 1, 0, 3}}, stop); },
        [&] { return ops::adjustRgb(big, {1, 1, 1, 1, false}, stop); },
        [&] { return ops::adjustHsl(big, {1, 1, 1, false}, stop); },
        [&] { return ops::shiftChannels(big, {7, 3, 3}, stop); },
    };
    for (size_t i = 0; i < runs.size(); ++i) {
        const ops::Result r = runs[i]();
        EXPECT_FALSE(r.ok()) << i;
        EXPECT_EQ(r.error.number, imaging_errors::Cancelled) << i;
    }
}

TEST(ChannelsMenuRules, PromptAnswers)
{
    struct MergeCase {
        const char* answer;
        std::optional<int> expected;
    };
    // mergeTypeAnswer reads a leading number ('4x' gives 4, 'abc' gives 0) and checks 0..8 before
    // rounding, so '8.4' is refused though '7.6' becomes 8. Halves round to even, so '2.5' gives
    // 2.
    const MergeCase merges[] = {{"3", 3}, {"0", 0}, {"8", 8}, {"9", std::nullopt}, {"-1", std::nullopt},
                                {"8.4", std::nullopt}, {"7.6", 8}, {"2.5", 2}, {"abc", 0}, {"4x", 4}};
    for (const MergeCase& c : merges)
        EXPECT_EQ(ch::mergeTypeAnswer(QString::fromLatin1(c.answer)), c.expected) << c.answer;

    struct BoundCase {
        const char* answer;
        std::optional<int> expected;
    };
    // boundedWholeAnswer refuses trailing text such as '12abc' but allows surrounding spaces, and
    // rounds halves to even. Both bounds are included, so 255 passes while 300 does not, and
    // neither does 101 for 0..100.
    const BoundCase bytes[] = {{"300", std::nullopt}, {"255", 255},         {"0", 0},
                               {"-1", std::nullopt},  {"12abc", std::nullopt}, {"abc", std::nullopt},
                               {" 12 ", 12},          {"127.5", 128},       {"126.5", 126}};
    for (const BoundCase& c : bytes)
        EXPECT_EQ(ch::boundedWholeAnswer(QString::fromLatin1(c.answer), 0, 255), c.expected) << c.answer;
    EXPECT_EQ(ch::boundedWholeAnswer(QStringLiteral("101"), 0, 100), std::nullopt);

    // antialiasAnswer keeps fractions such as 2.5 and refuses text and negatives.
    EXPECT_EQ(ch::antialiasAnswer(QStringLiteral("2.5")), 2.5);
    EXPECT_EQ(ch::antialiasAnswer(QStringLiteral("x")), std::nullopt);
    EXPECT_EQ(ch::antialiasAnswer(QStringLiteral("-1")), std::nullopt);
}

TEST(ChannelsMenuRules, MergePromptListsEveryTypeOnItsOwnLine)
{
    // The break after the last line leaves an empty final entry: the heading, a blank line, then
    // types 0 to 8 on entries 2 to 10.
    const QStringList lines = ch::texts::mergePrompt().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 12);  // eleven lines, each ending with a break
    EXPECT_EQ(lines[0], QStringLiteral("Please select one of the following merge types."));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("0 = Replace Existing Alpha"));
    EXPECT_EQ(lines[10], QStringLiteral("8 = Use only the existing alpha"));
}

TEST(ChannelsMenuRules, MaskFolderListsReadablePicturesByName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage grey(3, 3, QImage::Format_Grayscale8);
    grey.fill(128);
    // The folder holds two pictures, a hidden PNG, a text file and a subfolder named like a PNG;
    // only the two visible pictures come back, in name order.
    ASSERT_TRUE(grey.save(dir.filePath(QStringLiteral("b & c.png")), "PNG"));
    ASSERT_TRUE(grey.save(dir.filePath(QStringLiteral("a.bmp")), "BMP"));
    ASSERT_TRUE(grey.save(dir.filePath(QStringLiteral(".hidden.png")), "PNG"));
    QFile text(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub.png")));
    EXPECT_EQ(ch::alphaMaskFiles(dir.path()), (QStringList{QStringLiteral("a.bmp"), QStringLiteral("b & c.png")}));
    EXPECT_TRUE(ch::alphaMaskFiles(dir.filePath(QStringLiteral("missing"))).isEmpty());
    // In a Qt menu caption '&' marks the shortcut letter, so a literal ampersand in a file name is
    // doubled.
    EXPECT_EQ(ch::menuCaption(QStringLiteral("b & c.png")), QStringLiteral("b && c.png"));
}

TEST(ChannelsMenuRules, TheMasksThatComeWithTheProgramAreGreyAndDifferent)
{
    const auto masks = imaging::makeAlphaMaskPictures();
    // The bundled set holds three to five masks, each Format_Grayscale8 and each different from
    // every other.
    ASSERT_GE(masks.size(), 3u);
    ASSERT_LE(masks.size(), 5u);
    for (size_t i = 0; i < masks.size(); ++i) {
        EXPECT_EQ(masks[i].picture.format(), QImage::Format_Grayscale8) << masks[i].fileName.toStdString();
        for (size_t k = 0; k < i; ++k)
            EXPECT_NE(masks[i].picture, masks[k].picture);
    }
}
