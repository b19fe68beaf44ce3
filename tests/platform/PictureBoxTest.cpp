/*
 * Tests for PictureBox and ImageBox. Drawing in scale units lands on 96-dpi logical pixels, and
 * mouse events arrive in the box's units and in the window system's order. Drawing layers,
 * persistent and overlay, are dropped or kept as the picture and the box size change, and a
 * replayed DrawCommand list draws what the direct calls draw. Loading a picture reports a
 * PictureLoad result, and stored bytes are kept as they came. Each test builds its own box and
 * reads it back through image() (persistent drawing over the picture), composite() (what is shown,
 * overlay included) and point().
 */
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

#include "platform/BoundControl.h"
#include "platform/PictureBox.h"

using namespace quendra;

namespace {

// Logical pixels per millimetre at 96 dpi, about 3.7795: 10 mm is 37.8 px, which rounds to 38.
constexpr double kPxPerMm = 96.0 / 25.4;

// Counts pixels of colour c on one row from x0 to x1, both ends included: a line from 38 to 76
// gives 39. The caller keeps the range inside the image.
int countColoured(const QImage& img, int row, int x0, int x1, QColor c)
{
    int n = 0;
    for (int x = x0; x <= x1; ++x)
        n += img.pixelColor(x, row) == c;
    return n;
}

// The CRC-32 that PNG writes after each chunk, computed bit by bit: reflected polynomial
// 0xedb88320, register started at all ones and inverted at the end.
quint32 crc32(const QByteArray& data)
{
    quint32 c = 0xffffffffu;
    for (char ch : data) {
        c ^= quint8(ch);
        // Eight shifts per byte; whenever the bit shifted out is 1, the polynomial is xored in.
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xffffffffu;
}

}  // namespace

TEST(PictureBoxTest, MillimetreLineLandsOnLogical96DpiPixels)
{
    PictureBox box;
    box.resize(520, 520);
    box.setScaleMode(ScaleMode::Millimetres);
    box.setForeColor(Qt::red);
    box.line(10, 10, 20, 10);
    const QImage img = box.image();
    const int row = int(std::lround(10 * kPxPerMm));   // 38
    const int x0 = int(std::lround(10 * kPxPerMm));    // 38
    const int x1 = int(std::lround(20 * kPxPerMm));    // 76
    // Both ends are drawn, so the row holds 76 - 38 + 1 = 39 red pixels. The white pixels two past
    // each end and two above the middle show that the line is neither longer nor thick.
    EXPECT_EQ(countColoured(img, row, x0, x1, Qt::red), x1 - x0 + 1);
    EXPECT_EQ(img.pixelColor(x0 - 2, row), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(x1 + 2, row), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor((x0 + x1) / 2, row - 2), QColor(Qt::white));
    // The current point moves to the line's end, (20, 10) mm.
    EXPECT_DOUBLE_EQ(box.currentX(), 20);
    EXPECT_DOUBLE_EQ(box.currentY(), 10);
    // The box width in the current unit: 520 px × 25.4 / 96 ≈ 137.58 mm.
    EXPECT_NEAR(box.scaleWidth(), 520 * 25.4 / 96, 1e-9);
}

TEST(PictureBoxTest, ScaleModesConvertBothWays)
{
    PictureBox box;
    box.resize(520, 520);
    struct Case {
        ScaleMode mode;
        QPointF units;
        QPointF pixels;
    };
    // Twips run at 15 per pixel here (150 → 10, 7800 → 520), and 25.4 mm is 96 px. Each case is
    // checked both ways to within 1e-9.
    const Case cases[] = {
        {ScaleMode::Pixels, {12, 7}, {12, 7}},
        {ScaleMode::Twips, {150, 7800}, {10, 520}},
        {ScaleMode::Millimetres, {25.4, 12.7}, {96, 48}},
    };
    for (const Case& c : cases) {
        box.setScaleMode(c.mode);
        const QPointF px = box.toPixels(c.units);
        EXPECT_NEAR(px.x(), c.pixels.x(), 1e-9);
        EXPECT_NEAR(px.y(), c.pixels.y(), 1e-9);
        const QPointF back = box.fromPixels(c.pixels);
        EXPECT_NEAR(back.x(), c.units.x(), 1e-9);
        EXPECT_NEAR(back.y(), c.units.y(), 1e-9);
    }
    // A user scale over the whole box, and one with y upward.
    box.setScale(0, 0, 56.27705, 56.24337);
    // The far corner of the user scale lands on pixel 520 on both axes, so the scale spans the
    // whole 520-pixel box.
    EXPECT_NEAR(box.toPixels({56.27705, 56.24337}).x(), 520, 1e-9);
    EXPECT_NEAR(box.toPixels({56.27705, 56.24337}).y(), 520, 1e-9);
    // Left -10, top 10, width 20, height -20, so y grows upward. x = 0 lies halfway across 20
    // units (260 px), y = 10 is the top row and y = -10 is the bottom, 520.
    box.setScale(-10, 10, 20, -20);
    EXPECT_NEAR(box.toPixels({0, 0}).x(), 260, 1e-9);
    EXPECT_NEAR(box.toPixels({0, 10}).y(), 0, 1e-9);
    EXPECT_NEAR(box.toPixels({0, -10}).y(), 520, 1e-9);
}

TEST(PictureBoxTest, MouseEventsReportMillimetresInOrder)
{
    PictureBox box;
    box.resize(520, 520);
    box.setScaleMode(ScaleMode::Millimetres);
    box.show();
    QStringList events;
    double downX = -1, downY = -1;
    QObject::connect(&box, &PictureBox::mouseDown,
                     [&](Qt::MouseButton b, Qt::KeyboardModifiers, double x, double y) {
                         events << QStringLiteral("down%1").arg(int(b));
                         downX = x;
                         downY = y;
                     });
    QObject::connect(&box, &PictureBox::mouseUp,
                     [&](Qt::MouseButton b, Qt::KeyboardModifiers, double, double) {
                         events << QStringLiteral("up%1").arg(int(b));
                     });
    QObject::connect(&box, &PictureBox::click,
                     [&](Qt::MouseButton b) { events << QStringLiteral("click%1").arg(int(b)); });
    QObject::connect(&box, &PictureBox::dblClick,
                     [&](Qt::MouseButton b) { events << QStringLiteral("dbl%1").arg(int(b)); });

    // Pixel (96, 48) is (25.4, 12.7) mm. The number in each event name is the Qt::MouseButton
    // value: 1 for left, 2 for right.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(96, 48));
    EXPECT_NEAR(downX, 25.4, 1e-9);
    EXPECT_NEAR(downY, 12.7, 1e-9);
    EXPECT_EQ(events, (QStringList{"down1", "up1", "click1"}));

    events.clear();
    QTest::mouseClick(&box, Qt::RightButton, {}, QPoint(10, 10));
    // The window system's sequence for a double click: press, release, double click, release.
    const QPointF at(10, 10);
    // Builds events at the same point as the preceding click. On release the held-buttons state is
    // NoButton, because the button is up by then.
    auto send = [&](QEvent::Type type) {
        QMouseEvent e(type, at, box.mapToGlobal(at), Qt::RightButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::RightButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &e);
    };
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
    // The double-click event alone gives dbl2 with no second down2, and its release gives up2
    // without a second click2.
    EXPECT_EQ(events, (QStringList{"down2", "up2", "click2", "dbl2", "up2"}));
}

TEST(PictureBoxTest, PictureChangeDropsDrawingClsKeepsPicture)
{
    QImage pic(100, 100, QImage::Format_RGB32);
    pic.fill(Qt::blue);
    PictureBox box;
    box.resize(200, 200);
    box.setScaleMode(ScaleMode::Pixels);
    box.setPicture(pic);
    box.setForeColor(Qt::red);
    box.pset(10, 10);
    EXPECT_EQ(box.point(10, 10), QColor(Qt::red));
    EXPECT_EQ(box.image().pixelColor(10, 10), QColor(Qt::red));
    box.cls();
    EXPECT_EQ(box.point(10, 10), QColor(Qt::blue)) << "cls keeps the picture";
    // The 100×100 picture covers only part of the 200×200 box, so (150, 150) shows the back
    // colour. (250, 10) lies outside the box, and point() returns an invalid colour there.
    EXPECT_EQ(box.point(150, 150), QColor(Qt::white)) << "back colour outside the picture";
    EXPECT_FALSE(box.point(250, 10).isValid());

    box.pset(20, 20);
    box.setPicture(pic);
    EXPECT_EQ(box.point(20, 20), QColor(Qt::blue)) << "a new picture replaces the drawing";

    // Overlay drawing: shown, but not part of the image, and dropped by the next picture.
    box.setAutoRedraw(false);
    // With autoRedraw off, drawing goes to the overlay: point() and composite() show it, image()
    // does not.
    box.pset(30, 30);
    EXPECT_EQ(box.point(30, 30), QColor(Qt::red));
    EXPECT_EQ(box.image().pixelColor(30, 30), QColor(Qt::blue));
    EXPECT_EQ(box.composite().pixelColor(30, 30), QColor(Qt::red));
    box.setPicture(pic);
    EXPECT_EQ(box.point(30, 30), QColor(Qt::blue));
}

TEST(PictureBoxTest, CircleFilledAndPrintAtCentre)
{
    PictureBox box;
    box.resize(520, 520);
    box.setScaleMode(ScaleMode::Millimetres);
    box.setFillStyle(0);
    box.setFillColor(Qt::red);
    box.setForeColor(Qt::blue);
    // The outline colour given to circle() overrides the fore colour. Fill style 0 fills the
    // inside with the fill colour.
    box.circle(50, 50, 2, QColor(Qt::green));
    EXPECT_EQ(box.point(50, 50), QColor(Qt::red)) << "filled with the fill colour";
    // The outline lies on the radius (2 mm = 7.56 px from the centre pixel 189).
    const QImage img = box.image();
    int greens = 0;
    for (int x = 195; x <= 198; ++x)
        greens += img.pixelColor(x, 189) == QColor(Qt::green);
    EXPECT_GE(greens, 1);
    // The centre is 50 mm ≈ 189 px and the radius 2 mm ≈ 7.56 px, so the outline falls around x
    // 196–197. Pixel 200 lies outside it.
    EXPECT_EQ(img.pixelColor(200, 189), QColor(Qt::white));
    EXPECT_DOUBLE_EQ(box.currentX(), 50);
    EXPECT_DOUBLE_EQ(box.currentY(), 50);
    // Text height is read before printing. print() then leaves the current point at the start of
    // the next line: x 0, y one text height lower.
    const double lineStep = box.textHeight();
    box.setFillStyle(1);
    box.print(QStringLiteral("     N "));
    EXPECT_DOUBLE_EQ(box.currentX(), 0);
    EXPECT_NEAR(box.currentY(), 50 + lineStep, 1e-9);
}

TEST(PictureBoxTest, ReplayDrawsTheSameAsDirectCalls)
{
    // Each command stands for one call on b below, in the same order; setting the state (colour,
    // width, fill) is part of the list.
    std::vector<DrawCommand> cmds = {
        draw::ForeColor{Qt::red},    draw::DrawWidth{3},
        draw::Line{{5, 5}, {30, 5}, {}, LineBox::None},
        draw::FillStyle{0},          draw::FillColor{Qt::red},
        draw::Circle{{20, 20}, 0.5, QColor(Qt::red)},
        draw::Text{QStringLiteral(" S "), {}},
        draw::Line{{40, 40}, {60, 60}, QColor(Qt::blue), LineBox::FilledBox},
    };
    PictureBox a, b;
    for (PictureBox* p : {&a, &b}) {
        p->resize(300, 300);
        p->setScaleMode(ScaleMode::Millimetres);
    }
    a.replay(cmds);
    b.setForeColor(Qt::red);
    b.setDrawWidth(3);
    b.line(5, 5, 30, 5);
    b.setFillStyle(0);
    b.setFillColor(Qt::red);
    b.circle(20, 20, 0.5, QColor(Qt::red));
    b.print(QStringLiteral(" S "));
    b.line(40, 40, 60, 60, QColor(Qt::blue), LineBox::FilledBox);
    EXPECT_EQ(a.image(), b.image());
    // (50, 50) mm lies inside the filled box drawn blue from (40, 40) to (60, 60).
    EXPECT_EQ(a.point(50, 50), QColor(Qt::blue));
}

// The box keeps its drawing layers while it keeps its size and draws into them again. Whatever
// drops the drawing (a new picture, the same picture again, no picture, cls, in either drawing
// mode), the next drawing shows exactly what a fresh box shows for it: nothing of the earlier
// one, not even where the new drawing leaves the layer untouched.
TEST(PictureBoxTest, ARedrawOnKeptLayersShowsNothingOfTheEarlierDrawing)
{
    QImage radiograph(300, 300, QImage::Format_RGB32);
    radiograph.fill(QColor(40, 40, 40));
    QImage another(300, 300, QImage::Format_RGB32);
    another.fill(QColor(60, 60, 60));
    const std::vector<DrawCommand> first = {
        draw::ForeColor{Qt::red},
        draw::DrawWidth{5},
        draw::Line{{5, 5}, {70, 70}, {}, LineBox::None},
        draw::FillStyle{0},
        draw::FillColor{Qt::yellow},
        draw::Circle{{60, 20}, 5, {}},
        draw::Text{QStringLiteral("FIRST"), QPointF(10, 60)},
        draw::Line{{2, 40}, {20, 50}, QColor(Qt::cyan), LineBox::FilledBox},
    };
    const std::vector<DrawCommand> second = {
        draw::ForeColor{Qt::green},
        draw::DrawWidth{1},
        draw::FillStyle{1},
        draw::Line{{5, 75}, {70, 75}, {}, LineBox::None},
        draw::Circle{{20, 20}, 2, {}},
    };
    const QPointF onFirst(40, 40);  // mm: on the first drawing's thick line, off the second
    struct Way {
        const char* name;
        bool persistent;
        std::function<void(PictureBox&)> drop;
    };
    const Way ways[] = {
        {"a new picture", true, [&](PictureBox& b) { b.setPicture(another); }},
        {"the same picture again", true, [&](PictureBox& b) { b.setPicture(radiograph); }},
        {"no picture, then a new one", true, [&](PictureBox& b) { b.clearPicture(); b.setPicture(another); }},
        {"cls", true, [](PictureBox& b) { b.cls(); }},
        {"overlay: a new picture", false, [&](PictureBox& b) { b.setPicture(another); }},
        {"overlay: cls", false, [](PictureBox& b) { b.cls(); }},
    };
    auto fresh = [](const QImage& picture, bool persistent) {
        auto box = std::make_unique<PictureBox>();
        box->resize(300, 300);
        box->setScaleMode(ScaleMode::Millimetres);
        box->setPicture(picture);
        box->setAutoRedraw(persistent);
        return box;
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        auto box = fresh(radiograph, way.persistent);
        for (int round = 0; round < 2; ++round) {  // the second round draws into layers kept twice
            box->replay(first);
            ASSERT_EQ(box->point(onFirst.x(), onFirst.y()), QColor(Qt::red));
            way.drop(*box);
            // The reference box starts from whatever picture the dropped box now holds. After cls
            // that is still the radiograph, after the other drops the picture it was given.
            const auto bare = fresh(box->picture(), way.persistent);
            // Compared before any new drawing, so a leftover from the first drawing shows here
            // even where the second drawing would not cover it.
            EXPECT_EQ(box->composite(), bare->composite()) << "nothing drawn yet, round " << round;
            box->replay(second);
            bare->replay(second);
            EXPECT_EQ(box->composite(), bare->composite()) << "round " << round;
            EXPECT_EQ(box->image(), bare->image()) << "round " << round;
            // At a point the second drawing does not touch, the box must show the picture's own
            // pixel, found through the same mm-to-pixel conversion.
            EXPECT_EQ(box->point(onFirst.x(), onFirst.y()), box->picture().pixelColor(box->toPixels(onFirst).toPoint()));
            // Back to the radiograph, so the second round starts as the first did but on layers
            // already reused once.
            box->setPicture(radiograph);
        }
    }
}

// A box whose size changed between two drawings, grown or shrunk, draws the second as a fresh
// box of its new size.
TEST(PictureBoxTest, ARedrawAfterAResizeIsAFreshBoxsDrawing)
{
    QImage radiograph(300, 300, QImage::Format_RGB32);
    radiograph.fill(QColor(40, 40, 40));
    for (const QSize to : {QSize(260, 240), QSize(150, 120)}) {
        SCOPED_TRACE(to.width());
        PictureBox box, bare;
        box.resize(200, 200);
        box.setPicture(radiograph);
        box.setScaleMode(ScaleMode::Pixels);
        box.setForeColor(Qt::red);
        box.line(0, 0, 199, 199);
        // Both boxes take the new size and are given the picture again, so the diagonal drawn at
        // 200×200 must be gone; only the green line remains.
        for (PictureBox* b : {&box, &bare}) {
            b->resize(to);
            b->setScaleMode(ScaleMode::Pixels);
            b->setPicture(radiograph);
            b->setForeColor(Qt::green);
            b->line(0, 100, 140, 100);
        }
        EXPECT_EQ(box.image(), bare.image());
        // (50, 50) lies on the old diagonal and must show the radiograph's grey.
        EXPECT_EQ(box.point(50, 50), QColor(40, 40, 40));
    }
}

// A box that grows (a working picture taking a larger picture's size) keeps what was drawn on it,
// on the persistent layer or the overlay, and what is drawn next reaches its new edges. A red
// line from (10, 10) to (60, 10) is 51 pixels; a blue one from (150, 120) to (190, 120), beyond
// the first size, 41.
TEST(PictureBoxTest, ABoxThatGrowsKeepsWhatWasDrawn)
{
    for (const bool persistent : {true, false}) {
        SCOPED_TRACE(persistent ? "persistent" : "overlay");
        PictureBox box;
        box.resize(100, 80);
        box.setScaleMode(ScaleMode::Pixels);
        box.setAutoRedraw(persistent);
        box.setForeColor(Qt::red);
        box.line(10, 10, 60, 10);
        // Grown without a new picture, so the red line drawn at the first size stays.
        box.resize(200, 150);
        box.setForeColor(Qt::blue);
        box.line(150, 120, 190, 120);
        const QImage shown = box.composite();
        ASSERT_EQ(shown.size(), QSize(200, 150));
        // 60 - 10 + 1 = 51 red pixels survive the growth.
        EXPECT_EQ(countColoured(shown, 10, 0, 199, Qt::red), 51);
        // 190 - 150 + 1 = 41 blue pixels, all beyond the first width of 100, so new drawing
        // reaches the new edge.
        EXPECT_EQ(countColoured(shown, 120, 0, 199, Qt::blue), 41);
        EXPECT_EQ(box.point(35, 10), QColor(Qt::red));
        EXPECT_EQ(box.point(170, 120), QColor(Qt::blue));
    }
}

TEST(PictureBoxTest, LoadResults)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("a.png");
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(img.save(good));
    const QString bad = dir.filePath("b.bmp");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is not a picture at all");
    }
    // A PNG header that claims 20000 x 20000 pixels (400 MP): refused before decoding.
    const QString huge = dir.filePath("huge.png");
    {
        QImage small(1, 1, QImage::Format_RGB32);
        small.fill(Qt::black);
        ASSERT_TRUE(small.save(huge));
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        // Writes v big-endian, as PNG stores its integers.
        auto put32 = [&](int at, quint32 v) {
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = char((v >> (24 - 8 * i)) & 0xff);
        };
        // After the 8-byte signature come the IHDR chunk's length (bytes 8–11) and type (12–15),
        // then the width at 16 and the height at 20. The 4 type bytes and 13 data bytes from 12
        // make the 17 bytes whose CRC sits at 29.
        put32(16, 20000);  // IHDR width
        put32(20, 20000);  // IHDR height
        put32(29, crc32(bytes.mid(12, 17)));  // CRC of "IHDR" and its data
        // The forged header keeps the file's size, so writing from the start overwrites it in
        // place.
        f.seek(0);
        f.write(bytes);
    }

    PictureBox box;
    box.resize(100, 100);
    EXPECT_EQ(box.loadPicture(good), PictureLoad::Ok);
    EXPECT_EQ(box.picture().size(), QSize(40, 30));
    EXPECT_EQ(box.loadPicture(bad), PictureLoad::InvalidPicture);
    EXPECT_EQ(box.picture().size(), QSize(40, 30)) << "a failed load changes nothing";
    EXPECT_EQ(box.loadPicture(dir.filePath("missing.jpg")), PictureLoad::NotFound);
    EXPECT_EQ(box.loadPicture(huge), PictureLoad::TooLarge);
    EXPECT_EQ(box.loadPicture(QString()), PictureLoad::Empty);
    EXPECT_FALSE(box.hasPicture()) << "an empty name releases the picture";
    // readPictureData judges bytes directly: a GIF signature followed by nothing valid is reported
    // invalid, not empty.
    EXPECT_EQ(readPictureData(QByteArray("GIF89a broken")).status, PictureLoad::InvalidPicture);
}

TEST(ImageBoxTest, TakesPictureSizeUnlessStretched)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::green);
    ImageBox view;
    view.resize(10, 10);
    view.setPicture(img);
    // Without stretching, the view resizes itself to the picture.
    EXPECT_EQ(view.size(), QSize(40, 30));
    view.setStretch(true);
    view.resize(200, 100);
    view.setPicture(img);
    EXPECT_EQ(view.size(), QSize(200, 100));
    const QImage shown = view.grab().toImage();
    // Stretched, the view keeps its 200×100 size and the picture fills it, so a pixel near the
    // bottom-right corner is still green.
    EXPECT_EQ(shown.pixelColor(190, 90), QColor(Qt::green));
}

TEST(PictureBoxTest, StoredBytesAreKeptAsTheyCameAndCodePicturesAreStoredAsPng)
{
    QTemporaryDir dir;
    const QString jpg = dir.filePath("a.jpg");
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::yellow);
    ASSERT_TRUE(img.save(jpg, "JPG"));
    QFile f(jpg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray fileBytes = f.readAll();

    PictureBox box;
    ImageBox view;
    int changes = 0;
    QObject::connect(&box, &PictureBox::pictureChanged, [&] { ++changes; });
    // Revision before any load; each change below must raise it by exactly one.
    const quint64 r0 = box.pictureRevision();
    ASSERT_EQ(box.loadPicture(jpg), PictureLoad::Ok);
    EXPECT_EQ(box.storedPictureBytes(), fileBytes);
    view.loadStoredPicture(box.storedPictureBytes());
    EXPECT_EQ(view.storedPictureBytes(), fileBytes);
    EXPECT_EQ(view.picture().size(), QSize(16, 16));

    box.setPicture(img);
    // A picture set from a QImage has no bytes of its own, so the box stores it as PNG.
    EXPECT_TRUE(box.storedPictureBytes().startsWith("\x89PNG"));
    // stored bytes that are no picture show none, and stay stored as they came
    box.loadStoredPicture(QByteArray("not a picture"));
    EXPECT_FALSE(box.hasPicture());
    EXPECT_TRUE(box.hasStoredPicture());
    EXPECT_EQ(box.storedPictureBytes(), QByteArray("not a picture"));
    EXPECT_EQ(box.unreadBecause(), imaging::PictureGate::Invalid);
    // Three changes: loadPicture, setPicture and loadStoredPicture, each raising the revision once
    // and emitting pictureChanged once.
    EXPECT_EQ(box.pictureRevision(), r0 + 3);
    EXPECT_EQ(changes, 3);
    // A failed load changes nothing, not even the revision.
    EXPECT_EQ(box.loadPicture(dir.filePath("none.bmp")), PictureLoad::NotFound);
    EXPECT_EQ(box.pictureRevision(), r0 + 3);
}

// A record's stored picture that cannot be read, loaded through the box's binding (which hands
// the box its own copy of the value, and takes that copy again from the box when the box tells of
// the change): the box still holds the stored bytes, and the binding stores them back unchanged.
TEST(PictureBoxTest, UnreadStoredBytesLoadedThroughTheBindingStayStored)
{
    PictureBox box;
    PictureBinding binding(&box);
    // Starts with the PNG signature but has no valid chunk after it.
    const QByteArray damaged("\x89PNG\r\n\x1a\n not the rest of it", 28);
    binding.load(damaged);
    EXPECT_FALSE(box.hasPicture());
    EXPECT_TRUE(box.hasStoredPicture());
    EXPECT_EQ(box.storedPictureBytes(), damaged);
    EXPECT_EQ(binding.current().toByteArray(), damaged);
    // The binding's copy equals what it loaded, so storing back writes the damaged bytes
    // unchanged.
    EXPECT_FALSE(binding.changedSinceLoad());
    // emptied, it holds nothing of the unread one
    box.setPicture(QImage());
    // An empty QImage releases the stored bytes too, and the unread reason goes back to Ok.
    EXPECT_FALSE(box.hasStoredPicture());
    EXPECT_EQ(box.unreadBecause(), imaging::PictureGate::Ok);
}

TEST(PictureBoxTest, DrawWidthIsInPixelsWhateverTheScale)
{
    PictureBox box;
    box.resize(200, 200);
    box.setScaleMode(ScaleMode::Millimetres);
    box.setForeColor(Qt::red);
    box.setDrawWidth(3);
    const double mm = 100 * 25.4 / 96;  // pixel 100
    box.pset(mm, mm);
    const QImage img = box.image();
    // A width of 3 pixels covers the centre pixel 100 and its four neighbours one pixel away,
    // whatever mm value lands there.
    for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
        EXPECT_EQ(img.pixelColor(QPoint(100, 100) + d), QColor(Qt::red)) << d.x() << "," << d.y();
    for (const QPoint d : {QPoint(3, 0), QPoint(-3, 0), QPoint(0, 3), QPoint(0, -3)})
        EXPECT_EQ(img.pixelColor(QPoint(100, 100) + d), QColor(Qt::white)) << d.x() << "," << d.y();

    box.cls();
    box.line(10, 20, 40, 20);  // horizontal, 3 pixels thick
    const QImage l = box.image();
    // 20 mm ≈ 75.6 → row 76, and 25 mm ≈ 94.5 → x 94. Rows one above and one below are red, three
    // below is white.
    const int row = int(std::lround(20 * 96 / 25.4));
    const int x = int(std::lround(25 * 96 / 25.4));
    EXPECT_EQ(l.pixelColor(x, row - 1), QColor(Qt::red));
    EXPECT_EQ(l.pixelColor(x, row + 1), QColor(Qt::red));
    EXPECT_EQ(l.pixelColor(x, row + 3), QColor(Qt::white));
}
