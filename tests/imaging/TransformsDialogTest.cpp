// The Transforms menu with its modeless dialog, and the Effects presets of palettes, dither,
// perspective and thumbnail, run through the image window as the user runs them.
#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "imaging/core/EffectsMenu.h"
#include "imaging/core/PresetMenus.h"
#include "imaging/core/ops/Texture.h"
#include "imaging/core/ops/Transforms.h"
#include "imaging/frmDialog.h"
#include "imaging/frmTransforms.h"
#include "intake/frmMain.h"
#include "platform/Forms.h"
#include "support/DialogScript.h"
#include "support/TextFit.h"

using namespace quendra;
namespace fx = quendra::imaging::effects;
namespace P = quendra::imaging::presets;

namespace {

// Each test starts with no forms loaded, a fresh main window and the shared scripted dialogs.
// Tests queue answers on dlg for message boxes, file prompts and modal dialogs before the action
// that raises them, then read back the messages shown. Files a test writes go to a temporary
// folder that lives as long as the fixture.
class TransformsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Unloading every form and flushing destroyed ones before fetching frmMain means a
        // transforms dialog left by an earlier test cannot be found by ifLoaded or reused by open.
        Forms::unloadAll();
        Forms::flushDestroyed();
        // Every test goes through this one ScriptedDialogs object, so its queued answers and
        // recorded messages are what the checks below read.
        dlg = &test::scriptDialogs();
        w = &Forms::get<frmMain>();
    }
    void TearDown() override
    {
        // Tearing down the same way leaves no form loaded for the next test's SetUp.
        Forms::unloadAll();
        Forms::flushDestroyed();
    }
    // A fill of 0 means "no fill": the picture then gets a pattern with red x % 256, green y % 256
    // and blue (x * y) % 256, so pixel (3, 5) is (3, 5, 15). qRgb always sets alpha to 255, so
    // even qRgb(0, 0, 0) is non-zero and can be asked for as a fill.
    void load(int width, int height, QRgb fill = 0)
    {
        QImage img(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                img.setPixel(x, y, fill ? fill : qRgb(x % 256, y % 256, (x * y) % 256));
        // The ASSERT leaves only this helper, not the calling test; clearing the undo list
        // afterwards lets the tests expect undoCount() of 0 when an action is refused and count
        // exactly the steps they make themselves.
        ASSERT_TRUE(w->importPicture(img));
        w->doc().clearUndo();
    }
    // Clicks the Transforms menu item with the given index and returns the dialog it loaded. Items
    // the tests use include 0 for Spin, 3 for pinch, 8 for Ripple, 11 for marble and 13 for bump
    // map; item 14 opens no dialog at all.
    frmTransforms& open(int item)
    {
        w->mnuTransforms_Click(item);
        frmTransforms* t = Forms::ifLoaded<frmTransforms>();
        EXPECT_NE(t, nullptr);
        return *t;
    }
    // Row 0 is skipped because in these tests its label belongs to the style combo, not to a text
    // box; each remaining row becomes "label=text", so Ripple's first row reads "Max Radius=200".
    static QStringList rows(const frmTransforms& t)
    {
        QStringList l;
        for (int i = 1; i < t.txtValue.count(); ++i)
            l << t.lblValue[i]->text() + QLatin1Char('=') + t.txtValue[i]->text();
        return l;
    }
    // The name is always colours.pal, and the file is truncated on opening, so each call replaces
    // whatever an earlier call in the same test wrote; the returned path is what answerOpenFile
    // hands to the prompt.
    QString writeFile(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("colours.pal"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    // A 768-byte palette holds 256 colours of three bytes each; every triple is equal, so each
    // colour is a grey, and (i / 3) % 64 keeps every value within 0..63, e.g. colour 70 is (6, 6,
    // 6). A byte of 64 is enough to make the file invalid.
    static QByteArray greyRamp()
    {
        QByteArray b(768, 0);
        for (int i = 0; i < 768; ++i)
            b[i] = char((i / 3) % 64);
        return b;
    }
    QTemporaryDir dir;
    ScriptedDialogs* dlg = nullptr;
    frmMain* w = nullptr;
};

}  // namespace

// Choosing Ripple shows the style row with its five entries and five value rows; choosing Spin
// with the dialog still open reuses the same dialog, hides the style row and rebuilds the value
// rows for Spin.
TEST_F(TransformsDialogTest, RowsFollowTheChosenTransformAndItsDefaults)
{
    load(60, 40);
    frmTransforms& t = open(8);  // Ripple
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Transform"));
    EXPECT_EQ(t.TransformType(), QStringLiteral("ripple"));
    EXPECT_TRUE(t.cmbStyle->isVisibleTo(&t));
    EXPECT_EQ(t.lblValue[0]->text(), QStringLiteral("Dampening Style"));
    EXPECT_EQ(t.cmbStyle->currentText(), QStringLiteral("Full Intensity"));
    EXPECT_EQ(t.cmbStyle->count(), 5);
    EXPECT_EQ(rows(t), (QStringList{"Max Radius=200", "Amount=10", "Periods=4", "Offset X=0", "Offset Y=0"}));
    // the first value row stands one row below the style row's place
    EXPECT_GT(t.txtValue[1]->y(), t.cmbStyle->y() + t.cmbStyle->height());
    // The typed 55 is there so the Spin check below shows that switching transforms does not keep
    // it: Max Radius returns to Spin's default of 200.
    t.txtValue[1]->setText(QStringLiteral("55"));

    frmTransforms& again = open(0);  // Spin, while the dialog stays open
    EXPECT_EQ(&again, &t);
    EXPECT_FALSE(t.cmbStyle->isVisibleTo(&t));
    EXPECT_FALSE(t.lblValue[0]->isVisibleTo(&t));
    EXPECT_EQ(rows(t), (QStringList{"Max Radius=200", "Max Angle Offset=45", "Offset X=0", "Offset Y=0"}));
    EXPECT_TRUE(dlg->messages().empty());
}

// Each Apply adds one undo step on top of the picture as it now stands, the dialog's Undo removes
// only the latest, and Cancel closes the dialog without touching what was applied.
TEST_F(TransformsDialogTest, TwoAppliesThenUndoEqualOneApply)
{
    load(80, 60);
    const QImage original = w->picture();
    frmTransforms& t = open(0);
    // For Spin, row 1 is Max Radius.
    t.txtValue[1]->setText(QStringLiteral("30"));
    t.cmdApply->click();
    const QImage once = w->picture();
    EXPECT_NE(once, original);
    t.cmdApply->click();
    EXPECT_NE(w->picture(), once);
    EXPECT_EQ(w->doc().undoCount(), 2);
    // One Undo takes back only the second Apply, so the picture goes back to the one after the
    // first Apply, not to the original.
    t.cmdUndo->click();
    EXPECT_EQ(w->picture(), once);
    t.cmdCancel->click();  // closes without undoing what was applied
    EXPECT_EQ(w->picture(), once);
    EXPECT_EQ(Forms::ifLoaded<frmTransforms>(), nullptr);
    EXPECT_TRUE(dlg->messages().empty());
}

// Each case puts text the dialog cannot read as a number into one row and expects a single
// message, an unchanged picture, no undo step and the dialog still open.
TEST_F(TransformsDialogTest, ARowThatIsNotANumberShowsTheMessageAndChangesNothing)
{
    load(40, 40);
    const QImage original = w->picture();
    struct Case {
        int item;
        int row;
        const char* text;
        const char* message;
    };
    const Case cases[] = {{0, 1, "abc", "Type mismatch"}, {8, 2, "", "Type mismatch"},
                          {9, 1, "9e99", "Overflow"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Messages are cleared per case so that messages()[0] is this case's box; open() reuses
        // the dialog that the previous case left open.
        dlg->clear();
        frmTransforms& t = open(c.item);
        t.txtValue[c.row]->setText(QString::fromLatin1(c.text));
        // The answer is queued before the click because the message box comes up during the click.
        dlg->answerMsgBox(MsgResult::OK);
        t.cmdApply->click();
        ASSERT_EQ(dlg->messages().size(), 1u);
        EXPECT_EQ(dlg->messages()[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(w->picture(), original);
        EXPECT_EQ(w->doc().undoCount(), 0);
        EXPECT_NE(Forms::ifLoaded<frmTransforms>(), nullptr);  // the dialog stays open
    }
    // OK closes after the message
    dlg->clear();
    // With OK instead of Apply the same message is shown once and the dialog then closes; the
    // check that it has gone comes after flushDestroyed.
    frmTransforms& t = open(0);
    t.txtValue[1]->setText(QStringLiteral("abc"));
    dlg->answerMsgBox(MsgResult::OK);
    t.cmdOK->click();
    EXPECT_EQ(dlg->messages().size(), 1u);
    Forms::flushDestroyed();
    EXPECT_EQ(Forms::ifLoaded<frmTransforms>(), nullptr);
}

// "nan", "inf" and "-inf" read as numbers, but no transform can use them: every row that gives a
// transform its amount refuses them as it refuses text, and nothing changes.
TEST_F(TransformsDialogTest, ANonFiniteAmountIsRefusedInEveryTransformThatTakesOne)
{
    // The loaded picture is saved as a PNG in the temporary folder so that the bump map case has a
    // picture to pick when it prompts for one.
    load(20, 16);
    const QImage original = w->picture();
    const QString bump = dir.filePath(QStringLiteral("bump.png"));
    ASSERT_TRUE(QImage(original).save(bump, "PNG"));
    const struct {
        int item;
        // Pinch and ripple take their amount from row 2, the others from row 1.
        int row;  // the row that becomes the amount
        const char* name;
    } cases[] = {{3, 2, "pinch"},   {4, 1, "random"}, {6, 1, "zig zag"}, {7, 1, "wave"},
                 {8, 2, "ripple"},  {11, 1, "marble"}, {12, 1, "perlin"}, {13, 1, "bump map"}};
    for (const auto& c : cases) {
        // Mixed spellings and signs check that the refusal does not depend on letter case or a
        // leading sign.
        for (const char* text : {"nan", "inf", "-inf", "NaN", "+INF"}) {
            SCOPED_TRACE(testing::Message() << c.name << ' ' << text);
            dlg->clear();
            // Opening bump map first shows a prompt and then asks for a file, so the OK for that
            // prompt and the file to choose are queued before open; this is also why the refusal
            // is read with back() rather than [0].
            if (c.item == 13)
                dlg->answerMsgBox(MsgResult::OK).answerOpenFile(bump);
            frmTransforms& t = open(c.item);
            t.txtValue[c.row]->setText(QString::fromLatin1(text));
            // This answer is for the "Type mismatch" box that Apply raises.
            dlg->answerMsgBox(MsgResult::OK);
            t.cmdApply->click();
            ASSERT_FALSE(dlg->messages().empty());
            EXPECT_EQ(dlg->messages().back().text, QStringLiteral("Type mismatch"));
            EXPECT_EQ(w->picture(), original);
            EXPECT_EQ(w->doc().undoCount(), 0);
        }
    }
}

// Values the dialog reads but the transform cannot use are refused with the transform's message,
// and values it can use however large give a picture: a noise cell of a ten-thousandth of a pixel
// is refused; a pinch of amount 1000 and a spin of radius 1e9 around a centre 1e9 away are not.
TEST_F(TransformsDialogTest, AValueTheTransformCannotUseIsRefusedWithItsMessage)
{
    load(40, 30);
    const QImage original = w->picture();
    dlg->clear();
    // For marble, row 2 is the noise cell size that the test's heading refers to.
    frmTransforms& marble = open(11);
    marble.txtValue[2]->setText(QStringLiteral("0.0001"));
    dlg->answerMsgBox(MsgResult::OK);
    // The refusal comes from the transform, not from reading the row, so its message differs from
    // "Type mismatch", and still no step is added.
    marble.cmdApply->click();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, QStringLiteral("Invalid procedure call or argument."));
    EXPECT_EQ(w->picture(), original);
    EXPECT_EQ(w->doc().undoCount(), 0);

    dlg->clear();
    // No message box answer is queued for pinch or spin, since neither value is expected to be
    // refused; the empty message list below confirms it.
    frmTransforms& pinch = open(3);
    pinch.txtValue[2]->setText(QStringLiteral("1000"));
    pinch.cmdApply->click();
    frmTransforms& spin = open(0);
    // For Spin, row 1 is Max Radius and row 3 is Offset X, so this is a radius of 1e9 around a
    // centre 1e9 pixels to the side.
    spin.txtValue[1]->setText(QStringLiteral("1000000000"));
    spin.txtValue[3]->setText(QStringLiteral("1000000000"));
    spin.cmdApply->click();
    EXPECT_TRUE(dlg->messages().empty());
    // Two undo steps, one per Apply, and an unchanged size show that both values produced a
    // picture.
    EXPECT_EQ(w->doc().undoCount(), 2);
    EXPECT_EQ(w->picture().size(), original.size());
}

TEST_F(TransformsDialogTest, CustomRunsAtOnceAndBumpMapNeedsItsPicture)
{
    load(50, 50);
    const QImage original = w->picture();
    // Item 14 (Custom) applies straight away: no dialog is loaded, and one undo step is added.
    w->mnuTransforms_Click(14);
    EXPECT_EQ(Forms::ifLoaded<frmTransforms>(), nullptr);
    EXPECT_NE(w->picture(), original);
    EXPECT_EQ(w->doc().undoCount(), 1);

    const QImage before = w->picture();
    // The OK answers the bump map prompt, and cancelling the file prompt leaves the transform with
    // no bump picture while the dialog still opens with its one Amount row.
    dlg->answerMsgBox(MsgResult::OK).cancelOpenFile();
    frmTransforms& t = open(13);
    ASSERT_GE(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, QStringLiteral("Select bump map image from file"));
    EXPECT_EQ(rows(t), (QStringList{"Amount=10"}));
    dlg->clear();
    // Applying with no bump picture chosen shows one message and leaves the picture as it was.
    dlg->answerMsgBox(MsgResult::OK);
    t.cmdApply->click();
    EXPECT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(w->picture(), before);
}

TEST_F(TransformsDialogTest, TheDialogShowsItsTextsWholeForEveryTransform)
{
    load(40, 40);
    QStringList cut;
    // Items 13 and 14 are left out: 13 prompts for a file, and 14 opens no dialog.
    for (int item = 0; item < 13; ++item) {
        frmTransforms& t = open(item);
        // Processing pending events before measuring lets the rebuilt rows be laid out, so
        // textsThatDoNotFit measures what would be shown.
        QCoreApplication::processEvents();
        for (const QString& s : test::textsThatDoNotFit(t))
            cut << t.TransformType() + QStringLiteral(": ") + s;
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

// ---- Effects presets -------------------------------------------------------------------------------

TEST_F(TransformsDialogTest, PaletteFilesAreCheckedBeforeAnythingIsApplied)
{
    load(32, 32);
    const QImage original = w->picture();
    // Two bad files: the ramp with one extra byte (769 bytes), and the ramp with a byte of 64 at
    // offset 10, above the 0..63 range.
    QByteArray high = greyRamp();
    high[10] = char(64);
    for (const QByteArray& bytes : {greyRamp() + QByteArray(1, 0), high}) {
        dlg->clear();
        const QString path = writeFile(bytes);
        // The file answer is used by the palette prompt, and the OK by the refusal box that
        // follows.
        dlg->answerOpenFile(path).answerMsgBox(MsgResult::OK);
        w->mnuEffectsPreset_Click(fx::ApplyPalette, P::PaletteFile);
        ASSERT_EQ(dlg->messages().size(), 1u);
        EXPECT_EQ(dlg->messages()[0].text, path + QStringLiteral(" is not a valid palette file."));
        EXPECT_EQ(w->picture(), original);
        EXPECT_EQ(w->doc().undoCount(), 0);
    }
    dlg->clear();
    // No message box answer is queued, since a valid file is expected to apply without any
    // message.
    dlg->answerOpenFile(writeFile(greyRamp()));
    w->mnuEffectsPreset_Click(fx::ApplyPalette, P::PaletteFile);
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(w->doc().undoCount(), 1);
    const QRgb c = w->picture().pixel(5, 5);
    // Palette bytes appear on screen multiplied by 4 (the display test shows 10, 20, 30 as 40, 80,
    // 120), so a grey taken from this file has channels divisible by 4.
    EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) % 4 == 0);  // a grey of the file
}

TEST_F(TransformsDialogTest, DisplayPaletteFileShowsSixteenRowsOfSwatches)
{
    load(10, 10);
    // Only colour 17 is set, to (10, 20, 30); every other colour stays black.
    QByteArray b(768, 0);
    b[3 * 17] = char(10);
    b[3 * 17 + 1] = char(20);
    b[3 * 17 + 2] = char(30);
    dlg->answerOpenFile(writeFile(b));
    w->mnuEffectsPreset_Click(fx::ApplyPalette, P::DisplayPaletteFile);
    EXPECT_TRUE(dlg->messages().empty());
    const QImage shown = w->picture();
    // The checked pixels fit swatches 16 wide and 8 high with colour n at column n % 16, row n /
    // 16: colour 17 covers x 16..31, y 8..15, so (17, 9) shows it as (40, 80, 120), while (16, 7)
    // falls in colour 1's black swatch.
    ASSERT_EQ(shown.size(), QSize(256, 128));
    EXPECT_EQ(shown.pixel(17, 9) & 0xFFFFFF, qRgb(40, 80, 120) & 0xFFFFFF);
    EXPECT_EQ(shown.pixel(16, 7) & 0xFFFFFF, 0u);
}

// A flat grey of 128 on a black and white palette tells the two modes apart: with the dither check
// on about half of the 1600 pixels become white, and with it off every pixel takes the single
// nearest colour, which for 128 is white.
TEST_F(TransformsDialogTest, TheDitherPaletteCheckDecidesWhetherErrorsAreSpread)
{
    load(40, 40, qRgb(128, 128, 128));
    const QImage grey = w->picture();
    auto whites = [this] {
        int n = 0;
        const QImage p = w->picture();
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                n += (p.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
        return n;
    };
    w->mnuEffectsPreset_Click(fx::ApplyPalette, P::BlackWhitePalette);  // checked at start
    EXPECT_NEAR(whites(), 800, 40);
    // The grey picture is imported again so that the second run starts from the same picture as
    // the first.
    ASSERT_TRUE(w->importPicture(grey));
    w->mnuEffectsDitherPalette->trigger();  // unchecked: each pixel takes the nearest colour
    w->mnuEffectsPreset_Click(fx::ApplyPalette, P::BlackWhitePalette);
    EXPECT_EQ(whites(), 1600);
}

// Item 9 opens the dialog for a free colour count; 300 is refused with a critical box and the
// picture is unchanged, while the fixed item 1 gives at most four distinct colours.
TEST_F(TransformsDialogTest, DitherRefusesColourCountsOutsideTwoTo256)
{
    load(30, 30);
    const QImage original = w->picture();
    dlg->answerModal([](QWidget& box) {
        auto& d = static_cast<frmDialog&>(box);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Dither Image"));
        EXPECT_EQ(d.lblLabel[0]->text(), QStringLiteral("Number of colors [2..255]:"));
        EXPECT_EQ(d.txtText[0]->text(), QStringLiteral("255"));
        d.txtText[0]->setText(QStringLiteral("300"));
        d.cmdOK->click();
    });
    dlg->answerMsgBox(MsgResult::OK);
    w->mnuEffectsPreset_Click(fx::Dither, 9);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(w->picture(), original);

    dlg->clear();
    w->mnuEffectsPreset_Click(fx::Dither, 1);  // "4 Colors"
    EXPECT_TRUE(dlg->messages().empty());
    QSet<QRgb> colours;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            colours.insert(w->picture().pixel(x, y));
    EXPECT_LE(colours.size(), 4);
}

TEST_F(TransformsDialogTest, PerspectiveAndThumbnailPresets)
{
    load(400, 300);
    for (int item = 0; item < 6; ++item) {
        SCOPED_TRACE(item);
        // All six perspective items keep the picture's size and each adds one undo step, six in
        // all.
        w->mnuEffectsPreset_Click(fx::Perspective, item);  // Example3 has a point below the picture
        EXPECT_TRUE(dlg->messages().empty());
        EXPECT_EQ(w->picture().size(), QSize(400, 300));
    }
    EXPECT_EQ(w->doc().undoCount(), 6);
    // Both thumbnail items bring the width to 100 and keep the aspect ratio: 400 x 300 becomes 100
    // x 75, and 30 x 300 becomes 100 x 300 * 100 / 30 = 1000 high.
    w->mnuEffectsPreset_Click(fx::Thumbnail, 0);
    EXPECT_EQ(w->picture().size(), QSize(100, 75));
    load(30, 300);
    w->mnuEffectsPreset_Click(fx::Thumbnail, 1);
    EXPECT_EQ(w->picture().size(), QSize(100, 1000));
    EXPECT_TRUE(dlg->messages().empty());
}

TEST_F(TransformsDialogTest, ThePresetSubmenusAndTheTransformsMenuAreEnabled)
{
    // Once a picture is loaded the four preset submenus and the Transforms menu are enabled; the
    // 15 transform items are indices 0..14, and the dither palette check starts ticked.
    load(30, 30);
    for (int i : {fx::ApplyPalette, fx::Dither, fx::Perspective, fx::Thumbnail})
        EXPECT_TRUE(w->mnuEffects[i]->isEnabled()) << i;
    EXPECT_TRUE(w->mnuTransformsMenu->menuAction()->isEnabled());
    EXPECT_EQ(w->mnuTransforms.count(), 15);
    EXPECT_TRUE(w->mnuEffectsDitherPalette->isChecked());
}

// A colour picture is refused with a message and no undo step; a one-bit page is deskewed without
// any message and stays one bit per pixel.
TEST_F(TransformsDialogTest, AutoDeskewWorksOnOneBitPicturesOnly)
{
    load(40, 30);
    const QImage colour = w->picture();
    dlg->answerMsgBox(MsgResult::OK);
    w->mnuEffectsAutoDeskew->trigger();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, QStringLiteral("You can only use AutoDeskew on 1-bit images."));
    EXPECT_EQ(w->picture(), colour);
    EXPECT_EQ(w->doc().undoCount(), 0);

    dlg->clear();
    QImage page(60, 40, QImage::Format_Mono);
    page.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // In a Format_Mono picture, fill(1) sets every pixel to colour index 1, which this colour
    // table makes white.
    page.fill(1);
    ASSERT_TRUE(w->importPicture(page));
    ASSERT_EQ(w->doc().bitsPerPixel(), 1);
    w->mnuEffectsAutoDeskew->trigger();
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(w->doc().bitsPerPixel(), 1);
}

TEST_F(TransformsDialogTest, DropShadowExamplesAndItsDialog)
{
    load(40, 30);
    // The two examples differ in whether the canvas grows: one keeps 40 x 30, the other widens the
    // picture past 50.
    w->mnuEffectsPreset_Click(fx::DropShadow, 4);  // "Example 3": 3, 3, the canvas stays
    EXPECT_EQ(w->picture().size(), QSize(40, 30));
    w->mnuEffectsPreset_Click(fx::DropShadow, 2);  // "Example 1": 10, 10 and the canvas grows
    EXPECT_GT(w->picture().width(), 50);
    EXPECT_TRUE(dlg->messages().empty());

    load(40, 30);
    dlg->answerModal([](QWidget& box) {
        auto& d = static_cast<frmDialog&>(box);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Drop Shadow"));
        EXPECT_EQ(d.txtText[2]->text(), QStringLiteral("125"));
        EXPECT_TRUE(d.chkCheck[5]->isChecked());
        d.txtText[0]->setText(QStringLiteral("4"));
        d.txtText[1]->setText(QStringLiteral("6"));
        d.txtText[4]->setText(QStringLiteral("0"));
        d.cmdOK->click();
    });
    w->mnuEffectsPreset_Click(fx::DropShadow, 0);
    // Offsets of 4 and 6 grow the 40 x 30 canvas by exactly those amounts, to 44 x 36.
    EXPECT_EQ(w->picture().size(), QSize(44, 36));
    EXPECT_EQ(w->doc().undoCount(), 1);

    dlg->answerModal([](QWidget& box) {
        auto& d = static_cast<frmDialog&>(box);
        d.txtText[2]->setText(QStringLiteral("300"));  // an opacity is a byte
        d.cmdOK->click();
    });
    dlg->answerMsgBox(MsgResult::OK);
    // The out-of-range opacity shows one message and adds no step, so the count stays at the one
    // from the custom shadow above.
    w->mnuEffectsPreset_Click(fx::DropShadow, 0);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(w->doc().undoCount(), 1);
}

TEST_F(TransformsDialogTest, GauzyExamplesAndItsDialog)
{
    load(30, 30);
    // Each of the example items 2..5 adds one undo step, four in all, which the refused custom run
    // below must leave unchanged.
    for (int item = 2; item <= 5; ++item)
        w->mnuEffectsPreset_Click(fx::Gauzy, item);
    EXPECT_EQ(w->doc().undoCount(), 4);
    dlg->answerModal([](QWidget& box) {
        auto& d = static_cast<frmDialog&>(box);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Gauzy"));
        EXPECT_EQ(d.cmbCombo[3]->count(), 5);
        d.txtText[0]->setText(QStringLiteral("150"));  // outside 0..100
        d.cmdOK->click();
    });
    dlg->answerMsgBox(MsgResult::OK);
    w->mnuEffectsPreset_Click(fx::Gauzy, 0);
    EXPECT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(w->doc().undoCount(), 4);
}

TEST_F(TransformsDialogTest, ScribbleAndStippleExamplesEachAddOneStepAndUndoRestoresThePicture)
{
    struct Case {
        int submenu;
        const char* undo;
    };
    for (const Case& c : {Case{fx::Scribble, "Scribble"}, Case{fx::Stipple, "Stipple"}}) {
        SCOPED_TRACE(c.undo);
        load(40, 30);
        const QImage original = w->picture();
        // Example items 2..5 each add one step described by the effect's name; UndoStep(4) then
        // takes back all four and restores the original picture.
        for (int item = 2; item <= 5; ++item) {
            w->mnuEffectsPreset_Click(c.submenu, item);
            EXPECT_EQ(w->doc().undoCount(), item - 1);
            EXPECT_EQ(w->doc().undoDescription(0), QString::fromLatin1(c.undo));
        }
        EXPECT_NE(w->picture(), original);
        EXPECT_TRUE(dlg->messages().empty());
        w->UndoStep(4);
        EXPECT_EQ(w->picture(), original);
    }
}

TEST_F(TransformsDialogTest, ScribbleAndStippleDialogsReadTheirRowsAndReportAFailure)
{
    struct Case {
        int submenu;
        const char* title;
        const char* number;
        QStringList filters;
    };
    const Case cases[] = {
        {fx::Scribble, "Scribble", "Line Darkness [0..100]:", {"Blurred", "Filtered", "Posterized", "Despeckled"}},
        {fx::Stipple, "Stipple", "Size [0..100]:",
         {"Arithmetic Mean", "Minimum", "Maximum", "Geometric Mean", "Yp Mean"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        load(30, 30);
        const QImage original = w->picture();
        // Messages are not cleared between the two cases, so the count is taken here and the new
        // message is read at that index.
        const size_t before = dlg->messages().size();
        QStringList seen;
        dlg->answerModal([&](QWidget& box) {
            auto& d = static_cast<frmDialog&>(box);
            EXPECT_EQ(d.windowTitle(), QString::fromLatin1(c.title));
            EXPECT_EQ(d.lblLabel[0]->text(), QString::fromLatin1(c.number));
            EXPECT_EQ(d.txtText[0]->text(), QStringLiteral("20"));
            for (int i = 0; i < d.cmbCombo[1]->count(); ++i)
                seen << d.cmbCombo[1]->itemText(i);
            EXPECT_EQ(d.cmbCombo[1]->currentIndex(), 0);
            EXPECT_EQ(d.chkCheck[2]->text(), QStringLiteral("Filter First"));
            EXPECT_FALSE(d.chkCheck[2]->isChecked());
            d.txtText[0]->setText(QStringLiteral("150 percent"));  // outside 0..100
            d.cmdOK->click();
        });
        dlg->answerMsgBox(MsgResult::OK);
        // The unreadable value shows one box naming the effect and adds no step; the combo's items
        // are compared only after the dialog has run.
        w->mnuEffectsPreset_Click(c.submenu, 0);
        EXPECT_EQ(seen, c.filters);
        ASSERT_EQ(dlg->messages().size(), before + 1);
        const QString box = dlg->messages()[before].text;
        EXPECT_TRUE(box.contains(QStringLiteral("Imaging.Effects.") + QString::fromLatin1(c.title))) << box.toStdString();
        EXPECT_EQ(w->doc().undoCount(), 0);
        EXPECT_EQ(w->picture(), original);

        // a value in range with the last filter and the box ticked gives one step
        dlg->answerModal([](QWidget& box) {
            auto& d = static_cast<frmDialog&>(box);
            d.txtText[0]->setText(QStringLiteral("40.5"));  // 40 (halves to even)
            d.cmbCombo[1]->setCurrentIndex(d.cmbCombo[1]->count() - 1);
            d.chkCheck[2]->setChecked(true);
            d.cmdOK->click();
        });
        w->mnuEffectsPreset_Click(c.submenu, 0);
        EXPECT_EQ(dlg->messages().size(), before + 1);
        EXPECT_EQ(w->doc().undoCount(), 1);
        // The expected picture is worked out by calling the operation directly on the original
        // picture, with the last filter in each list and the filter-first box ticked as in the
        // dialog; both are converted to RGB32 so that only pixels are compared.
        const ops::Picture in{original, ImageType::Rgb24};
        const ops::Result expected = c.submenu == fx::Scribble
                                         ? ops::scribble(in, {40, ops::ScribbleFilter::Despeckled, true})
                                         : ops::stipple(in, {40, ops::StippleFilter::YpMean, true});
        ASSERT_TRUE(expected.ok());
        EXPECT_EQ(w->picture().convertToFormat(QImage::Format_RGB32),
                  expected.picture.image.convertToFormat(QImage::Format_RGB32));
        // cancelling changes nothing
        dlg->answerModal([](QWidget& box) { static_cast<frmDialog&>(box).cmdCancel->click(); });
        // Cancelling runs nothing, so only the step from the value above remains, and UndoStep(1)
        // brings back the original.
        w->mnuEffectsPreset_Click(c.submenu, 0);
        EXPECT_EQ(w->doc().undoCount(), 1);
        w->UndoStep(1);
        EXPECT_EQ(w->picture(), original);
    }
}

// Ripple's rows must reach the transform in the order shown, with style index 1 taken from the
// combo.
TEST_F(TransformsDialogTest, RipplePassesItsRowsInTheirOrder)
{
    // rows: Max Radius 30, Amount 3, Periods 2.5, Offset X 4, Offset Y -2, style "Linear"
    load(70, 50);
    const QImage original = w->picture();
    frmTransforms& t = open(8);
    t.cmbStyle->setCurrentIndex(1);
    const char* values[] = {"30", "3", "2.5", "4", "-2"};
    for (int row = 1; row <= 5; ++row)
        t.txtValue[row]->setText(QString::fromLatin1(values[row - 1]));
    // Apply() is called directly instead of clicking, so its result can be checked.
    ASSERT_TRUE(t.Apply());
    auto ripple = [&original](double radius, double amount) {
        ops::TransformParams p;
        p.kind = ops::TransformKind::Ripple;
        p.style = 1;
        p.radius = radius;
        p.amount = amount;
        p.period = 2.5;
        p.offsetX = 4;
        p.offsetY = -2;
        const ops::Result r = ops::transform(ops::Picture{original, ImageType::Rgb24}, p);
        EXPECT_TRUE(r.ok());
        return r.picture.image.convertToFormat(QImage::Format_RGB32);
    };
    const QImage expected = ripple(30, 3);
    // Swapping radius and amount gives a different picture, so a dialog that passed those two rows
    // the other way round would fail the comparison below.
    ASSERT_NE(expected, ripple(3, 30));  // the two rows make different pictures
    EXPECT_EQ(w->picture().convertToFormat(QImage::Format_RGB32), expected);
}

TEST_F(TransformsDialogTest, TheDialogClosesWithTheImageWindow)
{
    load(40, 30);
    frmTransforms& t = open(0);
    EXPECT_TRUE(t.isVisible());
    // Unloading the image window also unloads the modeless Transforms dialog that belongs to it;
    // the check comes after flushDestroyed.
    Forms::unload(*w);
    Forms::flushDestroyed();
    EXPECT_EQ(Forms::ifLoaded<frmTransforms>(), nullptr);
}
