// The Draw object on small pictures made here: which pixels a shape, a fill, a picture or a text
// changes, worked out by hand, and how the document records the drawing steps.
#include <gtest/gtest.h>

#include <QSet>
#include <limits>

#include "imaging/core/ImagingDocument.h"
#include "imaging/core/ops/Draw.h"

using namespace quendra;

namespace {

ops::Picture white(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(255, 255, 255));
    return {img, ImageType::Rgb24};
}

// The pixels in which two pictures of one size differ.
QSet<QPair<int, int>> changed(const QImage& a, const QImage& b)
{
    QSet<QPair<int, int>> out;
    const QImage ca = a.convertToFormat(QImage::Format_ARGB32), cb = b.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < ca.height(); ++y)
        for (int x = 0; x < ca.width(); ++x)
            if (ca.pixel(x, y) != cb.pixel(x, y))
                out.insert({x, y});
    return out;
}

// The pixels of the band between two rectangles given by their first and last pixels.
QSet<QPair<int, int>> band(int ol, int ot, int orr, int ob, int il, int it, int ir, int ib)
{
    QSet<QPair<int, int>> out;
    for (int y = ot; y <= ob; ++y)
        for (int x = ol; x <= orr; ++x)
            if (!(x >= il && x <= ir && y >= it && y <= ib))
                out.insert({x, y});
    return out;
}

}  // namespace

TEST(Draw, RectangleChangesExactlyItsOutline)
{
    struct Case {
        int thickness;
        int antialias;
        QSet<QPair<int, int>> expected;
    };
    // corners (10, 8) and (20, 15); an even thickness puts its extra pixel outside
    const std::vector<Case> cases = {
        {1, 0, band(10, 8, 20, 15, 11, 9, 19, 14)},
        {1, 1, band(10, 8, 20, 15, 11, 9, 19, 14)},
        {2, 0, band(9, 7, 21, 16, 11, 9, 19, 14)},
        {3, 1, band(9, 7, 21, 16, 12, 10, 18, 13)},
        {7, 100, band(7, 5, 23, 18, 14, 12, 16, 11)},  // the inside is closed up: a solid block
    };
    for (const Case& c : cases) {
        ops::DrawSettings s;
        s.colour = qRgba(200, 0, 0, 255);
        s.thickness = c.thickness;
        s.antialias = c.antialias;
        const ops::Picture in = white(32, 24);
        const ops::Result r = ops::drawRectangle(in, s, QPoint(20, 15), QPoint(10, 8));
        ASSERT_TRUE(r.ok()) << c.thickness;
        EXPECT_EQ(changed(in.image, r.picture.image), c.expected) << "thickness " << c.thickness;
        for (const auto& p : c.expected)
            EXPECT_EQ(r.picture.image.pixel(p.first, p.second) & 0xFFFFFF, 0xC80000u);
    }
}

// Corners as far apart as the coordinates go (a drawing or a script may give any): the shape is
// drawn, clipped to the picture, with no arithmetic that overflows (the sanitized build stops on
// one) and the picture's inside filled.
TEST(Draw, ShapesWhoseCornersSpanMoreThanAnIntAreDrawn)
{
    constexpr int kFar = std::numeric_limits<int>::max();
    ops::DrawSettings s;
    s.colour = qRgba(0, 0, 255, 255);
    s.fillStyle = ops::kFillSolid;
    s.thickness = 5;
    const ops::Picture in = white(12, 12);
    for (const bool ellipse : {false, true}) {
        SCOPED_TRACE(ellipse ? "ellipse" : "rectangle");
        const QPoint a(-kFar, -kFar), b(kFar, kFar);
        const ops::Result r = ellipse ? ops::drawEllipse(in, s, a, b) : ops::drawRectangle(in, s, a, b);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.picture.image.pixel(6, 6) & 0xFFFFFF, 0x0000FFu);  // (well inside either shape)
    }
}

TEST(Draw, FilledRectangleAndTranslucentColour)
{
    ops::DrawSettings s;
    s.colour = qRgba(0, 0, 255, 128);
    s.fillStyle = ops::kFillSolid;
    s.antialias = 0;
    const ops::Picture in = white(12, 12);
    const ops::Result r = ops::drawRectangle(in, s, QPoint(2, 2), QPoint(9, 9));
    ASSERT_TRUE(r.ok());
    // outline and inside alike: half blue over white, each pixel once
    EXPECT_EQ(changed(in.image, r.picture.image), band(2, 2, 9, 9, 100, 100, -1, -1));
    const QRgb c = r.picture.image.pixel(5, 5);
    EXPECT_NEAR(qRed(c), 127, 1);
    EXPECT_EQ(qBlue(c), 255);
    EXPECT_EQ(r.picture.image.pixel(2, 2), c);
    EXPECT_EQ(r.picture.type, ImageType::Rgb24);
}

TEST(Draw, FloodFillWithToleranceZeroFillsOneRegionOnly)
{
    // two white halves split by a black column; the right half has a slightly grey corner
    QImage img(11, 5, QImage::Format_RGB32);
    img.fill(qRgb(255, 255, 255));
    for (int y = 0; y < 5; ++y)
        img.setPixel(5, y, qRgb(0, 0, 0));
    img.setPixel(10, 4, qRgb(250, 250, 250));
    const ops::Picture in{img, ImageType::Rgb24};
    ops::DrawSettings s;
    s.colour = qRgba(0, 255, 0, 255);

    struct Case {
        int x, tolerance;
        bool surface;
        int filled;  // pixels that become green
    };
    const std::vector<Case> cases = {
        {1, 0, true, 25},   // the left half only
        {7, 0, true, 24},   // the right half without its grey corner
        {7, 1, true, 24},   // 1% is 3 levels: 250 is still too far from 255
        {7, 2, true, 25},   // 2% is 5 levels: the corner joins
        {5, 0, true, 5},    // the black column itself
    };
    for (const Case& c : cases) {
        const ops::Result r = ops::floodFill(in, s, c.x, 2, c.tolerance, c.surface);
        ASSERT_TRUE(r.ok());
        int green = 0;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 11; ++x)
                green += r.picture.image.pixel(x, y) == qRgb(0, 255, 0);
        EXPECT_EQ(green, c.filled) << "x " << c.x << " tolerance " << c.tolerance;
    }
}

TEST(Draw, BorderFillStopsAtTheDrawingColour)
{
    QImage img(9, 9, QImage::Format_RGB32);
    img.fill(qRgb(255, 255, 255));
    ops::DrawSettings s;
    s.colour = qRgba(255, 0, 0, 255);
    s.antialias = 0;
    // a red frame from (2, 2) to (6, 6) with a grey pixel inside
    ops::Result framed = ops::drawRectangle({img, ImageType::Rgb24}, s, QPoint(2, 2), QPoint(6, 6));
    ASSERT_TRUE(framed.ok());
    QImage in = framed.picture.image;
    in.setPixel(4, 4, qRgb(90, 90, 90));
    const ops::Result r = ops::floodFill({in, ImageType::Rgb24}, s, 3, 3, 0, false);
    ASSERT_TRUE(r.ok());
    // the 3 x 3 inside, grey pixel included, is red; outside the frame nothing changed
    EXPECT_EQ(changed(in, r.picture.image), band(3, 3, 5, 5, 100, 100, -1, -1));
    EXPECT_EQ(r.picture.image.pixel(0, 0), qRgb(255, 255, 255));
}

TEST(Draw, FloodFillOutsideThePictureChangesNothing)
{
    const ops::Picture in = white(4, 4);
    const ops::Result r = ops::floodFill(in, {}, -1, 2, 0, true);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(changed(in.image, r.picture.image).isEmpty());
}

TEST(Draw, TextDrawsInsideItsBoxOnly)
{
    struct Case {
        QString text;
        bool italic;
        int antialias;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Quendra"), false, 1},
        {QStringLiteral("jfy_Wg"), true, 10},  // overhangs to the left and below
        {QStringLiteral("Hp"), false, 0},
    };
    for (const Case& c : cases) {
        ops::DrawSettings s;
        s.colour = qRgba(0, 0, 0, 255);
        s.antialias = c.antialias;
        s.font.name = QStringLiteral("Liberation Serif");
        s.font.size = 20;
        s.font.italic = c.italic;
        s.font.underline = true;
        const ops::Picture in = white(200, 80);
        const ops::Result r = ops::drawText(in, s, 30, 20, c.text);
        ASSERT_TRUE(r.ok());
        const QRect box(QPoint(30, 20), ops::calcTextSize(s, c.text));
        const auto diff = changed(in.image, r.picture.image);
        EXPECT_GT(diff.size(), 20) << c.text.toStdString();
        for (const auto& p : diff)
            EXPECT_TRUE(box.contains(p.first, p.second)) << c.text.toStdString() << " " << p.first << "," << p.second;
    }
}

TEST(Draw, TextBoxWrapsAndReportsItsSize)
{
    ops::DrawSettings s;
    s.font.name = QStringLiteral("Liberation Serif");
    int w = 120, h = 0;
    const QString text = QStringLiteral("Quendra\r\n\r\nSoftware italiano per cefalometria");
    const ops::Result r = ops::drawTextBox(white(300, 200), s, 5, 5, w, h, text, 0);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(w, 120);
    const QSize line = ops::calcTextSize(s, QStringLiteral("Quendra"));
    // at least four lines: the name, the empty line and the long line wrapped once or more
    EXPECT_GE(h, 4 * (line.height() - 4));
    EXPECT_LT(h, 200);
    // a word wider than the box widens it
    int narrow = 5, nh = 0;
    ASSERT_TRUE(ops::drawTextBox(white(300, 200), s, 0, 0, narrow, nh, QStringLiteral("cefalometria"), 3).ok());
    EXPECT_GT(narrow, 5);
}

// A text placed at the far ends of the coordinate range lies off the picture: the picture comes
// back unchanged, and no corner of its box is computed beyond the int range.
TEST(Draw, TextAtTheEndsOfTheCoordinateRangeDrawsNothing)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const QPoint places[] = {{kMax, 0}, {0, kMax}, {kMax - 5, kMax - 5}, {kMin, kMin}, {kMin, kMax}};
    ops::DrawSettings s;
    s.colour = qRgba(0, 0, 0, 255);
    s.font.name = QStringLiteral("Liberation Serif");
    s.textBackground = qRgba(255, 0, 0, 255);
    const ops::Picture in = white(40, 30);
    for (const QPoint& at : places) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        const ops::Result line = ops::drawText(in, s, at.x(), at.y(), QStringLiteral("Quendra"));
        ASSERT_TRUE(line.ok());
        EXPECT_TRUE(changed(in.image, line.picture.image).isEmpty());
        int w = 120, h = 0;
        const ops::Result box = ops::drawTextBox(in, s, at.x(), at.y(), w, h, QStringLiteral("Quendra"), 0);
        ASSERT_TRUE(box.ok());
        EXPECT_TRUE(changed(in.image, box.picture.image).isEmpty());
    }
}

TEST(Draw, LinearGradientRunsFromTheFirstColourToTheLast)
{
    ops::GradientLinearParams p;
    p.width = 256;
    p.height = 4;
    p.start = QPointF(0, 0);
    p.end = QPointF(255, 0);
    p.colours = {{qRgba(0, 0, 0, 255), {}}, {qRgba(255, 0, 0, 255), {}}};
    ops::Result r = ops::gradientLinear(p);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.picture.type, ImageType::Rgb24);
    EXPECT_EQ(r.picture.image.size(), QSize(256, 4));
    EXPECT_LE(qRed(r.picture.image.pixel(0, 0)), 1);
    EXPECT_GE(qRed(r.picture.image.pixel(255, 3)), 254);
    EXPECT_NEAR(qRed(r.picture.image.pixel(128, 2)), 128, 2);
    EXPECT_EQ(r.picture.image.pixel(100, 0), r.picture.image.pixel(100, 3));  // constant across the line
    // placed colours: white at 50 of three
    p.colours = {{qRgb(0, 0, 0), 0.0}, {qRgb(255, 255, 255), 50.0}, {qRgb(0, 0, 0), 100.0}};
    r = ops::gradientLinear(p);
    ASSERT_TRUE(r.ok());
    EXPECT_GE(qGreen(r.picture.image.pixel(127, 0)), 253);
    p.colours.clear();
    EXPECT_FALSE(ops::gradientLinear(p).ok());
}

TEST(Draw, PicturesWithAlphaKeyColourAndOpacity)
{
    QImage dst(4, 1, QImage::Format_ARGB32);
    dst.fill(qRgba(0, 0, 255, 200));
    QImage src(2, 1, QImage::Format_ARGB32);
    src.fill(qRgba(255, 0, 0, 100));
    const ops::Picture in{dst, ImageType::Rgba32};
    // merge type: 1 the more opaque alpha, 2 the more transparent
    for (auto [merge, alpha] : {std::pair{1, 200}, std::pair{2, 100}}) {
        ops::DrawSettings s;
        s.alphaMergeType = merge;
        const ops::Result r = ops::drawImageWithAlpha(in, s, src, 1, 0);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(qAlpha(r.picture.image.pixel(1, 0)), alpha);
        EXPECT_EQ(r.picture.image.pixel(0, 0), qRgba(0, 0, 255, 200));
        EXPECT_EQ(r.picture.image.pixel(3, 0), qRgba(0, 0, 255, 200));
    }
    // the key colour is left out; the rest at the opacity
    QImage pic(2, 1, QImage::Format_RGB32);
    pic.setPixel(0, 0, qRgb(0, 0, 0));
    pic.setPixel(1, 0, qRgb(255, 255, 255));
    QImage black(2, 1, QImage::Format_RGB32);
    black.fill(qRgb(10, 10, 10));
    const ops::Result k = ops::drawImage({black, ImageType::Rgb24}, pic, 0, 0, qRgb(0, 0, 0), 128);
    ASSERT_TRUE(k.ok());
    EXPECT_EQ(k.picture.image.pixel(0, 0), qRgb(10, 10, 10));
    EXPECT_NEAR(qRed(k.picture.image.pixel(1, 0)), 133, 2);
    EXPECT_FALSE(ops::drawImage({black, ImageType::Rgb24}, pic, 0, 0, {}, 256).ok());
}

TEST(Draw, SettingsOutOfRangeAreRefused)
{
    struct Case {
        const char* what;
        std::function<void(ops::DrawSettings&)> set;
    };
    const std::vector<Case> cases = {
        {"thickness 0", [](ops::DrawSettings& s) { s.thickness = 0; }},
        {"antialias -1", [](ops::DrawSettings& s) { s.antialias = -1; }},
        {"line style 5", [](ops::DrawSettings& s) { s.lineStyle = ops::LineStyle(5); }},
        {"fill style 7", [](ops::DrawSettings& s) { s.fillStyle = 7; }},
        {"fill style -2", [](ops::DrawSettings& s) { s.fillStyle = -2; }},
        {"texture style 3", [](ops::DrawSettings& s) { s.textureStyle = ops::TextureStyle(3); }},
        {"font size 0", [](ops::DrawSettings& s) { s.font.size = 0; }},
        {"weight 10", [](ops::DrawSettings& s) { s.font.weight = 10; }},
    };
    for (const Case& c : cases) {
        ops::DrawSettings s;
        c.set(s);
        EXPECT_TRUE(ops::checkDrawSettings(s, QString()).isSet()) << c.what;
        EXPECT_FALSE(ops::drawLine(white(4, 4), s, QPoint(0, 0), QPoint(3, 3)).ok()) << c.what;
    }
}

TEST(DrawDocument, StepsAreRecordedUnderTheirNames)
{
    ImagingDocument doc;
    ASSERT_TRUE(doc.importFromNew(20, 20, qRgb(255, 255, 255), ImageType::Rgb24, QStringLiteral("no undo")));
    ASSERT_TRUE(doc.drawRectangle(QPoint(1, 1), QPoint(5, 5), QString()));
    EXPECT_EQ(doc.undoDescription(0), QStringLiteral("Rectangle"));
    ASSERT_TRUE(doc.floodFill(10, 10, 0, true, QString()));
    EXPECT_EQ(doc.undoDescription(0), QStringLiteral("Flood Fill"));
    ASSERT_TRUE(doc.drawText(0, 0, QStringLiteral("a"), QStringLiteral("No Undo")));
    EXPECT_EQ(doc.undoCount(), 2);
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.pixel(10, 10), qRgb(255, 255, 255));
}

TEST(DrawDocument, AlphaOutsideAByteIsAnOverflowAndChangesNothing)
{
    ImagingDocument doc;
    ASSERT_TRUE(doc.setDrawAlpha(128));
    EXPECT_FALSE(doc.setDrawAlpha(300));
    EXPECT_EQ(doc.lastError().number, 6);
    EXPECT_EQ(qAlpha(doc.drawSettings().colour), 128);
    EXPECT_FALSE(doc.setDrawThickness(0));
    EXPECT_EQ(doc.drawSettings().thickness, 1);
}

TEST(DrawDocument, GradientMakesTheFirstPictureOfAnEmptyObject)
{
    ImagingDocument doc;
    ops::GradientLinearParams p;
    p.colours = {{qRgb(0, 0, 255), {}}, {qRgb(0, 255, 0), {}}};
    p.end = QPointF(0, 255);
    ASSERT_TRUE(doc.gradientLinear(p, QStringLiteral("no undo")));
    EXPECT_EQ(doc.count(), 1);
    EXPECT_EQ(doc.width(), 256);
    EXPECT_EQ(doc.pixel(0, 0), doc.pixel(255, 0));
    EXPECT_NE(doc.pixel(0, 0), doc.pixel(0, 255));
}
