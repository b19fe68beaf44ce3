// The geometric transforms, the four-point mappings and the palettes on small pictures made here,
// with expected pixels worked out by hand.
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

#include "imaging/core/ImagingDocument.h"
#include "imaging/core/TransformEdits.h"
#include "imaging/core/ops/Palette.h"
#include "imaging/core/ops/Shadow.h"
#include "imaging/core/ops/Transforms.h"
#include "imaging/PixelFixtures.h"

using namespace quendra;
using K = ops::TransformKind;

using namespace quendra::test;

namespace {

// Builds parameters for one transform kind with every other field left at its default, so each
// test sets only the fields it checks.
ops::TransformParams params(K kind)
{
    ops::TransformParams p;
    p.kind = kind;
    return p;
}

QByteArray paletteBytes()
{
    // 768 bytes hold 256 entries of three bytes each; every byte stays in 0 to 63, the range the
    // palette reader accepts.
    QByteArray b(768, 0);
    for (int i = 0; i < 256; ++i) {
        // Entry i gets i % 64, (i / 4) % 64 and 63 - i % 64; entry 17 is (17, 4, 46), which the
        // reader turns into (68, 16, 184).
        b[3 * i] = char(i % 64);
        b[3 * i + 1] = char((i / 4) % 64);
        b[3 * i + 2] = char(63 - i % 64);
    }
    return b;
}

}  // namespace

// ---- transforms ---------------------------------------------------------------------------------

TEST(Transforms, EveryKindKeepsTheSizeAndIsTheSameOnEveryRun)
{
    // Every kind is run on the same input; the kinds list here is repeated in the later tests that
    // sweep all kinds.
    const QImage in = xy(60, 40);
    const K kinds[] = {K::Spin,   K::SpinWave, K::Lens,   K::Pinch,  K::Random, K::LineSlice, K::ZigZag, K::Wave,
                       K::Ripple, K::Offset,   K::Wow,    K::Marble, K::Perlin, K::BumpMap,   K::Custom};
    for (K k : kinds) {
        SCOPED_TRACE(int(k));
        ops::TransformParams p = params(k);
        p.radius = 25;
        // A bump map transform without a bump picture is refused, as the refusal test shows, so
        // only this kind gets one.
        if (k == K::BumpMap)
            p.bumpMap = xy(10, 10);
        const ops::Result a = ops::transform(rgb(in), p);
        // A second run with identical input must give identical pixels, so kinds that look random,
        // such as Random and Perlin, have to be seeded the same way on each call.
        const ops::Result b = ops::transform(rgb(in), p);
        ASSERT_TRUE(a.ok()) << a.error.description.toStdString();
        EXPECT_EQ(a.picture.image.size(), in.size());
        EXPECT_EQ(a.picture.image, b.picture.image);
        // Whatever the input, the result is an Rgb24 picture of the input's size.
        EXPECT_EQ(a.picture.type, ImageType::Rgb24);
    }
}

TEST(Transforms, RadialTransformsLeaveEverythingBeyondTheRadius)
{
    // With radius 10 around (30, 20), the points checked lie 12, about 36 and 15 pixels from the
    // centre, all beyond the radius, so each must come from its own place.
    const QImage in = xy(60, 40);  // centre (30, 20)
    for (K k : {K::Spin, K::SpinWave, K::Lens, K::Pinch, K::Ripple, K::Wow}) {
        SCOPED_TRACE(int(k));
        ops::TransformParams p = params(k);
        p.radius = 10;
        const ops::Result r = ops::transform(rgb(in), p);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(from(r.picture.image, 30, 8), QPoint(30, 8));   // 12 above the centre
        EXPECT_EQ(from(r.picture.image, 0, 0), QPoint(0, 0));
        EXPECT_EQ(from(r.picture.image, 45, 20), QPoint(45, 20));
    }
}

TEST(Transforms, SpinTurnsByTheAngleTimesTheShareOfTheRadiusLeft)
{
    // radius 20 around (30, 20); the pixel 10 to the right (t = 0.5) is turned by 90 x 0.5 = 45
    // degrees: it comes from 45 degrees back, at (30 + 7.07, 20 - 7.07)
    ops::TransformParams p = params(K::Spin);
    p.radius = 20;
    p.angle = 90;
    const ops::Result r = ops::transform(rgb(xy(60, 40)), p);
    ASSERT_TRUE(r.ok());
    // The pixel 10 right of the centre is at distance 10 of radius 20, so the share left is 1 - 10
    // / 20 = 0.5 and the turn is 45 degrees; 10 x cos 45 is about 7.07, giving roughly (37, 13)
    // within one pixel.
    const QPoint src = from(r.picture.image, 40, 20);
    EXPECT_NEAR(src.x(), 37, 1);
    EXPECT_NEAR(src.y(), 13, 1);
}

TEST(Transforms, OffsetWrapsAsItsStyleSays)
{
    const QImage in = xy(20, 10);
    struct Case {
        int style;
        QPoint at00;  // where (0, 0) comes from; (-1, -1) for the black fill
    };
    // offset (3, 4): the pixel at (0, 0) comes from (-3, -4)
    const Case cases[] = {{0, {-1, -1}}, {1, {17, 6}}, {2, {-1, -1}}, {3, {-1, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        ops::TransformParams p = params(K::Offset);
        p.style = c.style;
        p.offsetX = 3;
        p.offsetY = 4;
        const ops::Result r = ops::transform(rgb(in), p);
        ASSERT_TRUE(r.ok());
        if (c.at00.x() < 0)
            EXPECT_EQ(r.picture.image.pixel(0, 0), qRgb(0, 0, 0));
        else
            EXPECT_EQ(from(r.picture.image, 0, 0), c.at00);
        // (10, 5) comes from (7, 1), which lies inside the picture, so every style must agree on
        // it.
        EXPECT_EQ(from(r.picture.image, 10, 5), QPoint(7, 1));
    }
    ops::TransformParams wrapX = params(K::Offset);
    wrapX.style = 2;
    wrapX.offsetX = 3;
    wrapX.offsetY = 4;
    const ops::Result r = ops::transform(rgb(in), wrapX);
    // Style 2 wraps only sideways: (0, 5) comes from (-3, 1), wrapped to (17, 1), while (0, 2)
    // comes from row -2 and stays black.
    EXPECT_EQ(from(r.picture.image, 0, 5), QPoint(17, 1));  // wraps sideways only
    EXPECT_EQ(r.picture.image.pixel(0, 2), qRgb(0, 0, 0));
}

TEST(Transforms, WaveShiftsRowsByTheSineOfTheirPlace)
{
    ops::TransformParams p = params(K::Wave);
    p.style = 0;  // X sine: rows slide sideways
    p.amount = 4;
    // With period 1 on 40 rows, row 0 has sine 0, row 10 sine 1 and row 30 sine -1, so the
    // sideways shifts are 0, +4 and -4 pixels.
    p.period = 1;
    const ops::Result r = ops::transform(rgb(xy(40, 40)), p);
    ASSERT_TRUE(r.ok());
    // row 10 is a quarter period down: sin = 1, so it comes from 4 to the right
    EXPECT_EQ(from(r.picture.image, 20, 10), QPoint(24, 10));
    EXPECT_EQ(from(r.picture.image, 20, 0), QPoint(20, 0));
    // Row 30 is three quarters of the period down, so the sine is -1 and the pixel comes from 4 to
    // the left.
    EXPECT_EQ(from(r.picture.image, 20, 30), QPoint(16, 30));
}

TEST(Transforms, RefusedValuesGiveAnErrorAndNoPicture)
{
    struct Case {
        const char* what;
        ops::TransformParams p;
    };
    ops::TransformParams noBump = params(K::BumpMap);
    ops::TransformParams badStyle = params(K::Ripple);
    badStyle.style = 5;
    ops::TransformParams zeroSize = params(K::Marble);
    zeroSize.sizeX = 0;
    ops::TransformParams nan = params(K::Spin);
    nan.angle = std::numeric_limits<double>::quiet_NaN();
    // The four refusals cover a missing bump picture, a style out of range, a zero noise cell size
    // and a NaN angle; each must give a non-empty message.
    const Case cases[] = {{"bump map without picture", noBump}, {"ripple style 5", badStyle},
                          {"marble size 0", zeroSize}, {"spin angle NaN", nan}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ops::Result r = ops::transform(rgb(xy(10, 10)), c.p);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.error.description.isEmpty());
    }
}

// A value that is no number (NaN) or an infinity, in any real field of any transform, is refused
// before anything is computed: the amount above all, which most kinds read.
TEST(Transforms, ANonFiniteValueInAnyFieldOfAnyKindIsRefused)
{
    const K kinds[] = {K::Spin,   K::SpinWave, K::Lens,   K::Pinch,  K::Random, K::LineSlice, K::ZigZag, K::Wave,
                       K::Ripple, K::Offset,   K::Wow,    K::Marble, K::Perlin, K::BumpMap,   K::Custom};
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    using Field = double ops::TransformParams::*;
    const std::pair<const char*, Field> fields[] = {
        {"amount", &ops::TransformParams::amount}, {"radius", &ops::TransformParams::radius},
        {"angle", &ops::TransformParams::angle},   {"period", &ops::TransformParams::period},
        {"sizeX", &ops::TransformParams::sizeX},   {"sizeY", &ops::TransformParams::sizeY}};
    for (K k : kinds)
        for (const auto& [name, field] : fields)
            for (double v : values) {
                // The trace names the kind, the field and the value, so a failing case among the
                // 15 x 6 x 3 combinations can be found.
                SCOPED_TRACE(testing::Message() << "kind " << int(k) << ' ' << name << ' ' << v);
                ops::TransformParams p = params(k);
                p.radius = 8;
                // Both a radius and a bump picture are set so that no kind fails for another
                // reason; the refusal must then come from the one non-finite field.
                p.bumpMap = xy(4, 4);
                p.*field = v;
                const ops::Result r = ops::transform(rgb(xy(12, 8)), p);
                EXPECT_FALSE(r.ok());
                // The refusal is checked by number and by the exact message, not only by ok()
                // being false.
                EXPECT_EQ(r.error.number, imaging_errors::InvalidArgument);
                EXPECT_EQ(r.error.description, QStringLiteral("Invalid procedure call or argument."));
            }
}

// Every value the dialog lets through (any finite real, any whole number), in every field of every
// transform: a picture of the same size or a refusal with a message, never a crash, a huge table
// or a long run. The pinch with amount 1000 and the radii and offsets of 1e8 and 1e9 are among them.
TEST(Transforms, ExtremeValuesInEveryFieldGiveAPictureOrAMessage)
{
    const QImage in = xy(24, 16);
    const K kinds[] = {K::Spin,   K::SpinWave, K::Lens,   K::Pinch,  K::Random, K::LineSlice, K::ZigZag, K::Wave,
                       K::Ripple, K::Offset,   K::Wow,    K::Marble, K::Perlin, K::BumpMap,   K::Custom};
    // The reals run from tiny to huge magnitudes of both signs, plus zero, to reach overflow,
    // underflow and division edge cases in each kind.
    const double reals[] = {1000, -1000, 1e8, -1e8, 1e9, -1e9, 1e30, -1e30, 1e300, -1e300, 1e-300, 1e-4, 0};
    const int wholes[] = {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 1000000000,
                          -1000000000, 100000000, 0};
    using Field = double ops::TransformParams::*;
    const std::pair<const char*, Field> realFields[] = {
        {"radius", &ops::TransformParams::radius}, {"angle", &ops::TransformParams::angle},
        {"period", &ops::TransformParams::period}, {"amount", &ops::TransformParams::amount},
        {"sizeX", &ops::TransformParams::sizeX},   {"sizeY", &ops::TransformParams::sizeY}};
    // A run passes either with a picture of the input's size or with a non-empty error message;
    // which of the two happens is left to the transform.
    auto check = [&](const ops::TransformParams& p) {
        const ops::Result r = ops::transform(rgb(in), p);
        if (r.ok())
            EXPECT_EQ(r.picture.image.size(), in.size());
        else
            EXPECT_FALSE(r.error.description.isEmpty());
    };
    for (K k : kinds) {
        ops::TransformParams base = params(k);
        base.radius = 30;
        // Radius 30 and a bump picture make every kind runnable, so the sweep reaches the
        // computation rather than an early refusal.
        base.bumpMap = xy(10, 10);
        for (const auto& [name, field] : realFields)
            for (double v : reals) {
                SCOPED_TRACE(testing::Message() << "kind " << int(k) << ' ' << name << ' ' << v);
                ops::TransformParams p = base;
                p.*field = v;
                check(p);
            }
        for (int v : wholes) {
            SCOPED_TRACE(testing::Message() << "kind " << int(k) << " offsets " << v);
            ops::TransformParams p = base;
            p.offsetX = v;
            check(p);
            // Negating the int minimum would overflow, so for that value the opposite offset is
            // the int maximum instead.
            p.offsetY = v == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -v;
            check(p);
            // The last check keeps both extreme offsets and adds a radius of 1e9, so the centre
            // lies far off and the radius still reaches it.
            p.radius = 1e9;  // a centre far away with a radius reaching it
            check(p);
        }
    }
}

// A cell size below a thousandth of a pixel cannot be used: it is refused, not computed.
TEST(Transforms, NoiseCellsFinerThanAThousandthOfAPixelAreRefused)
{
    for (K k : {K::Marble, K::Perlin}) {
        ops::TransformParams p = params(k);
        // 0.0009 is just below a thousandth and must be refused; 0.001 itself is accepted, so the
        // limit is inclusive.
        p.sizeX = 0.0009;
        EXPECT_FALSE(ops::transform(rgb(xy(10, 10)), p).ok());
        p.sizeX = 0.001;
        EXPECT_TRUE(ops::transform(rgb(xy(10, 10)), p).ok());
    }
}

TEST(Transforms, TwoStepsThenUndoEqualOneStep)
{
    ImagingDocument doc;
    // The import carries the label "no undo"; the failed-step test below expects an undo count of
    // zero after such an import.
    ASSERT_TRUE(doc.importImage(xy(50, 40), QStringLiteral("no undo")));
    ops::TransformParams p = params(K::Spin);
    p.radius = 30;
    ASSERT_TRUE(imaging::edits::transform(doc, p, QString()));
    const QImage once = doc.picture();
    ASSERT_TRUE(imaging::edits::transform(doc, p, QString()));
    // A second spin must change the picture again; otherwise the undo check that follows could
    // pass without undoing anything.
    EXPECT_NE(doc.picture(), once);
    ASSERT_TRUE(doc.undo());
    // One undo brings back exactly the picture left by the first step.
    EXPECT_EQ(doc.picture(), once);
}

TEST(Transforms, AFailedStepChangesNothing)
{
    ImagingDocument doc;
    const QImage original = xy(20, 20);
    ASSERT_TRUE(doc.importImage(original, QStringLiteral("no undo")));
    // The bump map step fails because no bump picture is set; the document must record the error
    // and keep both its picture and its undo count of zero.
    EXPECT_FALSE(imaging::edits::transform(doc, params(K::BumpMap), QString()));
    EXPECT_TRUE(doc.lastError().isSet());
    EXPECT_EQ(doc.picture(), original);
    EXPECT_EQ(doc.undoCount(), 0);
}

// ---- four-point mappings ------------------------------------------------------------------------

TEST(FourPointMappings, ThePicturesOwnCornersChangeNothing)
{
    const QImage in = xy(30, 20);
    // The quad of the picture's own corners maps every pixel onto itself, so the output must equal
    // the input bit for bit.
    const ops::Result p = ops::perspective(rgb(in), imaging::edits::pictureCorners(30, 20));
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.picture.image, in);
    const ops::Quad inner{QPointF(5, 15), QPointF(5, 5), QPointF(20, 5), QPointF(20, 15)};
    // Warping a quad onto the same quad is also the identity, even for a quad inside the picture.
    const ops::Result w = ops::polygonWarp(rgb(in), inner, inner);
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(w.picture.image, in);
}

TEST(FourPointMappings, PerspectiveSquashesIntoTheQuadrilateral)
{
    // the picture's right half of the height: corners (0,19) (0,0) (29,0) (29,9) in picture order;
    // a left-half point keeps its column, and below the slanted edge it is white
    const QImage in = xy(30, 20);
    const ops::Quad q{QPointF(0, 19), QPointF(0, 0), QPointF(29, 0), QPointF(29, 9)};
    const ops::Result r = ops::perspective(rgb(in), q);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(from(r.picture.image, 0, 0), QPoint(0, 0));
    EXPECT_EQ(from(r.picture.image, 0, 19), QPoint(0, 19));
    // The bottom right corner (29, 9) of the quad takes the source's bottom right (29, 19); (29,
    // 15) lies below the slanted edge from (29, 9) to (0, 19) and is filled with white.
    EXPECT_EQ(from(r.picture.image, 29, 9), QPoint(29, 19));
    EXPECT_EQ(r.picture.image.pixel(29, 15), qRgb(255, 255, 255));
}

TEST(FourPointMappings, DegenerateQuadrilateralsAreRefusedAndPointsOutsideAllowed)
{
    const QImage in = xy(40, 30);
    struct Case {
        const char* what;
        ops::Quad q;
        bool ok;
    };
    // The refused quads cover a collapsed point, three collinear corners, a crossed order and a
    // NaN coordinate; quads reaching past the picture are accepted.
    const Case cases[] = {
        {"all one point", {QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), QPointF(5, 5)}, false},
        {"three on a line", {QPointF(0, 29), QPointF(0, 0), QPointF(0, 15), QPointF(39, 29)}, false},
        {"crossed", {QPointF(0, 29), QPointF(39, 0), QPointF(0, 0), QPointF(39, 29)}, false},
        {"not a number", {QPointF(qQNaN(), 29), QPointF(0, 0), QPointF(39, 0), QPointF(39, 29)}, false},
        {"one point below the picture", imaging::edits::perspectivePreset(2, 40, 30), true},
        {"all far outside", {QPointF(-100, 200), QPointF(-100, -100), QPointF(300, -100), QPointF(300, 200)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ops::perspective(rgb(in), c.q).ok(), c.ok);
        // polygonWarp is given the same quad as the source and the picture's corners as the
        // target, and must accept or refuse exactly as perspective does.
        EXPECT_EQ(ops::polygonWarp(rgb(in), c.q, imaging::edits::pictureCorners(40, 30)).ok(), c.ok);
    }
}

TEST(FourPointMappings, PresetPointsFollowThePictureSize)
{
    // 100 x 80: a quarter of the height is 20, of the width 25
    using P = QPointF;
    struct Case {
        int item;
        ops::Quad q;
    };
    // For 100 x 80, items 0 and 4 pull the right corners in by 20 to rows 20 and 60, items 1 and 5
    // pull the bottom corners in by 25; items 4 and 5 give the same points as 0 and 1.
    const Case cases[] = {
        {0, {P(0, 79), P(0, 0), P(99, 20), P(99, 60)}},
        {1, {P(25, 60), P(0, 0), P(99, 0), P(75, 60)}},
        {2, {P(0, 79), P(0, 0), P(80, 79), P(80, 100)}},
        {3, {P(75, 79), P(0, 0), P(99, 0), P(99, 79)}},
        {4, {P(0, 79), P(0, 0), P(99, 20), P(99, 60)}},
        {5, {P(25, 60), P(0, 0), P(99, 0), P(75, 60)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(imaging::edits::perspectivePreset(c.item, 100, 80), c.q);
    }
    // halves go to the even neighbour: 0.25 x 10 = 2.5 gives 2
    EXPECT_EQ(imaging::edits::perspectivePreset(0, 10, 10)[2], P(9, 2));
}

// ---- palettes -----------------------------------------------------------------------------------

TEST(Palettes, AValidFileGivesEachEntryFourTimesItsBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("test.pal"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(paletteBytes());
    f.close();
    const ops::PaletteFile p = ops::readPaletteFile(path);
    ASSERT_EQ(p.status, ops::PaletteFile::Ok);
    ASSERT_EQ(p.colours.size(), 256);
    // Each stored byte is multiplied by four: entry 0 is (0, 0, 63) and becomes (0, 0, 252); entry
    // 255 is (63, 63, 0) and becomes (252, 252, 0).
    EXPECT_EQ(p.colours[0], qRgb(0, 0, 252));
    EXPECT_EQ(p.colours[17], qRgb(68, 16, 184));
    EXPECT_EQ(p.colours[255], qRgb(252, 252, 0));
}

TEST(Palettes, WrongLengthsAndBytesOf64AreNotValid)
{
    QByteArray high = paletteBytes();
    // Byte 400 set to 64 is just past the largest allowed value, so one bad byte must make the
    // whole file not valid.
    high[400] = char(64);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Lengths one above and one below 768, an empty file and out-of-range bytes must all give
    // NotValid.
    const Case cases[] = {{"769 bytes", paletteBytes() + QByteArray(1, 0)},
                          {"767 bytes", paletteBytes().left(767)},
                          {"empty", QByteArray()},
                          {"a byte of 64", high},
                          {"a byte of 255", QByteArray(768, char(255))}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("x.pal"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        EXPECT_EQ(ops::readPaletteFile(path).status, ops::PaletteFile::NotValid);
    }
    // A file that does not exist also gives NotValid, not some separate status.
    EXPECT_EQ(ops::readPaletteFile(dir.filePath(QStringLiteral("missing.pal"))).status, ops::PaletteFile::NotValid);
}

TEST(Palettes, StandardPalettesAndSwatches)
{
    EXPECT_EQ(ops::standardPalette(1).size(), 256);
    EXPECT_EQ(ops::standardPalette(2).size(), 216);
    EXPECT_EQ(ops::standardPalette(3).size(), 16);
    EXPECT_EQ(ops::standardPalette(4), (QVector<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    // Number 0 gives an empty palette, while numbers 1 to 4 give 256, 216, 16 and 2 colours.
    EXPECT_TRUE(ops::standardPalette(0).isEmpty());

    QVector<QRgb> pal;
    for (int i = 0; i < 256; ++i)
        pal.append(qRgb(i, 255 - i, 0));
    const QImage s = ops::paletteSwatches(pal);
    // 256 colours fill a 256 x 128 picture as a 16 x 16 grid of cells 16 wide and 8 high, laid out
    // row by row.
    EXPECT_EQ(s.size(), QSize(256, 128));
    EXPECT_EQ(s.pixel(17, 9), pal[17]);   // row 1, column 1
    EXPECT_EQ(s.pixel(0, 0), pal[0]);
    EXPECT_EQ(s.pixel(255, 127), pal[255]);
    // (16, 7) is column 1 of row 0, so it shows entry 1; (17, 9) is column 1 of row 1, entry 17.
    EXPECT_EQ(s.pixel(16, 7), pal[1]);
}

TEST(Palettes, MappingTakesTheNearestColourAndDitheringMixes)
{
    QImage in(40, 40, QImage::Format_RGB32);
    in.fill(qRgb(128, 128, 128));
    in.setPixel(0, 0, qRgb(250, 240, 250));
    const QVector<QRgb> bw = ops::standardPalette(4);
    const ops::Result plain = ops::applyPalette(rgb(in), bw, false);
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain.picture.type, ImageType::Palette8);
    EXPECT_EQ(plain.picture.image.pixel(0, 0), qRgb(255, 255, 255));
    // Grey 128 is 127 away from white and 128 from black in each channel, so plain mapping picks
    // white.
    EXPECT_EQ(plain.picture.image.pixel(20, 20), qRgb(255, 255, 255));  // 128 is nearer white

    const ops::Result mixed = ops::applyPalette(rgb(in), bw, true);
    ASSERT_TRUE(mixed.ok());
    int white = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            white += mixed.picture.image.pixel(x, y) == qRgb(255, 255, 255);
    // With dithering the grey spreads its error over its neighbours, so about half of the 1600
    // pixels come out white, within 40.
    EXPECT_NEAR(white, 800, 40);  // about half of the 1600
}

TEST(Palettes, DitherTakesTwoTo256ColoursOnly)
{
    QImage in(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            in.setPixel(x, y, x < 8 ? qRgb(200, 20, 20) : qRgb(20, 20, 200));
    for (int n : {-1, 0, 1, 257, 300}) {
        SCOPED_TRACE(n);
        // Fewer than 2 or more than 256 colours are refused.
        EXPECT_FALSE(ops::dither(rgb(in), n).ok());
    }
    const ops::Result two = ops::dither(rgb(in), 2);
    ASSERT_TRUE(two.ok());
    // a two-colour picture keeps its two colours (at the palette's 5 bits a channel)
    EXPECT_EQ(qRed(two.picture.image.pixel(0, 0)) / 8, 200 / 8);
    // The test compares values divided by 8, since the result keeps only 5 bits a channel; 200 / 8
    // is 25 on both sides.
    EXPECT_EQ(qBlue(two.picture.image.pixel(15, 15)) / 8, 200 / 8);
    EXPECT_TRUE(ops::dither(rgb(in), 256).ok());

    ImagingDocument doc;
    ASSERT_TRUE(doc.importImage(in, QStringLiteral("no undo")));
    // The document edits refuse 300 colours and a one-colour palette, and leave both the picture
    // and the undo count unchanged.
    EXPECT_FALSE(imaging::edits::dither(doc, 300, QString()));
    EXPECT_EQ(doc.picture(), in);
    EXPECT_FALSE(imaging::edits::applyPalette(doc, QVector<QRgb>{qRgb(0, 0, 0)}, true, QString()));
    EXPECT_EQ(doc.undoCount(), 0);
}

// ---- deskew -------------------------------------------------------------------------------------

namespace {
// A white page with black lines of text falling by `degrees` to the right.
QImage skewedPage(double degrees)
{
    // Six black lines three pixels thick, at rows 30 to 155 in steps of 25, run from x 20 to 279;
    // each is shifted by (x - 150) x tan(degrees), so it crosses its nominal row at the middle
    // column.
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(qRgb(255, 255, 255));
    const double t = std::tan(degrees * M_PI / 180.0);
    for (int line = 30; line < 180; line += 25)
        for (int x = 20; x < 280; ++x)
            for (int k = 0; k < 3; ++k)
                img.setPixel(x, int(std::lround(line + k + (x - 150) * t)), qRgb(0, 0, 0));
    // The page becomes a 1-bit picture, since deskew accepts only those.
    return img.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly);
}
}  // namespace

TEST(Deskew, MeasuresTheSkewAndSetsTheLinesLevel)
{
    for (double degrees : {0.0, 2.0, -3.5}) {
        SCOPED_TRACE(degrees);
        const QImage page = skewedPage(degrees);
        // The measured skew must match the angle that drew the lines within 0.1 degree, and once
        // straightened it must be about zero.
        EXPECT_NEAR(ops::skewAngle(page, QRect()), degrees, 0.1);
        const ops::Result r = ops::deskew(ops::Picture{page, ImageType::Bilevel}, {});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.picture.type, ImageType::Bilevel);
        EXPECT_EQ(r.picture.image.size(), page.size());
        EXPECT_NEAR(ops::skewAngle(r.picture.image, QRect()), 0.0, 0.1);
    }
    // only 1-bit pictures
    EXPECT_FALSE(ops::deskew(rgb(xy(20, 20)), {}).ok());
}

// ---- drop shadow --------------------------------------------------------------------------------

TEST(DropShadow, TheShadowLiesUnderThePictureAtItsOffset)
{
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    struct Case {
        int x, y;
        bool grow;
        QSize size;
        QPoint picture;  // where the picture's top-left lands
        QPoint inShadow;  // a pixel of shadow only
    };
    // Growing adds the absolute offset to the size: (5, 5) gives 25 x 15 and (5, -3) gives 25 x
    // 13; a negative offset moves the picture instead, so (-5, 5) puts it at (5, 0) and the shadow
    // at the left.
    const Case cases[] = {
        {5, 5, true, {25, 15}, {0, 0}, {22, 12}},
        {-5, 5, true, {25, 15}, {5, 0}, {2, 12}},
        {5, -3, true, {25, 13}, {0, 3}, {22, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // The fields are given in order: offsets x and y, shadow colour, blur 0, and whether the
        // canvas grows.
        const ops::Result r = ops::dropShadow(rgb(red), {c.x, c.y, qRgba(0, 0, 0, 255), 0, c.grow});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.picture.image.size(), c.size);
        EXPECT_EQ(r.picture.image.pixel(c.picture), qRgb(255, 0, 0));
        EXPECT_EQ(r.picture.image.pixel(c.inShadow), qRgb(0, 0, 0));
    }
    // without a larger canvas an opaque picture hides its shadow
    const ops::Result same = ops::dropShadow(rgb(red), {5, 5, qRgba(0, 0, 0, 255), 0, false});
    ASSERT_TRUE(same.ok());
    // With a fixed size, an opaque picture covers its whole canvas, so the result equals the
    // input.
    EXPECT_EQ(same.picture.image, red);
    // half-opaque shadow on white
    const ops::Result half = ops::dropShadow(rgb(red), {5, 5, qRgba(0, 0, 0, 128), 0, true});
    // A shadow of alpha 128 over white leaves 255 x (1 - 128 / 255), about 127, in each channel.
    EXPECT_NEAR(qRed(half.picture.image.pixel(22, 12)), 127, 2);
    // A blur of -1, one of 256 and a NaN blur are all refused.
    for (double blur : {-1.0, 256.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(ops::dropShadow(rgb(red), {5, 5, qRgba(0, 0, 0, 255), blur, true}).ok());
}

TEST(Gauzy, AGlowOverTheSharpenedPicture)
{
    QImage flat(20, 20, QImage::Format_RGB32);
    flat.fill(qRgb(100, 100, 100));
    // a flat grey: sharpening and blurring change nothing; the screen of 100 over 100 is 161
    const ops::Result full = ops::gauzy(rgb(flat), {20, 20, 0, 1});
    ASSERT_TRUE(full.ok());
    // The screen of 100 over 100 is 255 - 155 x 155 / 255, about 160.8, which rounds to 161.
    EXPECT_NEAR(qRed(full.picture.image.pixel(10, 10)), 161, 1);
    // clarity 100 shows the sharp picture alone; max and min of equal values are the value
    for (const ops::GauzyParams& p : {ops::GauzyParams{20, 20, 100, 1}, ops::GauzyParams{20, 0, 0, 3},
                                      ops::GauzyParams{20, 0, 0, 4}}) {
        const ops::Result r = ops::gauzy(rgb(flat), p);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.picture.image.pixel(10, 10), qRgb(100, 100, 100));
    }
    // A first field of 101, a second of -1 or a fourth of 5 is refused.
    for (const ops::GauzyParams& p : {ops::GauzyParams{101, 0, 0, 0}, ops::GauzyParams{0, -1, 0, 0},
                                      ops::GauzyParams{0, 0, 0, 5}})
        EXPECT_FALSE(ops::gauzy(rgb(flat), p).ok());
}
