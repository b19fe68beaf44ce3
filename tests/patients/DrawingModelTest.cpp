// The drawing editor's drawing without its window: the small rules, the objects and their edits,
// the stored SVG read back as the same objects, and the metafile read back record by record.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <cstring>
#include <functional>

#include "imaging/core/ImageTypes.h"
#include "patients/core/CanvasDrawing.h"
#include "patients/core/DrawingRules.h"

using namespace quendra::patients;

namespace {

QImage filledPicture(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// The points of a path, each element as it stands.
std::vector<QPointF> pointsOf(const QPainterPath& p)
{
    std::vector<QPointF> out;
    for (int i = 0; i < p.elementCount(); ++i)
        out.emplace_back(p.elementAt(i).x, p.elementAt(i).y);
    return out;
}

void expectNear(QPointF a, QPointF b, const char* what)
{
    EXPECT_NEAR(a.x(), b.x(), 1e-6) << what;
    EXPECT_NEAR(a.y(), b.y(), 1e-6) << what;
}

// A small reader of enhanced metafiles: the records with their types and bodies.
struct EmfRecord {
    quint32 type = 0;
    QByteArray body;  // the whole record, type and size included
    quint32 u32(int offset) const { return qFromLittleEndian<quint32>(body.constData() + offset); }
    qint32 i32(int offset) const { return qFromLittleEndian<qint32>(body.constData() + offset); }
};

struct EmfFile {
    bool valid = false;
    QString fault;
    std::vector<EmfRecord> records;
    std::vector<const EmfRecord*> ofType(quint32 type) const
    {
        std::vector<const EmfRecord*> out;
        for (const EmfRecord& r : records)
            if (r.type == type)
                out.push_back(&r);
        return out;
    }
};

EmfFile readEmf(const QByteArray& data)
{
    EmfFile f;
    auto fail = [&](const QString& why) {
        f.fault = why;
        f.valid = false;
        return f;
    };
    if (data.size() < 88)
        return fail("shorter than a header");
    qsizetype at = 0;
    while (at < data.size()) {
        if (data.size() - at < 8)
            return fail("a record cut short");
        EmfRecord r;
        r.type = qFromLittleEndian<quint32>(data.constData() + at);
        const quint32 size = qFromLittleEndian<quint32>(data.constData() + at + 4);
        if (size < 8 || size % 4 || at + size > data.size())
            return fail(QStringLiteral("record %1 has a bad size %2").arg(f.records.size()).arg(size));
        r.body = data.mid(at, size);
        f.records.push_back(r);
        at += size;
    }
    const EmfRecord& h = f.records.front();
    if (h.type != 1)
        return fail("the first record is no header");
    if (h.u32(40) != 0x464D4520u)
        return fail("no EMF signature");
    if (h.u32(48) != quint32(data.size()))
        return fail("the header's byte count differs from the file");
    if (h.u32(52) != quint32(f.records.size()))
        return fail("the header's record count differs from the records");
    if (f.records.back().type != 14)
        return fail("the last record is no end of file");
    f.valid = true;
    return f;
}

constexpr quint32 kPolyBezier = 2, kCreatePen = 38, kStretchDiBits = 81, kExtTextOutW = 84,
                  kCreateFont = 82;

}  // namespace

// ------------------------------------------------------------------------------ small rules

TEST(DrawingRulesTest, TheThicknessBoxTakesExactlyZeroToThree)
{
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"0", true},  {"1", true},   {"2", true},  {"3", true},  {"4", false},
                 {"", false},  {"-1", false}, {"01", false}, {" 1", false}, {"1.0", false},
                 {"x", false}, {"10", false}};
    for (const auto& c : cases)
        EXPECT_EQ(thicknessAccepted(QString::fromLatin1(c.text)), c.accepted) << '"' << c.text << '"';
    EXPECT_EQ(kThicknessAfterRefusal, "1");
}

TEST(DrawingRulesTest, TheZoomSliderSetsItsFactorsAndTheLastPositionFitsTheDrawing)
{
    const double factors[] = {1, 1.2, 1.4, 1.6, 1.8, 2, 2.4, 2.7, 3};
    for (int position = 1; position <= 9; ++position) {
        const ZoomSetting z = zoomForSlider(position);
        EXPECT_DOUBLE_EQ(z.factor, factors[position - 1]) << position;
        EXPECT_EQ(z.viewMode, 0) << position;
    }
    const ZoomSetting last = zoomForSlider(10);
    EXPECT_DOUBLE_EQ(last.factor, 1);
    EXPECT_EQ(last.viewMode, 2);
}

TEST(DrawingRulesTest, ARightClickTogglesSelectAndRotateOnly)
{
    const struct {
        DrawMode from, to;
    } cases[] = {{DrawMode::Select, DrawMode::Rotate},   {DrawMode::Rotate, DrawMode::Select},
                 {DrawMode::Line, DrawMode::Line},       {DrawMode::Rectangle, DrawMode::Rectangle},
                 {DrawMode::Bezier, DrawMode::Bezier}};
    for (const auto& c : cases)
        EXPECT_EQ(modeAfterRightClick(c.from), c.to) << int(c.from);
}

TEST(DrawingRulesTest, CentringRoundsHalvesToTheEvenNeighbour)
{
    // bounds 0..11 wide: centre 5.5; 0..10 high: centre 5
    const QRectF bounds(0, 0, 11, 10);
    const struct {
        QPointF point;
        QPointF offset;
    } cases[] = {
        {{8, 5}, {2, 0}},       // 2.5 -> 2
        {{9, 5.5}, {4, 0}},     // 3.5 -> 4, 0.5 -> 0
        {{5.5, 6.5}, {0, 2}},   // 0, 1.5 -> 2
        {{3, 2.5}, {-2, -2}},   // -2.5 -> -2, -2.5 -> -2
        {{2, 1.5}, {-4, -4}},   // -3.5 -> -4, -3.5 -> -4
        {{100.2, 40.7}, {95, 36}},
    };
    for (const auto& c : cases) {
        const QPointF got = centringOffset(bounds, c.point);
        EXPECT_EQ(got, c.offset) << c.point.x() << ", " << c.point.y();
    }
}

TEST(DrawingRulesTest, TilesInsertTheirStencilsThreeAndFourCrossed)
{
    const struct {
        int tile, stencil;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 3}, {5, 5}, {8, 6}, {10, 0}, {0, 0}, {6, 0}, {7, 0}, {9, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(stencilOfTile(c.tile), c.stencil) << "tile " << c.tile;
        EXPECT_EQ(isStencilTile(c.tile), c.stencil != 0) << "tile " << c.tile;
    }
    // six different closed tooth outlines, crown up, at the origin, of a tooth's proportions
    for (int s = 1; s <= 6; ++s) {
        const QPainterPath p = toothStencil(s);
        ASSERT_FALSE(p.isEmpty()) << s;
        const QRectF b = p.boundingRect();
        EXPECT_NEAR(b.left(), 0, 1e-9) << s;
        EXPECT_NEAR(b.top(), 0, 1e-9) << s;
        EXPECT_GT(b.height(), b.width()) << s;
        EXPECT_EQ(p.elementAt(0).x, p.elementAt(p.elementCount() - 1).x) << s << " is closed";
        for (int t = 1; t < s; ++t)
            EXPECT_NE(toothStencil(t), p) << s << " and " << t;
    }
    // a tile shows its tooth in red on dark cyan, the text tile a green T
    const QImage tooth = paletteTile(1);
    EXPECT_EQ(tooth.size(), QSize(32, 32));
    EXPECT_EQ(tooth.pixelColor(0, 0), QColor(0, 128, 128));
    bool red = false, green = false;
    const QImage text = paletteTile(10);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            red |= tooth.pixelColor(x, y).red() > 200 && tooth.pixelColor(x, y).green() < 80;
            green |= text.pixelColor(x, y).green() > 200 && text.pixelColor(x, y).red() < 80;
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(green);
}

TEST(DrawingRulesTest, APrintedDrawingIsFourInchesWideHalfAnInchInUnlessThePageIsShort)
{
    const QRectF letter72(0, 0, 612, 792);
    const QRectF letter600(0, 0, 5100, 6600);
    const struct {
        const char* what;
        QRectF extent;
        double dpi;
        QRectF paper, page;
        QPointF origin;
        double scale;
    } cases[] = {
        {"quarter-inch printer margins", {0, 0, 402, 300}, 72, letter72, {18, 18, 576, 756}, {18, 18}, 288.0 / 402},
        {"printer margins beyond half an inch", {0, 0, 402, 300}, 72, letter72, {54, 54, 504, 684}, {0, 0},
         288.0 / 402},
        {"a tall drawing fits the page left below the corner", {0, 0, 100, 2000}, 72, letter72,
         {18, 18, 576, 756}, {18, 18}, 738.0 / 2000},
        {"a fine printer", {0, 0, 400, 300}, 600, letter600, {0, 0, 5100, 6600}, {300, 300}, 6},
    };
    for (const auto& c : cases) {
        const DrawingPrintPlacement at = drawingPrintPlacement(c.extent, c.dpi, c.paper, c.page);
        EXPECT_NEAR(at.origin.x(), c.origin.x(), 1e-9) << c.what;
        EXPECT_NEAR(at.origin.y(), c.origin.y(), 1e-9) << c.what;
        EXPECT_NEAR(at.scale, c.scale, 1e-9) << c.what;
    }
}

// ------------------------------------------------------------------------------ objects

TEST(CanvasDrawingTest, ObjectsAreNumberedFromElevenAndTakeThePen)
{
    CanvasDrawing d;
    EXPECT_LT(d.currentNumber(), CanvasDrawing::kFirstNumber);
    d.setPen(Qt::blue, 3);
    const int line = d.addLine({0, 0}, {10, 0});
    const int rect = d.addRectangle(QRectF(QPointF(30, 20), QPointF(10, 5)));  // drawn right to left
    const int curve = d.addBezier({0, 0}, {5, 10}, {15, 10}, {20, 0});
    const int text = d.addText({40, 40}, "Text");
    EXPECT_EQ(line, 11);
    EXPECT_EQ(rect, 12);
    EXPECT_EQ(curve, 13);
    EXPECT_EQ(text, 14);
    EXPECT_EQ(d.currentNumber(), 14);
    for (int n : {line, rect, curve, text}) {
        EXPECT_EQ(d.item(n)->colour, QColor(Qt::blue)) << n;
    }
    EXPECT_EQ(d.item(line)->width, 3);
    EXPECT_EQ(d.item(rect)->path.boundingRect(), QRectF(10, 5, 20, 15));
    EXPECT_EQ(d.item(text)->text, "Text");
    EXPECT_EQ(d.item(text)->box.topLeft(), QPointF(40, 40));
    // a stencil keeps its own colour and thickness
    const int tooth = d.addOutline(toothStencil(1), Qt::red, 1);
    EXPECT_EQ(d.item(tooth)->colour, QColor(Qt::red));
    EXPECT_EQ(d.item(tooth)->width, 1);
    d.clear();
    EXPECT_TRUE(d.isEmpty());
    EXPECT_LT(d.currentNumber(), CanvasDrawing::kFirstNumber);
}

TEST(CanvasDrawingTest, SelectMoveRotateDuplicateAndDelete)
{
    CanvasDrawing d;
    d.setPen(Qt::red, 0);  // width 0: the bounds are the line's own
    const int a = d.addLine({0, 0}, {10, 0});
    const int b = d.addLine({100, 100}, {110, 100});
    // a click near a line takes it, one far from both takes nothing
    EXPECT_EQ(d.objectAt({5, 2}), a);
    EXPECT_EQ(d.objectAt({50, 50}), 0);

    d.select(a);
    EXPECT_EQ(d.selection(), QList<int>{a});
    d.moveSelection({5, 7});
    expectNear(pointsOf(d.item(a)->path)[0], {5, 7}, "moved start");
    expectNear(pointsOf(d.item(b)->path)[0], {100, 100}, "the other stays");

    // a quarter turn, clockwise on the screen, about the selection's centre (10, 7)
    d.rotateSelection(90);
    expectNear(pointsOf(d.item(a)->path)[0], {10, 2}, "turned start");
    expectNear(pointsOf(d.item(a)->path)[1], {10, 12}, "turned end");

    // the red copy for the simulation: the original turns blue, its copy lies 10 right and down
    const QList<int> copies = d.duplicateSelection(Qt::blue, Qt::red, {10, 10});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(d.item(a)->colour, QColor(Qt::blue));
    EXPECT_EQ(d.item(copies[0])->colour, QColor(Qt::red));
    expectNear(pointsOf(d.item(copies[0])->path)[0], {20, 12}, "copy start");
    EXPECT_EQ(d.selection(), copies);
    EXPECT_EQ(d.currentNumber(), copies[0]);

    // the selection within a rubber band, then deleted
    d.selectWithin(QRectF(95, 95, 20, 10));
    EXPECT_EQ(d.selection(), QList<int>{b});
    EXPECT_EQ(d.deleteSelection(), 1);
    EXPECT_EQ(d.item(b), nullptr);
    EXPECT_TRUE(d.deleteObject(a));
    EXPECT_FALSE(d.deleteObject(a));
    EXPECT_EQ(d.items().size(), 1u);
}

TEST(CanvasDrawingTest, TextsAndPicturesTurnAboutTheSelectionAndKeepTheirBoxes)
{
    CanvasDrawing d;
    const int t = d.addText({0, 0}, "Text");
    const QSizeF size = d.item(t)->box.size();
    d.select(t);
    d.rotateSelection(90);
    EXPECT_DOUBLE_EQ(d.item(t)->angle, 90);
    EXPECT_EQ(d.item(t)->box.size(), size);
    // turned a quarter, the text's bounds are its box on its side
    EXPECT_NEAR(d.item(t)->bounds().width(), size.height(), 1e-6);
    EXPECT_NEAR(d.item(t)->bounds().height(), size.width(), 1e-6);
}

TEST(CanvasDrawingTest, SetColorThicknessGoesToTheSelectionOnly)
{
    CanvasDrawing d;
    const int a = d.addLine({0, 0}, {10, 0});
    const int b = d.addLine({0, 20}, {10, 20});
    d.select(b);
    d.setPen(QColor(0, 128, 0), 2);
    d.styleSelection();
    EXPECT_EQ(d.item(a)->colour, QColor(Qt::red));
    EXPECT_EQ(d.item(a)->width, 1);
    EXPECT_EQ(d.item(b)->colour, QColor(0, 128, 0));
    EXPECT_EQ(d.item(b)->width, 2);
}

TEST(CanvasDrawingTest, RemoveRxTakesTheSelectedPictureElseTheCanvasPicture)
{
    CanvasDrawing d;
    d.setPicture(filledPicture(40, 30, Qt::gray));
    const int line = d.addLine({0, 0}, {10, 0});
    ASSERT_TRUE(d.addPicture(filledPicture(5, 5, Qt::green)));
    const int laid = d.currentNumber();
    // the selected picture goes, the canvas's picture stays
    d.select(laid);
    EXPECT_EQ(d.removeRadiograph(), 1);
    EXPECT_EQ(d.item(laid), nullptr);
    EXPECT_TRUE(d.hasPicture());
    // nothing selected: the canvas's own picture goes, the drawing stays
    d.clearSelection();
    EXPECT_EQ(d.removeRadiograph(), 1);
    EXPECT_FALSE(d.hasPicture());
    EXPECT_NE(d.item(line), nullptr);
    // a new canvas picture replaces the old, under everything
    d.setPicture(filledPicture(40, 30, Qt::gray));
    d.setPicture(filledPicture(60, 50, Qt::gray));
    ASSERT_EQ(d.items().size(), 2u);
    EXPECT_TRUE(d.items().front().background);
    EXPECT_EQ(d.items().front().box.size(), QSizeF(60, 50));
}

// ------------------------------------------------------------------------------ stored form

TEST(CanvasDrawingTest, StoredSvgReadsBackAsTheSameObjects)
{
    CanvasDrawing d;
    d.setPicture(filledPicture(120, 90, QColor(10, 20, 30)));
    d.setPen(QColor(0, 0, 255), 2);
    d.addLine({1.5, 2.25}, {80, 40});
    d.setPen(QColor(0, 128, 0), 0);
    d.addRectangle(QRectF(10, 10, 30, 20));
    d.addBezier({0, 60}, {20, 30}, {40, 90}, {70, 60});
    d.addOutline(toothStencil(5), Qt::red, 1);
    const int text = d.addText({50, 50}, "Overjet 3 & <4>");
    d.select(text);
    d.rotateSelection(30);
    d.clearSelection();

    const QByteArray svg = d.toSvg();
    CanvasDrawing back;
    ASSERT_TRUE(back.addDrawing(svg));
    ASSERT_EQ(back.items().size(), d.items().size());
    for (size_t i = 0; i < d.items().size(); ++i) {
        const DrawingItem& was = d.items()[i];
        const DrawingItem& is = back.items()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(is.kind, was.kind);
        EXPECT_EQ(is.colour, was.colour);
        EXPECT_EQ(is.width, was.width);
        EXPECT_NEAR(is.angle, was.angle, 1e-9);
        EXPECT_EQ(is.text, was.text);
        EXPECT_NEAR(is.box.x(), was.box.x(), 1e-9);
        EXPECT_NEAR(is.box.y(), was.box.y(), 1e-9);
        EXPECT_NEAR(is.box.width(), was.box.width(), 1e-9);
        const auto pw = pointsOf(was.path), pi = pointsOf(is.path);
        ASSERT_EQ(pi.size(), pw.size());
        for (size_t k = 0; k < pw.size(); ++k)
            expectNear(pi[k], pw[k], "path point");
        for (int k = 0; k < was.path.elementCount(); ++k)
            EXPECT_EQ(is.path.elementAt(k).type, was.path.elementAt(k).type);
        if (was.kind == DrawingItem::Kind::Picture) {
            EXPECT_EQ(is.picture.convertToFormat(QImage::Format_RGB32), was.picture.convertToFormat(QImage::Format_RGB32));
        }
    }
    // laid over a drawing that is there, the objects come on top and are numbered on
    CanvasDrawing over;
    over.addLine({0, 0}, {5, 5});
    ASSERT_TRUE(over.addDrawing(svg));
    EXPECT_EQ(over.items().size(), d.items().size() + 1);
    EXPECT_EQ(over.currentNumber(), over.items().back().number);
}

namespace {

// One object of each kind the editor makes, some turned, as the drawing to lay again.
struct OneObject {
    const char* name;
    std::function<void(CanvasDrawing&)> add;
};

std::vector<OneObject> everyKind()
{
    return {
        {"line", [](CanvasDrawing& d) { d.addLine({1.5, 2.25}, {80, 40}); }},
        {"rectangle", [](CanvasDrawing& d) { d.addRectangle(QRectF(10, 10, 30.5, 20)); }},
        {"curve", [](CanvasDrawing& d) { d.addBezier({0, 60}, {20, 30}, {40, 90}, {70, 60}); }},
        {"tooth outline", [](CanvasDrawing& d) { d.addOutline(toothStencil(5), d.penColour(), 1); }},
        {"text", [](CanvasDrawing& d) { d.addText({50, 50}, "Overjet 3 & <4>"); }},
        {"turned text",
         [](CanvasDrawing& d) {
             d.select(d.addText({50, 50}, "Overbite"));
             d.rotateSelection(30);
             d.clearSelection();
         }},
        {"picture", [](CanvasDrawing& d) { d.addPicture(filledPicture(40, 30, QColor(10, 20, 30))); }},
        {"canvas picture", [](CanvasDrawing& d) { d.setPicture(filledPicture(40, 30, QColor(10, 20, 30))); }},
        {"turned picture",
         [](CanvasDrawing& d) {
             d.addPicture(filledPicture(40, 30, QColor(200, 20, 30)));
             d.select(d.currentNumber());
             d.rotateSelection(45);
             d.clearSelection();
         }},
    };
}

// A stored drawing laid over the drawing `onto` makes, by both roads a stored drawing takes: read
// there (addDrawing), or read away from it and placed (addObjects). How many objects each added.
std::pair<int, int> laidOver(const std::function<void(CanvasDrawing&)>& onto, const QByteArray& stored)
{
    CanvasDrawing read, placed;
    onto(read);
    onto(placed);
    const size_t before = read.items().size();
    EXPECT_TRUE(read.addDrawing(stored));
    std::vector<DrawingItem> objects;
    EXPECT_TRUE(readDrawingSvg(stored, &objects));
    EXPECT_TRUE(placed.addObjects(objects));
    return {int(read.items().size() - before), int(placed.items().size() - before)};
}

}  // namespace

// A stored drawing laid over a drawing never lays an object over one stored alike at the same
// place, whatever its kind: the drawing it was stored from is left as it is (no change told). One
// that differs in anything its stored form keeps is laid; copies the stored drawing holds of one
// object stay copies, each object the drawing holds standing for one of them.
TEST(CanvasDrawingTest, ALoadLaysNoObjectOverOneStoredAlike)
{
    for (const OneObject& o : everyKind()) {
        SCOPED_TRACE(o.name);
        CanvasDrawing d;
        d.setPen(QColor(0, 0, 255), 2);
        o.add(d);
        ASSERT_EQ(d.items().size(), 1u);
        const QByteArray svg = d.toSvg();
        int changes = 0;
        QObject::connect(&d, &CanvasDrawing::changed, [&changes] { ++changes; });
        EXPECT_TRUE(d.addDrawing(svg));
        std::vector<DrawingItem> objects;
        ASSERT_TRUE(readDrawingSvg(svg, &objects));
        EXPECT_TRUE(d.addObjects(objects));
        EXPECT_EQ(d.items().size(), 1u);
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(d.toSvg(), svg);
        EXPECT_TRUE(d.holdsExactly(objects));

        // held apart from what it was stored with: another object beside it changes nothing
        const auto withOther = [&o](CanvasDrawing& c) {
            c.setPen(QColor(0, 0, 255), 2);
            c.addLine({200, 200}, {210, 230});
            o.add(c);
        };
        EXPECT_EQ(laidOver(withOther, svg), std::make_pair(0, 0));

        // the same object in another colour or half a unit away is laid
        const auto otherColour = [&o](CanvasDrawing& c) {
            c.setPen(QColor(0, 0, 254), 2);
            o.add(c);
        };
        const auto moved = [&o](CanvasDrawing& c) {
            c.setPen(QColor(0, 0, 255), 2);
            o.add(c);
            c.moveObject(c.items().back().number, {0, 0.5});
        };
        // (a picture has no colour of its own: the pen's is not stored with it)
        const bool picture = d.items()[0].kind == DrawingItem::Kind::Picture;
        EXPECT_EQ(laidOver(otherColour, svg), picture ? std::make_pair(0, 0) : std::make_pair(1, 1));
        EXPECT_EQ(laidOver(moved, svg), std::make_pair(1, 1));
    }

    // each stored thing counts: thickness, words, pixels, the turn
    CanvasDrawing thick, words, pixels, turn;
    thick.setPen(Qt::red, 1);
    thick.addLine({0, 0}, {50, 50});
    words.addText({5, 5}, "Class II");
    pixels.addPicture(filledPicture(20, 20, Qt::blue));
    turn.addPicture(filledPicture(20, 20, Qt::blue));
    turn.select(turn.currentNumber());
    turn.rotateSelection(90);
    const auto over = [](CanvasDrawing& held, const std::function<void(CanvasDrawing&)>& stored) {
        CanvasDrawing s;
        stored(s);
        const size_t before = held.items().size();
        EXPECT_TRUE(held.addDrawing(s.toSvg()));
        return held.items().size() - before;
    };
    EXPECT_EQ(over(thick, [](CanvasDrawing& s) {
                  s.setPen(Qt::red, 0);
                  s.addLine({0, 0}, {50, 50});
              }),
              1u);
    EXPECT_EQ(over(words, [](CanvasDrawing& s) { s.addText({5, 5}, "Class III"); }), 1u);
    EXPECT_EQ(over(pixels, [](CanvasDrawing& s) {
                  QImage p = filledPicture(20, 20, Qt::blue);
                  p.setPixelColor(19, 19, Qt::red);
                  s.addPicture(p);
              }),
              1u);
    EXPECT_EQ(over(turn, [](CanvasDrawing& s) { s.addPicture(filledPicture(20, 20, Qt::blue)); }), 1u);

    // a picture held in another format than the one it is read back in is still the same picture
    CanvasDrawing premultiplied;
    premultiplied.addPicture(filledPicture(20, 20, QColor(10, 200, 30)).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    EXPECT_EQ(over(premultiplied, [](CanvasDrawing& s) { s.addPicture(filledPicture(20, 20, QColor(10, 200, 30))); }),
              0u);

    // two copies stored of one line, and a text: each line held takes the place of one stored
    // copy (held 0, 1, 2, 3 times: 2, 1, 0, 0 copies laid), the text laid where none is held
    CanvasDrawing copies;
    copies.addLine({0, 0}, {30, 30});
    copies.addLine({0, 0}, {30, 30});
    copies.addText({5, 40}, "T");
    const QByteArray twice = copies.toSvg();
    const std::pair<int, int> laid[] = {{3, 3}, {2, 2}, {1, 1}, {1, 1}};
    for (int held = 0; held <= 3; ++held) {
        SCOPED_TRACE(held);
        const auto lines = [held](CanvasDrawing& c) {
            for (int i = 0; i < held; ++i)
                c.addLine({0, 0}, {30, 30});
        };
        EXPECT_EQ(laidOver(lines, twice), laid[held]);
    }
    EXPECT_EQ(laidOver([&](CanvasDrawing& c) { c.addDrawing(twice); }, twice), std::make_pair(0, 0));
}

TEST(CanvasDrawingTest, StoredSvgIsAPictureOtherReadersShow)
{
    CanvasDrawing d;
    d.setPen(Qt::red, 3);
    d.addLine({10, 50}, {190, 50});
    d.addRectangle(QRectF(150, 80, 40, 20));
    QByteArray svg = d.toSvg();
    QBuffer buf(&svg);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    reader.setDecideFormatFromContent(true);
    const QImage shown = reader.read();
    ASSERT_FALSE(shown.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(shown.size(), QSize(192, 102));  // to the rectangle's edge and half its line
    const QColor onLine = shown.pixelColor(100, 50);
    EXPECT_GT(onLine.red(), 200);
    EXPECT_LT(onLine.green(), 60);
    EXPECT_EQ(shown.pixelColor(100, 20), QColor(Qt::white));
}

TEST(CanvasDrawingTest, BytesThatAreNoDrawingOfOursAddNothing)
{
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("not a picture at all"),
        QByteArray("<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"5\" height=\"5\">"
                   "<path d=\"M 0 0 L 5 5\" stroke=\"red\"/></svg>"),  // a foreign SVG: a picture, for the caller
        QByteArray("<svg class=\"quendra-drawing\"><path class=\"line\" d=\"M 0 0 Q 1 1 2 2\" stroke=\"#ff0000\"/></svg>"),
        QByteArray("<svg class=\"quendra-drawing\"><path class=\"line\" d=\"M 0 0 L 1e999 2\" stroke=\"#ff0000\"/></svg>"),
        QByteArray("<svg class=\"quendra-drawing\"><path class=\"line\" d=\"M 0 0 L 1 1\" stroke=\"#ff0000\"/>"),
        // sizes no drawing of ours has, which would make its rendering allocate without end
        QByteArray("<svg class=\"quendra-drawing\"><path class=\"line\" d=\"M 0 0 L 1000000000 2\" stroke=\"#ff0000\"/></svg>"),
        QByteArray("<svg class=\"quendra-drawing\"><text class=\"text\" x=\"0\" data-top=\"0\" font-size=\"90000\" "
                   "fill=\"#ff0000\">T</text></svg>"),
    };
    for (const QByteArray& bytes : cases) {
        CanvasDrawing d;
        d.addLine({0, 0}, {1, 1});
        EXPECT_FALSE(d.addDrawing(bytes)) << bytes.constData();
        EXPECT_EQ(d.items().size(), 1u) << bytes.constData();
    }
}

// A turn that is no number ("nan", "inf") leaves a text or picture with no bounds to check or to
// draw: such bytes are no drawing of ours, while the same drawing with a real turn reads.
TEST(CanvasDrawingTest, ATurnThatIsNoNumberIsRefused)
{
    CanvasDrawing text;
    text.select(text.addText({20, 20}, "Molar"));
    text.rotateSelection(30);
    CanvasDrawing picture;
    ASSERT_TRUE(picture.addPicture(filledPicture(4, 3, Qt::blue)));
    picture.select(picture.currentNumber());
    picture.rotateSelection(30);
    for (const CanvasDrawing* stored : {&text, &picture}) {
        const QByteArray svg = stored->toSvg();
        ASSERT_TRUE(svg.contains("rotate(30 ")) << svg.constData();
        std::vector<DrawingItem> read;
        ASSERT_TRUE(readDrawingSvg(svg, &read)) << svg.constData();
        for (const char* angle : {"nan", "NaN", "inf", "-inf"}) {
            QByteArray bad = svg;
            bad.replace("rotate(30 ", QByteArray("rotate(") + angle + " ");
            CanvasDrawing d;
            d.addLine({0, 0}, {1, 1});
            EXPECT_FALSE(d.addDrawing(bad)) << bad.constData();
            EXPECT_EQ(d.items().size(), 1u) << angle;
        }
    }
}

// The pictures of a drawing share the budget its stored form is read back with, each counted as
// opening its PNG costs: 4 bytes a pixel, 12 for 16-bit channels (the decoded 8 and the copy of 4
// made beside it). Under a cap of 100,000: 100 x 100 and 100 x 150 take 40,000 + 60,000, exactly
// the cap, and one more pixel is refused; what is held is stored and reads back, but not beside a
// picture already there.
TEST(CanvasDrawingTest, ADrawingsPicturesShareTheBudgetItIsReadBackWith)
{
    const struct {
        QImage::Format format;
        qint64 cost;  // 10 x 20 pixels
    } costs[] = {{QImage::Format_RGB32, 800},     {QImage::Format_ARGB32, 800},
                 {QImage::Format_Indexed8, 800},  {QImage::Format_Grayscale8, 800},
                 {QImage::Format_RGBA64, 2400},   {QImage::Format_Grayscale16, 800}};
    for (const auto& c : costs)
        EXPECT_EQ(pictureCost(QImage(10, 20, c.format)), c.cost) << int(c.format);

    const qint64 before = quendra::imaging::maxPictureBytes();
    struct Restore {
        qint64 cap;
        ~Restore() { quendra::imaging::setMaxPictureBytes(cap); }
    } restore{before};
    quendra::imaging::setMaxPictureBytes(100'000);
    CanvasDrawing d;
    ASSERT_TRUE(d.setPicture(filledPicture(100, 100, Qt::gray)));
    ASSERT_TRUE(d.addPicture(filledPicture(100, 150, Qt::blue)));
    const int picture = d.currentNumber();
    EXPECT_EQ(d.picturesCost(), 100'000);
    EXPECT_FALSE(d.addPicture(filledPicture(1, 1, Qt::red)));
    // the canvas's picture takes the place of the one there
    EXPECT_TRUE(d.setPicture(filledPicture(100, 100, Qt::green)));
    EXPECT_FALSE(d.setPicture(filledPicture(101, 100, Qt::red)));
    EXPECT_EQ(d.items().front().picture.pixelColor(0, 0), QColor(Qt::green));
    // a copied picture is stored, and read back, as a picture of its own
    d.select(picture);
    EXPECT_FALSE(d.selectionCopyFits());
    EXPECT_TRUE(d.duplicateSelection(Qt::blue, Qt::red, {10, 10}).isEmpty());
    EXPECT_EQ(d.items().size(), 2u);
    EXPECT_EQ(d.picturesCost(), 100'000);

    const QByteArray svg = d.toSvg();
    CanvasDrawing back;
    EXPECT_EQ(back.addDrawing(svg).status, DrawingRead::Read);
    EXPECT_EQ(back.items().size(), 2u);
    CanvasDrawing over;
    ASSERT_TRUE(over.addPicture(filledPicture(1, 1, Qt::red)));
    EXPECT_EQ(over.addDrawing(svg).status, DrawingRead::TooLarge);
    EXPECT_EQ(over.items().size(), 1u);

    // 16-bit channels: 90 x 90 takes 97,200 and reads back; 95 x 95 (108,300) is refused, though
    // at 4 bytes a pixel it would seem to take 36,100
    QImage deep(90, 90, QImage::Format_RGBA64);
    deep.fill(QColor(10, 200, 30));
    CanvasDrawing fine;
    ASSERT_TRUE(fine.addPicture(deep));
    CanvasDrawing deepBack;
    EXPECT_EQ(deepBack.addDrawing(fine.toSvg()).status, DrawingRead::Read);
    QImage deeper(95, 95, QImage::Format_RGBA64);
    deeper.fill(QColor(10, 200, 30));
    EXPECT_FALSE(CanvasDrawing().addPicture(deeper));

    // why a drawing is not read: another picture is for the caller, a drawing of ours is damaged
    EXPECT_EQ(CanvasDrawing().addDrawing("<svg xmlns=\"http://www.w3.org/2000/svg\"/>").status, DrawingRead::NotADrawing);
    EXPECT_EQ(CanvasDrawing().addDrawing("<svg class=\"quendra-drawing\"><path class=\"line\" d=\"M 0 0 Q 1 1\" "
                                         "stroke=\"#ff0000\"/></svg>")
                  .status,
              DrawingRead::Damaged);
}

// ------------------------------------------------------------------------------ metafile

TEST(CanvasDrawingTest, TheMetafileHasAValidHeaderAndRecordsThatParseBack)
{
    CanvasDrawing d;
    d.setPicture(filledPicture(96, 48, QColor(0, 0, 255)));
    d.setPen(QColor(0xFF, 0, 0), 2);
    d.addLine({0, 0}, {30, 0});
    d.setPen(QColor(0, 0x80, 0), 1);
    d.addBezier({0, 60}, {20, 30}, {40, 90}, {70, 60});
    d.addText({10, 20}, "Text");

    const EmfFile emf = readEmf(d.toEmf());
    ASSERT_TRUE(emf.valid) << emf.fault.toStdString();
    const EmfRecord& header = emf.records.front();
    // the bounds in device pixels, the frame in hundredths of a millimetre at 96 dpi
    const QRectF extent = d.extent();
    EXPECT_EQ(header.i32(8), 0);
    EXPECT_EQ(header.i32(16), int(extent.right()) - 1);  // inclusive
    EXPECT_EQ(header.i32(32), qRound(extent.right() * 2540 / 96));
    EXPECT_EQ(header.u32(44), 0x00010000u);

    // each line has its pen: red 2, then green 1 (COLORREF 0x00BBGGRR)
    const auto pens = emf.ofType(kCreatePen);
    ASSERT_EQ(pens.size(), 2u);
    EXPECT_EQ(pens[0]->u32(24), 0x000000FFu);
    EXPECT_EQ(pens[0]->i32(16), 2);
    EXPECT_EQ(pens[1]->u32(24), 0x00008000u);

    // the straight line is one Bézier piece with its control points on it
    const auto curves = emf.ofType(kPolyBezier);
    ASSERT_EQ(curves.size(), 2u);
    ASSERT_EQ(curves[0]->u32(24), 4u);
    const QPoint line[] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(QPoint(curves[0]->i32(28 + 8 * k), curves[0]->i32(32 + 8 * k)), line[k]) << k;
    const QPoint curve[] = {{0, 60}, {20, 30}, {40, 90}, {70, 60}};
    ASSERT_EQ(curves[1]->u32(24), 4u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(QPoint(curves[1]->i32(28 + 8 * k), curves[1]->i32(32 + 8 * k)), curve[k]) << k;
    // each record's bounds (inclusive, from offset 8) hold its whole curve, a pixel or two of pen
    // beyond its control points: the line 0..30 x 0 with its pen of 2, the curve 0..70 x 30..90
    const QRect hulls[] = {QRect(QPoint(0, 0), QPoint(30, 0)), QRect(QPoint(0, 30), QPoint(70, 90))};
    for (int c = 0; c < 2; ++c) {
        const QRect written(QPoint(curves[c]->i32(8), curves[c]->i32(12)),
                            QPoint(curves[c]->i32(16), curves[c]->i32(20)));
        const QRect& hull = hulls[c];
        EXPECT_TRUE(written.contains(hull)) << c;
        EXPECT_TRUE(hull.adjusted(-2, -2, 2, 2).contains(written)) << c;
    }

    // the text with its font
    const auto fonts = emf.ofType(kCreateFont);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(fonts[0]->body.constData() + 40), 5), "Arial");
    const auto texts = emf.ofType(kExtTextOutW);
    ASSERT_EQ(texts.size(), 1u);
    const EmfRecord& t = *texts[0];
    EXPECT_EQ(QPoint(t.i32(36), t.i32(40)), QPoint(10, 20));
    const quint32 chars = t.u32(44);
    const quint32 offString = t.u32(48);
    ASSERT_EQ(chars, 4u);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(t.body.constData() + offString), chars), "Text");

    // the picture: a 96 x 48 bitmap of 24 bits, bottom-up, blue
    const auto bitmaps = emf.ofType(kStretchDiBits);
    ASSERT_EQ(bitmaps.size(), 1u);
    const EmfRecord& bmp = *bitmaps[0];
    EXPECT_EQ(bmp.i32(40), 96);
    EXPECT_EQ(bmp.i32(44), 48);
    const quint32 offBmi = bmp.u32(48), offBits = bmp.u32(56), cbBits = bmp.u32(60);
    EXPECT_EQ(bmp.i32(offBmi + 4), 96);
    EXPECT_EQ(bmp.i32(offBmi + 8), 48);
    EXPECT_EQ(qFromLittleEndian<quint16>(bmp.body.constData() + offBmi + 14), 24);
    EXPECT_EQ(cbBits, 96u * 3 * 48);
    EXPECT_EQ(quint8(bmp.body[offBits]), 255);  // blue first in a pixel
    EXPECT_EQ(quint8(bmp.body[offBits + 2]), 0);
}
