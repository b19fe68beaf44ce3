// The Effects menu of the image window: its parameter dialog, the reading of the rows, the live
// aspect of the Resize dialog, one undo step per command, the error box, the Crop submenu and the
// selection made with the mouse.
#include <QTest>
#include <gtest/gtest.h>

#include "common/Units.h"
#include "imaging/core/EffectsMenu.h"
#include "imaging/frmDialog.h"
#include "intake/frmMain.h"
#include "platform/Forms.h"
#include "support/DialogScript.h"
#include "support/TextFit.h"

using namespace quendra;
namespace fx = quendra::imaging::effects;

namespace {

// Drives the main window's Effects commands through scripted dialogs and checks the resulting
// picture, message boxes and undo stack. Each test starts with every form unloaded and fetches the
// main window. It loads a picture whose pixels encode their own coordinates, queues the dialog's
// answer, and only then clicks the menu item, because the dialog is modal and its handler must
// already be waiting when it opens. at() decodes a result pixel back to the coordinates it came
// from, so resizes, crops and rotations can be traced pixel by pixel.
class EffectsCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Run before and after each test, so the window fetched below starts with no forms left
        // loaded by an earlier test.
        Forms::unloadAll();
        Forms::flushDestroyed();
        dlg = &test::scriptDialogs();
        w = &Forms::get<frmMain>();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
    }
    // Pixel (x, y) holds red = x mod 256, green = y mod 256, blue = x div 256 + 16 (y div 256).
    void load(int width, int height)
    {
        // Example: pixel (300, 260) gets red 44, green 4 and blue 1 + 16 * 1 = 17. Blue stays
        // within a byte only while both x div 256 and y div 256 are at most 15, so the encoding
        // round-trips for sides up to 4096.
        QImage img(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                img.setPixel(x, y, qRgb(x % 256, y % 256, x / 256 + 16 * (y / 256)));
        ASSERT_TRUE(w->importPicture(img));
        // Import itself must not count, so that a single command afterwards leaves an undo count
        // of exactly 1.
        w->doc().clearUndo();
    }
    // Inverse of load(): blue mod 16 holds x div 256 and blue div 16 holds y div 256. For blue 17,
    // red 44 and green 4 this gives (44 + 256, 4 + 256) = (300, 260).
    static QPoint at(const QImage& img, int x, int y)
    {
        const QRgb c = img.pixel(x, y);
        return QPoint(qRed(c) + 256 * (qBlue(c) % 16), qGreen(c) + 256 * (qBlue(c) / 16));
    }
    // Answers the next parameter dialog with `act`, then OK.
    void answer(std::function<void(frmDialog&)> act, bool ok = true)
    {
        // The handler is queued now and runs when the next modal window opens. An empty act, as in
        // answer({}, false), only presses Cancel.
        dlg->answerModal([act, ok](QWidget& box) {
            auto& d = static_cast<frmDialog&>(box);
            if (act)
                act(d);
            (ok ? d.cmdOK : d.cmdCancel)->click();
        });
    }
    ScriptedDialogs* dlg = nullptr;
    frmMain* w = nullptr;
};

}  // namespace

TEST_F(EffectsCommandsTest, RowsAreLaidOutByTheirLabels)
{
    frmDialog d;
    d.AddControl(QStringLiteral("Width:"), QStringLiteral("1"), frmDialog::Text);
    const QLabel* l0 = d.lblLabel[0];
    // Dialog rows are specified in twips, so expected positions pass through the same conversion
    // the dialog uses.
    EXPECT_EQ(l0->y(), twipsToPx(360));
    // one row: the label's bottom, 190 twips and the bottom strip of 735 twips
    EXPECT_EQ(d.height(), l0->y() + l0->height() + twipsToPx(190) + twipsToPx(735));
    EXPECT_EQ(d.txtText[0]->y(), twipsToPx(300));  // the first input stands 60 twips above its label
    d.AddControl(QStringLiteral("Keep"), true, frmDialog::Check);
    d.AddControl(QStringLiteral("Colour:"), QColor(1, 2, 3), frmDialog::Colour);
    const QLabel* l1 = d.lblLabel[1];
    const QLabel* l2 = d.lblLabel[2];
    EXPECT_EQ(l1->y(), l0->y() + l0->height() + twipsToPx(190));
    EXPECT_FALSE(l1->isVisibleTo(&d));  // a check row shows no label but takes its room
    EXPECT_EQ(d.chkCheck[1]->text(), QStringLiteral("Keep"));
    EXPECT_EQ(d.chkCheck[1]->y(), l1->y());
    EXPECT_EQ(l2->y(), l1->y() + l1->height() + twipsToPx(190));
    EXPECT_EQ(d.height(), l2->y() + l2->height() + twipsToPx(190) + twipsToPx(735));
    EXPECT_EQ(d.cmdColor[2]->BackColor(), QColor(1, 2, 3));
}

TEST_F(EffectsCommandsTest, ResizeKeepsTheAspectLiveAndGivesOneUndoStep)
{
    load(400, 300);
    const QImage original = w->picture();
    QStringList seen;
    answer([&](frmDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Resize"));
        seen << d.txtText[0]->text() << d.txtText[1]->text() << d.cmbCombo[2]->currentText();
        // Index 3 of the 22 resize methods is the "Decimate" shown among the initial values in the
        // expectation below.
        EXPECT_EQ(d.cmbCombo[2]->currentIndex(), 3);
        EXPECT_EQ(d.cmbCombo[2]->count(), 22);
        EXPECT_TRUE(d.chkCheck[3]->isChecked());
        d.txtText[0]->setText(QStringLiteral("200"));
        seen << d.txtText[1]->text();
        d.txtText[0]->setText(QStringLiteral("101"));
        seen << d.txtText[1]->text();
        d.txtText[1]->setText(QStringLiteral("150"));
        seen << d.txtText[0]->text();
        d.txtText[0]->setText(QStringLiteral("wide"));
        seen << d.txtText[1]->text();
        d.chkCheck[3]->setChecked(false);
        d.txtText[0]->setText(QStringLiteral("120"));
        d.txtText[1]->setText(QStringLiteral("90"));
        seen << d.txtText[0]->text() << d.txtText[1]->text();
    });
    w->Command15->click();  // the window's "Resize" button runs the same command
    // Aspect is kept live from 400 x 300: width 200 gives 300 * 200 / 400 = 150, and width 101
    // gives 75.75, shown as 76. Height 150 gives back width 200, and the unreadable "wide" gives
    // height 0. With aspect off, 120 and 90 stay as typed.
    EXPECT_EQ(seen, QStringList({"400", "300", "Decimate", "150", "76", "200", "0", "120", "90"}));
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(w->doc().width(), 120);
    EXPECT_EQ(w->doc().height(), 90);
    EXPECT_EQ(w->doc().undoCount(), 1);
    const QImage result = w->picture();
    // One undo step must restore the exact original pixels, and redo must reproduce the resized
    // result.
    w->UndoStep(1);
    EXPECT_EQ(w->picture(), original);
    w->RedoStep(1);
    EXPECT_EQ(w->picture(), result);
}

TEST_F(EffectsCommandsTest, CancelAndTheCloseBoxChangeNothing)
{
    load(60, 40);
    const QImage original = w->picture();
    const int items[] = {fx::Resize, fx::ResizeCanvas, fx::Rotate, fx::Skew, fx::ReplaceColor, fx::AddBorder,
                         fx::BevelEdge, fx::Crackle, fx::HistogramStretch, fx::HistogramEqualize, fx::MotionBlur,
                         fx::EmbossShape, fx::HugoNoise, fx::PerlinNoise};
    // Each item is opened twice, once cancelled and once dismissed with the close box; neither may
    // touch the picture or add an undo step.
    for (int item : items) {
        SCOPED_TRACE(item);
        answer({}, false);
        w->mnuEffects_Click(item);
        dlg->answerModal([](QWidget& box) { box.close(); });
        w->mnuEffects_Click(item);
        EXPECT_EQ(w->picture(), original);
        EXPECT_EQ(w->doc().undoCount(), 0);
    }
    EXPECT_TRUE(dlg->messages().empty());
    // No queued answer is left over, so every click did open a dialog.
    EXPECT_EQ(dlg->pending(), 0);
}

TEST_F(EffectsCommandsTest, EveryDialogItemRunsWithItsDefaultsAsOneStep)
{
    const int items[] = {fx::Resize, fx::ResizeCanvas, fx::Rotate, fx::Skew, fx::ReplaceColor, fx::AddBorder,
                         fx::BevelEdge, fx::Crackle, fx::HistogramStretch, fx::HistogramEqualize, fx::MotionBlur,
                         fx::EmbossShape, fx::HugoNoise, fx::PerlinNoise};
    for (int item : items) {
        SCOPED_TRACE(item);
        // Reloaded for each item, since each command changes the picture and the undo count is
        // checked per item.
        load(60, 40);
        answer([](frmDialog& d) {
            EXPECT_EQ(test::textsThatDoNotFit(d), QStringList());
            // no label runs into its input
            for (int i = 0; i < d.rowCount(); ++i)
                if (d.lblLabel[i]->isVisibleTo(&d)) {
                    // Each visible label must end left of 2100 twips.
                    EXPECT_LT(d.lblLabel[i]->geometry().right(), twipsToPx(2100)) << d.lblLabel[i]->text().toStdString();
                }
        });
        w->mnuEffects_Click(item);
        EXPECT_TRUE(dlg->messages().empty());
        EXPECT_EQ(w->doc().undoCount(), 1);
    }
}

TEST_F(EffectsCommandsTest, AddBorderAndRotateUseTheirRows)
{
    load(100, 50);
    answer([](frmDialog& d) { EXPECT_EQ(d.txtText[0]->text(), QStringLiteral("10")); });
    // The default border of 10 turns 100 x 50 into 120 x 70, black at the corner. The original (0,
    // 0) moves to (10, 10) and (99, 49) moves to (109, 59).
    w->mnuEffects_Click(fx::AddBorder);
    ASSERT_EQ(w->doc().width(), 120);
    ASSERT_EQ(w->doc().height(), 70);
    EXPECT_EQ(w->picture().pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(at(w->picture(), 10, 10), QPoint(0, 0));
    EXPECT_EQ(at(w->picture(), 109, 59), QPoint(99, 49));

    load(30, 20);
    // The row is read as the number -90.4 despite the exponent and trailing word. An angle that is
    // not a multiple of 90 widens the bounding box beyond the 20 a quarter turn would give.
    answer([](frmDialog& d) { d.txtText[0]->setText(QStringLiteral("-90.4e0 degrees")); });
    w->mnuEffects_Click(fx::Rotate);  // -90.4: an arbitrary angle, the box grows
    EXPECT_GT(w->doc().width(), 20);
    load(30, 20);
    answer([](frmDialog& d) { d.txtText[0]->setText(QStringLiteral("270")); });
    w->mnuEffects_Click(fx::Rotate);
    // A turn of 270 swaps 30 x 20 into 20 x 30; the new top-left pixel comes from the original
    // (29, 0).
    EXPECT_EQ(w->doc().width(), 20);
    EXPECT_EQ(at(w->picture(), 0, 0), QPoint(29, 0));
}

TEST_F(EffectsCommandsTest, AValueThatDoesNotFitGivesOneErrorBoxAndChangesNothing)
{
    load(50, 40);
    const QImage original = w->picture();
    // 300 does not fit row 5, giving one Overflow box attributed to Quendra while the picture and
    // undo stack stay unchanged.
    answer([](frmDialog& d) { d.txtText[5]->setText(QStringLiteral("300")); });
    dlg->answerMsgBox(MsgResult::OK);
    w->mnuEffects_Click(fx::ResizeCanvas);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, QStringLiteral("Error: Overflow\r\nSource: Quendra"));
    EXPECT_EQ(dlg->messages()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(w->picture(), original);
    EXPECT_EQ(w->doc().undoCount(), 0);

    // a size the core refuses: one box with the core's description, nothing changed
    dlg->clear();
    answer([](frmDialog& d) {
        // Aspect is unchecked so that only the width becomes 40000; the core's refusal arrives
        // with its own description and source.
        d.chkCheck[3]->setChecked(false);
        d.txtText[0]->setText(QStringLiteral("40000"));
    });
    dlg->answerMsgBox(MsgResult::OK);
    w->mnuEffects_Click(fx::Resize);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_TRUE(dlg->messages()[0].text.startsWith(QStringLiteral("Error: The picture size is not valid")));
    EXPECT_TRUE(dlg->messages()[0].text.endsWith(QStringLiteral("Source: Imaging.Effects.Resize")));
    EXPECT_EQ(w->picture(), original);
    EXPECT_EQ(w->doc().undoCount(), 0);
}

TEST_F(EffectsCommandsTest, HistogramEqualizeHasItsOwnCaptionAndRows)
{
    load(30, 30);
    answer([](frmDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Histogram Equalize"));
        EXPECT_EQ(d.lblLabel[0]->text(), QStringLiteral("Low Threshold:"));
        EXPECT_EQ(d.lblLabel[1]->text(), QStringLiteral("High Threshold:"));
        EXPECT_EQ(d.cmbCombo[2]->currentText(), QStringLiteral("White (all colors)"));
    });
    w->mnuEffects_Click(fx::HistogramEqualize);
    EXPECT_EQ(w->doc().undoDescription(0), QStringLiteral("Histogram Equalize"));
}

TEST_F(EffectsCommandsTest, TheMenuEnablesCropBySizeAndSelectionBySelection)
{
    load(21, 21);
    // Opening the menu recomputes which items are enabled. Without a selection, only the selection
    // crop (item 0) is disabled.
    w->mnuEffects_Open();
    EXPECT_TRUE(w->mnuEffects[fx::Crop]->isEnabled());
    EXPECT_FALSE(w->mnuEffectsCrop[0]->isEnabled());
    w->doc().setSelection(QRect(2, 2, 5, 5));
    w->mnuEffects_Open();
    EXPECT_TRUE(w->mnuEffectsCrop[0]->isEnabled());
    load(20, 300);
    w->mnuEffects_Open();
    // At 20 x 300 Crop is disabled, while the listed items remain enabled.
    EXPECT_FALSE(w->mnuEffects[fx::Crop]->isEnabled());
    for (int item : {fx::Scribble, fx::Stipple})
        EXPECT_TRUE(w->mnuEffects[item]->isEnabled()) << item;
    EXPECT_TRUE(w->mnuEffectsAutoDeskew->isEnabled());
    EXPECT_EQ(w->mnuEffects[fx::HugoNoise]->text(), QStringLiteral("HugoNoise"));
}

TEST_F(EffectsCommandsTest, CropPresetsTakeTheirAreaAndSelectionCropRemovesTheSelection)
{
    struct Case {
        int item, w, h;
        QSize size;
        QPoint first;
    };
    // On 101 x 31 the 50 x 20 corner crops start at x 101 - 50 = 51 and y 31 - 20 = 11. Item 7
    // centres its area: (30 - 20) / 2 = 5 and (600 - 300) / 2 = 150.
    const Case cases[] = {{3, 101, 31, {50, 20}, {0, 0}},  {4, 101, 31, {50, 20}, {51, 0}},
                          {5, 101, 31, {50, 20}, {0, 11}}, {6, 101, 31, {50, 20}, {51, 11}},
                          {7, 30, 30, {20, 20}, {5, 5}},   {7, 600, 400, {300, 200}, {150, 100}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        load(c.w, c.h);
        w->mnuEffectsCrop_Click(c.item);
        EXPECT_EQ(QSize(w->doc().width(), w->doc().height()), c.size);
        EXPECT_EQ(at(w->picture(), 0, 0), c.first);
        EXPECT_EQ(w->doc().undoCount(), 1);
    }
    load(300, 280);
    w->doc().setSelection(QRect(17, 260, 40, 15));
    w->mnuEffectsCrop_Click(0);
    EXPECT_EQ(QSize(w->doc().width(), w->doc().height()), QSize(40, 15));
    EXPECT_EQ(at(w->picture(), 0, 0), QPoint(17, 260));
    // The last pixel of a 40 x 15 crop at (17, 260) comes from (17 + 39, 260 + 14).
    EXPECT_EQ(at(w->picture(), 39, 14), QPoint(56, 274));
    EXPECT_FALSE(w->doc().hasSelection());
    EXPECT_TRUE(dlg->messages().empty());

    // no selection: the message, nothing else
    dlg->answerMsgBox(MsgResult::OK);
    // The previous crop cleared the selection, so this call only shows the information box and
    // leaves the 40-wide picture alone.
    w->mnuEffectsCrop_Click(0);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, QStringLiteral("You must select a cropping area with the mouse"));
    EXPECT_EQ(dlg->messages()[0].icon, MsgIcon::Information);
    EXPECT_EQ(w->doc().width(), 40);
}

TEST_F(EffectsCommandsTest, WarpImageAsksForALineAndWarpsAlongIt)
{
    load(80, 60);
    const QImage original = w->picture();
    dlg->answerMsgBox(MsgResult::OK);
    // The command runs no warp itself: after the box it arms mouse tool 7 and waits for a dragged
    // line.
    w->mnuEffects_Click(fx::WarpImage);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, QStringLiteral("Drag a line to warp the image"));
    EXPECT_EQ(w->Imaging->mouseTool(), 7);
    EXPECT_TRUE(w->warpArmed());
    bool handled = false;
    // Handling the line does the warp, disarms the tool and records one undo step.
    w->Imaging_LineSelected(20, 30, 40, 30, handled);
    EXPECT_TRUE(handled);
    EXPECT_FALSE(w->warpArmed());
    EXPECT_EQ(w->doc().undoCount(), 1);
    EXPECT_NE(w->picture(), original);
    // the far corner is out of the warp's reach
    EXPECT_EQ(w->picture().pixel(79, 0), original.pixel(79, 0));
}

TEST_F(EffectsCommandsTest, AColourRowTakesTheChosenColourAndACancelledChoiceChangesNothing)
{
    load(40, 30);
    QStringList changes;
    answer([&](frmDialog& d) {
        // Records the row of each change the dialog reports, in order.
        QObject::connect(&d, &frmDialog::ControlChanged, &d, [&](QWidget*, int row) { changes << QString::number(row); });
        // The first choice is cancelled; the button must keep black and raise no change.
        dlg->cancelColor();
        d.cmdColor[1]->click();
        EXPECT_EQ(d.cmdColor[1]->BackColor(), QColor(0, 0, 0));
        dlg->answerColor(QColor(0, 0, 255));
        d.cmdColor[1]->click();
        EXPECT_EQ(d.cmdColor[1]->BackColor(), QColor(0, 0, 255));
        d.txtText[0]->setText(QStringLiteral("180"));
    });
    w->mnuEffects_Click(fx::Rotate);
    EXPECT_EQ(changes, QStringList({"1", "0"}));  // the cancelled choice raised nothing
    EXPECT_EQ(w->doc().width(), 40);
    // A half turn keeps 40 x 30 and brings the original far corner (39, 29) to the top left.
    EXPECT_EQ(at(w->picture(), 0, 0), QPoint(39, 29));
    // a turn of 45 degrees shows the chosen colour in the corners
    load(40, 30);
    answer([&](frmDialog& d) {
        dlg->answerColor(QColor(0, 0, 255));
        d.cmdColor[1]->click();
        d.txtText[0]->setText(QStringLiteral("45"));
    });
    w->mnuEffects_Click(fx::Rotate);
    // At 45 degrees the corners lie outside the rotated picture and take the chosen colour.
    EXPECT_EQ(w->picture().pixel(0, 0), qRgb(0, 0, 255));
}
