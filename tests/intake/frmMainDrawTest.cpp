// The image window's Draw menu: the settings its entries give and the check marks that show
// them, the mouse tools drawing into the picture, the flood fill waiting for its click, the
// picture placed with the mouse, the example textures and the text dialog with its preview.
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "imaging/DrawCommands.h"
#include "imaging/core/DrawMenu.h"
#include "imaging/core/ExampleTextures.h"
#include "imaging/frmText.h"
#include "intake/frmMain.h"
#include "platform/DataFolder.h"
#include "platform/Forms.h"
#include "ImageWindowFixture.h"
#include "support/DialogScript.h"

using namespace quendra;

namespace {

// An opaque RGB32 picture of w by h pixels filled with one colour, white unless given; RGB32 keeps
// no alpha, so pixel() on it compares equal to the qRgb values the tests check against.
QImage plain(int w, int h, QRgb c = qRgb(255, 255, 255))
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Collects every (x, y) whose pixel differs between the two pictures. It walks a's size and reads
// b at the same place, so both pictures are expected to share a size. A set lets callers subtract
// an expected set both ways.
QSet<QPair<int, int>> changedPixels(const QImage& a, const QImage& b)
{
    QSet<QPair<int, int>> out;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                out.insert({x, y});
    return out;
}

// The leftmost column of a picture that holds a dark pixel; -1 when none.
int firstDarkColumn(const QImage& img, QRect area = {})
{
    // A default QRect is null, so leaving out the area searches the whole picture. Columns go left
    // to right and each column top to bottom, and the first pixel with qGray below 100 decides:
    // black (grey 0) counts, while the light grey 224 used as a text colour does not.
    if (area.isNull())
        area = img.rect();
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (qGray(img.pixel(x, y)) < 100)
                return x;
    return -1;
}

// Each test gets the image window through ImageWindowTest and scripts its dialogs ahead of time on
// dlg. The answers are taken in the order the code asks for them, and anything the window asks
// that was not scripted ends up in dlg->unexpected().
class frmMainDraw : public test::ImageWindowTest {
protected:
    // An unscripted dialog fails the test here, all of them joined by "; " in one message; the
    // check runs before the base TearDown.
    void TearDown() override
    {
        EXPECT_TRUE(dlg->unexpected().isEmpty()) << dlg->unexpected().join(QStringLiteral("; ")).toStdString();
        ImageWindowTest::TearDown();
    }
    // The window shown with a picture at zoom 1.
    frmMain& withPicture(const QImage& picture)
    {
        // The picture is imported before the window is shown, and the zoom is set to 1 afterwards
        // so view and image pixels share a scale. processEvents lets the shown window settle
        // before any test turns image coordinates into view points.
        frmMain& f = Forms::get<frmMain>();
        f.importPicture(picture);
        Forms::show(f);
        f.Imaging->setZoom(1.0);
        QCoreApplication::processEvents();
        return f;
    }
    static QPoint at(frmMain& f, int x, int y)
    {
        // The pixel's centre, x + 0.5, is carried to the view and floored, so the point lands
        // inside that pixel at any zoom; at zoom 2 with the picture's origin at view 0, pixel 10
        // maps to 21.
        const QPointF v = f.Imaging->imageToView(QPointF(x + 0.5, y + 0.5));
        return QPoint(int(std::floor(v.x())), int(std::floor(v.y())));
    }
    static void drag(frmMain& f, QPoint from, QPoint to)
    {
        // A drag is a left press, one move with LeftButton as the held button, and a release at
        // the end point; the move is built by hand so that its buttons field says the left button
        // is down.
        QWidget* vp = f.Imaging->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), vp->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         {});
        QCoreApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    }
    static void moveTo(frmMain& f, QPoint to)
    {
        QWidget* vp = f.Imaging->viewport();
        // A hover: the same kind of move with no button held.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), vp->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(vp, &move);
    }
    static int checkedIndex(const ControlArray<QAction>& entries)
    {
        // Gives the index of the one checked entry, -1 when none is checked and -2 as soon as a
        // second is found, so a test expecting one index fails when the check marks are not
        // exclusive.
        int found = -1;
        for (const auto& [i, a] : entries)
            if (a->isChecked()) {
                if (found >= 0)
                    return -2;  // more than one
                found = i;
            }
        return found;
    }
};

}  // namespace

TEST_F(frmMainDraw, TheMenuHoldsItsItemsAndIsEnabledWithAPicture)
{
    // Before any picture the Draw menu's own action is disabled, and importing one enables it.
    // Separators are listed as "-", so the whole caption order is checked at once, separators
    // included.
    frmMain& f = Forms::get<frmMain>();
    EXPECT_FALSE(f.mnuDrawMenu->menuAction()->isEnabled());
    f.importPicture(plain(10, 10));
    EXPECT_TRUE(f.mnuDrawMenu->menuAction()->isEnabled());
    QStringList captions;
    for (const auto& [i, a] : f.mnuDraw)
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions, (QStringList{"Setup", "-", "Freehand", "Line(s)", "Rectangle(s)", "Lines(s)", "Ellipse(s)",
                                     "FloodFill", "-", "Image...", "Text..."}));
}

TEST_F(frmMainDraw, OpacityItemsGiveTheDrawingAlphaAndMoveTheCheckMark)
{
    frmMain& f = withPicture(plain(10, 10));
    // (100 - 10 k) % of 255, rounded with halves to even
    const int alphas[] = {255, 230, 204, 178, 153, 128, 102, 76, 51, 26};
    // Item k gives (100 - 10k)% of 255: item 1 is 229.5, rounded to even 230; item 3 is 178.5,
    // rounded to 178. After each trigger only that item carries the check.
    for (int k = 0; k < 10; ++k) {
        f.mnuDrawOpacity[k]->trigger();
        EXPECT_EQ(qAlpha(f.doc().drawSettings().colour), alphas[k]) << f.mnuDrawOpacity[k]->text().toStdString();
        EXPECT_EQ(checkedIndex(f.mnuDrawOpacity), k);
    }
}

TEST_F(frmMainDraw, SettingsAndCheckMarksFollowTheRealDrawingState)
{
    frmMain& f = withPicture(plain(10, 10));
    // the window's own start: antialias 1, thickness 7, solid lines, no fill, opaque colour
    EXPECT_EQ(checkedIndex(f.mnuDrawAntialias), 1);
    EXPECT_EQ(checkedIndex(f.mnuDrawThickness), 6);
    EXPECT_EQ(f.mnuDrawThickness[6]->text(), QStringLiteral("7"));
    EXPECT_EQ(checkedIndex(f.mnuDrawLineStyle), 0);
    EXPECT_EQ(checkedIndex(f.mnuDrawFillStyle), 0);
    EXPECT_EQ(checkedIndex(f.mnuDrawOpacity), 0);
    // In the cases below line styles are offered only at thickness 1, so at the starting thickness
    // of 7 their submenu is disabled.
    EXPECT_FALSE(f.mnuDrawSetup[imaging::draw::LineStyle]->isEnabled());

    // One row per menu entry: which Setup submenu, the entry to trigger, a reader for the setting
    // it sets, the value expected, and whether the Line Style submenu should be enabled
    // afterwards.
    struct Case {
        int setupItem, index;
        std::function<int(const ops::DrawSettings&)> value;
        int expected;
        bool lineStyleEnabled;
    };
    const auto thickness = [](const ops::DrawSettings& s) { return s.thickness; };
    // Rows run in order and build on each other: the LineStyle row finds its submenu enabled only
    // because the row before it set thickness 1. Fill entries sit one below their value, entry 0
    // giving -1 (no fill) and entry 7 giving 6; antialias entries 0, 2 and 3 give 0, 10 and 100.
    const std::vector<Case> cases = {
        {imaging::draw::Antialias, 2, [](const ops::DrawSettings& s) { return s.antialias; }, 10, false},
        {imaging::draw::Antialias, 0, [](const ops::DrawSettings& s) { return s.antialias; }, 0, false},
        {imaging::draw::Antialias, 3, [](const ops::DrawSettings& s) { return s.antialias; }, 100, false},
        {imaging::draw::Thickness, 10, thickness, 15, false},
        {imaging::draw::Thickness, 0, thickness, 1, true},
        {imaging::draw::LineStyle, 3, [](const ops::DrawSettings& s) { return int(s.lineStyle); }, 3, true},
        {imaging::draw::Thickness, 13, thickness, 50, false},
        {imaging::draw::FillStyle, 0, [](const ops::DrawSettings& s) { return s.fillStyle; }, -1, false},
        {imaging::draw::FillStyle, 7, [](const ops::DrawSettings& s) { return s.fillStyle; }, 6, false},
    };
    for (const Case& c : cases) {
        // Any setup item that is not Antialias, Thickness or LineStyle falls through to the fill
        // style entries.
        ControlArray<QAction>& entries = c.setupItem == imaging::draw::Antialias   ? f.mnuDrawAntialias
                                         : c.setupItem == imaging::draw::Thickness ? f.mnuDrawThickness
                                         : c.setupItem == imaging::draw::LineStyle ? f.mnuDrawLineStyle
                                                                                   : f.mnuDrawFillStyle;
        entries[c.index]->trigger();
        EXPECT_EQ(c.value(f.doc().drawSettings()), c.expected) << entries[c.index]->text().toStdString();
        EXPECT_EQ(checkedIndex(entries), c.index);
        EXPECT_EQ(f.mnuDrawSetup[imaging::draw::LineStyle]->isEnabled(), c.lineStyleEnabled)
            << entries[c.index]->text().toStdString();
    }
    // a setting made elsewhere (a demonstration) shows when the menu opens
    f.doc().setDrawAlpha(100);
    // Emitting aboutToShow runs what the menu runs when it opens, without opening it.
    emit f.mnuDrawSetupMenu->aboutToShow();
    EXPECT_EQ(checkedIndex(f.mnuDrawOpacity), -1);
}

TEST_F(frmMainDraw, ARectangleDrawnWithTheMouseChangesExactlyItsOutline)
{
    frmMain& f = withPicture(plain(60, 40));
    f.mnuDrawThickness[2]->trigger();  // "3"
    f.mnuDraw[imaging::draw::Rectangle]->trigger();
    // Rectangle arms mouse tool 9; further down, Line, Lines, Ellipse and Freehand arm 7, 8, 10
    // and 11.
    EXPECT_EQ(f.Imaging->mouseTool(), 9);
    const QImage before = f.picture();
    drag(f, at(f, 10, 8), at(f, 20, 15));
    // a band of three pixels centred on the edge pixels from (10, 8) to (20, 15)
    QSet<QPair<int, int>> outline;
    // Edges at x 10 and 20 and y 8 and 15, each grown by one pixel on either side, give the box
    // 9..21 by 7..16. The untouched inside is 12..18 by 10..13, so 13 × 10 - 7 × 4 = 102 pixels
    // should change.
    for (int y = 7; y <= 16; ++y)
        for (int x = 9; x <= 21; ++x)
            if (!(x >= 12 && x <= 18 && y >= 10 && y <= 13))
                outline.insert({x, y});
    const auto got = changedPixels(before, f.picture());
    // Each unexpected or absent pixel is reported on its own, so a failure shows exactly where the
    // outline strays.
    for (const auto& p : got - outline)
        ADD_FAILURE() << "extra " << p.first << "," << p.second;
    for (const auto& p : outline - got)
        ADD_FAILURE() << "missing " << p.first << "," << p.second;
    // The corner itself is pure black, which is what the starting drawing colour gives.
    EXPECT_EQ(f.picture().pixel(10, 8), qRgb(0, 0, 0));
    EXPECT_EQ(f.doc().undoDescription(0), QStringLiteral("Rectangle"));
    // the tool stays armed for the next one
    EXPECT_EQ(f.Imaging->mouseTool(), 9);
}

TEST_F(frmMainDraw, TheOtherMouseToolsDrawWhereTheMouseWent)
{
    frmMain& f = withPicture(plain(60, 40));
    // Thickness 1 and antialias 0 keep strokes to hard single pixels, so every changed pixel can
    // be checked against the drag's box.
    f.mnuDrawThickness[0]->trigger();  // "1"
    f.mnuDrawAntialias[0]->trigger();  // hard edges
    struct Case {
        int item;
        int tool;
        QString undo;
        QPoint from, to;
    };
    const std::vector<Case> cases = {{imaging::draw::Line, 7, "Line", {5, 5}, {30, 20}},
                                     {imaging::draw::Ellipse, 10, "Ellipse", {5, 5}, {30, 20}},
                                     {imaging::draw::Freehand, 11, "Freehand", {30, 5}, {5, 20}}};
    for (const Case& c : cases) {
        f.mnuDraw[c.item]->trigger();
        EXPECT_EQ(f.Imaging->mouseTool(), c.tool);
        // Each case compares with the picture as it stood just before it, so earlier strokes don't
        // count as its changes.
        const QImage before = f.picture();
        drag(f, at(f, c.from.x(), c.from.y()), at(f, c.to.x(), c.to.y()));
        EXPECT_EQ(f.doc().undoDescription(0), c.undo);
        const auto changed = changedPixels(before, f.picture());
        EXPECT_FALSE(changed.isEmpty()) << c.undo.toStdString();
        // The ellipse is exempt from the start-pixel check: an ellipse inside the box from (5, 5)
        // to (30, 20) does not reach the box's corner.
        EXPECT_TRUE(changed.contains({c.from.x(), c.from.y()}) || c.tool == 10) << c.undo.toStdString();
        // A QRect built from two points includes both, so the box spans x 5..30 and y 5..20; the
        // freehand stroke from (30, 5) to (5, 20) has the same box.
        for (const auto& p : changed)
            EXPECT_TRUE(QRect(QPoint(5, 5), QPoint(30, 20)).contains(p.first, p.second)) << c.undo.toStdString();
    }
    // Lines: each click a corner, a double click draws them all as one step
    f.mnuDraw[imaging::draw::Lines]->trigger();
    EXPECT_EQ(f.Imaging->mouseTool(), 8);
    // Two single clicks only add corners and leave the undo count alone, and the double click at
    // (55, 30) ends the polyline as one step. (47, 5) lies on the segment from (40, 5) to (55, 5),
    // and (55, 20) on the one from (55, 5) to (55, 30).
    const int steps = f.doc().undoCount();
    QWidget* vp = f.Imaging->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, at(f, 40, 5));
    QTest::mouseClick(vp, Qt::LeftButton, {}, at(f, 55, 5));
    EXPECT_EQ(f.doc().undoCount(), steps);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, at(f, 55, 30));
    EXPECT_EQ(f.doc().undoCount(), steps + 1);
    EXPECT_EQ(f.doc().undoDescription(0), QStringLiteral("Lines"));
    EXPECT_EQ(f.picture().pixel(47, 5), qRgb(0, 0, 0));
    EXPECT_EQ(f.picture().pixel(55, 20), qRgb(0, 0, 0));
}

TEST_F(frmMainDraw, FloodFillWaitsForTheClickAndFillsOneRegionOnly)
{
    QImage two = plain(40, 20);
    // A black column at x 20 cuts the picture into a left region of x 0..19 and a right one of x
    // 21..39.
    for (int y = 0; y < 20; ++y)
        two.setPixel(20, y, qRgb(0, 0, 0));
    frmMain& f = withPicture(two);
    // Opacity entry 0 is full alpha and qRgb gives an opaque colour, so filled pixels compare
    // equal to qRgb(0, 200, 0).
    f.mnuDrawOpacity[0]->trigger();
    f.doc().setDrawColour(qRgb(0, 200, 0));
    dlg->answerMsgBox(MsgResult::Yes).answerInput(QString());  // surface fill, an empty OK: 0
    f.mnuDraw[imaging::draw::FloodFill]->trigger();
    // Exactly two dialogs come before the fill waits: the surface question, then the tolerance
    // with "0" offered.
    ASSERT_EQ(dlg->calls().size(), 2u);
    EXPECT_EQ(dlg->calls()[0].text, QStringLiteral("Do you want this to be a Surface Fill?"));
    EXPECT_EQ(dlg->calls()[0].title, QStringLiteral("Flood Fill"));
    EXPECT_EQ(dlg->calls()[1].title, QStringLiteral("FloodFill Tolerance"));
    EXPECT_EQ(dlg->calls()[1].defaultText, QStringLiteral("0"));
    EXPECT_TRUE(f.floodFillPending());
    EXPECT_EQ(f.Imaging->mouseTool(), 0);
    // The click comes after a hover to the same view point, as it would with a real mouse.
    moveTo(f, at(f, 5, 5));
    QTest::mouseClick(f.Imaging->viewport(), Qt::LeftButton, {}, at(f, 5, 5));  // no Effects menu pops up
    EXPECT_FALSE(f.floodFillPending());
    // Only the 20 columns left of the black one, over all 20 rows, may turn green: 20 × 20 = 400.
    int green = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            green += f.picture().pixel(x, y) == qRgb(0, 200, 0);
    EXPECT_EQ(green, 20 * 20);  // the left half; the column and the right half stay
    EXPECT_EQ(f.picture().pixel(30, 10), qRgb(255, 255, 255));
    EXPECT_EQ(f.doc().undoDescription(0), QStringLiteral("Flood Fill"));
}

TEST_F(frmMainDraw, FloodFillToleranceAnswersAndCancel)
{
    // the answer's leading number made whole and held within 0..100; empty is 0
    const std::pair<const char*, int> cases[] = {{"150", 100}, {"-5", 0}, {"", 0}, {"12.5", 12}, {"13.5", 14},
                                                 {"abc", 0},   {"1e9", 100}};
    // Halves go to the even whole number: 12.5 gives 12 and 13.5 gives 14. "1e9" reads as a
    // billion and is held at 100, while "abc" has no leading number and gives 0.
    for (const auto& [answer, tolerance] : cases)
        EXPECT_EQ(imaging::draw::floodFillTolerance(QString::fromLatin1(answer)), tolerance) << answer;

    frmMain& f = withPicture(plain(10, 10));
    // A tool is chosen first, so the check after Cancel can tell whether the tool was left alone.
    f.cmbMouseTool->setCurrentIndex(2);
    // No declines the surface fill; the cancelled tolerance question is the one that ends the
    // command.
    dlg->answerMsgBox(MsgResult::No).cancelInput();
    f.mnuDraw[imaging::draw::FloodFill]->trigger();
    // Cancel ends the command: nothing waits and the tool is as it was
    EXPECT_FALSE(f.floodFillPending());
    EXPECT_EQ(f.cmbMouseTool->currentIndex(), 2);
}

TEST_F(frmMainDraw, ImageOverlayIsPlacedWithTheMouseOrNotAtAll)
{
    frmMain& f = withPicture(plain(60, 40));
    f.cmbMouseTool->setCurrentIndex(9);
    // The instruction comes first, then the file dialog. Cancelling the file leaves no overlay
    // being placed and mouse tool 9 still chosen.
    dlg->answerMsgBox(MsgResult::OK).cancelOpenFile();
    f.mnuDraw[imaging::draw::Image]->trigger();
    EXPECT_EQ(dlg->messages()[0].text,
              QStringLiteral("Select image to overlay, position image with mouse, then double click to finalize position"));
    EXPECT_FALSE(f.overlayPlacementOn());
    EXPECT_EQ(f.cmbMouseTool->currentIndex(), 9);

    // The overlay is a real PNG in a temporary folder, red with its top left pixel fully
    // transparent, so the check after placing can tell drawn pixels from skipped ones.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("over.png"));
    QImage over(4, 4, QImage::Format_ARGB32);
    over.fill(qRgba(255, 0, 0, 255));
    over.setPixel(0, 0, qRgba(0, 0, 0, 0));  // a transparent corner stays out
    ASSERT_TRUE(over.save(file));
    dlg->answerMsgBox(MsgResult::OK).answerOpenFile(file);
    f.mnuDraw[imaging::draw::Image]->trigger();
    EXPECT_TRUE(f.overlayPlacementOn());
    // During placement the view's mouse tool is 0, whatever the combo box held before.
    EXPECT_EQ(f.Imaging->mouseTool(), 0);
    // while the picture is placed no press pops the Effects menu up, whatever the tool
    int opened = 0;
    // The hook counts each attempt to open the Effects menu. A left press, and then a right press
    // after the tool is switched to Pan, must both leave the count at 0.
    f.SetEffectsMenuOpening([&] { ++opened; });
    f.Imaging_MouseDown(Qt::LeftButton, 30, 30);
    f.cmbMouseTool->setCurrentIndex(1);  // "Pan"
    f.Imaging_MouseDown(Qt::RightButton, 30, 30);
    EXPECT_EQ(opened, 0);
    // The double click ends placement, brings back tool 9 and draws: (1, 1) inside the overlay
    // turns red, while the transparent corner leaves (0, 0) white.
    f.Imaging_DblClick();
    EXPECT_FALSE(f.overlayPlacementOn());
    EXPECT_EQ(f.cmbMouseTool->currentIndex(), 9);
    EXPECT_EQ(f.picture().pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(f.picture().pixel(0, 0), qRgb(255, 255, 255));
}

TEST_F(frmMainDraw, AnOverlayAtZoomIsShownAsLargeAsItLandsAndTheFilterIsKept)
{
    frmMain& f = withPicture(plain(60, 40));
    // At zoom 2 the 4 by 4 overlay is shown at 8 by 8 view pixels. Filter 5 is answered along with
    // the file so it can be looked for at the end.
    f.Imaging->setZoom(2.0);
    QCoreApplication::processEvents();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("over.png"));
    ASSERT_TRUE(plain(4, 4, qRgb(255, 0, 0)).save(file));
    dlg->answerMsgBox(MsgResult::OK).answerOpenFile(file, 5);
    f.mnuDraw[imaging::draw::Image]->trigger();
    ASSERT_TRUE(f.overlayPlacementOn());
    const QRectF shown = f.overlayOnScreen();
    EXPECT_EQ(shown.size(), QSizeF(8, 8));

    // on screen: the picture fills its 8 x 8 pixels, then a gap of 4, then the red frame
    const QImage screen = f.Imaging->viewport()->grab().toImage();
    const QPoint corner = shown.topLeft().toPoint();
    EXPECT_EQ(screen.pixel(corner + QPoint(7, 7)), qRgb(255, 0, 0));
    EXPECT_NE(screen.pixel(corner + QPoint(9, 9)), qRgb(255, 0, 0));
    EXPECT_EQ(screen.pixel(corner + QPoint(13, 13)), qRgb(255, 0, 0));

    // a press in the part beyond the picture's own size still takes it
    const QPointF grab = f.Imaging->viewToImage(shown.topLeft() + QPointF(6, 6));
    f.Imaging_MouseDown(Qt::LeftButton, grab.x(), grab.y());
    // The move is in image pixels: 5 and 3 at zoom 2 move the shown overlay by 10 and 6 view
    // pixels.
    f.Imaging_MouseMove(grab.x() + 5, grab.y() + 3);
    f.Imaging_MouseUp();
    const QRectF moved = f.overlayOnScreen();
    EXPECT_EQ(moved.topLeft() - shown.topLeft(), QPointF(10, 6));
    f.Imaging_DblClick();
    // it lands on the image pixels it covered on screen
    QRect landed;
    // The landed area is the bounding rectangle of red pixels. It must be the file's own 4 by 4,
    // not the 8 by 8 shown, and its top left must map back to where the overlay stood on screen.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if (f.picture().pixel(x, y) == qRgb(255, 0, 0))
                landed |= QRect(x, y, 1, 1);
    EXPECT_EQ(landed.size(), QSize(4, 4));
    EXPECT_EQ(f.Imaging->imageToView(QPointF(landed.topLeft())), moved.topLeft());

    // the window's file dialog offers the filter chosen last
    dlg->clear();
    dlg->answerMsgBox(MsgResult::OK).cancelOpenFile();
    f.mnuDraw[imaging::draw::Image]->trigger();
    int filterIndex = 0;
    for (const DialogCall& c : dlg->calls())
        if (c.kind == DialogKind::OpenFile)
            filterIndex = c.filterIndex;
    EXPECT_EQ(filterIndex, 5);
}

TEST_F(frmMainDraw, ExampleTexturesAreTiledAndTheirMessageIsShownOnce)
{
    // the textures as the build writes them, in the data folder
    const QString folder = QDir(dataFolder()).filePath(imaging::draw::texturesFolder());
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int k = 0; k < imaging::kExampleTextureCount; ++k)
        ASSERT_TRUE(imaging::makeExampleTexture(k).save(QDir(folder).filePath(imaging::draw::exampleTextureFile(k))));
    // The examples message is reset so that its shown-once rule starts fresh in this test.
    imaging::resetExamplesMessage();
    frmMain& f = withPicture(plain(10, 10));
    f.mnuDrawTexture[imaging::draw::StretchToImage]->trigger();
    EXPECT_EQ(int(f.doc().drawSettings().textureStyle), 1);
    dlg->answerMsgBox(MsgResult::OK);
    // Two examples chosen in a row bring one message between them. The texture comes back 64 by
    // 64, and the style becomes 2 although StretchToImage had set 1.
    f.mnuDrawTextureEx[1]->trigger();
    f.mnuDrawTextureEx[2]->trigger();
    EXPECT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(f.doc().drawSettings().texture.size(), QSize(64, 64));
    EXPECT_EQ(int(f.doc().drawSettings().textureStyle), 2);
    // "Clear" removes the texture and keeps the style
    f.mnuDrawTexture[imaging::draw::TextureClear]->trigger();
    EXPECT_TRUE(f.doc().drawSettings().texture.isNull());
    EXPECT_EQ(int(f.doc().drawSettings().textureStyle), 2);
}

TEST_F(frmMainDraw, ExampleTexturesTileWithoutSeams)
{
    for (int k = 0; k < imaging::kExampleTextureCount; ++k) {
        const QImage t = imaging::makeExampleTexture(k);
        ASSERT_EQ(t.size(), QSize(64, 64));
        // the last column against the first differs no more than two neighbouring columns inside
        auto columnDistance = [&](int a, int b) {
            int d = 0;
            for (int y = 0; y < 64; ++y)
                d += std::abs(qGray(t.pixel(a, y)) - qGray(t.pixel(b, y)));
            return d;
        };
        int inside = 0;
        // inside is the largest such sum over the 63 neighbouring pairs, 0-1 through 62-63; the
        // wrap from 63 back to 0 may not exceed it.
        for (int x = 0; x < 63; ++x)
            inside = std::max(inside, columnDistance(x, x + 1));
        EXPECT_LE(columnDistance(63, 0), inside) << k;
    }
}

TEST_F(frmMainDraw, GradientTextureBetweenTwoChosenColours)
{
    frmMain& f = withPicture(plain(10, 10));
    // Black is answered for the first colour and blue for the second; entry 1 is the vertical
    // gradient.
    dlg->answerColor(QColor(0, 0, 0)).answerColor(QColor(0, 0, 255));
    f.mnuDrawTextureGradient[1]->trigger();  // vertical
    const QImage t = f.doc().drawSettings().texture;
    ASSERT_EQ(t.size(), QSize(256, 256));
    // A vertical gradient is the same along a row, so (0, 0) and (255, 0) match, and blue rises
    // from at most 1 in the top row to at least 254 in the bottom one.
    EXPECT_EQ(t.pixel(0, 0), t.pixel(255, 0));
    EXPECT_LE(qBlue(t.pixel(0, 0)), 1);
    EXPECT_GE(qBlue(t.pixel(0, 255)), 254);
    // a cancel at the second colour changes nothing
    dlg->answerColor(QColor(255, 0, 0)).cancelColor();
    f.mnuDrawTextureGradient[0]->trigger();
    EXPECT_EQ(f.doc().drawSettings().texture, t);
}

TEST_F(frmMainDraw, TextOkDrawsInsideTheTextsBoxOnly)
{
    frmMain& f = withPicture(plain(300, 120));
    const QImage before = f.picture();
    QRect box;
    // answerModal runs this while the text dialog is shown modally, with the dialog passed as w.
    dlg->answerModal([&](QWidget& w) {
        auto& t = static_cast<frmText&>(w);
        // The dialog opens with its starting values; with a single line, alignment is off and the
        // width box is read-only.
        EXPECT_EQ(t.txtSingle->text(), QStringLiteral("Quendra"));
        EXPECT_EQ(t.txtAlpha->text(), QStringLiteral("255"));
        EXPECT_EQ(t.lstFontSize->currentText(), QStringLiteral("12"));
        EXPECT_FALSE(t.lstAlign->isEnabled());
        EXPECT_TRUE(t.txtW->isReadOnly());
        t.txtSingle->setText(QStringLiteral("Cefalometria"));
        t.lstFontSize->setCurrentText(QStringLiteral("28"));
        t.txtX->setText(QStringLiteral("40"));
        t.txtY->setText(QStringLiteral("30"));
        // SetFont hands the dialog's settings to the document, so calcTextSize measures the text
        // at size 28 for the box the drawing must stay inside, which starts at the X and Y typed.
        t.SetFont();
        box = QRect(QPoint(40, 30), f.doc().calcTextSize(QStringLiteral("Cefalometria")));
        t.cmdOK->click();
    });
    f.mnuDraw[imaging::draw::Text]->trigger();
    EXPECT_FALSE(f.textDialogOpen());
    const auto changed = changedPixels(before, f.picture());
    // More than 100 changed pixels shows that something was drawn, and every one of them must lie
    // in the box.
    EXPECT_GT(changed.size(), 100);
    for (const auto& p : changed)
        EXPECT_TRUE(box.contains(p.first, p.second)) << p.first << "," << p.second;
    EXPECT_EQ(f.doc().undoDescription(0), QStringLiteral("Text"));
}

TEST_F(frmMainDraw, AnAlphaOf300IsToldOnceByThePreviewAgainByOkAndOkStillDraws)
{
    frmMain& f = withPicture(plain(200, 80));
    const QImage before = f.picture();
    dlg->answerModal([&](QWidget& w) {
        auto& t = static_cast<frmText&>(w);
        // The first preview runs with valid values, 128 and 0, which the document takes; the
        // second brings 300, which is out of range, with 10.
        t.txtAlpha->setText(QStringLiteral("128"));
        t.txtAntialias->setText(QStringLiteral("0"));
        t.Preview->click();
        // A grab paints the view, which runs the preview with the values typed at that moment.
        f.Imaging->grabViewport();
        t.txtAlpha->setText(QStringLiteral("300"));
        t.txtAntialias->setText(QStringLiteral("10"));
        t.Preview->click();
        // every repaint runs the preview again
        f.Imaging->grabViewport();
        f.Imaging->grabViewport();
        f.Imaging->grabViewport();
        // OK is clicked with 300 still typed.
        t.cmdOK->click();
    });
    // told once by the repaints, and once more by OK, the user's own step
    dlg->answerMsgBox(MsgResult::OK).answerMsgBox(MsgResult::OK);
    f.mnuDraw[imaging::draw::Text]->trigger();
    ASSERT_EQ(dlg->messages().size(), 2u);
    for (const auto& m : dlg->messages())
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("Error: Overflow"))) << m.text.toStdString();
    // the alpha and the antialias keep their values; OK drew and closed
    EXPECT_EQ(qAlpha(f.doc().drawSettings().colour), 128);
    EXPECT_EQ(f.doc().drawSettings().antialias, 0);
    EXPECT_FALSE(changedPixels(before, f.picture()).isEmpty());
    EXPECT_FALSE(f.textDialogOpen());
}

TEST_F(frmMainDraw, ThePreviewStandsWhereOkDrawsAtAnyZoomAndScroll)
{
    // 1600 by 1200 leaves room for every zoom and scroll below.
    frmMain& f = withPicture(plain(1600, 1200));
    struct Case {
        double zoom;
        int scrollX;
    };
    // Each case undoes the text the case before drew, so the first dark column in the picture is
    // this case's.
    const int base = f.doc().undoCount();
    // Zoom 1 scrolled by 50, zoom 2 scrolled by 120, and zoom 0.5 unscrolled.
    for (const Case c : {Case{1.0, 50}, Case{2.0, 120}, Case{0.5, 0}}) {
        if (f.doc().undoCount() > base)
            f.doc().undo(f.doc().undoCount() - base);
        f.Imaging->setZoom(c.zoom);
        f.Imaging->horizontalScrollBar()->setValue(c.scrollX);
        f.Imaging->verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        // -2 stays if the dialog never ran, and then fails the checks below.
        int previewColumn = -2;
        dlg->answerModal([&](QWidget& w) {
            auto& t = static_cast<frmText&>(w);
            t.txtSingle->setText(QStringLiteral("H"));
            // Black is answered just before the button asks, since the dialog's own starting light
            // grey would not count as dark to firstDarkColumn.
            dlg->answerColor(QColor(0, 0, 0));
            t.cmdColor->click();
            t.lstFontSize->setCurrentText(QStringLiteral("36"));
            t.txtAntialias->setText(QStringLiteral("0"));
            t.txtX->setText(QStringLiteral("100"));
            t.txtY->setText(QStringLiteral("20"));
            t.Preview->click();
            // only where the picture is shown: the view's own background may be dark
            const QImage shot = f.Imaging->grabViewport();
            // The search is kept to the picture's rectangle on screen, clipped to the shot.
            const QRect shown = QRectF(f.Imaging->imageToView(QPointF(0, 0)),
                                       f.Imaging->imageToView(QPointF(f.doc().width(), f.doc().height())))
                                    .toAlignedRect()
                                    .intersected(shot.rect());
            previewColumn = firstDarkColumn(shot, shown);
            t.cmdOK->click();
        });
        f.mnuDraw[imaging::draw::Text]->trigger();
        const int imageColumn = firstDarkColumn(f.picture());
        // The text starts at x 100, so its first dark column can't lie left of that.
        ASSERT_GE(imageColumn, 100);
        const double originX = f.Imaging->pictureOrigin().x();
        // the preview's first dark column is the picture's, carried to the screen
        EXPECT_NEAR(previewColumn, originX + imageColumn * c.zoom, 1.0 + c.zoom) << "zoom " << c.zoom;
        if (c.zoom == 1.0) {
            // At zoom 1 scrolled by 50 the picture's origin stands at -50, so a column at image x
            // 103 shows at view x 53.
            EXPECT_EQ(previewColumn, imageColumn - 50);
        }
        // once closed, the preview is gone
        EXPECT_FALSE(f.textDialogOpen());
    }
}

TEST_F(frmMainDraw, TextDialogMultilineDrawTestAndColour)
{
    frmMain& f = withPicture(plain(300, 200));
    const QImage before = f.picture();
    dlg->answerModal([&](QWidget& w) {
        auto& t = static_cast<frmText&>(w);
        // The multiline box starts hidden and holds three lines with an empty one between.
        EXPECT_TRUE(t.txtMulti->isHidden());
        EXPECT_EQ(t.txtMulti->toPlainText(), QStringLiteral("Quendra\n\nSoftware italiano per cefalometria"));
        // Ticking multiline swaps the boxes, enables alignment and lets the width be typed.
        t.chkMultiline->setChecked(true);
        EXPECT_FALSE(t.txtMulti->isHidden());
        EXPECT_TRUE(t.txtSingle->isHidden());
        EXPECT_TRUE(t.lstAlign->isEnabled());
        EXPECT_FALSE(t.txtW->isReadOnly());
        t.Preview->click();
        f.Imaging->grabViewport();
        // the preview wrote the box the text takes
        EXPECT_EQ(t.txtW->text(), QStringLiteral("100"));
        EXPECT_GT(t.txtH->text().toInt(), 60);
        // Once it is unticked, the next paint writes a height of 0.
        t.chkMultiline->setChecked(false);
        f.Imaging->grabViewport();
        EXPECT_EQ(t.txtH->text(), QStringLiteral("0"));
        // a cancelled colour keeps the button's colour and says nothing
        dlg->cancelColor();
        t.cmdColor->click();
        EXPECT_EQ(t.colour(), QColor(224, 224, 224));
        t.cmdCancel->click();  // "Draw Test" closes without drawing
    });
    f.mnuDraw[imaging::draw::Text]->trigger();
    // Nothing was drawn and nothing was told.
    EXPECT_TRUE(changedPixels(before, f.picture()).isEmpty());
    EXPECT_TRUE(dlg->messages().empty());
}

TEST(frmTextFonts, TimesNewRomanOrTheFirstFont)
{
    // Only an exact "Times New Roman" entry is chosen. "Times New Roman Bold" does not count, so
    // the first font, index 0, is taken; an empty list gives -1.
    EXPECT_EQ(frmText::startFontIndex({"Arial", "Times New Roman", "Verdana"}), 1);
    EXPECT_EQ(frmText::startFontIndex({"Arial", "Times New Roman Bold", "Verdana"}), 0);
    EXPECT_EQ(frmText::startFontIndex({}), -1);
}

TEST_F(frmMainDraw, ColourChoiceKeepsTheOpacityAndACancelChangesNothing)
{
    frmMain& f = withPicture(plain(10, 10));
    // 50% of 255 is 127.5, which rounds to even 128; the chosen colour takes that alpha.
    f.mnuDrawOpacity[5]->trigger();  // 50%
    dlg->answerColor(QColor(10, 20, 30));
    f.mnuDrawSetup[imaging::draw::Colour]->trigger();
    EXPECT_EQ(f.doc().drawSettings().colour, qRgba(10, 20, 30, 128));
    // A cancel keeps the colour and says nothing.
    dlg->cancelColor();
    f.mnuDrawSetup[imaging::draw::Colour]->trigger();
    EXPECT_EQ(f.doc().drawSettings().colour, qRgba(10, 20, 30, 128));
    EXPECT_TRUE(dlg->messages().empty());
}

TEST_F(frmMainDraw, TheWindowsColourDialogOpensWithTheColourItLastHeld)
{
    frmMain& f = withPicture(plain(10, 10));
    // The initial colour of the last colour dialog in the log, or an invalid QColor if there was
    // none.
    auto lastOffered = [this] {
        QColor c;
        for (const DialogCall& call : dlg->calls())
            if (call.kind == DialogKind::Color)
                c = call.initialColour;
        return c;
    };
    // a colour chosen for an alpha is offered for the drawing
    dlg->answerColor(QColor(200, 0, 0)).answerInput(QStringLiteral("5"));
    f.mnuChannelsAlpha[1]->trigger();  // "Add Alpha by Color..."
    dlg->cancelColor();
    f.mnuDrawSetup[imaging::draw::Colour]->trigger();
    EXPECT_EQ(lastOffered(), QColor(200, 0, 0));
    // the drawing colour is offered for a flattening
    dlg->answerColor(QColor(0, 90, 0));
    f.mnuDrawSetup[imaging::draw::Colour]->trigger();
    dlg->cancelColor();
    f.mnuChannelsAlpha[4]->trigger();  // "Flatten onto Color..."
    EXPECT_EQ(lastOffered(), QColor(0, 90, 0));
    // the text dialog's button opens it with its own colour, which the next command then gets
    dlg->answerModal([](QWidget& w) {
        auto& text = dynamic_cast<frmText&>(w);
        text.cmdColor_Click();
        text.cmdCancel->click();
    });
    dlg->cancelColor();
    f.mnuDraw[imaging::draw::Text]->trigger();
    EXPECT_EQ(lastOffered(), QColor(224, 224, 224));
    dlg->cancelColor();
    f.mnuDrawSetup[imaging::draw::Colour]->trigger();
    EXPECT_EQ(lastOffered(), QColor(224, 224, 224));
}

TEST_F(frmMainDraw, ATextureFileOfThreePagesAsksForThePage)
{
    QTemporaryDir dir;
    // A TIFF of three 8 by 8 pages, red, green and then blue, each appended in turn.
    const QString tif = dir.filePath(QStringLiteral("pages.tif"));
    for (QRgb c : {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}) {
        ImagingDocument page;
        ASSERT_TRUE(page.importFromNew(8, 8, c, ImageType::Rgb24, QStringLiteral("no undo")));
        ASSERT_TRUE(page.appendToTiff(tif));
    }
    frmMain& f = withPicture(plain(10, 10));
    // StretchToImage is set first, giving style 1, so the check afterwards can tell the style was
    // kept.
    f.mnuDrawTexture[imaging::draw::StretchToImage]->trigger();
    // 4 is refused with a message and asked again; an empty answer too; 2 is taken
    dlg->answerOpenFile(tif).answerInput(QStringLiteral("4")).answerMsgBox(MsgResult::OK);
    dlg->answerInput(QString()).answerMsgBox(MsgResult::OK).answerInput(QStringLiteral("2"));
    f.mnuDrawTexture[imaging::draw::TextureSelect]->trigger();
    const auto calls = dlg->calls();
    ASSERT_GE(calls.size(), 2u);
    // The file dialog offers filter 1, whose list starts with All Images.
    EXPECT_EQ(calls[0].filterIndex, 1);
    EXPECT_TRUE(calls[0].filter.startsWith(QStringLiteral("All Images|*.jpg;*.gif;")));
    EXPECT_EQ(calls[1].text, QStringLiteral("This file contains 3 images.  Please select the image number. [1..3]"));
    EXPECT_EQ(calls[1].defaultText, QStringLiteral("1"));
    // Two refusals bring two messages; the first is the invalid number text.
    ASSERT_EQ(dlg->messages().size(), 2u);
    EXPECT_EQ(dlg->messages()[0].text, QStringLiteral("You entered an invalid image number."));
    EXPECT_EQ(f.doc().drawSettings().texture.pixel(3, 3), qRgb(0, 255, 0));
    EXPECT_EQ(int(f.doc().drawSettings().textureStyle), 1);  // the style stays
    // Cancel at the page question leaves the texture as it was
    dlg->answerOpenFile(tif).cancelInput();
    f.mnuDrawTexture[imaging::draw::TextureSelect]->trigger();
    EXPECT_EQ(f.doc().drawSettings().texture.pixel(3, 3), qRgb(0, 255, 0));
    // an unreadable file is told in a message and changes nothing
    const QString bad = dir.filePath(QStringLiteral("bad.png"));
    // A file of plain text with a .png name can't be read as a picture. Its message is the third,
    // counting the two refusals earlier.
    QFile b(bad);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("not a picture");
    b.close();
    dlg->answerOpenFile(bad).answerMsgBox(MsgResult::OK);
    f.mnuDrawTexture[imaging::draw::TextureSelect]->trigger();
    EXPECT_EQ(dlg->messages().size(), 3u);
    EXPECT_EQ(f.doc().drawSettings().texture.pixel(3, 3), qRgb(0, 255, 0));
}

TEST_F(frmMainDraw, TextSettingsStopAtTheFirstBadValue)
{
    frmMain& f = withPicture(plain(100, 40));
    struct Case {
        const char* size;
        const char* alpha;
        const char* antialias;
        const char* error;    // the start of the error box, or nothing
        int alphaAfter;       // the drawing alpha afterwards (it starts at 77)
        int antialiasAfter;   // the drawing antialias afterwards (it starts at 5)
    };
    // A good set is taken whole. A bad size, or an alpha outside 0..255, stops before anything is
    // taken. "255.4" takes alpha 255 and then stops at antialias -2, so values are taken in order
    // up to the first bad one. "12.5", "12abc" and "2.5" all pass: alpha comes from its leading
    // number 12, and antialias 2.5 rounds to even 2.
    const Case cases[] = {
        {"12", "200", "3", nullptr, 200, 3},
        {"abc", "200", "3", "Error: Type mismatch", 77, 5},
        {"0", "200", "3", "Error: Invalid procedure call or argument.", 77, 5},
        {"12", "300", "3", "Error: Overflow", 77, 5},
        {"12", "-1", "3", "Error: Overflow", 77, 5},
        {"12", "255.4", "-2", "Error: Invalid procedure call or argument.", 255, 5},
        {"12.5", "12abc", "2.5", nullptr, 12, 2},
    };
    for (const Case& c : cases) {
        f.doc().setDrawAlpha(77);
        f.doc().setDrawAntialias(5);
        // The dialog is built on a host that holds the document and receives each raised error, so
        // the test can collect what would be told.
        imaging::TextDialogHost host;
        host.doc = &f.doc();
        QStringList told;
        host.raise = [&](const ImagingError& e) { told << QStringLiteral("Error: ") + e.description; };
        auto* t = new frmText(host);
        t->lstFontSize->setCurrentText(QString::fromLatin1(c.size));
        t->txtAlpha->setText(QString::fromLatin1(c.alpha));
        t->txtAntialias->setText(QString::fromLatin1(c.antialias));
        // SetFont returns true only when every value passed.
        EXPECT_EQ(t->SetFont(), c.error == nullptr) << c.size << " " << c.alpha << " " << c.antialias;
        t->SetFont();  // the same values again are not told again
        if (c.error) {
            ASSERT_EQ(told.size(), 1) << c.alpha;
            EXPECT_TRUE(told[0].startsWith(QString::fromLatin1(c.error))) << told[0].toStdString();
        } else {
            EXPECT_TRUE(told.isEmpty());
        }
        EXPECT_EQ(qAlpha(f.doc().drawSettings().colour), c.alphaAfter) << c.alpha;
        EXPECT_EQ(f.doc().drawSettings().antialias, c.antialiasAfter) << c.antialias;
        // Each dialog is unloaded before the next row.
        Forms::unload(*t);
    }
}

TEST_F(frmMainDraw, AShapeIsShownWhileDraggedAndAPolylineCanBeDropped)
{
    frmMain& f = withPicture(plain(60, 40));
    f.mnuDrawThickness[0]->trigger();  // "1"
    f.mnuDraw[imaging::draw::Rectangle]->trigger();
    const QImage before = f.picture();
    QWidget* vp = f.Imaging->viewport();
    // A press and a held move, with no release yet.
    QTest::mousePress(vp, Qt::LeftButton, {}, at(f, 10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(at(f, 30, 25)), vp->mapToGlobal(QPointF(at(f, 30, 25))), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(vp, &move);
    // on screen the outline stands where it will be drawn; the picture is not touched yet
    const QImage shot = f.Imaging->grabViewport();
    EXPECT_EQ(shot.pixel(at(f, 20, 10)), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(at(f, 20, 17)), qRgb(255, 255, 255));
    EXPECT_EQ(f.picture(), before);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, at(f, 30, 25));
    // The release draws, and (20, 25) lies on the bottom edge.
    EXPECT_EQ(f.picture().pixel(20, 25), qRgb(0, 0, 0));

    // Lines: the right button drops the corners clicked so far
    f.mnuDraw[imaging::draw::Lines]->trigger();
    const QImage drawn = f.picture();
    const int steps = f.doc().undoCount();
    QTest::mouseClick(vp, Qt::LeftButton, {}, at(f, 40, 30));
    QTest::mouseClick(vp, Qt::LeftButton, {}, at(f, 55, 35));
    // The right click drops the two corners. The double click at (50, 5) that follows adds no step
    // and changes no pixel.
    QTest::mouseClick(vp, Qt::RightButton, {}, at(f, 55, 35));
    QTest::mouseDClick(vp, Qt::LeftButton, {}, at(f, 50, 5));
    EXPECT_EQ(f.doc().undoCount(), steps);
    EXPECT_EQ(f.picture(), drawn);
}
