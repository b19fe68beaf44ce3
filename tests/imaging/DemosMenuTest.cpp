// The image window's Demos menu run as the user runs it: the items in their order, the commands'
// undo steps and messages, the window put back after each, the drag mode, the floating logo, the
// pointer, the histogram window and the two animations with their show window.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ImagingTestPictures.h"
#include "imaging/AnimatedOverlays.h"
#include "imaging/DemoCommands.h"
#include "imaging/DemoStage.h"
#include "imaging/frmDialog.h"
#include "imaging/frmHistogram.h"
#include "intake/Globals.h"
#include "intake/frmMain.h"
#include "intake/frmProgress.h"
#include "platform/Clipboard.h"
#include "platform/Forms.h"
#include "support/DialogScript.h"

using namespace quendra;

namespace {

class DemosMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
        dlg = &test::scriptDialogs();
        w = &Forms::get<frmMain>();
        Forms::show(*w);
    }
    void TearDown() override
    {
        imaging::runStopAnimations();
        if (auto* s = imaging::randomIconsStage())
            s->close();
        Forms::unloadAll();
        Forms::flushDestroyed();
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(dlg->unexpected().isEmpty()) << dlg->unexpected().join(QLatin1Char('\n')).toStdString();
    }
    void load(const QImage& picture)
    {
        ASSERT_TRUE(w->importPicture(picture));
        w->doc().clearUndo();
    }
    static QImage plain(int width, int height, QRgb colour = qRgb(255, 255, 255))
    {
        QImage img(width, height, QImage::Format_RGB32);
        img.fill(colour);
        return img;
    }
    // The window is back as a demonstration must leave it.
    void expectWindowPutBack()
    {
        EXPECT_TRUE(w->isEnabled());
        if (auto* box = Forms::ifLoaded<frmProgress>()) {
            EXPECT_FALSE(box->isVisible());
        }
        EXPECT_FALSE(w->doc().batching());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        for (QMenu* m : {w->mnuFileMenu, w->mnuEditMenu, w->mnuEffectsMenu, w->mnuFiltersMenu, w->mnuDemosMenu})
            EXPECT_TRUE(m->menuAction()->isEnabled()) << m->title().toStdString();
    }
    // Answers the next parameter dialog with `text` in its first row, then OK (or Cancel).
    void answerKey(const QString& text, bool ok = true)
    {
        dlg->answerModal([text, ok](QWidget& box) {
            auto& d = static_cast<frmDialog&>(box);
            d.txtText[0]->setText(text);
            (ok ? d.cmdOK : d.cmdCancel)->click();
        });
    }
    ScriptedDialogs* dlg = nullptr;
    frmMain* w = nullptr;
};

QStringList captions(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

}  // namespace

TEST_F(DemosMenuTest, TheMenuHoldsItsItemsInOrderAndIsEnabledWithAPicture)
{
    EXPECT_FALSE(w->mnuDemosMenu->menuAction()->isEnabled());  // no picture yet
    load(plain(20, 20));
    EXPECT_TRUE(w->mnuDemosMenu->menuAction()->isEnabled());
    EXPECT_EQ(captions(w->mnuDemosMenu),
              (QStringList{"Histogram Window", "-", "Drag Image", "Draw Color &Grid", "Encryption",
                           "Flip Alternating Lines", "&Floating Imaging Overlay", "&Random Icons", "Rotator",
                           "Perspective Spin", "&Slideshow", "&Tranparent Balls", "&Use Image as MousePointer",
                           "Randomize the Palette", "Step by Step Demos"}));
    EXPECT_EQ(captions(w->mnuDemosEncryptionMenu),
              (QStringList{"&Place a GUID on the Clipboard", "-", "&Encrypt Image", "&Decrypt Image"}));
    EXPECT_EQ(captions(w->mnuDragImageMenu),
              (QStringList{"Enable Demo", "Set Drag Image...", "Set Background Image..."}));
    EXPECT_EQ(captions(w->mnuDemosSlideShowMenu), (QStringList{"Normal...", "Fading..."}));
    EXPECT_EQ(captions(w->mnuDemosStepsMenu), (QStringList{"Seascape", "Add Alpha to Girl.jpg", "Sunken Text",
                                                           "Gradient Text", "Aura Text"}));
    for (QAction* a : {w->mnuDemosRotator, w->mnuDemosSlideShowNormal, w->mnuDemosSlideShowFading,
                       w->mnuDemosSeascape, w->mnuDemosAlphaGirl, w->mnuDemosTextSunken, w->mnuDemosTextGradient,
                       w->mnuDemosTextAura})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
}

TEST_F(DemosMenuTest, TheSlideShowItemsStartTheShow)
{
    load(plain(20, 20));
    for (QAction* item : {w->mnuDemosSlideShowNormal, w->mnuDemosSlideShowFading}) {
        dlg->clear();
        dlg->cancelInput();  // the delay: Cancel ends the show before it starts
        item->trigger();
        ASSERT_EQ(dlg->calls().size(), 1u) << item->text().toStdString();
        EXPECT_EQ(dlg->calls()[0].title, QStringLiteral("Frame Delay"));
        EXPECT_TRUE(w->isVisible());
    }
}

TEST_F(DemosMenuTest, ColourGridIsOneUndoStepAndPutsTheWindowBack)
{
    load(plain(16, 16));
    w->mnuDemosGrid->trigger();
    const QImage out = w->picture();
    int changed = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            changed += out.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(changed, 16 * 16 - 14 * 14);  // rows 0 and 8, columns 0 and 8
    EXPECT_EQ(w->doc().undoCount(), 1);
    expectWindowPutBack();
    w->UndoStep(1);
    EXPECT_EQ(w->picture(), plain(16, 16));
}

TEST_F(DemosMenuTest, FlipAlternatingLinesFromTheMenu)
{
    QImage pic(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            pic.setPixel(x, y, qRgb(10 * x, 10 * y, 0));
    load(pic);
    w->mnuDemosFlipLinesH->trigger();
    EXPECT_EQ(w->picture().pixel(0, 0), pic.pixel(2, 0));
    EXPECT_EQ(w->picture().pixel(1, 0), pic.pixel(1, 0));
    EXPECT_EQ(w->picture().pixel(0, 1), pic.pixel(0, 1));
    EXPECT_EQ(w->doc().undoCount(), 1);
}

TEST_F(DemosMenuTest, EncryptionWithAKeyAndWithoutOne)
{
    QImage pic(12, 9, QImage::Format_RGB32);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            pic.setPixel(x, y, qRgb(20 * x, 25 * y, 99));
    load(pic);
    // Cancel, and OK with an empty key: nothing changes, nothing is shown
    answerKey(QStringLiteral("secret"), false);
    w->mnuDemosEncrypt->trigger();
    answerKey(QString());
    w->mnuDemosEncrypt->trigger();
    EXPECT_EQ(w->picture(), pic);
    EXPECT_EQ(w->doc().undoCount(), 0);
    EXPECT_TRUE(dlg->messages().empty());

    answerKey(QStringLiteral("secret"));
    w->mnuDemosEncrypt->trigger();
    EXPECT_NE(w->picture(), pic);
    const QImage locked = w->picture();
    answerKey(QStringLiteral("Secret"));
    w->mnuDemosDecrypt->trigger();
    EXPECT_NE(w->picture(), pic);
    w->UndoStep(1);
    EXPECT_EQ(w->picture(), locked);
    answerKey(QStringLiteral("secret"));
    w->mnuDemosDecrypt->trigger();
    EXPECT_EQ(w->picture(), pic);
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(dlg->pending(), 0);
}

TEST_F(DemosMenuTest, AGuidGoesToTheClipboardAndIsTold)
{
    load(plain(4, 4));
    dlg->answerMsgBox(MsgResult::OK);
    w->mnuDemosEncryptionGUID->trigger();
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$")).match(text).hasMatch())
        << text.toStdString();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, QStringLiteral("The clipboard now contains ") + text);
}

TEST_F(DemosMenuTest, ABusyClipboardIsToldInsteadOfAGuidItDoesNotHold)
{
    load(plain(4, 4));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    Clipboard::simulateBusy(true);
    dlg->answerMsgBox(MsgResult::OK);
    w->mnuDemosEncryptionGUID->trigger();
    Clipboard::simulateBusy(false);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, QStringLiteral("Clipboard temporarily engaged in another operation! "));
}

TEST_F(DemosMenuTest, RandomizeThePaletteTakesEveryPictureWithAPaletteGreyIncluded)
{
    // 24-bit, 16-bit grey and 32-bit pictures have none: refused in words for them
    for (const ImageType t : {ImageType::Rgb24, ImageType::Grey16Alpha, ImageType::Rgba32}) {
        SCOPED_TRACE(int(t));
        load(test::testPicture(t, 8, 8));
        const QImage before = w->picture();
        dlg->clear();
        dlg->answerMsgBox(MsgResult::OK);
        w->mnuDemosRandomizePalette->trigger();
        ASSERT_EQ(dlg->messages().size(), 1u);
        EXPECT_EQ(dlg->messages()[0].text,
                  QStringLiteral("A 16-bit grayscale, 24-bit or 32-bit image has no palette to randomize."));
        EXPECT_EQ(w->picture(), before);
        EXPECT_EQ(w->doc().undoCount(), 0);
    }
    // an 8-bit palette picture and an 8-bit grey one (its 256 greys are its palette)
    for (const ImageType t : {ImageType::Palette8, ImageType::Grey8}) {
        SCOPED_TRACE(int(t));
        load(test::testPicture(t, 8, 8));
        const QImage before = w->picture();
        dlg->clear();
        w->mnuDemosRandomizePalette->trigger();
        EXPECT_TRUE(dlg->messages().empty());
        EXPECT_EQ(w->doc().undoCount(), 1);
        EXPECT_EQ(w->doc().undoDescription(0), QStringLiteral("Randomized Palette"));
        EXPECT_EQ(w->doc().type(), ImageType::Palette8);
        for (int i = 0; i < 256; ++i) {
            const QRgb c = w->doc().paletteEntry(i);
            EXPECT_LT(std::max({qRed(c), qGreen(c), qBlue(c)}), 255) << i;
        }
        // the pixels keep their entries: a grey pixel's entry is its grey level
        const int index = t == ImageType::Grey8 ? qGray(before.pixel(3, 5)) : before.pixelIndex(3, 5);
        EXPECT_EQ(w->doc().paletteIndex(3, 5), index);
        ASSERT_TRUE(w->doc().undo());
        EXPECT_EQ(w->picture(), before);
    }
}

TEST_F(DemosMenuTest, TransparentBallsAreOneStepAndAStopEndsThemEarly)
{
    load(plain(200, 160, qRgb(255, 255, 255)));
    w->mnuDemosOverlayBalls->trigger();
    EXPECT_EQ(w->doc().undoCount(), 1);
    EXPECT_EQ(w->doc().undoDescription(0), QStringLiteral("Fading Balls Demo"));
    EXPECT_NE(w->picture(), plain(200, 160));
    // the ball's black surround is its key colour: the corner of the first ball stays white
    EXPECT_EQ(w->picture().pixel(0, 0), qRgb(255, 255, 255));
    expectWindowPutBack();
    const QImage full = w->picture();

    // a press on the picture while they run stops them after the ball being drawn
    load(plain(200, 160, qRgb(255, 255, 255)));
    QTimer::singleShot(0, [] { Globals::StopAnimations = true; });
    w->mnuDemosOverlayBalls->trigger();
    EXPECT_NE(w->picture(), plain(200, 160));
    EXPECT_NE(w->picture(), full);
    EXPECT_EQ(w->doc().undoCount(), 1);
    expectWindowPutBack();
}

// (the second time every ball is slow enough for the progress box, as on a loaded machine: the
// window enabled again after the box must not enable the menus the balls hold)
TEST_F(DemosMenuTest, TransparentBallsHoldTheNineMenusForTheWholeRun)
{
    for (const int progressAfterMs : {250, 0}) {
        SCOPED_TRACE(progressAfterMs);
        w->doc().setProgressDelay(progressAfterMs);
        load(plain(200, 160, qRgb(255, 255, 255)));
        QMenu* const nine[] = {w->mnuFileMenu, w->mnuEditMenu,    w->mnuChannelsMenu, w->mnuImagesMenu,    w->mnuDrawMenu,
                               w->mnuEffectsMenu, w->mnuFiltersMenu, w->mnuDemosMenu,   w->mnuTransformsMenu};
        int balls = 0, enabledSeen = 0;
        // every ball changes the picture and refreshes the window; after each, no menu may be on
        const auto watch = QObject::connect(&w->doc(), &ImagingDocument::imageChanged, [&] {
            ++balls;
            for (QMenu* m : nine)
                enabledSeen += m->menuAction()->isEnabled();
        });
        w->mnuDemosOverlayBalls->trigger();
        QObject::disconnect(watch);
        EXPECT_EQ(balls, 16 * 20);
        EXPECT_EQ(enabledSeen, 0);
        expectWindowPutBack();
        for (QMenu* m : nine)
            EXPECT_TRUE(m->menuAction()->isEnabled()) << m->title().toStdString();
    }
}

TEST_F(DemosMenuTest, ADoubleClickAfterTheDragModeEmptiedTheListStampsTheBackground)
{
    load(plain(40, 30, qRgb(1, 2, 3)));
    dlg->answerMsgBox(MsgResult::OK);
    w->mnuDragImage[0]->trigger();
    ASSERT_TRUE(w->noImage());
    const QImage back = w->Imaging->backgroundImage();
    ASSERT_FALSE(back.isNull());
    emit w->Imaging->doubleClicked();
    EXPECT_FALSE(w->DragDemo);
    ASSERT_FALSE(w->noImage());
    EXPECT_EQ(w->picture().size(), back.size());
    EXPECT_NE(w->picture(), back.convertToFormat(w->picture().format()));  // the balloon is on it
    EXPECT_EQ(dlg->messages().size(), 1u);  // the mode's own message only
    // the stamp and the background are steps: undone, the list is empty again as the mode left it
    ASSERT_TRUE(w->doc().undo(2));
    EXPECT_TRUE(w->noImage());
}

TEST_F(DemosMenuTest, TransparentBallsOnSmallAndPalettePictures)
{
    // smaller than the ball: negative steps, the balls are drawn off the picture's edges
    for (const QImage& pic : {plain(30, 20), test::testPicture(ImageType::Palette8, 120, 90),
                              test::testPicture(ImageType::Grey8, 120, 90)}) {
        load(pic);
        w->mnuDemosOverlayBalls->trigger();
        EXPECT_EQ(w->doc().undoCount(), 1);
        expectWindowPutBack();
    }
}

TEST_F(DemosMenuTest, TheHistogramWindowFollowsItsTick)
{
    QImage pic(10, 10, QImage::Format_RGB32);
    pic.fill(qRgb(0, 0, 0));
    for (int x = 0; x < 10; ++x)
        pic.setPixel(x, 0, qRgb(255, 255, 255));
    load(pic);
    w->mnuDemosHistogram->trigger();
    auto* h = Forms::ifLoaded<frmHistogram>();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->centralWidget()->size(), QSize(276, 100));
    // level 0 holds 90 pixels (the full height), level 255 holds 10: 100 x 10 / 90 = 11.1, 11 rows
    EXPECT_EQ(h->drawing().pixel(10, 0), qRgb(0, 0, 0));
    EXPECT_EQ(h->drawing().pixel(10 + 255, 88), qRgb(255, 255, 255));
    EXPECT_EQ(h->drawing().pixel(10 + 255, 89), qRgb(0, 0, 0));
    EXPECT_EQ(h->drawing().pixel(10 + 128, 99), qRgb(255, 255, 255));
    w->mnuDemosHistogram->trigger();
    EXPECT_FALSE(h->isVisible());
    // closed with its close box: the tick stays, the next click unticks, the one after shows it
    w->mnuDemosHistogram->trigger();
    Forms::unload(*Forms::ifLoaded<frmHistogram>());
    EXPECT_TRUE(w->mnuDemosHistogram->isChecked());
    w->mnuDemosHistogram->trigger();
    EXPECT_EQ(Forms::ifLoaded<frmHistogram>(), nullptr);
    w->mnuDemosHistogram->trigger();
    ASSERT_NE(Forms::ifLoaded<frmHistogram>(), nullptr);
    EXPECT_TRUE(Forms::ifLoaded<frmHistogram>()->isVisible());
}

TEST_F(DemosMenuTest, TheDragModeTellsItsUseOnceAndGivesThePictureBack)
{
    load(plain(40, 30, qRgb(1, 2, 3)));
    dlg->answerMsgBox(MsgResult::OK);
    w->mnuDragImage[0]->trigger();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].title, QStringLiteral("Drag Image Demo"));
    EXPECT_TRUE(w->DragDemo);
    EXPECT_TRUE(w->noImage());
    EXPECT_TRUE(w->overlayPlacementOn());
    EXPECT_FALSE(w->overlayPicture().isNull());
    EXPECT_FALSE(w->Imaging->backgroundImage().isNull());
    EXPECT_TRUE(w->mnuSettings[3]->isChecked());
    EXPECT_TRUE(w->mnuDemosMenu->menuAction()->isEnabled());
    EXPECT_EQ(w->cmbMouseTool->currentIndex(), 0);

    w->mnuDragImage[0]->trigger();  // off: no message again
    EXPECT_EQ(dlg->messages().size(), 1u);
    EXPECT_FALSE(w->DragDemo);
    EXPECT_FALSE(w->overlayPlacementOn());
    EXPECT_EQ(w->picture(), plain(40, 30, qRgb(1, 2, 3)));
    EXPECT_TRUE(w->Imaging->backgroundImage().isNull());
    w->mnuDragImage[0]->trigger();
    EXPECT_EQ(dlg->messages().size(), 1u);
    w->mnuDragImage[0]->trigger();
}

TEST_F(DemosMenuTest, TheFloatingLogoPulsesAndTheDragModeSwitchesItOff)
{
    load(plain(200, 150));
    w->DemoState = {};
    w->mnuDemosImaging->trigger();
    w->DrawFloatingOverlay(100, 75);
    EXPECT_EQ(w->floatingFrame().size(), QSize(71, 34));
    EXPECT_EQ(w->DemoState.OverlayOpacity, 5);
    w->DrawFloatingOverlay(101, 75);
    EXPECT_EQ(w->DemoState.OverlayOpacity, 10);
    EXPECT_EQ(w->picture(), plain(200, 150));  // only painted over the view
    dlg->answerMsgBox(MsgResult::OK);
    w->mnuDragImage[0]->trigger();
    EXPECT_FALSE(w->mnuDemosImaging->isChecked());
    EXPECT_TRUE(w->floatingFrame().isNull());
    w->DrawFloatingOverlay(100, 75);
    EXPECT_TRUE(w->floatingFrame().isNull());
    w->mnuDragImage[0]->trigger();
}

TEST_F(DemosMenuTest, ThePictureAsMousePointerAndBack)
{
    load(plain(64, 64, qRgb(0, 128, 0)));
    w->mnuDemosCursor->trigger();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->pixmap().size(), QSize(32, 32));
    w->mnuDemosCursor->trigger();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DemosMenuTest, RandomIconsCoverTheScreenUntilAClick)
{
    load(plain(50, 50, qRgb(200, 0, 0)));
    w->mnuDemosIconsLarge->trigger();
    QPointer<imaging::DemoStage> stage = imaging::randomIconsStage();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->isVisible());
    int red = 0;
    const QImage shown = stage->drawing();
    for (int y = 0; y < shown.height(); y += 7)
        for (int x = 0; x < shown.width(); x += 7)
            red += shown.pixel(x, y) == qRgb(200, 0, 0);
    EXPECT_GT(red, 0);
    QTest::mouseClick(stage.data(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(stage.isNull() || !stage->isVisible());
    // Esc closes them as well, and so does the image window's end
    w->mnuDemosIconsNormal->trigger();
    stage = imaging::randomIconsStage();
    ASSERT_NE(stage, nullptr);
    QTest::keyClick(stage.data(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(stage.isNull() || !stage->isVisible());
    w->mnuDemosIconsSuper->trigger();
    stage = imaging::randomIconsStage();
    ASSERT_NE(stage, nullptr);
    Forms::unload(*w);
    QCoreApplication::processEvents();
    EXPECT_TRUE(stage.isNull() || !stage->isVisible());
}

TEST_F(DemosMenuTest, TheDragPictureCanBeChosen)
{
    const QString file = QDir(QDir::tempPath()).filePath(QStringLiteral("quendra_drag_%1.png").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(plain(7, 5, qRgb(9, 8, 7)).save(file));
    load(plain(40, 30));
    dlg->answerOpenFile(file);
    w->mnuDragImage[1]->trigger();
    EXPECT_EQ(w->dragPicture().size(), QSize(7, 5));
    dlg->answerMsgBox(MsgResult::OK);
    w->mnuDragImage[0]->trigger();
    EXPECT_EQ(w->overlayPicture().size(), QSize(7, 5));
    w->mnuDragImage[0]->trigger();
    dlg->cancelOpenFile();
    w->mnuDragImage[1]->trigger();  // cancelled: the picture stays
    EXPECT_EQ(w->dragPicture().size(), QSize(7, 5));
    QFile::remove(file);
}

TEST_F(DemosMenuTest, TheDragAndBackgroundChoicesKeepTheFilterLastChosen)
{
    const QString file = QDir(QDir::tempPath()).filePath(QStringLiteral("quendra_dragf_%1.png").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(plain(6, 4, qRgb(9, 8, 7)).save(file));
    load(plain(40, 30));
    // the window has one file dialog: a filter chosen for the drag picture is the one the
    // background choice and the next drag choice open with
    dlg->answerOpenFile(file, 5);  // "Portable Network Graphics  <PNG>"
    w->mnuDragImage[1]->trigger();
    dlg->answerOpenFile(file, 4);  // "Windows Bitmap  <BMP>"
    w->mnuDragImage[2]->trigger();
    dlg->cancelOpenFile();
    w->mnuDragImage[1]->trigger();
    ASSERT_EQ(dlg->calls().size(), 3u);
    EXPECT_EQ(dlg->calls()[1].filterIndex, 5);
    EXPECT_EQ(dlg->calls()[2].filterIndex, 4);
    QFile::remove(file);
}

TEST_F(DemosMenuTest, TheDragPictureWearsARedFrameAndADoubleClickStampsItAndEndsTheMode)
{
    load(plain(40, 30, qRgb(1, 2, 3)));
    dlg->answerMsgBox(MsgResult::OK);
    w->mnuDragImage[0]->trigger();
    ASSERT_TRUE(w->overlayPlacementOn());
    QCoreApplication::processEvents();

    // 4 pixels of whatever lies under it, then a red band 4 pixels thick, right and below
    const QImage screen = w->Imaging->viewport()->grab().toImage();
    const QRect shown = w->overlayOnScreen().toRect();
    const QRgb red = qRgb(255, 0, 0);
    ASSERT_GT(screen.width(), shown.right() + 10);
    ASSERT_GT(screen.height(), shown.bottom() + 10);
    struct Probe {
        int outside;  // pixels beyond the picture's last column or row
        bool isRed;
    };
    for (const Probe& p : {Probe{1, false}, Probe{4, false}, Probe{5, true}, Probe{6, true}, Probe{8, true},
                           Probe{9, false}}) {
        const QRgb right = screen.pixel(shown.right() + p.outside, shown.center().y());
        const QRgb below = screen.pixel(shown.center().x(), shown.bottom() + p.outside);
        EXPECT_EQ(right == red, p.isRed) << "right, " << p.outside << " outside";
        EXPECT_EQ(below == red, p.isRed) << "below, " << p.outside << " outside";
    }

    // a picture opened meanwhile takes the stamp; the mode is over, its tick gone
    ASSERT_TRUE(w->importPicture(plain(120, 160, qRgb(1, 2, 3))));
    QCoreApplication::processEvents();
    // dragged onto the picture's top-left corner
    const QPointF grab = w->overlayOnScreen().center();
    const QPointF to = grab + (w->Imaging->imageToView(QPointF(0, 0)) - w->overlayOnScreen().topLeft());
    const QPointF from = w->Imaging->viewToImage(grab), drop = w->Imaging->viewToImage(to);
    w->Imaging_MouseDown(Qt::LeftButton, from.x(), from.y());
    w->Imaging_MouseMove(drop.x(), drop.y());
    w->Imaging_MouseUp();
    const int before = w->doc().undoCount();
    w->Imaging_DblClick();
    EXPECT_FALSE(w->DragDemo);
    EXPECT_FALSE(w->mnuDragImage[0]->isChecked());
    EXPECT_FALSE(w->overlayPlacementOn());
    EXPECT_NE(w->picture(), plain(120, 160, qRgb(1, 2, 3)));
    EXPECT_EQ(w->doc().undoCount(), before + 1);

    // so the next "Enable Demo" starts the mode again instead of undoing the stamp
    w->mnuDragImage[0]->trigger();
    EXPECT_TRUE(w->DragDemo);
    EXPECT_TRUE(w->mnuDragImage[0]->isChecked());
    EXPECT_TRUE(w->overlayPlacementOn());
    w->mnuDragImage[0]->trigger();
    EXPECT_FALSE(w->DragDemo);
    EXPECT_NE(w->picture(), plain(120, 160, qRgb(1, 2, 3)));
    EXPECT_EQ(w->picture().size(), QSize(120, 160));
}

TEST_F(DemosMenuTest, TheRotatorPlaysUntilAClickAndAnotherAnimationEndsIt)
{
    load(plain(20, 10, qRgb(0, 0, 200)));  // no question: not above 500 pixels
    w->mnuDemosRotator->trigger();
    ASSERT_TRUE(imaging::animationRunning());
    EXPECT_EQ(imaging::animationFrameCount(), 36);
    EXPECT_EQ(imaging::animationIntervalMs(), 25);
    QPointer<imaging::DemoStage> stage = imaging::animationStage();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->isVisible());
    imaging::animationFrameIndex() = 40;  // left over from a longer animation: starts again at 0
    imaging::animationTick();
    EXPECT_EQ(imaging::animationFrameIndex(), 1);
    EXPECT_EQ(w->picture(), plain(20, 10, qRgb(0, 0, 200)));  // the picture is not changed

    // starting the spin ends the rotator and closes its show window
    dlg->answerInput(QStringLiteral("3"));
    w->mnuDemosRotator2->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(stage.isNull() || !stage->isVisible());
    ASSERT_TRUE(imaging::animationRunning());
    EXPECT_EQ(imaging::animationFrameCount(), 4);
    EXPECT_EQ(imaging::animationIntervalMs(), 100);

    // a click on the show window: the next tick ends the animation
    QPointer<imaging::DemoStage> spin = imaging::animationStage();
    QTest::mouseClick(spin.data(), Qt::LeftButton);
    EXPECT_TRUE(Globals::StopAnimations);
    imaging::animationTick();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(imaging::animationRunning());
    EXPECT_TRUE(spin.isNull() || !spin->isVisible());
}

TEST_F(DemosMenuTest, TheNumberOfSpinImagesIsAskedAgainOutsideOneTo400)
{
    load(plain(30, 20));
    dlg->answerInput(QStringLiteral("0")).answerInput(QStringLiteral("401")).answerInput(QStringLiteral("many"));
    dlg->answerInput(QStringLiteral("2"));
    w->mnuDemosRotator2->trigger();
    ASSERT_TRUE(imaging::animationRunning());
    EXPECT_EQ(imaging::animationFrameCount(), 2);  // b = 0: the two edge-on frames
    ASSERT_EQ(dlg->calls().size(), 4u);
    EXPECT_EQ(dlg->calls()[0].text, QStringLiteral("Enter number of images to draw"));
    EXPECT_EQ(dlg->calls()[0].defaultText, QStringLiteral("40"));
    imaging::runStopAnimations();
    dlg->cancelInput();
    w->mnuDemosRotator2->trigger();  // Cancel: nothing starts
    EXPECT_FALSE(imaging::animationRunning());
}

TEST_F(DemosMenuTest, ALargePictureIsAskedAbout)
{
    struct Case {
        QSize size;
        bool asked;
    };
    const Case cases[] = {{{500, 500}, false}, {{501, 10}, true}, {{10, 501}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width());
        dlg->clear();
        load(plain(c.size.width(), c.size.height()));
        if (c.asked)
            dlg->answerMsgBox(MsgResult::Cancel);
        w->mnuDemosRotator->trigger();
        EXPECT_EQ(imaging::animationRunning(), !c.asked);
        if (c.asked) {
            ASSERT_EQ(dlg->messages().size(), 1u);
            EXPECT_EQ(dlg->messages()[0].title, QStringLiteral("Rotator Demo"));
            EXPECT_EQ(dlg->messages()[0].buttons, MsgButtons::YesNoCancel);
        }
        imaging::runStopAnimations();
    }
    // Yes, then the resize dialog cancelled: the size is kept and the command ends
    load(plain(501, 10));
    dlg->answerMsgBox(MsgResult::Yes);
    dlg->answerModal([](QWidget& box) { static_cast<frmDialog&>(box).cmdCancel->click(); });
    w->mnuDemosRotator->trigger();
    EXPECT_FALSE(imaging::animationRunning());
    EXPECT_EQ(w->picture().size(), QSize(501, 10));
    // No: the large picture is animated as it is
    load(plain(501, 10));
    dlg->answerMsgBox(MsgResult::No);
    w->mnuDemosRotator->trigger();
    EXPECT_TRUE(imaging::animationRunning());
}

// The image window closed by its close box while a demonstration draws into its picture, at the
// first turn of the event loop inside it: the demonstration stops there, the window is unloaded
// and is destroyed only after the command has returned, never under it.
TEST_F(DemosMenuTest, TheWindowClosedWhileADemonstrationDrawsEndsItAndGoesAfterIt)
{
    struct Row {
        const char* name;
        QAction* frmMain::*item;
        int changesWhole;  // the picture's changes of a whole run (0: the picture is left as it is)
        int progressAfterMs;  // 0: every step puts up the progress box, as on a loaded machine
        bool whileAsked = false;  // closed while the command asks its values, not when it draws
    };
    const Row rows[] = {
        {"Transparent balls", &frmMain::mnuDemosOverlayBalls, 16 * 20, 60000},
        {"Transparent balls, each with its progress box", &frmMain::mnuDemosOverlayBalls, 16 * 20, 0},
        {"Colour grid (its progress box up)", &frmMain::mnuDemosGrid, 1, 0},
        {"Rotator, building its frames", &frmMain::mnuDemosRotator, 0, 60000},
        {"Encrypt, closed while its key is asked", &frmMain::mnuDemosEncrypt, 0, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        w = &Forms::get<frmMain>();
        Forms::show(*w);
        load(plain(200, 160, qRgb(255, 255, 255)));
        w->doc().setProgressDelay(row.progressAfterMs);
        QPointer<frmMain> window(w);
        bool returned = false;
        bool destroyedUnderTheCommand = false;
        QObject::connect(w, &QObject::destroyed, [&] { destroyedUnderTheCommand = !returned; });
        int changes = 0;
        QObject::connect(&w->doc(), &ImagingDocument::imageChanged, [&] { ++changes; });
        if (row.whileAsked) {
            dlg->answerModal([w = w](QWidget& box) {
                w->close();
                auto& d = static_cast<frmDialog&>(box);
                d.txtText[0]->setText(QStringLiteral("key"));
                d.cmdOK->click();
            });
        } else {
            QTimer::singleShot(0, w, [w = w] { w->close(); });
        }
        (w->*row.item)->trigger();
        returned = true;
        EXPECT_FALSE(destroyedUnderTheCommand);
        ASSERT_FALSE(window.isNull());
        EXPECT_FALSE(window->isLoaded());
        EXPECT_EQ(Forms::ifLoaded<frmMain>(), nullptr);
        if (row.changesWhole > 1) {
            EXPECT_LT(changes, row.changesWhole);  // stopped with the window
        }
        EXPECT_FALSE(imaging::animationRunning());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        Forms::flushDestroyed();
        EXPECT_TRUE(window.isNull());  // destroyed once the command let it go
        Forms::unloadAll();
        Forms::flushDestroyed();
    }
}
