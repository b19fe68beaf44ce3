// Every operation of the registry, run through the document's editing frame on a picture of a
// megapixel or so: its progress rises in small steps through every pass (counted, never timed),
// and a stop at the first report leaves the picture and the undo list as they were. Also the
// working memory of an operation counted against the picture cap.
#include <QPainter>
#include <QPolygon>
#include <QScopeGuard>
#include <functional>
#include <gtest/gtest.h>

#include "ImagingTestPictures.h"
#include "imaging/core/ImagingDocument.h"
#include "imaging/core/ops/Artistic.h"
#include "imaging/core/ops/ChannelTables.h"
#include "imaging/core/ops/Channels.h"
#include "imaging/core/ops/Colorize.h"
#include "imaging/core/ops/Demos.h"
#include "imaging/core/ops/Draw.h"
#include "imaging/core/ops/Filters.h"
#include "imaging/core/ops/Geometry.h"
#include "imaging/core/ops/Palette.h"
#include "imaging/core/ops/Registry.h"
#include "imaging/core/ops/Resample.h"
#include "imaging/core/ops/Shadow.h"
#include "imaging/core/ops/Stylize.h"
#include "imaging/core/ops/Texture.h"
#include "imaging/core/ops/Tone.h"
#include "imaging/core/ops/Transforms.h"
#include "imaging/ImagingTexts.h"

using namespace quendra;
using namespace quendra::ops;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// About 1.2 million pixels (a quarter of that under the sanitizers, which run every pixel many
// times slower); every operation has at least a few hundred rows to report over.
const int kWidth = kSanitized ? 600 : 1200;
const int kHeight = kSanitized ? 500 : 1000;

using Run = std::function<Result(const Picture&, const Progress&)>;

struct Case {
    const char* what;
    OpId id;
    Run run;
};

QImage smallPicture()
{
    return test::patternRgba(64, 48, true);
}

// Lines of "text" falling by two degrees, on a bilevel page of the test's size.
Picture tiltedPage()
{
    QImage page(kWidth, kHeight, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setPen(QPen(Qt::black, 6));
    p.rotate(2);
    for (int y = 40; y < kHeight; y += 30)
        p.drawLine(30, y, kWidth - 60, y);
    p.end();
    return {imaging::toType(page, ImageType::Bilevel), ImageType::Bilevel};
}

std::vector<Case> everyOperation()
{
    const QPolygon zigzag({QPoint(10, 10), QPoint(kWidth - 10, 40), QPoint(20, kHeight / 2), QPoint(kWidth - 30, kHeight - 10)});
    DrawSettings thick;
    thick.thickness = 9;
    thick.fillStyle = kFillSolid;
    thick.colour = qRgba(200, 30, 40, 180);
    DrawSettings textured = thick;
    textured.texture = smallPicture();
    textured.font.size = 60;
    ByteTable invert{};
    for (int i = 0; i < 256; ++i)
        invert[size_t(i)] = quint8(255 - i);
    std::vector<Case> all = {
        {"flip", OpId::Flip, [](auto& in, auto& pr) { return flip(in, {1}, pr); }},
        {"rotate 90", OpId::Rotate, [](auto& in, auto& pr) { return rotate(in, {90, 0}, pr); }},
        {"rotate 33", OpId::Rotate, [](auto& in, auto& pr) { return rotate(in, {33, qRgb(1, 2, 3)}, pr); }},
        {"negative", OpId::Negative, [](auto& in, auto& pr) { return negative(in, pr); }},
        {"gamma", OpId::Gamma, [](auto& in, auto& pr) { return gamma(in, {1.7}, pr); }},
        {"resize", OpId::Resize, [](auto& in, auto& pr) { return resize(in, {kWidth / 2, kHeight + 100, int(ResizeMethod::Lanczos3)}, pr); }},
        {"crop", OpId::Crop, [](auto& in, auto& pr) { return crop(in, {QRect(5, 5, kWidth - 20, kHeight - 20)}, pr); }},
        {"constant alpha", OpId::ConstantAlpha, [](auto& in, auto& pr) { return constantAlpha(in, {120, 1}, pr); }},
        {"canvas", OpId::Canvas,
         [](auto& in, auto& pr) { return canvas(in, {kWidth + 50, kHeight + 30, qRgb(9, 9, 9), 10, 10}, pr); }},
        {"skew", OpId::Skew, [](auto& in, auto& pr) { return skew(in, {0, 40, qRgb(0, 0, 0), false}, pr); }},
        {"replace colour", OpId::ReplaceColour,
         [](auto& in, auto& pr) { return replaceColour(in, {qRgb(10, 10, 10), qRgb(200, 0, 0), 30, true}, pr); }},
        {"autocrop", OpId::AutoCrop, [](auto& in, auto& pr) { return autoCrop(in, {10, false, 0}, pr); }},
        {"bevel", OpId::Bevel, [](auto& in, auto& pr) { return bevel(in, {20, 1, 1, 1, 1, 50}, pr); }},
        {"crackle", OpId::Crackle, [](auto& in, auto& pr) { return crackle(in, {50, 0}, pr); }},
        {"histogram stretch", OpId::HistogramStretch,
         [](auto& in, auto& pr) { return histogramStretch(in, {10, 240, 7}, pr); }},
        {"histogram equalize", OpId::HistogramEqualize,
         [](auto& in, auto& pr) { return histogramEqualize(in, {0, 255, 7}, pr); }},
        {"motion blur", OpId::MotionBlur, [](auto& in, auto& pr) { return motionBlur(in, {8, 2, 30, 0}, pr); }},
        {"emboss shape", OpId::EmbossShape, [](auto& in, auto& pr) { return embossShape(in, {}, pr); }},
        {"hugo noise", OpId::HugoNoise,
         [](auto& in, auto& pr) { return hugoNoise(in, {kWidth, kHeight, 3, 2, 20}, pr); }},
        {"perlin noise", OpId::PerlinNoise, [](auto& in, auto& pr) { return perlinNoise(in, {kWidth, kHeight, 30}, pr); }},
        {"line warp", OpId::LineWarp, [](auto& in, auto& pr) { return lineWarp(in, {10, 10, 200, 150}, pr); }},
        {"draw picture", OpId::DrawPicture,
         [](auto& in, auto& pr) { return drawImage(in, smallPicture(), 5, 5, std::nullopt, 60, pr); }},
        {"spin", OpId::Transform, [](auto& in, auto& pr) { return transform(in, {}, pr); }},
        {"perspective", OpId::Perspective,
         [](auto& in, auto& pr) {
             return perspective(in, {QPointF(10, 0), QPointF(kWidth - 40, 20), QPointF(kWidth, kHeight), QPointF(0, kHeight - 30)},
                                pr);
         }},
        {"polygon warp", OpId::PolygonWarp,
         [](auto& in, auto& pr) {
             const Quad whole{QPointF(0, 0), QPointF(kWidth, 0), QPointF(kWidth, kHeight), QPointF(0, kHeight)};
             const Quad moved{QPointF(30, 0), QPointF(kWidth, 10), QPointF(kWidth - 20, kHeight), QPointF(0, kHeight)};
             return polygonWarp(in, whole, moved, pr);
         }},
        {"apply palette", OpId::ApplyPalette,
         [](auto& in, auto& pr) { return applyPalette(in, {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)}, true, pr); }},
        {"dither", OpId::Dither, [](auto& in, auto& pr) { return dither(in, 16, pr); }},
        {"deskew", OpId::Deskew, [](auto&, auto& pr) { return deskew(tiltedPage(), {QRect()}, pr); }},
        {"drop shadow", OpId::DropShadow, [](auto& in, auto& pr) { return dropShadow(in, {}, pr); }},
        {"gauzy", OpId::Gauzy, [](auto& in, auto& pr) { return gauzy(in, {}, pr); }},
        {"scribble", OpId::Scribble, [](auto& in, auto& pr) { return scribble(in, {}, pr); }},
        {"stipple", OpId::Stipple, [](auto& in, auto& pr) { return stipple(in, {}, pr); }},
        {"convolve", OpId::Filter,
         [](auto& in, auto& pr) {
             ConvolutionParams p;
             p.width = p.height = 3;
             p.kernel = {1, 2, 1, 2, 4, 2, 1, 2, 1};
             p.divisor = 16;
             return convolve(in, p, pr);
         }},
        {"gaussian blur", OpId::Filter, [](auto& in, auto& pr) { return gaussianBlur(in, {3, false}, pr); }},
        {"median", OpId::Filter, [](auto& in, auto& pr) { return orderStatistic(in, {5, Rank::Median, true}, pr); }},
        {"morphology", OpId::Filter,
         [](auto& in, auto& pr) {
             MorphologyParams p;
             p.operation = Morphology::TopHat;
             return morphology(in, p, pr);
         }},
        {"threshold", OpId::Filter, [](auto& in, auto& pr) { return threshold(in, {100, 200}, pr); }},
        {"posterize", OpId::Filter, [](auto& in, auto& pr) { return posterize(in, {4}, pr); }},
        {"solarize", OpId::Filter, [](auto& in, auto& pr) { return solarize(in, {128}, pr); }},
        {"intensity", OpId::Filter, [](auto& in, auto& pr) { return intensity(in, {50}, pr); }},
        {"colour negative", OpId::Filter, [](auto& in, auto& pr) { return colourNegative(in, {qRgb(200, 100, 50)}, pr); }},
        {"mosaic", OpId::Filter, [](auto& in, auto& pr) { return mosaic(in, {}, pr); }},
        {"noise", OpId::Filter, [](auto& in, auto& pr) { return noise(in, {0, 100, false, true, 7}, pr); }},
        {"high pass", OpId::Filter, [](auto& in, auto& pr) { return highPass(in, {3}, pr); }},
        {"unsharp mask", OpId::Filter, [](auto& in, auto& pr) { return unsharpMask(in, {}, pr); }},
        {"normalized difference", OpId::Filter, [](auto& in, auto& pr) { return normalizedDifference(in, pr); }},
        {"red eye", OpId::Filter, [](auto& in, auto& pr) { return redEye(in, {QRect(0, 0, kWidth, kHeight), 50, 50}, pr); }},
        {"emboss", OpId::Filter, [](auto& in, auto& pr) { return emboss(in, {}, pr); }},
        {"vibration", OpId::Filter, [](auto& in, auto& pr) { return vibration(in, {25, 5}, pr); }},
        {"window mean", OpId::Filter, [](auto& in, auto& pr) { return windowMean(in, {}, pr); }},
        {"saturation", OpId::Filter, [](auto& in, auto& pr) { return saturation(in, {2.5}, pr); }},
        {"tint", OpId::Filter, [](auto& in, auto& pr) { return tint(in, {40}, pr); }},
        {"brightness contrast", OpId::Filter, [](auto& in, auto& pr) { return brightnessContrast(in, {10, 20}, pr); }},
        {"colorize", OpId::Filter, [](auto& in, auto& pr) { return colorize(in, {qRgb(10, 200, 30), false, false, false}, pr); }},
        {"canny", OpId::Filter, [](auto& in, auto& pr) { return canny(in, {100, 20, 40}, pr); }},
        {"duotone", OpId::Filter, [](auto& in, auto& pr) { return duotone(in, {qRgb(90, 40, 200)}, pr); }},
        {"halftone", OpId::Filter, [](auto& in, auto& pr) { return halftone(in, {3, true}, pr); }},
        {"charcoal", OpId::Filter, [](auto& in, auto& pr) { return charcoal(in, pr); }},
        {"flaky paint", OpId::Filter, [](auto& in, auto& pr) { return flakyPaint(in, pr); }},
        {"replace rgb", OpId::Filter, [invert](auto& in, auto& pr) { return replaceRgb(in, invert, pr); }},
        {"draw with merge options", OpId::Filter,
         [](auto& in, auto& pr) { return drawImageWithMergeOptions(in, smallPicture(), 3, 3, kMergeScreen, 0.5, pr); }},
        {"line", OpId::DrawLine,
         [thick](auto& in, auto& pr) { return drawLine(in, thick, QPoint(0, 0), QPoint(kWidth, kHeight), pr); }},
        {"lines", OpId::DrawLines, [thick, zigzag](auto& in, auto& pr) { return drawLines(in, thick, zigzag, pr); }},
        {"freehand", OpId::DrawFreehand, [thick, zigzag](auto& in, auto& pr) { return drawFreehand(in, thick, zigzag, pr); }},
        {"rectangle", OpId::DrawRectangle,
         [textured](auto& in, auto& pr) {
             return drawRectangle(in, textured, QPoint(3, 3), QPoint(kWidth - 3, kHeight - 3), 20, 20, pr);
         }},
        {"ellipse", OpId::DrawEllipse,
         [thick](auto& in, auto& pr) { return drawEllipse(in, thick, QPoint(0, 0), QPoint(kWidth, kHeight), pr); }},
        {"flood fill", OpId::FloodFill,
         [thick](auto& in, auto& pr) { return floodFill(in, thick, kWidth / 2, kHeight / 2, 100, true, pr); }},
        {"draw with alpha", OpId::DrawImageWithAlpha,
         [thick](auto& in, auto& pr) { return drawImageWithAlpha(in, thick, smallPicture(), 7, 9, pr); }},
        {"text", OpId::DrawText,
         [textured](auto& in, auto& pr) { return drawText(in, textured, 10, 10, QStringLiteral("Progress"), pr); }},
        {"linear gradient", OpId::GradientLinear,
         [](auto&, auto& pr) {
             GradientLinearParams p;
             p.width = kWidth;
             p.height = kHeight;
             p.type = ImageType::Rgb24;
             p.start = QPointF(0, 0);
             p.end = QPointF(kWidth, kHeight);
             p.colours = {{qRgb(0, 0, 0), std::nullopt}, {qRgb(255, 255, 255), std::nullopt}};
             return gradientLinear(p, pr);
         }},
        {"alpha from mask", OpId::AlphaMask,
         [](auto& in, auto& pr) { return alphaFromMask(in, smallPicture(), true, 0, pr); }},
        {"alpha by colour", OpId::AlphaByColour,
         [](auto& in, auto& pr) { return alphaByColour(in, qRgb(0, 0, 0), 30, 0, 255, 0, pr); }},
        {"replace alpha", OpId::ReplaceAlpha, [invert](auto& in, auto& pr) { return replaceAlpha(in, invert, pr); }},
        {"flatten", OpId::FlattenAlpha, [](auto& in, auto& pr) { return flattenOnto(in, qRgb(255, 255, 255), pr); }},
        {"antialias alpha", OpId::AntialiasAlpha, [](auto& in, auto& pr) { return antialiasAlpha(in, {}, pr); }},
        {"clear alpha", OpId::ClearAlpha, [](auto& in, auto& pr) { return clearAlphaChannel(in, pr); }},
        {"swap channels", OpId::SwapChannels, [](auto& in, auto& pr) { return swapChannels(in, {{2, 1, 0, 3}}, pr); }},
        {"adjust rgb", OpId::AdjustRgb, [](auto& in, auto& pr) { return adjustRgb(in, {10, -10, 5, 0, false}, pr); }},
        {"adjust hsl", OpId::AdjustHsl, [](auto& in, auto& pr) { return adjustHsl(in, {30, 10, -5, false}, pr); }},
        {"shift channels", OpId::ShiftChannels, [](auto& in, auto& pr) { return shiftChannels(in, {3, -4, 5}, pr); }},
        {"colour grid", OpId::ColourGrid, [](auto& in, auto& pr) { return colourGrid(in, pr); }},
        {"flip lines", OpId::FlipLines, [](auto& in, auto& pr) { return flipAlternateLines(in, {1}, pr); }},
        {"encrypt", OpId::Encrypt, [](auto& in, auto& pr) { return scramble(in, {QStringLiteral("key"), false}, pr); }},
        {"decrypt", OpId::Decrypt, [](auto& in, auto& pr) { return scramble(in, {QStringLiteral("key"), true}, pr); }},
        {"random palette", OpId::RandomPalette,
         [](auto& in, auto& pr) {
             const QImage palette = imaging::toType(in.image, ImageType::Palette8);
             return replacePalette(Picture{palette, ImageType::Palette8}, {randomPaletteColours(3)}, pr);
         }},
    };
    return all;
}

// The reports the document's progress handler saw for one run: the box opening (0), the
// operation's own reports (1..99) and the box closing (100).
struct Reports {
    std::vector<int> seen;
    int largestStep() const
    {
        int step = 0;
        for (size_t i = 1; i < seen.size(); ++i)
            step = std::max(step, seen[i] - seen[i - 1]);
        return step;
    }
    bool rising() const { return std::is_sorted(seen.begin(), seen.end()); }
    std::string text() const
    {
        std::string t;
        for (int v : seen)
            t += std::to_string(v) + ' ';
        return t;
    }
};

}  // namespace

TEST(OperationProgress, EveryOperationReportsThroughEveryPassAndStopsAtTheFirstReport)
{
    setThreadLimit(1);  // counted reports must not hang on how threads are scheduled
    const auto oneThreadOnly = qScopeGuard([] { setThreadLimit(0); });
    const QImage original = test::patternRgba(kWidth, kHeight, true);
    const std::vector<Case> cases = everyOperation();
    std::vector<bool> covered(registry().size(), false);
    // the change of type is Qt's own conversion (one palette for the whole picture), outside
    // this frame's operations
    covered[size_t(OpId::ImageType)] = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        covered[size_t(c.id)] = true;
        ImagingDocument doc;
        ASSERT_TRUE(doc.importImage(original, QStringLiteral("no undo")));
        doc.setProgressDelay(0);
        Reports r;
        doc.setProgressHandler([&r](int percent, const QString&, bool&) { r.seen.push_back(percent); });
        ASSERT_TRUE(doc.applyOperation(c.id, QString(), c.run)) << doc.lastError().description.toStdString();
        ASSERT_GE(r.seen.size(), 2u);
        EXPECT_EQ(r.seen.front(), 0);
        EXPECT_EQ(r.seen.back(), 100);
        // every few percent, rising through the passes (a pass starting over from 0 or a silent
        // pass shows as a fall or a leap)
        EXPECT_GE(r.seen.size(), 12u);
        EXPECT_TRUE(r.rising()) << r.text();
        EXPECT_LE(r.largestStep(), 12);
        EXPECT_EQ(doc.undoCount(), 1);

        // a stop at the first report: nothing changes
        ImagingDocument stopped;
        ASSERT_TRUE(stopped.importImage(original, QStringLiteral("no undo")));
        const QImage before = stopped.picture();
        stopped.setProgressDelay(0);
        int calls = 0;
        stopped.setProgressHandler([&calls](int, const QString&, bool& cancel) {
            ++calls;
            cancel = true;
        });
        EXPECT_FALSE(stopped.applyOperation(c.id, QString(), c.run));
        EXPECT_EQ(stopped.lastError().number, imaging_errors::Cancelled);
        EXPECT_EQ(calls, 2);  // the report that stopped it and the box closing
        EXPECT_EQ(stopped.picture(), before);
        EXPECT_EQ(stopped.undoCount(), 0);
    }
    for (size_t i = 0; i < covered.size(); ++i)
        EXPECT_TRUE(covered[i]) << registry()[i].name.toStdString() << " is not run";
}

TEST(OperationProgress, WorkingMemoryPastThePictureCapIsRefusedWithTheCapsMessage)
{
    const qint64 before = imaging::maxPictureBytes();
    const auto restore = qScopeGuard([before] { imaging::setMaxPictureBytes(before); });
    // 200 x 100 pixels: 80 000 bytes of picture at 4 bytes a pixel, far more of working memory
    // for the edge finder; the cap lies between the two
    const QImage original = test::patternRgba(200, 100, false);
    imaging::setMaxPictureBytes(200 * 100 * 6);
    ImagingDocument doc;
    ASSERT_TRUE(doc.importImage(original, QStringLiteral("no undo")));
    EXPECT_FALSE(doc.applyOperation(OpId::Filter, QString(), [](const Picture& in, const Progress& pr) {
        return canny(in, {100, 20, 40}, pr);
    }));
    EXPECT_EQ(doc.lastError().number, imaging_errors::OutOfMemory);
    EXPECT_EQ(doc.lastError().description, imaging::texts::tooLarge());
    EXPECT_EQ(doc.picture(), original.convertToFormat(doc.picture().format()));
    EXPECT_EQ(doc.undoCount(), 0);
    // within the cap it runs
    imaging::setMaxPictureBytes(200 * 100 * 64);
    EXPECT_TRUE(doc.applyOperation(OpId::Filter, QString(), [](const Picture& in, const Progress& pr) {
        return canny(in, {100, 20, 40}, pr);
    }));
}
