// The pixel work of the Demos menu on small pictures made here, with the expected pixels worked
// out by hand: the colour grid, the alternating-line flips, the keyed scrambling, the random
// palette, and the frames of the two animations and the floating logo's pulse.
#include <gtest/gtest.h>

#include "ImagingTestPictures.h"
#include "imaging/core/DemoFrames.h"
#include "imaging/core/DemoMenuPictures.h"
#include "imaging/core/ImagingDocument.h"
#include "imaging/core/ops/Demos.h"
#include "imaging/core/ops/Transforms.h"

using namespace quendra;
namespace demo = quendra::imaging::demo;

namespace {

QImage white(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(255, 255, 255));
    return img;
}

// Pixel (x, y) holds red = 10 x, green = 10 y, blue = 7: every pixel tells where it came from.
QImage marked(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(10 * x, 10 * y, 7));
    return img;
}

}  // namespace

TEST(DemoOperations, ColourGridSetsExactlyTheEighthRowsAndColumnsInOneUndoStep)
{
    ImagingDocument doc;
    ASSERT_TRUE(doc.importImage(white(16, 16), QStringLiteral("no undo")));
    doc.clearUndo();
    ASSERT_TRUE(doc.applyOperation(ops::OpId::ColourGrid, QString(), [](const ops::Picture& in, const ops::Progress& p) {
        return ops::colourGrid(in, p);
    }));
    const QImage out = doc.picture();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool onGrid = x % 8 == 0 || y % 8 == 0;
            EXPECT_EQ(out.pixel(x, y) != qRgb(255, 255, 255), onGrid) << x << "," << y;
        }
    // worked by hand: R = round(x 255 / 16), G = round(y 255 / 16), B = round(255 - (R + G) / 2),
    // halves to the even neighbour
    struct Case {
        int x, y;
        QRgb colour;
    };
    const Case cases[] = {
        {0, 0, qRgb(0, 0, 255)},      {8, 0, qRgb(128, 0, 191)},    // 127.5 -> 128
        {0, 8, qRgb(0, 128, 191)},    {8, 8, qRgb(128, 128, 127)},  // 255 - 128 = 127
        {15, 8, qRgb(239, 128, 72)},  // 239.06 -> 239; 255 - 183.5 = 71.5 -> 72
        {8, 3, qRgb(128, 48, 167)},   // 47.8 -> 48; 255 - 88 = 167
    };
    for (const Case& c : cases)
        EXPECT_EQ(out.pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
    EXPECT_EQ(doc.undoCount(), 1);
    EXPECT_EQ(doc.undoDescription(0), QStringLiteral("Draw Color Grid"));
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.picture(), white(16, 16));
}

TEST(DemoOperations, ColourGridOnOnePixelAndOnAPalettePicture)
{
    const ops::Result one = ops::colourGrid({white(1, 1), ImageType::Rgb24});
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(one.picture.image.pixel(0, 0), qRgb(0, 0, 255));
    // fewer than 24 bits a pixel become 24-bit RGB first; 32-bit keeps its alpha type
    const ops::Result pal = ops::colourGrid({test::testPicture(ImageType::Palette8, 9, 9), ImageType::Palette8});
    ASSERT_TRUE(pal.ok());
    EXPECT_EQ(pal.picture.type, ImageType::Rgb24);
    EXPECT_EQ(QColor(pal.picture.image.pixel(8, 8)), QColor(227, 227, 28));  // 226.7, 226.7, 255 - 227
    const ops::Result rgba = ops::colourGrid({test::testPicture(ImageType::Rgba32, 9, 9), ImageType::Rgba32});
    ASSERT_TRUE(rgba.ok());
    EXPECT_EQ(rgba.picture.type, ImageType::Rgba32);
    EXPECT_EQ(qAlpha(rgba.picture.image.pixel(0, 5)), 255);
}

TEST(DemoOperations, AlternatingLineFlipsMirrorEveryOtherRowOrColumn)
{
    struct Case {
        const char* what;
        QSize size;
        int direction;
        // for each output pixel, row-major: which input pixel (x, y) it came from
        std::vector<QPoint> from;
    };
    const Case cases[] = {
        // 3 x 2: row 0 mirrored (the middle pixel stays), row 1 untouched
        {"3 x 2 horizontal", {3, 2}, 0, {{2, 0}, {1, 0}, {0, 0}, {0, 1}, {1, 1}, {2, 1}}},
        // 3 x 2: columns 0 and 2 turned top to bottom, column 1 untouched
        {"3 x 2 vertical", {3, 2}, 1, {{0, 1}, {1, 0}, {2, 1}, {0, 0}, {1, 1}, {2, 0}}},
        // 1 x 5: the one column is turned over, the middle pixel stays
        {"1 x 5 vertical", {1, 5}, 1, {{0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}}},
        // 1 pixel wide: nothing to mirror in a row
        {"1 x 5 horizontal", {1, 5}, 0, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},
        // 4 x 3: rows 0 and 2 mirrored, row 1 untouched
        {"4 x 3 horizontal",
         {4, 3},
         0,
         {{3, 0}, {2, 0}, {1, 0}, {0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 2}, {2, 2}, {1, 2}, {0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ops::Result r = ops::flipAlternateLines({marked(c.size.width(), c.size.height()), ImageType::Rgb24},
                                                      {c.direction});
        ASSERT_TRUE(r.ok());
        ASSERT_EQ(r.picture.image.size(), c.size);
        for (int i = 0; i < int(c.from.size()); ++i) {
            const int x = i % c.size.width(), y = i / c.size.width();
            const QRgb px = r.picture.image.pixel(x, y);
            EXPECT_EQ(QPoint(qRed(px) / 10, qGreen(px) / 10), c.from[size_t(i)]) << "at " << x << "," << y;
        }
    }
}

TEST(DemoOperations, AlternatingLineFlipsKeepTheTypeAndPalette)
{
    for (ImageType t : {ImageType::Bilevel, ImageType::Palette8, ImageType::Grey8, ImageType::Rgba32}) {
        SCOPED_TRACE(imaging::typeName(t).toStdString());
        const QImage in = test::testPicture(t, 5, 3);
        const ops::Result r = ops::flipAlternateLines({in, t}, {0});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.picture.type, t);
        EXPECT_EQ(r.picture.image.format(), in.format());
        EXPECT_EQ(r.picture.image.colorTable(), in.colorTable());
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(r.picture.image.pixel(x, 0), in.pixel(4 - x, 0));
            EXPECT_EQ(r.picture.image.pixel(x, 1), in.pixel(x, 1));
        }
    }
}

TEST(DemoOperations, DecryptingWithTheSameKeyRestoresEveryPixelAndAnotherKeyDoesNot)
{
    const QString key = QStringLiteral("orthodontics 2026");
    for (int ti = 0; ti < kImageTypeCount; ++ti) {
        const ImageType t = ImageType(ti);
        SCOPED_TRACE(imaging::typeName(t).toStdString());
        const QImage in = test::testPicture(t, 37, 23);
        const ops::Result enc = ops::scramble({in, t}, {key, false});
        ASSERT_TRUE(enc.ok());
        EXPECT_EQ(enc.picture.type, t);
        EXPECT_NE(enc.picture.image, in);
        const ops::Result back = ops::scramble(enc.picture, {key, true});
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.picture.image, in);
        EXPECT_EQ(back.picture.image.colorTable(), in.colorTable());
        const ops::Result wrong = ops::scramble(enc.picture, {QStringLiteral("orthodontics 2025"), true});
        ASSERT_TRUE(wrong.ok());
        EXPECT_NE(wrong.picture.image, in);
        if (t == ImageType::Grey16Alpha) {  // still a grey picture
            const QRgb c = enc.picture.image.pixel(3, 4);
            EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
        }
    }
}

TEST(DemoOperations, EncryptionThroughTheDocumentIsOneStepThatUndoes)
{
    ImagingDocument doc;
    ASSERT_TRUE(doc.importImage(marked(20, 10), QStringLiteral("no undo")));
    doc.clearUndo();
    const auto run = [&doc](const QString& key, bool decrypt) {
        return doc.applyOperation(decrypt ? ops::OpId::Decrypt : ops::OpId::Encrypt, QString(),
                                  [&](const ops::Picture& in, const ops::Progress& p) {
                                      return ops::scramble(in, {key, decrypt}, p);
                                  });
    };
    ASSERT_TRUE(run(QStringLiteral("k"), false));
    EXPECT_NE(doc.picture(), marked(20, 10));
    ASSERT_TRUE(run(QStringLiteral("k"), true));
    EXPECT_EQ(doc.picture(), marked(20, 10));
    EXPECT_EQ(doc.undoCount(), 2);
    EXPECT_FALSE(ops::scramble({marked(2, 2), ImageType::Rgb24}, {QString(), false}).ok());  // no key, no change
}

TEST(DemoOperations, RandomPaletteNeverReaches255AndOnlyPalettePicturesTakeIt)
{
    for (quint64 seed : {0ull, 1ull, 42ull, 1234567890123ull}) {
        const QVector<QRgb> colours = ops::randomPaletteColours(seed);
        ASSERT_EQ(colours.size(), 256);
        for (QRgb c : colours) {
            EXPECT_LT(qRed(c), 255);
            EXPECT_LT(qGreen(c), 255);
            EXPECT_LT(qBlue(c), 255);
            EXPECT_EQ(qAlpha(c), 255);
        }
    }
    const QImage pal = test::testPicture(ImageType::Palette8, 6, 4);
    const ops::Result r = ops::replacePalette({pal, ImageType::Palette8}, {ops::randomPaletteColours(7)});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.picture.image.colorCount(), 256);
    EXPECT_EQ(r.picture.image.pixelIndex(2, 1), pal.pixelIndex(2, 1));  // indices kept
    EXPECT_EQ(r.picture.image.color(0), ops::randomPaletteColours(7)[0]);
    // an 8-bit grey picture's palette is its 256 greys: it becomes a palette picture whose
    // indices are its grey levels; a bilevel picture has its two entries replaced
    const QImage grey = test::testPicture(ImageType::Grey8, 6, 4);
    const ops::Result g = ops::replacePalette({grey, ImageType::Grey8}, {ops::randomPaletteColours(7)});
    ASSERT_TRUE(g.ok());
    EXPECT_EQ(g.picture.type, ImageType::Palette8);
    EXPECT_EQ(g.picture.image.colorCount(), 256);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(g.picture.image.pixelIndex(x, y), qGray(grey.pixel(x, y))) << x << "," << y;
    EXPECT_EQ(g.picture.image.color(200), ops::randomPaletteColours(7)[200]);
    const ops::Result b = ops::replacePalette({test::testPicture(ImageType::Bilevel, 4, 4), ImageType::Bilevel},
                                              {ops::randomPaletteColours(7)});
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(b.picture.image.colorCount(), 2);
    EXPECT_EQ(b.picture.image.color(1), ops::randomPaletteColours(7)[1]);
    for (ImageType t : {ImageType::Grey16Alpha, ImageType::Rgb24, ImageType::Rgba32})
        EXPECT_FALSE(ops::replacePalette({test::testPicture(t, 4, 4), t}, {ops::randomPaletteColours(7)}).ok());
}

TEST(DemoOperations, ColourGridOnAPictureTallerThanWide)
{
    // green follows the height and red the width: 16 x 64, worked by hand
    ImagingDocument doc;
    ASSERT_TRUE(doc.importImage(white(16, 64), QStringLiteral("no undo")));
    ASSERT_TRUE(doc.applyOperation(ops::OpId::ColourGrid, QString(), [](const ops::Picture& in, const ops::Progress& p) {
        return ops::colourGrid(in, p);
    }));
    struct Case {
        int x, y;
        QRgb colour;
    };
    const Case cases[] = {
        {0, 8, qRgb(0, 32, 239)},      // G = 31.875 -> 32; B = 255 - 16
        {8, 0, qRgb(128, 0, 191)},     // R = 127.5 -> 128
        {8, 40, qRgb(128, 159, 112)},  // G = 159.375 -> 159; B = 255 - 143.5 = 111.5 -> 112
        {3, 56, qRgb(48, 223, 120)},   // R = 47.8 -> 48; G = 223.125 -> 223; B = 255 - 135.5 = 119.5 -> 120
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.picture().pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST(DemoFrames, TheSpinsTurnedFramesHaveTheirCornersWhereThePartPutsThem)
{
    // 40 x 20, b = 2: first quarter frame 1 has the corners (0, 19), (0, 0), (19, 5), (19, 14)
    // (39 - 20, 20 / 4, 19 - 5); third quarter frame 1, on the mirrored back, (0, 29), (0, 0),
    // (19, 5), (19, 24) (19 + 20 / 2, 19 + 20 / 4)
    const QImage pic = marked(40, 20);
    ImagingError err;
    const auto frames = demo::spinFrames(pic, 8, {}, err);
    ASSERT_EQ(frames.size(), 8u);
    auto expected = [](const QImage& from, const ops::Quad& q) {
        const ops::Result r = ops::perspective(ops::Picture{from, ImageType::Rgb24}, q);
        EXPECT_TRUE(r.ok());
        return r.picture.image.convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_EQ(frames[1].image.convertToFormat(QImage::Format_RGB32),
              expected(pic, {QPointF(0, 19), QPointF(0, 0), QPointF(19, 5), QPointF(19, 14)}));
    EXPECT_EQ(frames[5].image.convertToFormat(QImage::Format_RGB32),
              expected(pic.mirrored(true, false), {QPointF(0, 29), QPointF(0, 0), QPointF(19, 5), QPointF(19, 24)}));
}

TEST(DemoFrames, EachTransparentBallStandsWhereTheFormulaPutsIt)
{
    // a ball of 49 x 49; 200 x 160 gives hstep = round(151 / 19) = 8, vstep = round(111 / 15) = 7
    struct Case {
        QSize picture;
        int row, column;
        QPoint at;
    };
    const Case cases[] = {
        {{200, 160}, 0, 0, {0, 56}},     // sin 0: vstep x 8
        {{200, 160}, 0, 5, {40, 15}},    // 56 - 56 x 0.7357 = 14.80
        {{200, 160}, 4, 10, {80, 28}},   // 56 - 28 x 0.9966 = 28.10
        {{200, 160}, 15, 19, {152, 56}}, // sin(3.14159) is almost 0
        {{300, 100}, 2, 7, {91, 8}},     // steps 13 and 3: 24 - 18 x 0.9158 = 7.52
        {{30, 20}, 0, 5, {-5, -4}},      // smaller than the ball: steps -1 and -2, -16 + 11.77
    };
    for (const Case& c : cases)
        EXPECT_EQ(demo::ballPosition(c.picture, QSize(49, 49), c.row, c.column), c.at)
            << c.picture.width() << "x" << c.picture.height() << " " << c.row << "," << c.column;
}

TEST(DemoFrames, RotatorMakes36BlackSquaresOfTheDiagonal)
{
    // a 3 x 4 picture: diagonal 5
    QImage pic(3, 4, QImage::Format_RGB32);
    pic.fill(qRgb(200, 100, 50));
    EXPECT_EQ(demo::rotatorSide(3, 4), 5);
    EXPECT_EQ(demo::rotatorSide(530, 530), 750);  // 749.5 -> 750
    ImagingError err;
    int shown = 0;
    const std::vector<QImage> frames = demo::rotatorFrames(pic, ImageType::Rgb24, [&shown](int, const QImage&) {
        ++shown;
        return true;
    }, err);
    ASSERT_EQ(frames.size(), 36u);
    EXPECT_EQ(shown, 36);
    for (const QImage& f : frames)
        EXPECT_EQ(f.size(), QSize(5, 5));
    // frame 0 is the picture itself, centred with offsets round(1) and round(0.5) = 0
    EXPECT_EQ(frames[0].pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(frames[0].pixel(1, 0), qRgb(200, 100, 50));
    EXPECT_EQ(frames[0].pixel(3, 3), qRgb(200, 100, 50));
    EXPECT_EQ(frames[0].pixel(4, 3), qRgb(0, 0, 0));
    // a stop after the third frame ends the building there
    const std::vector<QImage> three =
        demo::rotatorFrames(pic, ImageType::Rgb24, [](int i, const QImage&) { return i < 2; }, err);
    EXPECT_EQ(three.size(), 3u);
}

TEST(DemoFrames, SpinMakesFourFramesPerQuarterOfTheImagesAsked)
{
    QImage pic(40, 30, QImage::Format_RGB32);
    pic.fill(qRgb(10, 200, 30));
    struct Case {
        int asked;
        size_t frames;
    };
    // b = round(n / 4), halves to even; 4b frames, and the two edge-on frames when b is 0
    const Case cases[] = {{1, 2}, {2, 2}, {3, 4}, {6, 8}, {40, 40}, {42, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        ImagingError err;
        int shown = 0;
        const auto frames = demo::spinFrames(pic, c.asked, [&shown](const demo::SpinFrame&) { ++shown; }, err);
        EXPECT_FALSE(err.isSet());
        ASSERT_EQ(frames.size(), c.frames);
        EXPECT_EQ(shown, int(c.frames));
        if (c.frames == 2) {
            EXPECT_EQ(frames[0].image.size(), QSize(1, 30));
            EXPECT_EQ(frames[1].image.size(), QSize(1, 45));
        }
    }
    ImagingError err;
    const auto frames = demo::spinFrames(pic, 8, {}, err);  // b = 2
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(frames[0].image.pixel(20, 15), qRgb(10, 200, 30));  // the first frame is the front
    EXPECT_EQ(frames[2].image.size(), QSize(1, 30));               // edge-on after b frames
    EXPECT_EQ(frames[3].image, frames[1].image.mirrored(true, false));
    EXPECT_EQ(frames[4].image, frames[0].image.mirrored(true, false));
    EXPECT_EQ(frames[6].image.size(), QSize(1, 45));
    EXPECT_EQ(frames[7].image, frames[5].image.mirrored(true, false));
}

TEST(DemoFrames, SpinOfAPictureNarrowerThanItsQuarterTurn)
{
    // 6 pixels wide, 100 frames a quarter: the later frames of a quarter would be less than a
    // pixel wide
    QImage pic(6, 5, QImage::Format_RGB32);
    pic.fill(qRgb(90, 90, 90));
    ImagingError err;
    const auto frames = demo::spinFrames(pic, 400, {}, err);
    EXPECT_FALSE(err.isSet()) << err.description.toStdString();
    EXPECT_EQ(frames.size(), 400u);
}

TEST(DemoFrames, SpinPlacementAgainstTheCentreLine)
{
    const QSize stage(800, 600), frame(100, 50);
    EXPECT_EQ(demo::spinFramePosition(demo::SpinPlace::LeftEdgeOnCentre, frame, stage), QPoint(400, 275));
    EXPECT_EQ(demo::spinFramePosition(demo::SpinPlace::RightEdgeOnCentre, frame, stage), QPoint(300, 275));
    EXPECT_EQ(demo::spinFramePosition(demo::SpinPlace::EdgeOn, QSize(1, 50), stage), QPoint(400, 275));  // 399.5
    // the middle half of the series stands on the left of the line
    struct Case {
        int index, total;
        demo::SpinPlace place;
    };
    const Case cases[] = {{0, 40, demo::SpinPlace::LeftEdgeOnCentre},  {9, 40, demo::SpinPlace::LeftEdgeOnCentre},
                          {10, 40, demo::SpinPlace::RightEdgeOnCentre}, {29, 40, demo::SpinPlace::RightEdgeOnCentre},
                          {30, 40, demo::SpinPlace::LeftEdgeOnCentre},  {1, 2, demo::SpinPlace::RightEdgeOnCentre}};
    for (const Case& c : cases)
        EXPECT_EQ(demo::spinTimerPlace(c.index, c.total), c.place) << c.index << "/" << c.total;
}

TEST(DemoFrames, FramesLargerThanTheScreenAreMadeToFit)
{
    QImage big(1200, 900, QImage::Format_RGB32);
    big.fill(Qt::gray);
    const QImage r = demo::fitRotatorToScreen(big, QSize(1024, 768));
    EXPECT_LE(demo::rotatorSide(r.width(), r.height()), 768);
    const QImage s = demo::fitSpinToScreen(big, QSize(1024, 768));
    EXPECT_LE(s.width(), 512);
    EXPECT_LE(1.5 * s.height(), 768.0);
    QImage small(100, 80, QImage::Format_RGB32);
    small.fill(Qt::gray);
    EXPECT_EQ(demo::fitRotatorToScreen(small, QSize(1024, 768)).size(), small.size());  // never enlarged
}

TEST(DemoFrames, OverlayPulseRunsUpAndDownAndChangesColourAtTheBottom)
{
    demo::OverlayPulse p;
    std::vector<int> opacities;
    std::vector<QRgb> colours;
    for (int i = 0; i < 60; ++i) {
        const QRgb lay = demo::advancePulse(p);
        opacities.push_back(p.opacity);
        if (lay)
            colours.push_back(lay);
    }
    // 5 .. 95 in 19 frames, down to 5 in 18, then 5 again at the bottom and up
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(opacities[size_t(i)], 5 * (i + 1));
    for (int i = 19; i < 37; ++i)
        EXPECT_EQ(opacities[size_t(i)], 95 - 5 * (i - 18));
    EXPECT_EQ(opacities[37], 5);
    EXPECT_EQ(opacities[38], 10);
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours[0], qRgb(0, 0, 255));  // blue first
    for (int i = 0; i < 37; ++i)
        if (demo::advancePulse(p))
            colours.push_back(qRgb(0, 0, 0));
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(p.colour, 2);  // red was laid second; green is next
}

TEST(DemoPictures, TheDrawnPicturesHaveTheirSizesAndTypes)
{
    const QImage ball = demo::makeBallPicture();
    EXPECT_EQ(ball.size(), QSize(49, 49));
    EXPECT_EQ(ball.format(), QImage::Format_Indexed8);
    EXPECT_EQ(ball.pixel(0, 0), qRgb(0, 0, 0));  // black around the ball: the key colour
    EXPECT_NE(ball.pixel(24, 24), qRgb(0, 0, 0));
    const QImage logo = demo::makeLogoPicture();
    EXPECT_EQ(logo.size(), QSize(71, 34));
    EXPECT_EQ(logo.depth(), 32);
    EXPECT_FALSE(logo.hasAlphaChannel());
    EXPECT_FALSE(demo::makeDragBackground().isNull());
    EXPECT_TRUE(demo::makeBalloonPicture().hasAlphaChannel());
    // a folder without the file gives the drawn picture
    EXPECT_EQ(demo::loadDemoPicture({QStringLiteral("/nonexistent")}, demo::ballFileName(), ball), ball);
}
