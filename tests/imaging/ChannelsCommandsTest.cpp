// The image window's Channels menu: its items, the prompt loops with their defaults, the swaps and
// Invert Alpha on a small picture, the alpha-mask submenu (names with "&", a mask gone since
// start-up), and the RGB/HSL adjustment and channel-shift dialogs.
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "imaging/ChannelsCommands.h"
#include "imaging/core/ChannelsMenu.h"
#include "imaging/frmAdjustRGB.h"
#include "imaging/frmShift.h"
#include "intake/frmMain.h"
#include "platform/DataFolder.h"
#include "platform/Forms.h"
#include "support/DialogScript.h"

using namespace quendra;
namespace ch = quendra::imaging::channels;

namespace {

// The mask folder sits under the data folder. SetUp writes two pictures into it and TearDown
// deletes it, so the mask submenu lists only the files written for the test.
QString maskFolder() { return QDir(dataFolder()).filePath(QStringLiteral("AlphaMasks")); }

// Each test gets fresh forms, scripted dialogs, two mask files on disk, and a frmMain created
// after those files exist, so its mask submenu is built from them.
class ChannelsCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Earlier forms are unloaded and flushed first so that Forms::get below gives a new
        // frmMain whose menus read the folder as it is now; WithoutMasksTheSubmenuIsHidden relies
        // on the same sequence.
        Forms::unloadAll();
        Forms::flushDestroyed();
        // Answers queued on dlg are consumed in order by the input boxes, colour pickers, message
        // boxes and modal forms that the commands open.
        dlg = &test::scriptDialogs();
        // two masks: black on the left half, white on the right; one named with an ampersand
        QDir().mkpath(maskFolder());
        // A 2×1 mask with a black left pixel and a white right pixel. Loaded onto a 2×1 picture,
        // it gives alpha 0 on the left and 255 on the right.
        QImage mask(2, 1, QImage::Format_Grayscale8);
        mask.setPixel(0, 0, qRgb(0, 0, 0));
        mask.setPixel(1, 0, qRgb(255, 255, 255));
        // The "&" in this name is checked in the menu, where it must show as "&&" so it is not
        // taken as a shortcut marker.
        ASSERT_TRUE(mask.save(QDir(maskFolder()).filePath(QStringLiteral("Half & Half.png")), "PNG"));
        // A single grey pixel of 50. The 32-bit mask case adds it to alpha 100, giving 150.
        QImage grey(1, 1, QImage::Format_Grayscale8);
        grey.fill(50);
        ASSERT_TRUE(grey.save(QDir(maskFolder()).filePath(QStringLiteral("Grey.png")), "PNG"));
        // The window is fetched last so its mask submenu sees both files.
        w = &Forms::get<frmMain>();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
        QDir(maskFolder()).removeRecursively();
    }
    // Creates a new picture with one fill colour and type, 4×4 unless given, then clears undo so
    // undoCount counts only the command under test.
    void load(QRgb fill, ImageType type, int width = 4, int height = 4)
    {
        ASSERT_TRUE(w->doc().importFromNew(width, height, fill, type, QStringLiteral("no undo")));
        w->doc().clearUndo();
    }
    QRgb px(int x = 0, int y = 0) { return w->doc().pixel(x, y); }
    // the default each input box offered, in order
    QStringList defaults() const
    {
        // Only input boxes are kept. Colour pickers and message boxes in calls() are skipped, so
        // the list matches the values each prompt loop preset.
        QStringList d;
        for (const DialogCall& c : dlg->calls())
            if (c.kind == DialogKind::InputBox)
                d << c.defaultText;
        return d;
    }
    ScriptedDialogs* dlg = nullptr;
    frmMain* w = nullptr;
};

}  // namespace

TEST_F(ChannelsCommandsTest, TheMenuHoldsItsItemsInOrderAndIsEnabledWithAPicture)
{
    // With no picture loaded, the Channels menu is disabled; it is enabled once RefreshImageStatus
    // runs after the load.
    EXPECT_FALSE(w->mnuChannelsMenu->menuAction()->isEnabled());
    load(qRgb(1, 2, 3), ImageType::Rgb24);
    w->RefreshImageStatus();
    EXPECT_TRUE(w->mnuChannelsMenu->menuAction()->isEnabled());
    const QStringList alpha{QStringLiteral("Add Alpha Mask"), QStringLiteral("Add Alpha by Color..."),
                            QStringLiteral("Set Constant Alpha..."), QStringLiteral("Invert Alpha"),
                            QStringLiteral("Flatten onto Color..."), QStringLiteral("Antialias (Blur Alpha)")};
    for (int i = 0; i < alpha.size(); ++i)
        EXPECT_EQ(w->mnuChannelsAlpha[i]->text(), alpha[i]);
    // The separator sits at index 6, so Clear is at 7. Other tests rely on these indices: 1
    // colour, 2 constant, 3 invert, 4 flatten, 5 antialias, 7 clear.
    EXPECT_TRUE(w->mnuChannelsAlpha[6]->isSeparator());
    EXPECT_EQ(w->mnuChannelsAlpha[7]->text(), QStringLiteral("Clear"));
    EXPECT_EQ(w->mnuChannelsRGB[0]->text(), QStringLiteral("Adjust..."));
    EXPECT_EQ(w->mnuChannelsRGB[1]->text(), QStringLiteral("Shift..."));
    EXPECT_EQ(w->mnuChannelsRGB[2]->text(), QStringLiteral("Swap"));
    // a doubled ampersand shows one
    EXPECT_EQ(w->mnuChannelsRGBSwap[1]->text(), QStringLiteral("Red && Blue"));
    EXPECT_EQ(w->mnuChannelsAdjust[0]->text(), QStringLiteral("Adjust..."));
    // The menu holds exactly three top-level actions.
    EXPECT_EQ(w->mnuChannelsMenu->actions().size(), 3);
    // the mask submenu: From File, a separator, the pictures by name; "&" in a name stays readable
    EXPECT_TRUE(w->mnuChannelsAlpha[0]->isVisible());
    EXPECT_EQ(w->mnuChannelsAlphaAddMask[0]->text(), QStringLiteral("From File"));
    EXPECT_TRUE(w->mnuChannelsAlphaAddMask[1]->isSeparator());
    // After From File and the separator, Grey.png comes before Half & Half.png. Later tests
    // trigger indices 2 and 3 by these positions.
    EXPECT_EQ(w->mnuChannelsAlphaAddMask[2]->text(), QStringLiteral("Grey.png"));
    EXPECT_EQ(w->mnuChannelsAlphaAddMask[3]->text(), QStringLiteral("Half && Half.png"));
}

TEST_F(ChannelsCommandsTest, WithoutMasksTheSubmenuIsHidden)
{
    // This is the SetUp sequence run again, this time after the folder is removed. The new window
    // finds no masks and hides the submenu.
    Forms::unloadAll();
    Forms::flushDestroyed();
    QDir(maskFolder()).removeRecursively();
    w = &Forms::get<frmMain>();
    EXPECT_FALSE(w->mnuChannelsAlpha[0]->isVisible());
}

TEST_F(ChannelsCommandsTest, SwapRedAndBlueOnARedPictureGivesBlueWithTheSameAlpha)
{
    // Red at alpha 200. Swapping red and blue gives (0,0,255,200) in one undo step. Swapping red
    // and green then changes nothing because both are 0. Swapping blue and green moves the 255
    // into green.
    load(qRgba(255, 0, 0, 200), ImageType::Rgba32);
    w->mnuChannelsRGBSwap[1]->trigger();
    EXPECT_EQ(px(3, 3), qRgba(0, 0, 255, 200));
    EXPECT_EQ(w->doc().undoCount(), 1);
    w->mnuChannelsRGBSwap[0]->trigger();  // red and green: blue stays
    EXPECT_EQ(px(), qRgba(0, 0, 255, 200));
    w->mnuChannelsRGBSwap[2]->trigger();  // blue and green
    EXPECT_EQ(px(), qRgba(0, 255, 0, 200));
}

TEST_F(ChannelsCommandsTest, InvertAlphaIsOneStepUnderItsName)
{
    // Alpha 200 inverts to 255 − 200 = 55. The change is a single undo step named after the menu
    // item.
    load(qRgba(255, 0, 0, 200), ImageType::Rgba32);
    w->mnuChannelsAlpha[3]->trigger();
    EXPECT_EQ(px(2, 1), qRgba(255, 0, 0, 55));
    ASSERT_EQ(w->doc().undoCount(), 1);
    EXPECT_EQ(w->doc().undoDescription(0), QStringLiteral("Invert Alpha"));
}

TEST_F(ChannelsCommandsTest, ConstantAlphaAsksAgainWithTheRefusedAnswerPreset)
{
    struct Case {
        ImageType type;
        QStringList answers;   // typed in order
        QStringList offered;   // the defaults the boxes showed
        QRgb expected;
    };
    // Trace of the first case. "300" is out of range, so the prompt asks again with 300 preset.
    // "12abc" is refused and asked again with "12abc" preset. "255" is accepted. The offered
    // defaults are therefore 127, 300, 12abc.
    const Case cases[] = {
        // fewer than 32 bits: no merge type, 0 is used
        {ImageType::Rgb24, {"300", "12abc", "255"}, {"127", "300", "12abc"}, qRgba(255, 0, 0, 255)},
        {ImageType::Rgb24, {"100"}, {"127"}, qRgba(255, 0, 0, 100)},
        // 32 bits: the merge type is asked; 9 asks again with 9 offered, 3 adds 50 to 200
        {ImageType::Rgba32, {"50", "9", "3"}, {"127", "2", "9"}, qRgba(255, 0, 0, 250)},
        {ImageType::Rgba32, {"50", "abc"}, {"127", "2"}, qRgba(255, 0, 0, 50)},  // no number reads 0
    };
    for (const Case& c : cases) {
        // Failures are labelled with the answers of the case that produced them.
        SCOPED_TRACE(c.answers.join(QLatin1Char(',')).toStdString());
        load(qRgba(255, 0, 0, 200), c.type);
        // Clearing before each case makes defaults() and calls() show only this case's prompts.
        dlg->clear();
        for (const QString& a : c.answers)
            dlg->answerInput(a);
        w->mnuChannelsAlpha[2]->trigger();
        EXPECT_EQ(defaults(), c.offered);
        EXPECT_EQ(px(1, 1), c.expected);
        EXPECT_EQ(w->doc().undoCount(), 1);
    }
    // the prompt texts
    EXPECT_EQ(dlg->calls().at(0).text, QStringLiteral("What Alpha? [0..255]"));
    EXPECT_EQ(dlg->calls().at(1).text, ch::texts::mergePrompt());
    EXPECT_EQ(dlg->calls().at(1).title, QStringLiteral("Quendra"));
}

TEST_F(ChannelsCommandsTest, AnEmptyAnswerOrCancelAnywhereChangesNothing)
{
    struct Case {
        int item;
        std::function<void(ScriptedDialogs&)> script;
    };
    // Covers Set Constant Alpha (2), Add Alpha by Color (1), Flatten (4) and Antialias (5), each
    // ended by an empty answer or a cancel at its first or a later prompt.
    const Case cases[] = {
        {2, [](ScriptedDialogs& d) { d.answerInput(QString()); }},
        {2, [](ScriptedDialogs& d) { d.cancelInput(); }},
        {2, [](ScriptedDialogs& d) { d.answerInput(QStringLiteral("100")).answerInput(QString()); }},
        {1, [](ScriptedDialogs& d) { d.cancelColor(); }},
        {1, [](ScriptedDialogs& d) { d.answerColor(Qt::red).answerInput(QString()); }},
        {1, [](ScriptedDialogs& d) { d.answerColor(Qt::red).answerInput(QStringLiteral("5")).cancelInput(); }},
        {4, [](ScriptedDialogs& d) { d.cancelColor(); }},
        {5, [](ScriptedDialogs& d) { d.answerInput(QString()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        load(qRgba(255, 0, 0, 200), ImageType::Rgba32);
        dlg->clear();
        c.script(*dlg);
        w->mnuChannelsAlpha[c.item]->trigger();
        // No scripted answer is left over. The command really reached the prompt where it was
        // stopped, so the checks below test an abandonment rather than a command that never asked.
        EXPECT_EQ(dlg->pending(), 0);
        EXPECT_EQ(w->doc().undoCount(), 0);
        EXPECT_EQ(px(), qRgba(255, 0, 0, 200));
    }
}

TEST_F(ChannelsCommandsTest, AlphaByColourAsksTheMergeTypeOnlyForTypesWithAlpha)
{
    // 16-bit grey with alpha asks it; constant alpha on the same picture (16 bits) does not
    load(qRgba(90, 90, 90, 200), ImageType::Grey16Alpha);
    dlg->answerColor(QColor(90, 90, 90)).answerInput(QStringLiteral("101")).answerInput(QStringLiteral("0"))
        .answerInput(QStringLiteral("0"));
    w->mnuChannelsAlpha[1]->trigger();
    EXPECT_EQ(defaults(), (QStringList{"5", "101", "2"}));
    // Call 0 is the colour picker, so the tolerance prompt is call 1.
    EXPECT_EQ(dlg->calls().at(1).text, QStringLiteral("Enter Colormatch tolerance (0..100)"));
    EXPECT_EQ(qAlpha(px()), 0);
    dlg->clear();
    // Only one answer is queued. Constant alpha on this 16-bit type asks no merge type, and alpha
    // 30 is set directly.
    dlg->answerInput(QStringLiteral("30"));
    w->mnuChannelsAlpha[2]->trigger();
    EXPECT_EQ(qAlpha(px()), 30);
    // 24 bits: no merge prompt, and only the matching colour clears
    QImage two(2, 1, QImage::Format_RGB32);
    two.setPixel(0, 0, qRgb(255, 0, 0));
    two.setPixel(1, 0, qRgb(0, 0, 255));
    ASSERT_TRUE(w->importPicture(two));
    dlg->clear();
    dlg->answerColor(Qt::red).answerInput(QStringLiteral("5"));
    w->mnuChannelsAlpha[1]->trigger();
    EXPECT_EQ(qAlpha(px(0, 0)), 0);
    EXPECT_EQ(qAlpha(px(1, 0)), 255);
}

TEST_F(ChannelsCommandsTest, FlattenAntialiasAndClear)
{
    // Red at alpha 51 (a fifth) is flattened on white. Green and blue become 255 × (1 − 51/255) =
    // 204, red stays 255, and the alpha channel is dropped, so the type becomes Rgb24.
    load(qRgba(255, 0, 0, 51), ImageType::Rgba32);
    dlg->answerColor(Qt::white);
    w->mnuChannelsAlpha[4]->trigger();
    EXPECT_EQ(px(), qRgb(255, 204, 204));
    EXPECT_EQ(w->doc().type(), ImageType::Rgb24);

    load(qRgba(1, 2, 3, 40), ImageType::Rgba32);
    dlg->clear();
    // The radius default is 1. "two" is refused and asked again with "two" preset, and 2 is
    // accepted.
    dlg->answerInput(QStringLiteral("two")).answerInput(QStringLiteral("2"));  // not a number: asked again
    w->mnuChannelsAlpha[5]->trigger();
    EXPECT_EQ(defaults(), (QStringList{"1", "two"}));
    EXPECT_EQ(px(), qRgba(1, 2, 3, 40));  // a flat alpha stays flat
    EXPECT_EQ(w->doc().undoCount(), 1);

    // Clear drops the alpha channel but keeps the colour, and the type becomes Rgb24.
    w->mnuChannelsAlpha[7]->trigger();
    EXPECT_EQ(px(), qRgb(1, 2, 3));
    EXPECT_EQ(w->doc().type(), ImageType::Rgb24);
}

TEST_F(ChannelsCommandsTest, AMaskItemLoadsTheFileItNames)
{
    // 24 bits: no merge type, but "Size Mask to Fit?"
    load(qRgb(10, 20, 30), ImageType::Rgb24, 2, 1);
    dlg->answerMsgBox(MsgResult::Yes);
    w->mnuChannelsAlphaAddMask[3]->trigger();  // "Half & Half.png"
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, QStringLiteral("Size Mask to Fit?"));
    EXPECT_EQ(dlg->messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(px(0, 0), qRgba(10, 20, 30, 0));
    EXPECT_EQ(px(1, 0), qRgba(10, 20, 30, 255));

    // 32 bits: 9 asks again with 9 offered; 3 adds the grey of 50 to the existing alpha
    load(qRgba(10, 20, 30, 100), ImageType::Rgba32);
    dlg->clear();
    dlg->answerInput(QStringLiteral("9")).answerInput(QStringLiteral("3")).answerMsgBox(MsgResult::Yes);
    w->mnuChannelsAlphaAddMask[2]->trigger();  // "Grey.png"
    EXPECT_EQ(defaults(), (QStringList{"2", "9"}));
    EXPECT_EQ(px(3, 3), qRgba(10, 20, 30, 150));

    // From File goes through the window's file dialog
    load(qRgb(10, 20, 30), ImageType::Rgb24, 2, 1);
    dlg->clear();
    // The file dialog returns the two-pixel mask. With No to sizing it still covers the 2×1
    // picture, so the left alpha is 0.
    dlg->answerOpenFile(QDir(maskFolder()).filePath(QStringLiteral("Half & Half.png"))).answerMsgBox(MsgResult::No);
    w->mnuChannelsAlphaAddMask[0]->trigger();
    EXPECT_EQ(qAlpha(px(0, 0)), 0);
    dlg->clear();
    // Cancelling the file dialog adds no undo step, so the count stays at the one from the loaded
    // mask.
    dlg->cancelOpenFile();
    w->mnuChannelsAlphaAddMask[0]->trigger();
    EXPECT_EQ(w->doc().undoCount(), 1);
}

TEST_F(ChannelsCommandsTest, AMaskGoneSinceStartUpIsToldAndChangesNothing)
{
    load(qRgb(10, 20, 30), ImageType::Rgb24);
    // The file is removed after the window has listed it, so the menu item still points at it.
    ASSERT_TRUE(QFile::remove(QDir(maskFolder()).filePath(QStringLiteral("Grey.png"))));
    dlg->answerMsgBox(MsgResult::OK);
    w->mnuChannelsAlphaAddMask[2]->trigger();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_TRUE(dlg->messages()[0].text.startsWith(QStringLiteral("Error: The alpha mask cannot be read: Grey.png")))
        << dlg->messages()[0].text.toStdString();
    EXPECT_EQ(dlg->messages()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(w->doc().undoCount(), 0);
    // After the error, another command still applies normally, which shows the failed load left
    // the window usable.
    w->mnuChannelsAlpha[3]->trigger();
    EXPECT_EQ(w->doc().undoCount(), 1);
}

// ---- the RGB/HSL adjustment dialog ----------------------------------------------------------------

namespace {

// Sets the text and presses Return with focus on the box. Return is where the dialogs clamp the
// value and move the matching scroll bar.
void typeAndEnter(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

}  // namespace

TEST_F(ChannelsCommandsTest, AdjustRgbHoldsTypedValuesToTheirRangeAndAppliesOnce)
{
    // Typed values end as red 51, green −51, blue 100 and alpha 10. Applied to (100,150,200,100)
    // this gives 151, 99, 300 clamped to 255, and 110.
    load(qRgba(100, 150, 200, 100), ImageType::Rgba32);
    dlg->answerModal([](QWidget& box) {
        auto& d = static_cast<frmAdjustRGB&>(box);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Adjust RGB"));
        EXPECT_TRUE(d.txtAlpha->isEnabled());
        EXPECT_FALSE(d.scrAlpha->isHidden());
        typeAndEnter(d.txtRed, QStringLiteral("300"));
        EXPECT_EQ(d.txtRed->text(), QStringLiteral("255"));
        EXPECT_EQ(d.scrRed->value(), 255);
        typeAndEnter(d.txtRed, QStringLiteral("-999"));
        EXPECT_EQ(d.txtRed->text(), QStringLiteral("-255"));
        EXPECT_EQ(d.scrRed->value(), -255);
        // letters are swallowed
        d.txtGreen->setFocus();
        d.txtGreen->clear();
        QTest::keyClicks(d.txtGreen, QStringLiteral("-5x1"));
        EXPECT_EQ(d.txtGreen->text(), QStringLiteral("-51"));
        QTest::keyClick(d.txtGreen, Qt::Key_Return);
        typeAndEnter(d.txtRed, QStringLiteral("51"));
        typeAndEnter(d.txtBlue, QStringLiteral("100"));
        typeAndEnter(d.txtAlpha, QStringLiteral("10"));
        d.btnApply->click();
    });
    w->mnuChannelsRGB[0]->trigger();
    EXPECT_EQ(px(), qRgba(151, 99, 255, 110));
    EXPECT_EQ(w->doc().undoCount(), 1);

    // percent: 51 is 20 percent; the values carry over to the next opening
    load(qRgba(100, 150, 200, 100), ImageType::Rgba32);
    dlg->answerModal([](QWidget& box) {
        auto& d = static_cast<frmAdjustRGB&>(box);
        EXPECT_EQ(d.value(0), 51);
        EXPECT_EQ(d.txtGreen->text(), QStringLiteral("-51"));
        d.lstAdjustType->setCurrentIndex(1);
        typeAndEnter(d.txtBlue, QStringLiteral("51"));
        typeAndEnter(d.txtAlpha, QStringLiteral("51"));
        d.btnApply->click();
    });
    w->mnuChannelsRGB[0]->trigger();
    EXPECT_EQ(px(), qRgba(120, 120, 240, 120));
}

TEST_F(ChannelsCommandsTest, AdjustRgbShowsTheAlphaRowOnlyForPicturesWithAlpha)
{
    // A 24-bit picture has no alpha, so the alpha box is disabled and its bar hidden. Cancel
    // leaves no undo step.
    load(qRgb(100, 150, 200), ImageType::Rgb24);
    dlg->answerModal([](QWidget& box) {
        auto& d = static_cast<frmAdjustRGB&>(box);
        EXPECT_FALSE(d.txtAlpha->isEnabled());
        EXPECT_TRUE(d.scrAlpha->isHidden());
        d.btnCancel->click();
    });
    w->mnuChannelsRGB[0]->trigger();
    EXPECT_EQ(w->doc().undoCount(), 0);
}

TEST_F(ChannelsCommandsTest, HslThenRgbSwitchesTheLabelsBackAndKeepsTheValues)
{
    // Opened from the Adjust menu, the dialog is in HSL mode. Hue 85 (a third of 255) turns pure
    // red (200,0,0) into pure green (0,200,0).
    load(qRgb(200, 0, 0), ImageType::Rgb24);
    dlg->answerModal([](QWidget& box) {
        auto& d = static_cast<frmAdjustRGB&>(box);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Adjust HSL"));
        EXPECT_EQ(d.lblRed->text(), QStringLiteral("Hue:"));
        EXPECT_EQ(d.lblGreen->text(), QStringLiteral("Sat:"));
        EXPECT_EQ(d.lblBlue->text(), QStringLiteral("Lum:"));
        EXPECT_FALSE(d.scrAlpha->isEnabled());
        typeAndEnter(d.txtRed, QStringLiteral("85"));
        d.btnApply->click();
    });
    w->mnuChannelsAdjust[0]->trigger();
    EXPECT_EQ(px(), qRgb(0, 200, 0));
    // Reopening from the RGB menu restores the labels with their mnemonics and enables the alpha
    // bar. The value 85 typed in HSL mode is still shown, and Cancel leaves the picture green.
    dlg->answerModal([](QWidget& box) {
        auto& d = static_cast<frmAdjustRGB&>(box);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Adjust RGB"));
        EXPECT_EQ(d.lblRed->text(), QStringLiteral("&Red:"));
        EXPECT_EQ(d.lblGreen->text(), QStringLiteral("&Green:"));
        EXPECT_EQ(d.lblBlue->text(), QStringLiteral("&Blue:"));
        EXPECT_TRUE(d.scrAlpha->isEnabled());
        EXPECT_EQ(d.txtRed->text(), QStringLiteral("85"));
        d.btnCancel->click();
    });
    w->mnuChannelsRGB[0]->trigger();
    EXPECT_EQ(px(), qRgb(0, 200, 0));
}

TEST_F(ChannelsCommandsTest, DelayedPreviewWaitsForThePreviewButton)
{
    load(qRgb(100, 100, 100), ImageType::Rgb24);
    // The form is driven directly rather than through answerModal. Red 50 is typed before Setup,
    // but with delayed preview the copy keeps 100 until Preview is pressed. It then shows red +50
    // and green +20.
    auto& d = Forms::get<frmAdjustRGB>();
    d.setHSL(false);
    d.chkDelayedPreview->setChecked(true);
    EXPECT_TRUE(d.btnPreview->isEnabled());
    typeAndEnter(d.txtRed, QStringLiteral("50"));
    d.Setup(w->doc());
    EXPECT_EQ(QColor(d.previewPicture().pixel(0, 0)), QColor(100, 100, 100));
    typeAndEnter(d.txtGreen, QStringLiteral("20"));
    EXPECT_EQ(QColor(d.previewPicture().pixel(0, 0)), QColor(100, 100, 100));
    d.btnPreview->click();
    EXPECT_EQ(QColor(d.previewPicture().pixel(0, 0)), QColor(150, 120, 100));
    d.chkDelayedPreview->setChecked(false);
    EXPECT_FALSE(d.btnPreview->isEnabled());
    EXPECT_EQ(w->doc().undoCount(), 0);  // the preview never touches the picture
}

TEST_F(ChannelsCommandsTest, AdjustApplyReportsAFailure)
{
    load(qRgb(100, 100, 100), ImageType::Rgb24);
    auto& d = Forms::get<frmAdjustRGB>();
    std::vector<ImagingError> raised;
    // Failures go to this callback. Clearing the document before Apply makes Apply raise exactly
    // one NoImage error.
    d.Setup(w->doc(), [&raised](const ImagingError& e) { raised.push_back(e); });
    w->doc().clear(QStringLiteral("no undo"));  // the picture is gone before Apply
    d.btnApply->click();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].number, imaging_errors::NoImage);
}

// ---- the channel-shift dialog ---------------------------------------------------------------------

TEST_F(ChannelsCommandsTest, ShiftHoldsTypedOffsetsToTheBarsAndClosesWithoutChangeAtZero)
{
    // On a 40×30 picture the vertical bar runs from −30 to 30. "1000" is clamped to 30 and "abc"
    // reads 0. Applying with both offsets at 0 leaves no undo step and unloads the dialog.
    load(qRgb(10, 20, 30), ImageType::Rgb24, 40, 30);
    dlg->answerModal([](QWidget& box) {
        auto& d = static_cast<frmShift&>(box);
        EXPECT_TRUE(d.chkChannels[0]->isChecked());
        EXPECT_FALSE(d.chkChannels[1]->isChecked());
        EXPECT_EQ(d.channelMask(), 1);
        EXPECT_EQ(d.scrUpDown->minimum(), -30);
        typeAndEnter(d.txtOffsetY, QStringLiteral("-5"));
        EXPECT_EQ(d.scrUpDown->value(), -5);
        typeAndEnter(d.txtOffsetY, QStringLiteral("1000"));
        EXPECT_EQ(d.scrUpDown->value(), 30);
        EXPECT_EQ(d.txtOffsetY->text(), QStringLiteral("30"));
        typeAndEnter(d.txtOffsetY, QStringLiteral("abc"));
        EXPECT_EQ(d.scrUpDown->value(), 0);
        d.btnApply->click();
    });
    w->mnuChannelsRGB[1]->trigger();
    EXPECT_EQ(w->doc().undoCount(), 0);
    EXPECT_EQ(Forms::ifLoaded<frmShift>(), nullptr);
    // no channel checked: nothing either
    dlg->answerModal([](QWidget& box) {
        // Unchecking the only checked box leaves mask 0. An offset of 3 is then set, yet nothing
        // is applied.
        auto& d = static_cast<frmShift&>(box);
        d.chkChannels[0]->click();
        EXPECT_EQ(d.channelMask(), 0);
        d.scrLeftRight->setValue(3);
        d.btnApply->click();
    });
    w->mnuChannelsRGB[1]->trigger();
    EXPECT_EQ(w->doc().undoCount(), 0);
}

TEST_F(ChannelsCommandsTest, ShiftMovesTheChosenChannelsOfTheWholePicture)
{
    // Red is x×10 and blue x×20, with green fixed at 100. Checkbox 2 selects mask 5, red (1) plus
    // blue (4). Shifting by 2 gives pixel 3 pixel 1's red 10 and blue 20 while green stays
    // untouched.
    QImage img(4, 1, QImage::Format_RGB32);
    for (int x = 0; x < 4; ++x)
        img.setPixel(x, 0, qRgb(x * 10, 100, x * 20));
    ASSERT_TRUE(w->importPicture(img));
    w->doc().clearUndo();
    dlg->answerModal([](QWidget& box) {
        auto& d = static_cast<frmShift&>(box);
        d.chkChannels[2]->click();  // red and blue
        EXPECT_EQ(d.channelMask(), 5);
        typeAndEnter(d.txtOffsetX, QStringLiteral("2"));
        d.btnApply->click();
    });
    w->mnuChannelsRGB[1]->trigger();
    EXPECT_EQ(w->doc().undoCount(), 1);
    EXPECT_EQ(px(0, 0), qRgb(0, 100, 0));
    EXPECT_EQ(px(3, 0), qRgb(10, 100, 20));
}

TEST_F(ChannelsCommandsTest, ShiftPreviewMovesTheCopyByTheScaledOffset)
{
    // 400 pixels shown as a 200-pixel copy: 15 moves the copy by 7.5, which is 8
    EXPECT_EQ(frmShift::previewOffset(15, 0.5), 8);
    EXPECT_EQ(frmShift::previewOffset(5, 0.5), 2);
    // A 400-pixel-wide picture is previewed at scale 0.5 on a 200-pixel copy. The form was fetched
    // directly, so it is unloaded by hand.
    load(qRgb(1, 2, 3), ImageType::Rgb24, 400, 200);
    auto& d = Forms::get<frmShift>();
    d.Setup(w->doc());
    EXPECT_DOUBLE_EQ(d.previewScale(), 0.5);
    EXPECT_EQ(d.previewPicture().width(), 200);
    Forms::unload(d);
}
