// The editing operations on small pictures made here, with the expected pixels worked out by
// hand, and the document's editing frame around them (undo, progress, cancel, size guards).
#include <QSignalSpy>
#include <limits>
#include <gtest/gtest.h>

#include "ImagingTestPictures.h"
#include "imaging/core/CommandValues.h"
#include "imaging/core/EffectsMenu.h"
#include "imaging/core/ImagingDocument.h"
#include "imaging/core/SupportColor.h"
#include "imaging/core/ops/Artistic.h"
#include "imaging/core/ops/Channels.h"
#include "imaging/core/ops/Geometry.h"
#include "imaging/core/ops/Registry.h"
#include "imaging/core/ops/Resample.h"
#include "imaging/core/ops/Shadow.h"
#include "imaging/core/ops/Tone.h"
#include "imaging/PixelFixtures.h"

using namespace quendra;

using namespace quendra::test;

namespace {

}  // namespace

// Each Case holds a computed result and the source coordinates that from() must report at three
// output pixels, so one table covers sizes and pixel paths for every turn and flip of a 3 x 2
// picture.
TEST(ImagingOperations, QuarterTurnsAndFlipsMovePixelsExactly)
{
    const QImage in = xy(3, 2);
    struct Case {
        const char* what;
        ops::Result r;
        QSize size;
        QPoint at00, at10, atLast;  // where the pixels at (0,0), (1,0) and the last corner came from
    };
    // The rotate 90 row traces a clockwise turn: the 3 x 2 picture becomes 2 x 3, and output (0,0)
    // takes the bottom-left source pixel (0,1). The -90 row expects exactly what 270 gives. Flip 0
    // mirrors the columns and flip 1 mirrors the rows.
    const Case cases[] = {
        {"rotate 90", ops::rotate(rgb(in), {90}), QSize(2, 3), {0, 1}, {0, 0}, {2, 0}},
        {"rotate 180", ops::rotate(rgb(in), {180}), QSize(3, 2), {2, 1}, {1, 1}, {0, 0}},
        {"rotate 270", ops::rotate(rgb(in), {270}), QSize(2, 3), {2, 0}, {2, 1}, {0, 1}},
        {"rotate -90", ops::rotate(rgb(in), {-90}), QSize(2, 3), {2, 0}, {2, 1}, {0, 1}},
        {"flip horizontal", ops::flip(rgb(in), {0}), QSize(3, 2), {2, 0}, {1, 0}, {0, 1}},
        {"flip vertical", ops::flip(rgb(in), {1}), QSize(3, 2), {0, 1}, {1, 1}, {2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.r.ok());
        const QImage& out = c.r.picture.image;
        EXPECT_EQ(out.size(), c.size);
        EXPECT_EQ(from(out, 0, 0), c.at00);
        EXPECT_EQ(from(out, 1, 0), c.at10);
        // The far corner is read through width and height so the check follows the swapped size of
        // the quarter turns.
        EXPECT_EQ(from(out, out.width() - 1, out.height() - 1), c.atLast);
        // Turning or flipping an Rgb24 picture only moves pixels, so the type must stay Rgb24.
        EXPECT_EQ(c.r.picture.type, ImageType::Rgb24);
    }
}

TEST(ImagingOperations, QuarterTurnsAndFlipsKeepPaletteAndGreyTypes)
{
    // Bilevel, palette and grey pictures must come back with their own type. Comparing raw pixel()
    // values checks that the same stored entry moved.
    for (ImageType t : {ImageType::Bilevel, ImageType::Palette8, ImageType::Grey8}) {
        SCOPED_TRACE(int(t));
        const ops::Picture in{test::testPicture(t, 5, 3), t};
        const ops::Result r = ops::rotate(in, {90});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.picture.type, t);
        EXPECT_EQ(r.picture.image.size(), QSize(3, 5));
        // A clockwise turn of the 5 x 3 picture sends its top-left pixel to the top-right of the 3
        // x 5 result, which is column 2.
        EXPECT_EQ(r.picture.image.pixel(2, 0), in.image.pixel(0, 0));
        const ops::Result f = ops::flip(in, {0});
        ASSERT_TRUE(f.ok());
        // Flip 0 mirrors left to right, so output column 0 holds old column 4.
        EXPECT_EQ(f.picture.image.pixel(0, 0), in.image.pixel(4, 0));
    }
}

TEST(ImagingOperations, BorderAndCanvasPlaceTheOldPictureUntouched)
{
    const QImage in = xy(100, 50);
    // a border of 10 asks for a 120 x 70 canvas with the old picture at (10, 10)
    const ops::Result b = ops::canvas(rgb(in), {120, 70, qRgb(0, 0, 255), 10, 10});
    ASSERT_TRUE(b.ok());
    const QImage& out = b.picture.image;
    EXPECT_EQ(out.size(), QSize(120, 70));
    // The sample points lie in each band: x below 10 on the left, x from 110 on the right, y from
    // 60 at the bottom, plus two corners. Masking with 0xFFFFFF ignores the alpha byte.
    for (QPoint border : {QPoint(0, 0), QPoint(9, 35), QPoint(110, 10), QPoint(119, 69), QPoint(50, 60)})
        EXPECT_EQ(out.pixel(border) & 0xFFFFFF, 0x0000FFu) << border.x() << "," << border.y();
    // Stepping by 7 rows and 9 columns samples the interior sparsely, with each old (x, y)
    // expected at (x + 10, y + 10).
    for (int y = 0; y < 50; y += 7)
        for (int x = 0; x < 100; x += 9)
            ASSERT_EQ(from(out, x + 10, y + 10), QPoint(x, y));
    EXPECT_EQ(b.picture.type, ImageType::Rgb24);

    struct Case {
        int w, h, ox, oy;
        QPoint firstOld;  // where the old (0, 0) lands
        QPoint corner;    // the canvas's (0, 0) shows the old pixel at... or (-1, -1) for the colour
    };
    // The cases place a 10 x 10 picture three ways. A positive offset leaves the canvas corner in
    // the fill colour. The offset (-4, -2) crops the picture, so the canvas corner shows old (4,
    // 2) and the old origin is off the canvas. Offset 0 on a wider canvas keeps the old origin at
    // the corner.
    const Case cases[] = {{30, 20, 5, 3, {5, 3}, {-1, -1}},
                          {30, 20, -4, -2, {-1, -1}, {4, 2}},
                          {50, 20, 0, 0, {0, 0}, {0, 0}}};
    const QImage small = xy(10, 10);
    for (const Case& c : cases) {
        const ops::Result r = ops::canvas(rgb(small), {c.w, c.h, qRgb(200, 200, 200), c.ox, c.oy});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.picture.image.size(), QSize(c.w, c.h));
        // A negative firstOld marks an old origin outside the canvas, where there is nothing to
        // check.
        if (c.firstOld.x() >= 0) {
            EXPECT_EQ(from(r.picture.image, c.firstOld.x(), c.firstOld.y()), QPoint(0, 0));
        }
        if (c.corner.x() >= 0) {
            EXPECT_EQ(from(r.picture.image, 0, 0), c.corner);
        } else {
            // 0xC8C8C8 is the fill qRgb(200, 200, 200) with the alpha masked away.
            EXPECT_EQ(r.picture.image.pixel(0, 0) & 0xFFFFFF, 0xC8C8C8u);
        }
    }
    // a translucent border brings alpha in; a grey border keeps a grey picture grey
    EXPECT_EQ(ops::canvas(rgb(small), {12, 12, qRgba(0, 0, 0, 128), 1, 1}).picture.type, ImageType::Rgba32);
    const ops::Picture grey{test::testPicture(ImageType::Grey8, 4, 4), ImageType::Grey8};
    // The type follows the fill. Equal channels (9, 9, 9) keep Grey8, while unequal channels (9,
    // 0, 9) need colour and give Rgb24.
    EXPECT_EQ(ops::canvas(grey, {6, 6, qRgb(9, 9, 9), 1, 1}).picture.type, ImageType::Grey8);
    EXPECT_EQ(ops::canvas(grey, {6, 6, qRgb(9, 0, 9), 1, 1}).picture.type, ImageType::Rgb24);
}

TEST(ImagingOperations, HistogramStretchSpreadsToTheLimitsAndEqualizeIsItsOwn)
{
    // greys 50, 100 and 150: stretched to 0..255, 100 lands halfway (127.5 -> 128)
    QImage in(3, 1, QImage::Format_RGB32);
    in.setPixel(0, 0, qRgb(50, 50, 50));
    in.setPixel(1, 0, qRgb(100, 100, 100));
    in.setPixel(2, 0, qRgb(150, 150, 150));
    // The first two parameters are the target limits and the third is the channel mask. Mask 7
    // stretches all channels, as the red and blue checks show.
    const ops::Result s = ops::histogramStretch(rgb(in), {0, 255, 7});
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(qRed(s.picture.image.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(s.picture.image.pixel(1, 0)), 128);
    EXPECT_EQ(qBlue(s.picture.image.pixel(2, 0)), 255);
    // only the red channel (mask 1): green and blue stay
    const ops::Result red = ops::histogramStretch(rgb(in), {0, 255, 1});
    // With mask 1, 50 becomes 0 in red only, so the pixel reads (0, 50, 50).
    EXPECT_EQ(red.picture.image.pixel(0, 0), qRgb(0, 50, 50));
    // other limits: 50..150 onto 10..20
    const ops::Result lim = ops::histogramStretch(rgb(in), {10, 20, 7});
    // 100 sits halfway in 50..150, so it lands halfway in 10..20: 10 + 50 * 10 / 100 = 15 in every
    // channel.
    EXPECT_EQ(lim.picture.image.pixel(1, 0), qRgb(15, 15, 15));
    // equalize: three equally frequent values go to the bottom, the middle and the top
    const ops::Result e = ops::histogramEqualize(rgb(in), {0, 255, 7});
    ASSERT_TRUE(e.ok());
    // Each of the three values holds a third of the pixels, so equalizing spreads them to 0, 128
    // and 255. Here that matches the stretch above.
    EXPECT_EQ(e.picture.image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(e.picture.image.pixel(1, 0), qRgb(128, 128, 128));
    EXPECT_EQ(e.picture.image.pixel(2, 0), qRgb(255, 255, 255));
}

TEST(ImagingOperations, ReplaceColourActsWithinTheTolerance)
{
    // tolerance 10 percent of 255 = 25.5, so 26 levels each way
    struct Case {
        QRgb pixel;
        bool replaced;
    };
    // The tolerance is checked channel by channel. (126, 100, 74) is 26 away in both red and blue
    // and is still replaced, while a value 27 away in a single channel (red 127 or green 73) is
    // not.
    const Case cases[] = {{qRgb(100, 100, 100), true},  {qRgb(126, 100, 74), true},
                          {qRgb(127, 100, 100), false}, {qRgb(100, 73, 100), false}};
    QImage in(4, 1, QImage::Format_RGB32);
    for (int i = 0; i < 4; ++i)
        in.setPixel(i, 0, cases[i].pixel);
    const ops::Result r = ops::replaceColour(rgb(in), {qRgb(100, 100, 100), qRgb(255, 0, 0), 10.0, true});
    ASSERT_TRUE(r.ok());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.picture.image.pixel(i, 0), cases[i].replaced ? qRgb(255, 0, 0) : cases[i].pixel) << i;
    // tolerance 0 takes the exact colour only
    const ops::Result exact = ops::replaceColour(rgb(in), {qRgb(126, 100, 74), qRgb(0, 0, 0), 0.0, true});
    EXPECT_EQ(exact.picture.image.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(exact.picture.image.pixel(0, 0), qRgb(100, 100, 100));
}

TEST(ImagingOperations, EveryResizeMethodGivesTheRequestedSize)
{
    const QImage in = xy(37, 23);
    const QSize sizes[] = {{50, 11}, {5, 70}, {1, 1}, {37, 23}, {200, 3}};
    // Every method index from 0 to kResizeMethodCount - 1 is tried with enlarging, shrinking, 1 x
    // 1, same-size and extreme-aspect targets. Only the output size is checked.
    for (int m = 0; m < ops::kResizeMethodCount; ++m)
        for (QSize s : sizes) {
            SCOPED_TRACE(m);
            const ops::Result r = ops::resize(rgb(in), {s.width(), s.height(), m});
            ASSERT_TRUE(r.ok());
            EXPECT_EQ(r.picture.image.size(), s);
        }
    // a flat picture stays flat under every method (weights add up to one)
    QImage flat(20, 20, QImage::Format_RGB32);
    flat.fill(qRgb(90, 140, 200));
    for (int m = 0; m < ops::kResizeMethodCount; ++m) {
        const ops::Result r = ops::resize(rgb(flat), {33, 7, m});
        // (16, 3) is near the middle of the 33 x 7 result, away from the edges. On a flat picture,
        // any method whose weights did not sum to one would shift the colour there.
        EXPECT_EQ(r.picture.image.pixel(16, 3), qRgb(90, 140, 200)) << m;
    }
    // halving by decimation averages 2 x 2 blocks
    QImage checker(4, 2, QImage::Format_RGB32);
    // Pixels where x + y is odd are 200 and the others are 0, so each 2 x 2 block holds two of
    // each.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(200, 200, 200) : qRgb(0, 0, 0));
    const ops::Result half = ops::resize(rgb(checker), {2, 1, int(ops::ResizeMethod::Decimate)});
    // Decimating 4 x 2 to 2 x 1 averages the left block: (0 + 200 + 200 + 0) / 4 = 100 per
    // channel.
    EXPECT_EQ(half.picture.image.pixel(0, 0), qRgb(100, 100, 100));
    // Method 22 is refused. resizeMethods() lists 22 names, so valid indexes stop at 21.
    EXPECT_FALSE(ops::resize(rgb(in), {10, 10, 22}).ok());
}

TEST(ImagingOperations, SizesOutsideTheEditingLimitsAreRefusedBeforeAllocating)
{
    const QImage in = xy(4, 4);
    struct Case {
        int w, h;
        bool allowed;
    };
    // Each side must be at least 1 and at most 32767. 10001 x 10000 is refused although both sides
    // pass, so the whole area is bounded too.
    const Case cases[] = {{0, 5, false},     {5, 0, false},      {-3, 5, false},   {32768, 1, false},
                          {1, 32768, false}, {10001, 10000, false}, {32767, 1, true}, {1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.w).arg(c.h).toStdString());
        // sizeAllowed, canvas, resize and hugoNoise must reach the same verdict for each size.
        EXPECT_EQ(ops::sizeAllowed(c.w, c.h), c.allowed);
        const ops::Result r = ops::canvas(rgb(in), {c.w, c.h, qRgb(0, 0, 0), 0, 0});
        EXPECT_EQ(r.ok(), c.allowed);
        if (!c.allowed) {
            // A refused canvas reports InvalidArgument under the ResizeCanvas source, the same
            // pair the document shows as its last error in the editing-frame tests.
            EXPECT_EQ(r.error.number, imaging_errors::InvalidArgument);
            EXPECT_EQ(r.error.source, QStringLiteral("Imaging.Effects.ResizeCanvas"));
        }
        EXPECT_EQ(ops::resize(rgb(in), {c.w, c.h, 0}).ok(), c.allowed);
        EXPECT_EQ(ops::hugoNoise(rgb(in), {c.w, c.h, 1, 50, 5}).ok(), c.allowed);
    }
}

TEST(ImagingOperations, NeighbourhoodEffectsAndNoisesKeepTheirPromises)
{
    QImage flat(40, 30, QImage::Format_RGB32);
    flat.fill(qRgb(100, 100, 100));
    // a flat picture has no slope and no motion to blur
    EXPECT_EQ(ops::motionBlur(rgb(flat), {10, 2, 90, 0}).picture.image, flat);
    EXPECT_EQ(ops::motionBlur(rgb(flat), {10, 2, 0, 1}).picture.image, flat);
    EXPECT_EQ(ops::embossShape(rgb(flat), {5, 45, 100, qRgb(0, 0, 0), qRgb(255, 255, 255)}).picture.image, flat);
    // horizontal linear blur of a vertical edge spreads it along the row only
    QImage edge(21, 3, QImage::Format_RGB32);
    for (int x = 0; x < 21; ++x)
        for (int y = 0; y < 3; ++y)
            edge.setPixel(x, y, x < 10 ? qRgb(0, 0, 0) : qRgb(250, 250, 250));
    const QImage blurred = ops::motionBlur(rgb(edge), {4, 2, 0, 0}).picture.image;
    // The five samples are two black and three white: (0 + 0 + 250 + 250 + 250) / 5 = 150.
    EXPECT_EQ(blurred.pixel(10, 1), qRgb(150, 150, 150));  // samples at 8, 9, 10, 11, 12
    // Column 0 lies far inside the black half, so every sample there is black.
    EXPECT_EQ(blurred.pixel(0, 1), qRgb(0, 0, 0));
    // bevel: the left band brighter (140 %), the right darker (80 %), the inside untouched
    const QImage bev = ops::bevel(rgb(flat), {5, 140, 140, 80, 80, 0}).picture.image;
    // The left band is 100 * 140 % = 140 and the right band is 100 * 80 % = 80. Column 20 is
    // outside the 5-pixel bands and stays 100.
    EXPECT_EQ(bev.pixel(0, 15), qRgb(140, 140, 140));
    EXPECT_EQ(bev.pixel(39, 15), qRgb(80, 80, 80));
    EXPECT_EQ(bev.pixel(20, 15), qRgb(100, 100, 100));
    // crackle darkens some pixels and lightens none
    const QImage cr = ops::crackle(rgb(flat), {100, 0}).picture.image;
    int darker = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // Each red value may fall below the flat 100 but never rise above it, and at least one
            // pixel must be darker.
            EXPECT_LE(qRed(cr.pixel(x, y)), 100);
            darker += qRed(cr.pixel(x, y)) < 100;
        }
    EXPECT_GT(darker, 0);
    // noises make a grey picture of the asked size, the same each time
    const ops::Result hugo = ops::hugoNoise(rgb(flat), {64, 32, 3, 50, 20});
    ASSERT_TRUE(hugo.ok());
    EXPECT_EQ(hugo.picture.image.size(), QSize(64, 32));
    // The noise ignores the input's 40 x 30 size and colour: the result takes its size from the
    // parameters and is Grey8.
    EXPECT_EQ(hugo.picture.type, ImageType::Grey8);
    // A second call with the same parameters must give identical pixels, so the noise depends on
    // its parameters alone.
    EXPECT_EQ(hugo.picture.image, ops::hugoNoise(rgb(flat), {64, 32, 3, 50, 20}).picture.image);
    const ops::Result perlin = ops::perlinNoise(rgb(flat), {20, 10, 5});
    ASSERT_TRUE(perlin.ok());
    EXPECT_EQ(perlin.picture.image.size(), QSize(20, 10));
    // skew: the last row slides by the offset, the first stays
    const ops::Result sk = ops::skew(rgb(xy(10, 5)), {0, 4, qRgb(255, 255, 255), true});
    // An offset of 4 widens the 10-column picture to 14. Row 0 stays put, row 4 starts 4 columns
    // in, and the uncovered pixel (0, 4) shows the white fill.
    ASSERT_TRUE(sk.ok());
    EXPECT_EQ(sk.picture.image.size(), QSize(14, 5));
    EXPECT_EQ(from(sk.picture.image, 0, 0), QPoint(0, 0));
    EXPECT_EQ(from(sk.picture.image, 4, 4), QPoint(0, 4));
    EXPECT_EQ(sk.picture.image.pixel(0, 4), qRgb(255, 255, 255));
}

TEST(ImagingOperations, ExtremeParametersFinishWithoutTakingMemory)
{
    // typed values far beyond the picture must neither overflow nor ask for huge tables
    QImage flat(16, 12, QImage::Format_RGB32);
    flat.fill(qRgb(100, 100, 100));
    // A band two billion pixels wide covers the whole 16 x 12 picture, yet the left edge must
    // still get exactly 140 % of 100.
    const ops::Result bevel = ops::bevel(rgb(flat), {2000000000, 140, 140, 80, 80, 0});
    ASSERT_TRUE(bevel.ok());
    EXPECT_EQ(bevel.picture.image.pixel(0, 6), qRgb(140, 140, 140));
    // An enormous blur length on a flat picture must still finish and leave the picture unchanged.
    const ops::Result blur = ops::motionBlur(rgb(flat), {1e12, 64, 33, 0});
    ASSERT_TRUE(blur.ok());
    EXPECT_EQ(blur.picture.image, flat);
    // Offsets of INT_MAX and INT_MIN push the old picture wholly off the 20 x 20 canvas, so even
    // the far corner (19, 0) shows the fill (1, 2, 3).
    const ops::Result far = ops::canvas(rgb(flat), {20, 20, qRgb(1, 2, 3), 2147483647, -2147483647 - 1});
    ASSERT_TRUE(far.ok());
    EXPECT_EQ(far.picture.image.pixel(19, 0), qRgb(1, 2, 3));
    // These calls only need to finish with success; their pixels are not checked.
    EXPECT_TRUE(ops::embossShape(rgb(flat), {2147483647, 2147483647, 2147483647, 0, 0}).ok());
    EXPECT_TRUE(ops::crackle(rgb(flat), {2147483647, 4}).ok());
    EXPECT_TRUE(ops::lineWarp(rgb(flat), {-2000000000, 5, 2000000000, 5}).ok());
    // An infinite angle is refused instead of producing a picture.
    EXPECT_FALSE(ops::rotate(rgb(flat), {std::numeric_limits<double>::infinity()}).ok());
}

TEST(ImagingOperations, AutoCropCutsTheBorderColourAway)
{
    QImage in(30, 20, QImage::Format_RGB32);
    // A white frame surrounds a 7 x 5 block at columns 6 to 12 and rows 4 to 8. Each block pixel
    // holds its own x and y in red and green with blue 0, so none of them matches the white.
    in.fill(qRgb(255, 255, 255));
    for (int y = 4; y < 9; ++y)
        for (int x = 6; x < 13; ++x)
            in.setPixel(x, y, qRgb(x, y, 0));
    const ops::Result r = ops::autoCrop(rgb(in), {1.0, false, 0});
    ASSERT_TRUE(r.ok());
    // The crop keeps exactly the block: 13 - 6 = 7 columns and 9 - 4 = 5 rows, starting at old (6,
    // 4).
    EXPECT_EQ(r.picture.image.size(), QSize(7, 5));
    EXPECT_EQ(from(r.picture.image, 0, 0), QPoint(6, 4));
}

TEST(ImagingOperations, RegistryNamesEveryOperationOnce)
{
    const auto& all = ops::registry();
    // Each entry's id equals its position, so the registry can be indexed by an operation id. Each
    // entry also needs undo text and a source under "Imaging.".
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(int(all[i].id), int(i));
        EXPECT_FALSE(all[i].undoText.isEmpty());
        EXPECT_TRUE(all[i].source.startsWith(QLatin1String("Imaging.")));
    }
}

// ---- the editing frame ------------------------------------------------------------------------

TEST(ImagingEditingFrame, OneUndoStepThatRestoresPixelForPixel)
{
    ImagingDocument doc;
    const QImage original = xy(40, 30);
    // Importing with the undo text "no undo" records no step, so the single step counted below is
    // the resize.
    ASSERT_TRUE(doc.importImage(original, QStringLiteral("no undo")));
    // Decimate halves 40 x 30 to 20 x 15.
    ASSERT_TRUE(doc.resize(20, 15, int(ops::ResizeMethod::Decimate), QString()));
    const QImage result = doc.picture();
    EXPECT_EQ(doc.undoCount(), 1);
    EXPECT_EQ(doc.undoDescription(0), QStringLiteral("Resize"));
    ASSERT_TRUE(doc.undo());
    // Undo and redo are compared with QImage equality, so every pixel of the original and of the
    // result must come back.
    EXPECT_EQ(doc.picture(), original);
    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(doc.picture(), result);
}

TEST(ImagingEditingFrame, ACancelledOrRefusedOperationLeavesPictureAndUndoAsTheyWere)
{
    ImagingDocument doc;
    const QImage original = xy(200, 130);
    ASSERT_TRUE(doc.importImage(original, QStringLiteral("no undo")));
    // A delay of 0 shows the progress box at once, so even short operations report.
    doc.setProgressDelay(0);
    int opened = 0, closed = 0;
    // The handler counts opening (0 %) and closing (100 %) reports. It asks to stop at the first
    // report above 0, after the box has opened.
    doc.setProgressHandler([&](int percent, const QString&, bool& cancel) {
        opened += percent == 0;
        closed += percent == 100;
        cancel = percent > 0;
    });
    const std::function<bool()> operations[] = {
        [&] { return doc.negative(QString()); },
        [&] { return doc.gamma(1.5, QString()); },
        [&] { return doc.rotate(33, qRgb(0, 0, 0), QString()); },
        [&] { return doc.rotate(90, QString()); },
        [&] { return doc.resize(300, 300, 15, QString()); },
        [&] { return doc.motionBlur(10, 2, 45, 0, QString()); },
        [&] { return doc.histogramEqualize(0, 255, 7, QString()); },
    };
    for (const auto& op : operations) {
        opened = closed = 0;
        // Every operation must fail with Cancelled, keep the original picture and add no undo
        // step, yet still open and close the box exactly once.
        EXPECT_FALSE(op());
        EXPECT_EQ(doc.lastError().number, imaging_errors::Cancelled);
        EXPECT_EQ(doc.picture(), original);
        EXPECT_EQ(doc.undoCount(), 0);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(closed, 1);  // the progress box closes after a stop too
    }
    // An empty handler turns off progress reporting before the size checks below.
    doc.setProgressHandler({});
    // 40000 columns exceed the 32767 limit, and the document reports this under the ResizeCanvas
    // source.
    EXPECT_FALSE(doc.resizeCanvas(40000, 10, qRgb(0, 0, 0), 0, 0, QString()));
    EXPECT_EQ(doc.lastError().number, imaging_errors::InvalidArgument);
    EXPECT_EQ(doc.lastError().source, QStringLiteral("Imaging.Effects.ResizeCanvas"));
    // 10001 x 10000 passes each side limit but not the area bound. The failed calls leave both the
    // picture and the undo stack untouched.
    EXPECT_FALSE(doc.hugoNoise(10001, 10000, 1, 1, 1, QString()));
    EXPECT_EQ(doc.picture(), original);
    EXPECT_EQ(doc.undoCount(), 0);
}

TEST(ImagingEditingFrame, AChangeIsAnnouncedOnceAndAFailureNotAtAllAndNoUndoRecordsNothing)
{
    ImagingDocument doc;
    ASSERT_TRUE(doc.importImage(xy(30, 20), QStringLiteral("no undo")));
    QSignalSpy changed(&doc, &ImagingDocument::imageChanged);
    EXPECT_TRUE(doc.flip(0, QString()));
    // A successful flip emits imageChanged once.
    EXPECT_EQ(changed.count(), 1);
    // Flip value 2 is refused, the error names the Flip source, and no signal follows.
    EXPECT_FALSE(doc.flip(2, QString()));
    EXPECT_EQ(doc.lastError().source, QStringLiteral("Imaging.Effects.Flip"));
    EXPECT_EQ(changed.count(), 1);
    // The negative succeeds, but the undo count stays at 1 from the flip: an undo text of "No
    // Undo" applies the change without recording a step.
    EXPECT_TRUE(doc.negative(QStringLiteral("No Undo")));
    EXPECT_EQ(doc.undoCount(), 1);
    // Any other text becomes the step's description, and index 0 reads the newest step.
    EXPECT_TRUE(doc.crackle(50, 1, QStringLiteral("Cracks")));
    EXPECT_EQ(doc.undoDescription(0), QStringLiteral("Cracks"));
    // inside a batch the changes are announced once, when it ends
    doc.setBatch(true);
    EXPECT_TRUE(doc.bevel(3, 140, 140, 80, 80, 100, QString()));
    EXPECT_TRUE(doc.skew(1, 5, qRgb(0, 0, 0), false, QString()));
    // During the batch neither the bevel nor the skew emits, so the count stays at 3 from the
    // flip, negative and crackle.
    EXPECT_EQ(changed.count(), 3);
    doc.setBatch(false);
    // Ending the batch emits once for both changes. The skew by 5 has grown the 20-row picture to
    // 25 rows.
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(doc.height(), 25);
}

TEST(ImagingEditingFrame, TheProgressBoxGoesByTheWorkDoneNotByTheStartingPicture)
{
    // an 8 x 8 picture: what the operations make of it is large, so the box is offered and can
    // stop them (with no delay set, at their first report)
    ImagingDocument doc;
    ASSERT_TRUE(doc.importImage(xy(8, 8), QStringLiteral("no undo")));
    doc.setProgressDelay(0);
    int opened = 0, closed = 0;
    bool stop = false;
    doc.setProgressHandler([&](int percent, const QString&, bool& cancel) {
        opened += percent == 0;
        closed += percent == 100;
        // Cancelling only strictly between 0 and 100 lets the box open first and keeps the closing
        // report free of a stop request.
        cancel = stop && percent > 0 && percent < 100;
    });
    const std::function<bool()> operations[] = {
        [&] { return doc.hugoNoise(900, 700, 3, 50, 50, QString()); },
        [&] { return doc.perlinNoise(900, 700, 50, QString()); },
        [&] { return doc.resize(900, 700, 15, QString()); },  // Lanczos
        [&] { return doc.resize(900, 700, 3, QString()); },   // Decimate, the Resize dialog's own
    };
    for (const bool stopIt : {true, false}) {
        int n = 0;
        for (const auto& op : operations) {
            SCOPED_TRACE(std::to_string(n++) + (stopIt ? " stopped" : ""));
            // Each run starts from a fresh 8 x 8 picture and an empty undo stack, so results and
            // counts do not carry over between runs.
            ASSERT_TRUE(doc.importImage(xy(8, 8), QStringLiteral("no undo")));
            doc.clearUndo();
            opened = closed = 0;
            stop = stopIt;
            // Stopped runs must return false, keep 8 x 8 and record nothing, while unstopped runs
            // make 900 x 700 with one step. The box opens for an 8 x 8 start because the 900 x 700
            // output is the work that counts.
            EXPECT_EQ(op(), !stopIt);
            EXPECT_EQ(opened, 1);
            EXPECT_EQ(closed, 1);
            EXPECT_EQ(doc.picture().size(), stopIt ? QSize(8, 8) : QSize(900, 700));
            EXPECT_EQ(doc.undoCount(), stopIt ? 0 : 1);
        }
    }
    // a short operation is over before the box's delay: no box
    doc.setProgressDelay(60000);
    opened = 0;
    EXPECT_TRUE(doc.negative(QString()));
    EXPECT_EQ(opened, 0);
}

// ---- how the commands read their dialogs --------------------------------------------------------

TEST(ImagingCommandValues, LeadingNumberNearestWholeAndBytes)
{
    struct Text {
        const char* text;
        double value;
    };
    // Parsing reads the number at the start of the text. Leading blanks are skipped. "1 000" gives
    // 1000, so a space between digits is passed over. A comma ends the number, so "1,5" gives 1.
    // The exponent in "2.5e2x" is read, but "e5" with no digits before it gives 0.
    const Text texts[] = {{"200", 200},  {" 12px", 12}, {"abc", 0},      {"", 0},     {"-3.5", -3.5},
                          {"1 000", 1000}, {".5", 0.5},  {"2.5e2x", 250}, {"+7", 7}, {"1,5", 1}, {"e5", 0}};
    for (const Text& t : texts)
        EXPECT_DOUBLE_EQ(imaging::command::leadingNumber(QString::fromLatin1(t.text)), t.value) << t.text;
    struct Round {
        double v;
        std::optional<int> whole, byte;
    };
    // Halves round to the even neighbour: 2.5 to 2, 3.5 to 4, -0.5 to 0 and 254.5 to 254.
    // nearestByte gives no value outside 0..255, so 255.5 (rounding to 256), 300 and -1 give none.
    // Both functions give none for 3e9, which is beyond int, while INT_MIN itself is kept.
    const Round rounds[] = {{2.5, 2, 2},        {3.5, 4, 4},           {-0.5, 0, 0},       {75.75, 76, 76},
                            {255.5, 256, {}},   {254.5, 254, 254},     {300, 300, {}},     {-1, -1, {}},
                            {3e9, {}, {}},      {-2147483648.0, -2147483647 - 1, {}}};
    for (const Round& r : rounds) {
        EXPECT_EQ(imaging::command::nearestWhole(r.v), r.whole) << r.v;
        EXPECT_EQ(imaging::command::nearestByte(r.v), r.byte) << r.v;
    }
}

TEST(ImagingEffectsMenu, CropPresetsAndEnabling)
{
    namespace fx = imaging::effects;
    struct Case {
        int item, w, h;
        QRect rect;
    };
    // Items 3 to 6 place the rectangle at the corners (top-left, top-right, bottom-left,
    // bottom-right) and item 7 centres it. The sizes agree with half of each side but no less than
    // 20. For 101 x 31 that gives 50 x 20, so the right corner starts at 101 - 50 = 51 and the
    // bottom at 31 - 20 = 11. For 201 x 101 the centre offsets 50.5 and 25.5 become 50 and 26, as
    // rounding halves to even does.
    const Case cases[] = {{4, 101, 31, {51, 0, 50, 20}}, {7, 30, 30, {5, 5, 20, 20}},   {3, 101, 31, {0, 0, 50, 20}},
                          {5, 101, 31, {0, 11, 50, 20}}, {6, 101, 31, {51, 11, 50, 20}}, {7, 201, 101, {50, 26, 100, 50}}};
    for (const Case& c : cases)
        EXPECT_EQ(fx::cropPresetRect(c.item, c.w, c.h), c.rect) << c.item << " " << c.w;
    // Cropping is enabled only when both sides exceed 20. 21 x 21 passes, and a side of 20 fails
    // whichever side it is.
    EXPECT_TRUE(fx::cropEnabled(21, 21));
    EXPECT_FALSE(fx::cropEnabled(20, 300));
    EXPECT_FALSE(fx::cropEnabled(300, 20));
    // The effects menu lists 28 items and 22 resize methods, with "Decimate" at index 3, the value
    // the editing tests pass for it.
    EXPECT_EQ(fx::items().size(), 28);
    EXPECT_EQ(fx::resizeMethods().size(), 22);
    EXPECT_EQ(fx::resizeMethods().at(3), QStringLiteral("Decimate"));
}

TEST(ImagingControl, ColoursPaletteEntriesAndSelection)
{
    // &H00FFFF is yellow: red in the low byte
    EXPECT_EQ(imaging::supportColor(0x00FFFFu, 127), qRgba(255, 255, 0, 127));
    // The colour value is read with red in the low byte and blue in the high one, so 0xC08040
    // gives red 0x40, green 0x80 and blue 0xC0. Alpha 300 is held to 255.
    EXPECT_EQ(imaging::supportColor(0xC08040u, 300), qRgba(0x40, 0x80, 0xC0, 255));
    // supportColorRGB takes the channels separately, in red, green, blue order, with alpha last.
    EXPECT_EQ(imaging::supportColorRGB(255, 128, 192, 127), qRgba(255, 128, 192, 127));

    ImagingDocument doc;
    ASSERT_TRUE(doc.importImage(test::testPicture(ImageType::Palette8, 6, 4), QStringLiteral("no undo")));
    ASSERT_EQ(doc.type(), ImageType::Palette8);
    const QRgb before = doc.paletteEntry(3);
    // Entry 3's blue is (3 * 77) % 256 = 231. An index past the palette reads as 0.
    EXPECT_EQ(before, qRgb(48, 207, (3 * 77) % 256));
    EXPECT_EQ(doc.paletteEntry(300), 0u);
    ASSERT_TRUE(doc.setPaletteEntry(3, qRgb(1, 2, 3), QString()));
    EXPECT_EQ(doc.paletteEntry(3), qRgb(1, 2, 3));
    EXPECT_EQ(doc.type(), ImageType::Palette8);
    // An opaque entry keeps Palette8, while alpha 40 turns the picture into Palette8Alpha. Both
    // edits are undo steps, and undo(2) reverses them together.
    ASSERT_TRUE(doc.setPaletteEntry(3, qRgba(1, 2, 3, 40), QString()));
    EXPECT_EQ(doc.type(), ImageType::Palette8Alpha);
    EXPECT_EQ(doc.undoCount(), 2);
    ASSERT_TRUE(doc.undo(2));
    EXPECT_EQ(doc.paletteEntry(3), before);
    // Index 16 is refused with InvalidArgument while 3 was accepted, so this palette ends before
    // 16.
    EXPECT_FALSE(doc.setPaletteEntry(16, qRgb(0, 0, 0), QString()));
    EXPECT_EQ(doc.lastError().number, imaging_errors::InvalidArgument);

    // an 8-bit grey picture's palette is its 256 greys: setting an entry makes it the palette
    // picture of its greys with that entry changed (as Gradient Text's mask has its greys set)
    const QImage grey = test::testPicture(ImageType::Grey8, 6, 4);
    ASSERT_TRUE(doc.importImage(grey, QStringLiteral("no undo")));
    // A grey picture answers palette reads with its greys, so entry 200 is (200, 200, 200).
    EXPECT_EQ(doc.paletteEntry(200), qRgb(200, 200, 200));
    // Setting entry 251 converts the picture to Palette8, indexed by the old grey level. Entry 250
    // stays grey, and each pixel's index equals qGray of its old colour.
    ASSERT_TRUE(doc.setPaletteEntry(251, qRgb(255, 255, 255), QString()));
    EXPECT_EQ(doc.type(), ImageType::Palette8);
    EXPECT_EQ(doc.paletteEntry(251), qRgb(255, 255, 255));
    EXPECT_EQ(doc.paletteEntry(250), qRgb(250, 250, 250));
    EXPECT_EQ(doc.paletteIndex(2, 1), qGray(grey.pixel(2, 1)));
    // Index 256 lies beyond the 256 greys and is refused. An RGB picture has no palette to set at
    // all.
    EXPECT_FALSE(doc.setPaletteEntry(256, qRgb(0, 0, 0), QString()));
    ASSERT_TRUE(doc.importImage(test::testPicture(ImageType::Rgb24, 6, 4), QStringLiteral("no undo")));
    EXPECT_FALSE(doc.setPaletteEntry(1, qRgb(0, 0, 0), QString()));

    // the selection is clipped to the picture, and a crop keeps what lies inside it
    doc.setSelection(QRect(4, 2, 10, 10));
    EXPECT_EQ(doc.selection(), QRect(4, 2, 2, 2));
    doc.clearSelection();
    EXPECT_FALSE(doc.hasSelection());
}

TEST(ImagingOperations, LargeResultsReuseTheMemoryOfPicturesThatAreGone)
{
    // Starting and ending with an empty pool keeps buffers from earlier or later allocations out
    // of these address checks.
    ops::releasePooledBuffers();
    ImagingError err;
    const uchar* first = nullptr;
    const uchar* second = nullptr;
    {
        QImage a = ops::allocate(1000, 600, QImage::Format_RGB32, err, QStringLiteral("test"));
        ASSERT_FALSE(a.isNull());
        first = a.constBits();
        a.fill(qRgb(1, 2, 3));
        // The copy shares a's buffer, so after a is cleared the buffer is still referenced and
        // must not be handed to b.
        QImage shared = a;  // a copy keeps the buffer alive
        a = QImage();
        QImage b = ops::allocate(1000, 600, QImage::Format_RGB32, err, QStringLiteral("test"));
        second = b.constBits();
        EXPECT_NE(second, first);  // still in use by `shared`
        // The shared buffer still holds the pixels written through a.
        EXPECT_EQ(shared.pixel(999, 599), qRgb(1, 2, 3));
    }
    // both buffers are free again: the next picture of that size takes one of them
    QImage again = ops::allocate(1000, 600, QImage::Format_RGB32, err, QStringLiteral("test"));
    // Once both images are gone their buffers return to the pool, so a request of the same size
    // must get one of the two addresses back.
    EXPECT_TRUE(again.constBits() == first || again.constBits() == second);
    // a picture written into keeps its own pixels when copied and changed
    again.fill(qRgb(9, 9, 9));
    QImage copy = again;
    // Changing the copy must leave again's pixel at (9, 9, 9), so a pooled buffer is still copied
    // on write.
    copy.setPixel(0, 0, qRgb(7, 7, 7));
    EXPECT_EQ(again.pixel(0, 0), qRgb(9, 9, 9));
    ops::releasePooledBuffers();
}

TEST(ImagingOperations, ResultTypesFollowThePromotionRules)
{
    using T = ImageType;
    struct Case {
        T from;
        bool colour, alpha;
        T to;
    };
    // promote(from, colour, alpha) widens the type only as far as needed. Bilevel becomes Rgb24
    // even when neither colour nor alpha is asked. Palette types go to Rgb24, or to Rgba32 when
    // alpha is asked or the palette has it. Grey stays Grey8 unless colour is needed: alpha alone
    // gives Grey16Alpha, and colour gives Rgb24 or Rgba32. Rgba32 keeps its alpha even when none
    // is asked.
    const Case cases[] = {
        {T::Bilevel, false, false, T::Rgb24},       {T::Palette8, true, false, T::Rgb24},
        {T::Palette8, false, true, T::Rgba32},      {T::Palette8Alpha, false, false, T::Rgba32},
        {T::Grey8, false, false, T::Grey8},         {T::Grey8, false, true, T::Grey16Alpha},
        {T::Grey8, true, false, T::Rgb24},          {T::Grey8, true, true, T::Rgba32},
        {T::Grey16Alpha, false, false, T::Grey16Alpha}, {T::Grey16Alpha, true, false, T::Rgba32},
        {T::Rgb24, false, false, T::Rgb24},         {T::Rgb24, true, true, T::Rgba32},
        {T::Rgba32, false, false, T::Rgba32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ops::promote(c.from, c.colour, c.alpha), c.to) << int(c.from) << c.colour << c.alpha;
}

// Parameters at the ends of their number types give the picture the arithmetic promises, not
// one of a number that wrapped: a hue turned by 2^40 + 128 turns by 128 (half the circle: red
// becomes cyan), a bevel band of INT_MAX percent is white where the picture is not black and one
// of INT_MIN percent black, and a skew or shadow of INT_MIN is refused or shows no shadow.
TEST(OperationsAtTheEndsOfTheirNumbers, ResultsAreThoseOfTheArithmeticNotOfAWrappedNumber)
{
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    ops::AdjustHslParams hsl;
    hsl.hue = 1099511627904.0;  // 2^40 + 128
    const ops::Result turned = ops::adjustHsl(rgb(red), hsl);
    ASSERT_TRUE(turned.ok());
    const QRgb cyan = turned.picture.image.pixel(1, 1);
    // cyan within the rounding of a hue scale of 256 steps
    EXPECT_LT(qRed(cyan), 8);
    EXPECT_GT(qGreen(cyan), 247);
    EXPECT_GT(qBlue(cyan), 247);
    hsl.hue = 128;
    // A plain turn of 128 must give the same image, so the 2^40 part counts as whole circles of
    // 256 steps: 2^40 / 256 = 2^32 of them.
    EXPECT_EQ(ops::adjustHsl(rgb(red), hsl).picture.image, turned.picture.image);

    QImage grey(9, 9, QImage::Format_RGB32);
    grey.fill(qRgb(100, 100, 100));
    ops::BevelParams bevel;
    bevel.size = 2;
    bevel.smoothness = 0;  // a flat band
    // The left band at INT_MAX percent and the top band at INT_MIN percent try both ends of int in
    // one call.
    bevel.leftPercent = std::numeric_limits<int>::max();
    bevel.topPercent = std::numeric_limits<int>::min();
    const ops::Result banded = ops::bevel(rgb(grey), bevel);
    ASSERT_TRUE(banded.ok());
    EXPECT_EQ(banded.picture.image.pixel(0, 4), qRgb(255, 255, 255));  // left band
    EXPECT_EQ(banded.picture.image.pixel(4, 0), qRgb(0, 0, 0));        // top band
    // (4, 4) lies outside both 2-pixel bands.
    EXPECT_EQ(banded.picture.image.pixel(4, 4), qRgb(100, 100, 100));  // inside

    ops::SkewParams skew;
    skew.offset = std::numeric_limits<int>::min();
    // INT_MIN has no positive counterpart in int, and the skew answers it with a refusal rather
    // than a picture.
    EXPECT_FALSE(ops::skew(rgb(grey), skew).ok());
    ops::DropShadowParams shadow;
    shadow.offsetX = shadow.offsetY = std::numeric_limits<int>::min();
    shadow.increaseCanvas = false;
    shadow.blur = 0;
    const ops::Result shaded = ops::dropShadow(rgb(grey), shadow);
    ASSERT_TRUE(shaded.ok());
    // With the canvas kept at 9 x 9 and offsets of INT_MIN in both directions, the shadow falls
    // wholly outside the picture, so the middle pixel keeps its grey.
    EXPECT_EQ(shaded.picture.image.pixel(4, 4), qRgb(100, 100, 100));
}
