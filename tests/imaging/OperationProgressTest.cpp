// Every operation of the registry, run through the document's editing frame on a picture of a
// megapixel or so: its progress rises in small steps through every pass (counted, never timed),
// and a stop at the first report leaves the picture and the undo list as they were. Also the
// working memory of an operation counted against the picture cap, and painting in bands of rows
// (how Qt's painter work reports) giving the pixels of one painting.
#include <QPainter>
#include <QPolygon>
#include <QScopeGuard>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <malloc.h>
#include <mutex>
#include <set>
#include <thread>
#include <gtest/gtest.h>

#include "ImagingTestPictures.h"
#include "platform/MemoryPeak.h"
#include "imaging/core/ImagingDocument.h"
#include "imaging/core/TransformEdits.h"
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

const bool kSanitized = test::sanitized();

// About 1.2 million pixels (a quarter of that under the sanitizers, which run every pixel many
// times slower); every operation has at least a few hundred rows to report over.
const int kWidth = kSanitized ? 600 : 1200;
const int kHeight = kSanitized ? 500 : 1000;

using OpFn = std::function<Result(const Picture&, const Progress&)>;

// One operation as the program runs it: through the document's own command where it has one,
// else through the editing frame with the operation's function.
struct Case {
    const char* what;
    OpId id;
    std::function<bool(ImagingDocument&)> run;
    QImage start = {};  // the picture it starts from when not the common one
};

Case frame(const char* what, OpId id, OpFn fn)
{
    return {what, id, [id, fn](ImagingDocument& d) { return d.applyOperation(id, QString(), fn); }};
}

QImage smallPicture()
{
    return test::patternRgba(64, 48, true);
}

// Lines of "text" falling by two degrees, on a bilevel page of the test's size.
QImage tiltedPage()
{
    QImage page(kWidth, kHeight, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setPen(QPen(Qt::black, 6));
    p.rotate(2);
    for (int y = 40; y < kHeight; y += 30)
        p.drawLine(30, y, kWidth - 60, y);
    p.end();
    return imaging::toType(page, ImageType::Bilevel);
}

// The document's drawing commands with settings that make them work: thick, filled, textured.
std::function<bool(ImagingDocument&)> drawing(bool textured, std::function<bool(ImagingDocument&)> draw)
{
    return [textured, draw](ImagingDocument& d) {
        DrawSettings s;
        s.thickness = 9;
        s.fillStyle = kFillSolid;
        s.colour = qRgba(200, 30, 40, 180);
        if (textured) {
            s.texture = smallPicture();
            s.font.size = 60;
        }
        return d.setDrawSettings(s) && draw(d);
    };
}

std::vector<Case> everyOperation()
{
    namespace edits = imaging::edits;
    const QPolygon zigzag({QPoint(10, 10), QPoint(kWidth - 10, 40), QPoint(20, kHeight / 2), QPoint(kWidth - 30, kHeight - 10)});
    ByteTable invert{};
    for (int i = 0; i < 256; ++i)
        invert[size_t(i)] = quint8(255 - i);
    const QString none;
    std::vector<Case> all = {
        {"flip", OpId::Flip, [none](auto& d) { return d.flip(1, none); }},
        {"rotate 90", OpId::Rotate, [none](auto& d) { return d.rotate(90, none); }},
        {"rotate 33", OpId::Rotate, [none](auto& d) { return d.rotate(33, qRgb(1, 2, 3), none); }},
        {"negative", OpId::Negative, [none](auto& d) { return d.negative(none); }},
        {"gamma", OpId::Gamma, [none](auto& d) { return d.gamma(1.7, none); }},
        {"resize", OpId::Resize, [none](auto& d) { return d.resize(kWidth / 2, kHeight + 100, int(ResizeMethod::Lanczos3), none); }},
        {"crop", OpId::Crop, [none](auto& d) { return d.crop(QRect(5, 5, kWidth - 20, kHeight - 20), none); }},
        {"constant alpha", OpId::ConstantAlpha, [none](auto& d) { return d.setConstantAlpha(120, 1, none); }},
        {"canvas", OpId::Canvas, [none](auto& d) { return d.resizeCanvas(kWidth + 50, kHeight + 30, qRgb(9, 9, 9), 10, 10, none); }},
        {"skew", OpId::Skew, [none](auto& d) { return d.skew(0, 40, qRgb(0, 0, 0), false, none); }},
        {"replace colour", OpId::ReplaceColour,
         [none](auto& d) { return d.replaceColour(qRgb(10, 10, 10), qRgb(200, 0, 0), 30, true, none); }},
        {"autocrop", OpId::AutoCrop, [none](auto& d) { return d.autoCrop(10, none); }},
        {"bevel", OpId::Bevel, [none](auto& d) { return d.bevel(20, 1, 1, 1, 1, 50, none); }},
        {"crackle", OpId::Crackle, [none](auto& d) { return d.crackle(50, 0, none); }},
        {"histogram stretch", OpId::HistogramStretch, [none](auto& d) { return d.histogramStretch(10, 240, 7, none); }},
        {"histogram equalize", OpId::HistogramEqualize, [none](auto& d) { return d.histogramEqualize(0, 255, 7, none); }},
        {"motion blur", OpId::MotionBlur, [none](auto& d) { return d.motionBlur(8, 2, 30, 0, none); }},
        {"emboss shape", OpId::EmbossShape,
         [none](auto& d) { return d.embossShape(3, 45, 100, qRgba(0, 0, 0, 255), qRgba(255, 255, 255, 255), none); }},
        {"hugo noise", OpId::HugoNoise, [none](auto& d) { return d.hugoNoise(kWidth, kHeight, 3, 2, 20, none); }},
        {"perlin noise", OpId::PerlinNoise, [none](auto& d) { return d.perlinNoise(kWidth, kHeight, 30, none); }},
        {"line warp", OpId::LineWarp, [none](auto& d) { return d.lineWarp(10, 10, 200, 150, none); }},
        {"draw picture", OpId::DrawPicture, [none](auto& d) { return d.drawPicture(smallPicture(), 5, 5, 0.6, none); }},
        {"spin", OpId::Transform, [none](auto& d) { return edits::transform(d, {}, none); }},
        {"perspective", OpId::Perspective,
         [none](auto& d) {
             return edits::perspective(
                 d, {QPointF(10, 0), QPointF(kWidth - 40, 20), QPointF(kWidth, kHeight), QPointF(0, kHeight - 30)}, none);
         }},
        {"polygon warp", OpId::PolygonWarp,
         [none](auto& d) {
             const Quad whole{QPointF(0, 0), QPointF(kWidth, 0), QPointF(kWidth, kHeight), QPointF(0, kHeight)};
             const Quad moved{QPointF(30, 0), QPointF(kWidth, 10), QPointF(kWidth - 20, kHeight), QPointF(0, kHeight)};
             return edits::polygonWarp(d, whole, moved, none);
         }},
        {"apply palette", OpId::ApplyPalette,
         [none](auto& d) { return edits::applyPalette(d, {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)}, true, none); }},
        {"dither", OpId::Dither, [none](auto& d) { return edits::dither(d, 16, none); }},
        {"deskew", OpId::Deskew, [none](auto& d) { return edits::deskew(d, QRect(), none); }, tiltedPage()},
        {"drop shadow", OpId::DropShadow, [none](auto& d) { return edits::dropShadow(d, {}, none); }},
        {"gauzy", OpId::Gauzy, [none](auto& d) { return edits::gauzy(d, {}, none); }},
        {"scribble", OpId::Scribble, [none](auto& d) { return edits::scribble(d, {}, none); }},
        {"stipple", OpId::Stipple, [none](auto& d) { return edits::stipple(d, {}, none); }},
        frame("convolve", OpId::Filter,
              [](auto& in, auto& pr) {
                  ConvolutionParams p;
                  p.width = p.height = 3;
                  p.kernel = {1, 2, 1, 2, 4, 2, 1, 2, 1};
                  p.divisor = 16;
                  return convolve(in, p, pr);
              }),
        frame("gaussian blur", OpId::Filter, [](auto& in, auto& pr) { return gaussianBlur(in, {3, false}, pr); }),
        frame("median", OpId::Filter, [](auto& in, auto& pr) { return orderStatistic(in, {5, Rank::Median, true}, pr); }),
        frame("midpoint", OpId::Filter, [](auto& in, auto& pr) { return orderStatistic(in, {3, Rank::Midpoint, true}, pr); }),
        frame("morphology", OpId::Filter,
              [](auto& in, auto& pr) {
                  MorphologyParams p;
                  p.operation = Morphology::TopHat;
                  return morphology(in, p, pr);
              }),
        frame("threshold", OpId::Filter, [](auto& in, auto& pr) { return threshold(in, {100, 200}, pr); }),
        frame("posterize", OpId::Filter, [](auto& in, auto& pr) { return posterize(in, {4}, pr); }),
        frame("solarize", OpId::Filter, [](auto& in, auto& pr) { return solarize(in, {128}, pr); }),
        frame("intensity", OpId::Filter, [](auto& in, auto& pr) { return intensity(in, {50}, pr); }),
        frame("colour negative", OpId::Filter, [](auto& in, auto& pr) { return colourNegative(in, {qRgb(200, 100, 50)}, pr); }),
        frame("mosaic", OpId::Filter, [](auto& in, auto& pr) { return mosaic(in, {}, pr); }),
        frame("noise", OpId::Filter, [](auto& in, auto& pr) { return noise(in, {0, 100, false, true, 7}, pr); }),
        frame("high pass", OpId::Filter, [](auto& in, auto& pr) { return highPass(in, {3}, pr); }),
        frame("unsharp mask", OpId::Filter, [](auto& in, auto& pr) { return unsharpMask(in, {}, pr); }),
        frame("normalized difference", OpId::Filter, [](auto& in, auto& pr) { return normalizedDifference(in, pr); }),
        frame("red eye", OpId::Filter, [](auto& in, auto& pr) { return redEye(in, {QRect(0, 0, kWidth, kHeight), 50, 50}, pr); }),
        frame("emboss", OpId::Filter, [](auto& in, auto& pr) { return emboss(in, {}, pr); }),
        frame("vibration", OpId::Filter, [](auto& in, auto& pr) { return vibration(in, {25, 5}, pr); }),
        frame("window mean", OpId::Filter, [](auto& in, auto& pr) { return windowMean(in, {}, pr); }),
        frame("saturation", OpId::Filter, [](auto& in, auto& pr) { return saturation(in, {2.5}, pr); }),
        frame("tint", OpId::Filter, [](auto& in, auto& pr) { return tint(in, {40}, pr); }),
        frame("brightness contrast", OpId::Filter, [](auto& in, auto& pr) { return brightnessContrast(in, {10, 20}, pr); }),
        frame("colorize", OpId::Filter,
              [](auto& in, auto& pr) { return colorize(in, {qRgb(10, 200, 30), false, false, false}, pr); }),
        frame("canny", OpId::Filter, [](auto& in, auto& pr) { return canny(in, {100, 20, 40}, pr); }),
        frame("duotone", OpId::Filter, [](auto& in, auto& pr) { return duotone(in, {qRgb(90, 40, 200)}, pr); }),
        frame("halftone", OpId::Filter, [](auto& in, auto& pr) { return halftone(in, {3, true}, pr); }),
        frame("charcoal", OpId::Filter, [](auto& in, auto& pr) { return charcoal(in, pr); }),
        frame("flaky paint", OpId::Filter, [](auto& in, auto& pr) { return flakyPaint(in, pr); }),
        frame("replace rgb", OpId::Filter, [invert](auto& in, auto& pr) { return replaceRgb(in, invert, pr); }),
        frame("draw with merge options", OpId::Filter,
              [](auto& in, auto& pr) { return drawImageWithMergeOptions(in, smallPicture(), 3, 3, kMergeScreen, 0.5, pr); }),
        {"line", OpId::DrawLine, drawing(false, [none](auto& d) { return d.drawLine(QPoint(0, 0), QPoint(kWidth, kHeight), none); })},
        {"lines", OpId::DrawLines, drawing(false, [none, zigzag](auto& d) { return d.drawLines(zigzag, none); })},
        {"freehand", OpId::DrawFreehand, drawing(false, [none, zigzag](auto& d) { return d.drawFreehand(zigzag, none); })},
        {"rectangle", OpId::DrawRectangle,
         drawing(true, [none](auto& d) { return d.drawRectangle(QPoint(3, 3), QPoint(kWidth - 3, kHeight - 3), 20, 20, none); })},
        {"ellipse", OpId::DrawEllipse,
         drawing(false, [none](auto& d) { return d.drawEllipse(QPoint(0, 0), QPoint(kWidth, kHeight), none); })},
        {"flood fill", OpId::FloodFill, drawing(true, [none](auto& d) { return d.floodFill(kWidth / 2, kHeight / 2, 100, true, none); })},
        {"draw with alpha", OpId::DrawImageWithAlpha,
         drawing(false, [none](auto& d) { return d.drawImageWithAlpha(smallPicture(), 7, 9, none); })},
        {"draw image", OpId::DrawPicture,
         [none](auto& d) { return d.drawImage(smallPicture(), 5, 5, std::nullopt, 60, none); }},
        {"text", OpId::DrawText, drawing(true, [none](auto& d) { return d.drawText(10, 10, QStringLiteral("Progress"), none); })},
        {"text box", OpId::DrawText,
         drawing(true, [none](auto& d) {
             int w = kWidth / 2, h = 0;
             return d.drawTextBox(10, 10, w, h, QStringLiteral("Progress in a box"), 1, none);
         })},
        {"linear gradient", OpId::GradientLinear,
         [none](auto& d) {
             GradientLinearParams p;
             p.width = kWidth;
             p.height = kHeight;
             p.type = ImageType::Rgb24;
             p.start = QPointF(0, 0);
             p.end = QPointF(kWidth, kHeight);
             p.colours = {{qRgb(0, 0, 0), std::nullopt}, {qRgb(255, 255, 255), std::nullopt}};
             return d.gradientLinear(p, none);
         }},
        frame("alpha from mask", OpId::AlphaMask, [](auto& in, auto& pr) { return alphaFromMask(in, smallPicture(), true, 0, pr); }),
        frame("alpha by colour", OpId::AlphaByColour,
              [](auto& in, auto& pr) { return alphaByColour(in, qRgb(0, 0, 0), 30, 0, 255, 0, pr); }),
        frame("replace alpha", OpId::ReplaceAlpha, [invert](auto& in, auto& pr) { return replaceAlpha(in, invert, pr); }),
        frame("flatten", OpId::FlattenAlpha, [](auto& in, auto& pr) { return flattenOnto(in, qRgb(255, 255, 255), pr); }),
        frame("antialias alpha", OpId::AntialiasAlpha, [](auto& in, auto& pr) { return antialiasAlpha(in, {}, pr); }),
        frame("clear alpha", OpId::ClearAlpha, [](auto& in, auto& pr) { return clearAlphaChannel(in, pr); }),
        frame("swap channels", OpId::SwapChannels, [](auto& in, auto& pr) { return swapChannels(in, {{2, 1, 0, 3}}, pr); }),
        frame("adjust rgb", OpId::AdjustRgb, [](auto& in, auto& pr) { return adjustRgb(in, {10, -10, 5, 0, false}, pr); }),
        frame("adjust hsl", OpId::AdjustHsl, [](auto& in, auto& pr) { return adjustHsl(in, {30, 10, -5, false}, pr); }),
        frame("shift channels", OpId::ShiftChannels, [](auto& in, auto& pr) { return shiftChannels(in, {3, -4, 5}, pr); }),
        frame("colour grid", OpId::ColourGrid, [](auto& in, auto& pr) { return colourGrid(in, pr); }),
        frame("flip lines", OpId::FlipLines, [](auto& in, auto& pr) { return flipAlternateLines(in, {1}, pr); }),
        frame("encrypt", OpId::Encrypt, [](auto& in, auto& pr) { return scramble(in, {QStringLiteral("key"), false}, pr); }),
        frame("decrypt", OpId::Decrypt, [](auto& in, auto& pr) { return scramble(in, {QStringLiteral("key"), true}, pr); }),
        frame("random palette", OpId::RandomPalette,
              [](auto& in, auto& pr) {
                  const QImage palette = imaging::toType(in.image, ImageType::Palette8);
                  return replacePalette(Picture{palette, ImageType::Palette8}, {randomPaletteColours(3)}, pr);
              }),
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

// Runs one case through the document and gives the reports its progress handler saw.
Reports reportsOf(const Case& c, const QImage& start)
{
    ImagingDocument doc;
    Reports r;
    if (!doc.importImage(start, QStringLiteral("no undo"))) {
        ADD_FAILURE() << "not imported";
        return r;
    }
    doc.setProgressDelay(0);
    doc.setProgressHandler([&r](int percent, const QString&, bool&) { r.seen.push_back(percent); });
    if (!c.run(doc))
        ADD_FAILURE() << "refused: " << doc.lastError().description.toStdString();
    else
        EXPECT_EQ(doc.undoCount(), 1);
    return r;
}

// From the box opening (0) to its closing (100), rising through the passes in small steps (a
// pass starting over from 0 or a silent pass shows as a fall or a leap).
void expectSmallRisingSteps(const Reports& r)
{
    ASSERT_GE(r.seen.size(), 2u) << "no progress reported";
    EXPECT_EQ(r.seen.front(), 0);
    EXPECT_EQ(r.seen.back(), 100);
    EXPECT_TRUE(r.rising()) << r.text();
    EXPECT_LE(r.largestStep(), 12) << r.text();
}

// The rows a parallel pass hands out, as the body sees them on every thread: the first bands
// wait for a second thread to come (the wait only guards a hang), so the rows are really shared.
struct RowsOverThreads {
    explicit RowsOverThreads(int rows) : done(size_t(rows), 0) {}
    void take(int first, int end)
    {
        std::unique_lock<std::mutex> guard(lock);
        begun += end - first;
        workers.insert(std::this_thread::get_id());
        arrived.notify_all();
        if (!arrived.wait_for(guard, std::chrono::seconds(60), [&] { return workers.size() >= 2; }))
            alone = true;
        for (int y = first; y < end; ++y)
            ++done[size_t(y)];
    }

    std::mutex lock;
    std::condition_variable arrived;
    std::set<std::thread::id> workers;
    std::vector<int> done;  // how often each row was handed out
    int begun = 0;          // rows handed out, on any thread
    bool alone = false;     // no second thread came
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
        const QImage& start = c.start.isNull() ? original : c.start;
        const Reports r = reportsOf(c, start);
        expectSmallRisingSteps(r);
        EXPECT_GE(r.seen.size(), 12u);  // every few percent

        // a stop at the first report: nothing changes
        ImagingDocument stopped;
        ASSERT_TRUE(stopped.importImage(start, QStringLiteral("no undo")));
        const QImage before = stopped.picture();
        stopped.setProgressDelay(0);
        int calls = 0;
        stopped.setProgressHandler([&calls](int, const QString&, bool& cancel) {
            ++calls;
            cancel = true;
        });
        EXPECT_FALSE(c.run(stopped));
        EXPECT_EQ(stopped.lastError().number, imaging_errors::Cancelled);
        EXPECT_EQ(calls, 2);  // the report that stopped it and the box closing
        EXPECT_EQ(stopped.picture(), before);
        EXPECT_EQ(stopped.undoCount(), 0);
    }
    for (size_t i = 0; i < covered.size(); ++i)
        EXPECT_TRUE(covered[i]) << registry()[i].name.toStdString() << " is not run";
}

TEST(OperationProgress, WithSeveralThreadsEveryOperationStillRisesInSmallSteps)
{
    // a limit above one shares the rows of the test's picture over that many threads on any
    // machine; the progress must count the rows of all of them, not the calling thread's alone
    setThreadLimit(8);
    const auto restore = qScopeGuard([] { setThreadLimit(0); });
    ASSERT_GT(threadsFor(kHeight, kWidth), 1);
    const QImage original = test::patternRgba(kWidth, kHeight, true);
    for (const Case& c : everyOperation()) {
        SCOPED_TRACE(c.what);
        expectSmallRisingSteps(reportsOf(c, c.start.isNull() ? original : c.start));
    }
}

TEST(OperationProgress, ParallelRowsSharesTheRowsAndReportsOnlyOnTheCallingThreadInSmallSteps)
{
    setThreadLimit(4);
    const auto restore = qScopeGuard([] { setThreadLimit(0); });
    const int rows = 3000;
    ASSERT_EQ(threadsFor(rows, 1000), 4);
    const std::thread::id caller = std::this_thread::get_id();
    RowsOverThreads bands(rows);
    bool reportedElsewhere = false;
    Reports r;
    const bool ok = parallelRows(
        rows, 1000,
        [&](int percent) {
            reportedElsewhere |= std::this_thread::get_id() != caller;
            r.seen.push_back(percent);
            // a reporter that falls behind, as on a loaded machine: the bands do not run ahead
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return true;
        },
        [&](int first, int end) { bands.take(first, end); });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(bands.alone);
    EXPECT_GE(bands.workers.size(), 2u);
    EXPECT_FALSE(reportedElsewhere);
    EXPECT_TRUE(std::all_of(bands.done.begin(), bands.done.end(), [](int n) { return n == 1; }));
    expectSmallRisingSteps(r);
}

TEST(OperationProgress, WithSeveralThreadsAStopAskedMidWayEndsTheWorkersAndNoReportFollows)
{
    // 3000 rows of 1000 pixels: bands of 65 rows over 4 threads, and no band begun further than
    // a tenth of the rows (300) past the rows done at the last report
    setThreadLimit(4);
    const auto restore = qScopeGuard([] { setThreadLimit(0); });
    const int rows = 3000;
    ASSERT_EQ(threadsFor(rows, 1000), 4);
    RowsOverThreads bands(rows);
    int stoppedAt = -1;        // the report that asked the stop
    int reportsAfterStop = 0;
    const bool ok = parallelRows(
        rows, 1000,
        [&](int percent) {
            if (stoppedAt >= 0) {
                ++reportsAfterStop;
                return false;
            }
            if (percent >= 20 && percent < 100) {
                stoppedAt = percent;
                return false;
            }
            return true;
        },
        [&](int first, int end) { bands.take(first, end); });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(bands.alone);
    EXPECT_GE(bands.workers.size(), 2u);
    ASSERT_GE(stoppedAt, 20);
    EXPECT_EQ(reportsAfterStop, 0);
    // the workers begin no band after the stop: what was begun is at most the rows done at the
    // stopping report (under stoppedAt + 1 percent of them) and the tenth allowed beyond them
    std::lock_guard<std::mutex> guard(bands.lock);
    EXPECT_LE(bands.begun, rows * (stoppedAt + 1) / 100 + rows / 10) << "stopped at " << stoppedAt << " %";
    EXPECT_TRUE(std::all_of(bands.done.begin(), bands.done.end(), [](int n) { return n <= 1; }));
}

TEST(OperationProgress, WithSeveralThreadsEveryOperationStopsMidWayWithNothingChanged)
{
    // every operation shared over 8 threads, asked once to stop at its first report of 30 % or
    // more: it fails as stopped, the picture and the undo list are as they were, and the box
    // hears nothing more after the report that stopped it but its closing
    setThreadLimit(8);
    const auto restore = qScopeGuard([] { setThreadLimit(0); });
    ASSERT_GT(threadsFor(kHeight, kWidth), 1);
    const QImage original = test::patternRgba(kWidth, kHeight, true);
    for (const Case& c : everyOperation()) {
        SCOPED_TRACE(c.what);
        ImagingDocument doc;
        ASSERT_TRUE(doc.importImage(c.start.isNull() ? original : c.start, QStringLiteral("no undo")));
        const QImage before = doc.picture();
        doc.setProgressDelay(0);
        std::vector<int> seen;
        int asked = -1;
        doc.setProgressHandler([&](int percent, const QString&, bool& cancel) {
            seen.push_back(percent);
            if (asked < 0 && percent >= 30 && percent < 100) {
                cancel = true;
                asked = int(seen.size()) - 1;
            }
        });
        EXPECT_FALSE(c.run(doc));
        ASSERT_GE(asked, 0) << "no report between 30 and 100";
        EXPECT_EQ(doc.lastError().number, imaging_errors::Cancelled);
        // the report that stopped it, then the box closing
        EXPECT_EQ(seen.size(), size_t(asked) + 2);
        EXPECT_EQ(seen.back(), 100);
        EXPECT_EQ(doc.picture(), before);
        EXPECT_EQ(doc.undoCount(), 0);
    }
}

namespace {
// A line winding down the picture in rows four pixels apart, joined at alternate ends: its
// outline is one edge of most of the picture's pixels, found at once from the top.
QImage windingLine(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 0));
    QPainter p(&img);
    p.setPen(qRgb(255, 255, 255));
    bool rightwards = true;
    for (int y = 3; y + 4 < h - 3; y += 4, rightwards = !rightwards) {
        p.drawLine(3, y, w - 4, y);
        const int end = rightwards ? w - 4 : 3;
        p.drawLine(end, y, end, y + 4);
    }
    p.end();
    return img;
}

// The size of the largest group of lit pixels touching one another (across corners too).
qint64 largestLitGroup(const QImage& grey)
{
    const int w = grey.width(), h = grey.height();
    std::vector<char> seen(size_t(w) * size_t(h), 0);
    qint64 largest = 0;
    std::vector<QPoint> todo;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[size_t(y0) * size_t(w) + size_t(x0)] || grey.constScanLine(y0)[x0] == 0)
                continue;
            qint64 size = 0;
            seen[size_t(y0) * size_t(w) + size_t(x0)] = 1;
            todo.push_back(QPoint(x0, y0));
            while (!todo.empty()) {
                const QPoint q = todo.back();
                todo.pop_back();
                ++size;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = q.x() + dx, y = q.y() + dy;
                        if (x < 0 || y < 0 || x >= w || y >= h || seen[size_t(y) * size_t(w) + size_t(x)] ||
                            grey.constScanLine(y)[x] == 0)
                            continue;
                        seen[size_t(y) * size_t(w) + size_t(x)] = 1;
                        todo.push_back(QPoint(x, y));
                    }
            }
            largest = std::max(largest, size);
        }
    return largest;
}
}  // namespace

TEST(OperationProgress, TheEdgeFinderReportsAndStopsAlongALongEdge)
{
    const Picture in{windingLine(200, 200), ImageType::Rgb24};
    const CannyParams params{100, 10, 50};
    Reports whole;
    const Result found = canny(in, params, [&whole](int percent) {
        whole.seen.push_back(percent);
        return true;
    });
    ASSERT_TRUE(found.ok());
    // the outline is one edge (about 18 000 pixels), all followed from its first pixel
    EXPECT_GT(largestLitGroup(found.picture.image), 16000);
    // the reports go on while the edge is followed: no leap over it
    EXPECT_TRUE(whole.rising()) << whole.text();
    EXPECT_LE(whole.largestStep(), 2) << whole.text();
    // a stop asked half-way through the linking (the sixth of seven passes, from 81 to 90 of the
    // whole; the edge is most of its work) is heard on the edge, not after it
    int stoppedAt = -1;
    const Result stopped = canny(in, params, [&stoppedAt](int percent) {
        if (percent < 85)
            return true;
        stoppedAt = percent;
        return false;
    });
    EXPECT_EQ(stopped.error.number, imaging_errors::Cancelled);
    EXPECT_EQ(stoppedAt, 85);
}

TEST(OperationProgress, EveryBandedPaintingStopsAtTheBandWhereTheStopIsAsked)
{
    // Every operation that paints in bands, asked once to stop at its first report of `from`
    // or more: a report made between two bands of the painting (`from` lies in the painting's
    // share of the whole, after its first band), and asked only then, so that a stop the bands
    // do not heed is not caught by a later pass.
    namespace edits = imaging::edits;
    const QString none;
    const QPolygon zigzag({QPoint(10, 10), QPoint(kWidth - 10, 40), QPoint(20, kHeight / 2), QPoint(kWidth - 30, kHeight - 10)});
    DropShadowParams sharpShadow;
    sharpShadow.blur = 0;  // passes: the shadow laid (to 50), the picture over it
    const struct {
        const char* what;
        std::function<bool(ImagingDocument&)> run;
        int from = 50;
    } cases[] = {
        {"rotate 33", [none](auto& d) { return d.rotate(33, qRgb(1, 2, 3), none); }},
        {"line", drawing(false, [none](auto& d) { return d.drawLine(QPoint(0, 0), QPoint(kWidth, kHeight), none); })},
        {"lines", drawing(false, [none, zigzag](auto& d) { return d.drawLines(zigzag, none); })},
        {"freehand", drawing(false, [none, zigzag](auto& d) { return d.drawFreehand(zigzag, none); })},
        {"rectangle",
         drawing(true, [none](auto& d) { return d.drawRectangle(QPoint(3, 3), QPoint(kWidth - 3, kHeight - 3), 20, 20, none); })},
        {"ellipse", drawing(false, [none](auto& d) { return d.drawEllipse(QPoint(0, 0), QPoint(kWidth, kHeight), none); })},
        // passes: the area found (to 57), the texture laid over its box (to 71), the fill
        {"textured flood fill", drawing(true, [none](auto& d) { return d.floodFill(kWidth / 2, kHeight / 2, 100, true, none); }),
         64},
        {"draw with alpha", drawing(false, [none](auto& d) { return d.drawImageWithAlpha(smallPicture(), 7, 9, none); })},
        {"draw image", [none](auto& d) { return d.drawImage(smallPicture(), 5, 5, std::nullopt, 60, none); }},
        {"draw picture", [none](auto& d) { return d.drawPicture(smallPicture(), 5, 5, 0.6, none); }},
        {"text", drawing(true, [none](auto& d) { return d.drawText(10, 10, QStringLiteral("Bands"), none); })},
        {"text box", drawing(true,
                             [none](auto& d) {
                                 int w = kWidth / 2, h = 0;
                                 return d.drawTextBox(10, 10, w, h, QStringLiteral("Bands in a box"), 1, none);
                             })},
        {"linear gradient",
         [none](auto& d) {
             GradientLinearParams p;
             p.width = kWidth;
             p.height = kHeight;
             p.start = QPointF(0, 0);
             p.end = QPointF(kWidth, kHeight);
             p.colours = {{qRgb(0, 0, 0), std::nullopt}, {qRgb(255, 255, 255), std::nullopt}};
             return d.gradientLinear(p, none);
         }},
        {"drop shadow", [none, sharpShadow](auto& d) { return edits::dropShadow(d, sharpShadow, none); }},
    };
    const QImage original = test::patternRgba(kWidth, kHeight, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImagingDocument doc;
        ASSERT_TRUE(doc.importImage(original, QStringLiteral("no undo")));
        const QImage before = doc.picture();
        doc.setProgressDelay(0);
        std::vector<int> seen;
        bool asked = false;
        doc.setProgressHandler([&](int percent, const QString&, bool& cancel) {
            seen.push_back(percent);
            if (!asked && percent >= c.from && percent < 100)
                cancel = asked = true;
        });
        EXPECT_FALSE(c.run(doc));
        EXPECT_TRUE(asked);
        EXPECT_EQ(doc.lastError().number, imaging_errors::Cancelled);
        // the report that stopped it was the last before the box closed
        ASSERT_GE(seen.size(), 2u);
        EXPECT_GE(seen[seen.size() - 2], c.from);
        EXPECT_EQ(seen.back(), 100);
        EXPECT_EQ(doc.picture(), before);
        EXPECT_EQ(doc.undoCount(), 0);
    }
}

TEST(OperationProgress, WorkingMemoryPastThePictureCapIsRefusedWithTheCapsMessage)
{
    const qint64 before = imaging::maxPictureBytes();
    const auto restore = qScopeGuard([before] { imaging::setMaxPictureBytes(before); });
    // 200 x 100 pixels: 80 000 bytes of picture at 4 bytes a pixel, and more working memory
    // than 6 bytes a pixel for each of these; a cap of 6 bytes a pixel lies between the two
    const struct {
        const char* what;
        OpFn run;
    } cases[] = {
        {"edge finder", [](auto& in, auto& pr) { return canny(in, {100, 20, 40}, pr); }},
        {"halftone", [](auto& in, auto& pr) { return halftone(in, {3, true}, pr); }},
        {"drop shadow", [](auto& in, auto& pr) { return dropShadow(in, {}, pr); }},
        {"flood fill", [](auto& in, auto& pr) { return floodFill(in, DrawSettings{}, 5, 5, 100, true, pr); }},
        {"deskew",
         [](auto& in, auto& pr) {
             return deskew(Picture{imaging::toType(in.image, ImageType::Bilevel), ImageType::Bilevel}, {QRect()}, pr);
         }},
        {"charcoal", [](auto& in, auto& pr) { return charcoal(in, pr); }},
        {"flaky paint", [](auto& in, auto& pr) { return flakyPaint(in, pr); }},
        {"gauzy", [](auto& in, auto& pr) { return gauzy(in, {}, pr); }},
        {"gauzy unsharpened", [](auto& in, auto& pr) { return gauzy(in, {50, 0, 50, 1}, pr); }},
    };
    const QImage original = test::patternRgba(200, 100, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        imaging::setMaxPictureBytes(200 * 100 * 6);
        ImagingDocument doc;
        ASSERT_TRUE(doc.importImage(original, QStringLiteral("no undo")));
        const QImage start = doc.picture();
        EXPECT_FALSE(doc.applyOperation(OpId::Filter, QString(), c.run));
        EXPECT_EQ(doc.lastError().number, imaging_errors::OutOfMemory);
        EXPECT_EQ(doc.lastError().description, imaging::texts::tooLarge());
        EXPECT_EQ(doc.picture(), start);
        EXPECT_EQ(doc.undoCount(), 0);
        // within the cap it runs
        imaging::setMaxPictureBytes(200 * 100 * 64);
        EXPECT_TRUE(doc.applyOperation(OpId::Filter, QString(), c.run)) << doc.lastError().description.toStdString();
    }
}

TEST(OperationProgress, AtACapOfExactlyItsDeclaredNeedAnOperationStaysWithinTheCap)
{
    // The working memory an operation declares is what the cap holds it to: at a cap of exactly
    // that need (the smallest cap, in whole bytes a pixel, at which it runs) the memory it takes
    // at its peak, beside its input, is measured by the system and must stay within the cap.
    test::MemoryPeak probe;
    if (!probe.supported() || test::kFreedMemoryStaysResident)
        GTEST_SKIP() << "the peak of resident memory is not measurable here";
    // every buffer of a megabyte or more taken from the system and given back when freed, so
    // that what the peak shows is what was held at once
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    const qint64 before = imaging::maxPictureBytes();
    const auto restore = qScopeGuard([before] {
        imaging::setMaxPictureBytes(before);
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
    });
    DropShadowParams sameCanvas;
    sameCanvas.increaseCanvas = false;
    const struct {
        const char* what;
        ImageType type;
        OpFn run;
    } cases[] = {
        {"charcoal", ImageType::Rgb24, [](auto& in, auto& pr) { return charcoal(in, pr); }},
        {"flaky paint", ImageType::Rgb24, [](auto& in, auto& pr) { return flakyPaint(in, pr); }},
        {"flaky paint of grey", ImageType::Grey8, [](auto& in, auto& pr) { return flakyPaint(in, pr); }},
        {"gauzy", ImageType::Rgb24, [](auto& in, auto& pr) { return gauzy(in, {}, pr); }},
        {"gauzy of grey", ImageType::Grey8, [](auto& in, auto& pr) { return gauzy(in, {}, pr); }},
        {"gauzy unsharpened", ImageType::Rgb24, [](auto& in, auto& pr) { return gauzy(in, {50, 0, 50, 1}, pr); }},
        {"edge finder", ImageType::Rgb24, [](auto& in, auto& pr) { return canny(in, {100, 20, 40}, pr); }},
        {"halftone", ImageType::Rgb24, [](auto& in, auto& pr) { return halftone(in, {3, false}, pr); }},
        {"drop shadow", ImageType::Rgba32, [sameCanvas](auto& in, auto& pr) { return dropShadow(in, sameCanvas, pr); }},
        {"flood fill", ImageType::Rgb24,
         [](auto& in, auto& pr) { return floodFill(in, DrawSettings{}, 5, 5, 100, true, pr); }},
        {"deskew", ImageType::Bilevel, [](auto& in, auto& pr) { return deskew(in, {QRect()}, pr); }},
    };
    const int smallW = 300, smallH = 200;
    // 3 million pixels: a byte a pixel more than declared is 3 MB, well past the slack below
    const int bigW = 2000, bigH = 1500;
    const qint64 bigPixels = qint64(bigW) * bigH;
    // on one thread: the few rows each thread keeps of its own are not counted per pixel, and
    // on many threads they would blur the measure; what is left beside the pixels is the
    // allocator's own books and the rows of the one thread, well within a megabyte
    setThreadLimit(1);
    const auto allThreads = qScopeGuard([] { setThreadLimit(0); });
    const qint64 slack = qint64(1) << 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture small{imaging::toType(test::patternRgba(smallW, smallH, true), c.type), c.type};
        int need = 0;
        for (int perPixel = 1; perPixel <= 64 && need == 0; ++perPixel) {
            imaging::setMaxPictureBytes(qint64(smallW) * smallH * perPixel);
            if (c.run(small, {}).ok())
                need = perPixel;
        }
        ASSERT_GT(need, 0) << "runs at no cap up to 64 bytes a pixel";
        const Picture big{imaging::toType(test::patternRgba(bigW, bigH, true), c.type), c.type};
        ASSERT_FALSE(big.image.isNull());
        imaging::setMaxPictureBytes(bigPixels * need);
        releasePooledBuffers();
        const test::MemoryPeak peak;
        Result r = c.run(big, {});
        const qint64 rise = peak.riseBytes();
        EXPECT_TRUE(r.ok()) << r.error.description.toStdString();
        EXPECT_LE(rise, bigPixels * need + slack)
            << "declared " << need << " bytes a pixel, took " << double(rise) / double(bigPixels);
        r = Result{};
        releasePooledBuffers();
    }
}

TEST(OperationProgress, PaintingInBandsGivesThePixelsOfOnePainting)
{
    // 150 rows: 30 bands of 5 rows, so every drawing crosses many band edges
    const QImage start = test::patternRgba(200, 150, true).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage texture = test::patternRgba(9, 7, false);
    const QImage picture = test::patternRgba(120, 90, true);
    QLinearGradient gradient(QPointF(0, 0), QPointF(200, 150));
    gradient.setColorAt(0, QColor(10, 200, 30, 200));
    gradient.setColorAt(1, QColor(250, 20, 90, 90));
    const struct {
        const char* what;
        Banding how;
        std::function<void(QPainter&)> paint;
    } cases[] = {
        {"thick smooth line", Banding::Rows,
         [](QPainter& p) {
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(QPen(QColor(200, 30, 40, 180), 9, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(3.5, 140.25), QPointF(190, 7));
         }},
        {"tiled ellipse", Banding::Rows,
         [&texture](QPainter& p) {
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(QPen(Qt::black, 3));
             p.setBrush(QBrush(texture));
             p.drawEllipse(QRectF(12.5, 9, 170, 131));
         }},
        {"gradient fill", Banding::Rows, [&gradient](QPainter& p) { p.fillRect(QRect(0, 0, 200, 150), gradient); }},
        {"text", Banding::Rows,
         [](QPainter& p) {
             p.setFont(QFont(QStringLiteral("Arial"), 28));
             p.setPen(QColor(20, 20, 160));
             p.drawText(QPointF(8, 60), QStringLiteral("Band"));
         }},
        {"picture at a whole place", Banding::Rows,
         [&picture](QPainter& p) {
             p.setOpacity(0.6);
             p.drawImage(37, 41, picture);
         }},
        {"picture turned", Banding::Clip,
         [&picture](QPainter& p) {
             p.setRenderHint(QPainter::SmoothPixmapTransform);
             p.translate(100, 75);
             p.rotate(33);
             p.translate(-60, -45);
             p.drawImage(0, 0, picture);
         }},
        {"stretched texture", Banding::Clip,
         [&texture](QPainter& p) {
             QBrush b(texture);
             b.setTransform(QTransform::fromScale(170 / 9.0, 131 / 7.0));
             p.setRenderHint(QPainter::Antialiasing);
             p.setBrush(b);
             p.drawEllipse(QRectF(12.5, 9, 170, 131));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QImage whole = start.copy();
        {
            QPainter p(&whole);
            c.paint(p);
        }
        QImage banded = start.copy();
        int reports = 0;
        ASSERT_TRUE(paintInBands(banded, [&reports](int) { return ++reports > 0; }, c.paint, 32, c.how));
        EXPECT_EQ(reports, 1 + 30);  // the start and one a band
        EXPECT_EQ(banded, whole);
    }
}
