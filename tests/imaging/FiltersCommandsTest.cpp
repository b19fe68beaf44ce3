// The Filters menu of the image window: its items in order, the dialog commands with their
// defaults as one undo step each, the presets and the composite, the button commands, and the
// messages of Red Eye and of values that do not fit. Also the editing dialogs as windows: Enter
// and Escape (the default and cancel buttons each dialog names) and the patient card's icon.
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "imaging/core/DrawMenu.h"
#include "imaging/core/FiltersMenu.h"
#include "imaging/core/ops/Filters.h"
#include "imaging/FormEtereo.h"
#include "imaging/frmAdjustRGB.h"
#include "imaging/frmBrightContrast.h"
#include "imaging/frmColorize.h"
#include "imaging/frmDialog.h"
#include "imaging/frmNegativeColor.h"
#include "imaging/frmShift.h"
#include "imaging/frmSplines.h"
#include "imaging/frmText.h"
#include "imaging/frmTransforms.h"
#include "imaging/ImagingTexts.h"
#include "intake/frmMain.h"
#include "patients/port/PatientsPort.h"
#include "platform/Forms.h"
#include "support/DialogScript.h"

using namespace quendra;
namespace fl = quendra::imaging::filters;

namespace {

// Fixture for the image window's filter commands. Each test starts from a freshly cleared set of
// forms and the scripted dialog hook. Every modal box or message box a command opens takes its
// reply from a queue filled on dlg before the command runs. The box is modal and blocks the click,
// so the reply has to be queued first.
class FiltersCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing loaded forms, and those waiting to be destroyed, before fetching frmMain keeps
        // windows and dialogs from an earlier test out of this one.
        Forms::unloadAll();
        Forms::flushDestroyed();
        // Answers queued here and the messages it records are read back by the tests through
        // messages(), pending() and clear().
        dlg = &test::scriptDialogs();
        w = &Forms::get<frmMain>();
    }
    // Repeats the clearing so a dialog or window a test left open cannot leak into the next test.
    void TearDown() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
    }
    // Imports the picture, then empties the undo list so the import is not counted. The tests can
    // then expect an undoCount of exactly 0 after a refused or cancelled command and 1 after an
    // applied one. ASSERT_TRUE in a void helper returns only from the helper, so the calling test
    // goes on even if the import failed.
    void load(const QImage& img)
    {
        ASSERT_TRUE(w->importPicture(img));
        w->doc().clearUndo();
    }
    // Builds a picture in which neighbouring pixels differ in all three channels, so every filter
    // visibly changes it and undo can be checked by exact image equality. For example, pixel (1,
    // 2) is (37, 106, 33).
    void loadPattern(int width = 40, int height = 30)
    {
        QImage img(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                img.setPixel(x, y, qRgb((x * 37) % 256, (y * 53) % 256, ((x + y) * 11) % 256));
        load(img);
    }
    // Queues one reply for the next modal box and casts it to frmDialog unchecked, so it may only
    // come before a command that opens a parameter dialog. act may edit controls first; an empty
    // act keeps the defaults. Then OK, or Cancel when ok is false, is clicked.
    void answer(std::function<void(frmDialog&)> act, bool ok = true)
    {
        dlg->answerModal([act, ok](QWidget& box) {
            auto& d = static_cast<frmDialog&>(box);
            if (act)
                act(d);
            (ok ? d.cmdOK : d.cmdCancel)->click();
        });
    }
    // Borrowed pointer to the scripted dialog hook fetched in SetUp.
    ScriptedDialogs* dlg = nullptr;
    // The main window; every command is driven through its menu handlers and buttons, and its
    // state is read through doc() and picture().
    frmMain* w = nullptr;
};

// Menu items that open a plain frmDialog parameter box. Because of this they can all be run
// through answer(), which takes the defaults or cancels.
const int kDialogItems[] = {fl::AutoBrightness, fl::Emboss,      fl::MedianCut,    fl::Mosaic,  fl::ArithmeticMean,
                            fl::HarmonicMean,   fl::YpMean,      fl::Midpoint,     fl::Maximum, fl::Minimum,
                            fl::GeometricMean,  fl::Noise,       fl::Threshold,    fl::Tint,    fl::Saturation,
                            fl::HighPass,       fl::Canny,       fl::Halftone};

}  // namespace

// mnuFilters is indexed by the same fl item ids used with mnuFilters_Click. Adding an item
// therefore shifts every absolute index checked here.
TEST_F(FiltersCommandsTest, TheMenuRunsInOrderWithASeparatorWhereTheSecondColumnBegins)
{
    loadPattern();
    const auto& items = fl::items();
    // 41 items means the last index is 40, which the HighPass check below relies on.
    ASSERT_EQ(items.size(), 41);
    EXPECT_EQ(w->mnuFilters[0]->text(), QStringLiteral("AutoBrightness"));
    // The separators at 18 and 21 bracket the entries at 19 and 20, the second being Custom
    // Matrix. Index 22 is the first entry after the second separator.
    EXPECT_TRUE(w->mnuFilters[18]->isSeparator());
    EXPECT_TRUE(w->mnuFilters[21]->isSeparator());
    EXPECT_EQ(w->mnuFilters[20]->text(), QStringLiteral("Custom Matrix"));
    EXPECT_EQ(w->mnuFilters[22]->text(), QStringLiteral("Complex Filter Demos"));
    EXPECT_EQ(w->mnuFilters[27]->text(), QStringLiteral("Midpoint"));
    EXPECT_EQ(w->mnuFilters[40]->text(), QStringLiteral("HighPass"));
    // a doubled ampersand shows one
    EXPECT_EQ(w->mnuFilters[2]->text(), QStringLiteral("Brightness && Contrast..."));
    // every item is enabled
    for (int item : {fl::Colorize, fl::Canny, fl::Duotone, fl::Halftone})
        EXPECT_TRUE(w->mnuFilters[item]->isEnabled()) << item;
    // Preset 6 of Negative is the entry that opens the Negative Color dialog, and preset 0 is
    // "White", as later tests use them. Demos 1 and 2 are the Charcoal and Flaky Paint composites.
    EXPECT_TRUE(w->mnuFiltersPresets[fl::Negative][6]->isEnabled());
    EXPECT_TRUE(w->mnuFiltersPresets[fl::Negative][0]->isEnabled());
    EXPECT_TRUE(w->mnuFiltersPresets[fl::Demos][1]->isEnabled());
    EXPECT_TRUE(w->mnuFiltersPresets[fl::Demos][2]->isEnabled());
    EXPECT_TRUE(w->mnuFiltersMenu->menuAction()->isEnabled());
}

// Each item is run twice on a fresh pattern, first cancelled and then accepted with its defaults.
// This checks that Cancel records nothing and that OK records exactly one step that undo fully
// reverses.
TEST_F(FiltersCommandsTest, EveryDialogItemRunsWithItsDefaultsAsOneStepAndCancelChangesNothing)
{
    for (int item : kDialogItems) {
        SCOPED_TRACE(item);
        loadPattern();
        const QImage original = w->picture();
        // The Cancel reply must be queued before the click, because the dialog opens inside
        // mnuFilters_Click and blocks until answered.
        answer({}, false);
        w->mnuFilters_Click(item);
        EXPECT_EQ(w->picture(), original);
        EXPECT_EQ(w->doc().undoCount(), 0);
        answer({});
        w->mnuFilters_Click(item);
        // No message at all is expected, because the defaults of every item must fit their ranges.
        EXPECT_TRUE(dlg->messages().empty());
        EXPECT_EQ(w->doc().undoCount(), 1);
        w->doc().undo();
        EXPECT_EQ(w->picture(), original);
    }
    // With no queued reply left over, every item did open its dialog and used its answer.
    EXPECT_EQ(dlg->pending(), 0);
}

// The seven neighbourhood filters share one dialog layout. The window title must be the item's
// caption from fl::items(). For YpMean the "Ignore Alpha" check box sits one row lower, at index
// 2, rather than 1.
TEST_F(FiltersCommandsTest, TheNeighbourhoodDialogsAreCaptionedByTheirItem)
{
    loadPattern();
    for (int item : {fl::ArithmeticMean, fl::HarmonicMean, fl::YpMean, fl::Midpoint, fl::Maximum, fl::Minimum,
                     fl::GeometricMean}) {
        QString caption, alphaRow;
        answer([&](frmDialog& d) {
            caption = d.windowTitle();
            alphaRow = d.chkCheck[item == fl::YpMean ? 2 : 1]->text();
        });
        w->mnuFilters_Click(item);
        // caption and alphaRow are filled inside the modal callback while mnuFilters_Click runs,
        // so they are only valid after it returns.
        EXPECT_EQ(caption, fl::items()[item].caption);
        EXPECT_EQ(alphaRow, QStringLiteral("Ignore Alpha"));
    }
}

// A single white pixel on black grows to its diagonal neighbours (3, 3) and (5, 5) but not to (2,
// 4), two columns away. So Maximum's default neighbourhood reaches one pixel in each direction.
TEST_F(FiltersCommandsTest, MaximumFromTheMenuGrowsAWhitePixel)
{
    QImage img(9, 9, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 0));
    img.setPixel(4, 4, qRgb(255, 255, 255));
    load(img);
    answer({});
    w->mnuFilters_Click(fl::Maximum);
    const QImage out = w->picture();
    // The mask drops the alpha byte, which pixel() fills for a Format_RGB32 image; only the colour
    // is compared.
    EXPECT_EQ(out.pixel(3, 3) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(out.pixel(5, 5) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(out.pixel(2, 4) & 0xFFFFFFu, 0u);
}

// 300 typed into the first box of AutoBrightness does not fit its range. The dialog reply and the
// OK for the error box are queued in the order the command shows them.
TEST_F(FiltersCommandsTest, AThresholdThatDoesNotFitGivesOneErrorAndChangesNothing)
{
    loadPattern();
    const QImage original = w->picture();
    answer([](frmDialog& d) { d.txtText[0]->setText(QStringLiteral("300")); });
    dlg->answerMsgBox(MsgResult::OK);
    w->mnuFilters_Click(fl::AutoBrightness);
    ASSERT_EQ(dlg->messages().size(), 1u);
    // The text is "Error: ", the error description, a CRLF and a "Source: " line, and nothing
    // else.
    EXPECT_EQ(dlg->messages()[0].text, QStringLiteral("Error: Overflow\r\nSource: Quendra"));
    EXPECT_EQ(w->picture(), original);
    EXPECT_EQ(w->doc().undoCount(), 0);
}

// Without a selection Red Eye only shows a message. No dialog is opened, which pending() at 0
// confirms after only the message reply was used.
TEST_F(FiltersCommandsTest, RedEyeNeedsASelection)
{
    loadPattern();
    w->doc().clearSelection();
    dlg->answerMsgBox(MsgResult::OK);
    w->mnuFilters_Click(fl::RedEye);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, QStringLiteral("Please select a region to apply the red eye filter to"));
    EXPECT_EQ(w->doc().undoCount(), 0);
    EXPECT_EQ(dlg->pending(), 0);
    // with one, only the selected area changes
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(qRgb(220, 30, 30));
    load(red);
    // The selection covers x and y 10 to 14: (12, 12) lies inside it, (2, 2) outside.
    w->doc().setSelection(QRect(10, 10, 5, 5));
    // With a selection Red Eye does open a parameter dialog, so a default reply is queued.
    answer({});
    w->mnuFilters_Click(fl::RedEye);
    EXPECT_EQ(w->doc().undoCount(), 1);
    EXPECT_NE(w->picture().pixel(12, 12), red.pixel(12, 12));
    EXPECT_EQ(w->picture().pixel(2, 2), red.pixel(2, 2));
}

// On a flat (10, 20, 30) picture "White" inverts every channel: 255 - 10 = 245, 255 - 20 = 235,
// 255 - 30 = 225. "Red" then inverts only red, 255 - 245 = 10, leaving green and blue. Each preset
// is its own undo step.
TEST_F(FiltersCommandsTest, NegativePresetsAndTheNormalizedDifferenceKeepTheList)
{
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(qRgb(10, 20, 30));
    load(img);
    w->mnuFiltersPreset_Click(fl::Negative, 0);  // "White"
    EXPECT_EQ(w->picture().pixel(1, 1) & 0xFFFFFFu, qRgb(245, 235, 225) & 0xFFFFFFu);
    w->mnuFiltersPreset_Click(fl::Negative, 2);  // "Red" on the negative
    EXPECT_EQ(w->picture().pixel(1, 1) & 0xFFFFFFu, qRgb(10, 235, 225) & 0xFFFFFFu);
    EXPECT_EQ(w->doc().undoCount(), 2);

    // Normalized Difference must work in place: the picture count stays the same. The channels it
    // used appear in the description of the newest undo step, index 0.
    const int images = w->doc().count();
    w->mnuFilters_Click(fl::NormalizedDifference);
    EXPECT_EQ(w->doc().count(), images);
    EXPECT_EQ(w->doc().undoDescription(0), QStringLiteral("Normalized Difference (Red Channel - Green Channel)"));
}

// Every preset of every preset menu is applied alone on a fresh pattern and must be silent, one
// step, and fully undone.
TEST_F(FiltersCommandsTest, EveryPresetIsOneStepThatUndoTakesBack)
{
    for (int item : {fl::Blur, fl::EdgeDetection, fl::Gamma, fl::Intensity, fl::Morphology, fl::Negative, fl::Sharpen,
                     fl::Soften, fl::UnsharpMask, fl::Vibration, fl::CustomFilter, fl::CustomMatrix}) {
        const auto presets = fl::presets(item);
        for (int k = 0; k < presets.size(); ++k) {
            // Captions of "-" are separator rows in the preset list and are not commands.
            if (presets[k].caption == QLatin1String("-"))
                continue;
            if (item == fl::Negative && k == 6)
                continue;  // "By Color..." asks through its own dialog, tested below
            SCOPED_TRACE(presets[k].caption.toStdString() + " of " + std::to_string(item));
            loadPattern();
            const QImage original = w->picture();
            w->mnuFiltersPreset_Click(item, k);
            EXPECT_TRUE(dlg->messages().empty());
            EXPECT_EQ(w->doc().undoCount(), 1);
            w->doc().undo();
            EXPECT_EQ(w->picture(), original);
        }
    }
}

// undoDescription(0) is always the step just recorded, so each call checks the name of the preset
// that was applied.
TEST_F(FiltersCommandsTest, CustomFiltersAndThePatchworkRecordTheirNames)
{
    loadPattern();
    w->mnuFiltersPreset_Click(fl::CustomFilter, 0);
    EXPECT_EQ(w->doc().undoDescription(0), QStringLiteral("Oil Painting Filter"));
    w->mnuFiltersPreset_Click(fl::CustomMatrix, 1);
    EXPECT_EQ(w->doc().undoDescription(0), QStringLiteral("Purple Haze Matrix"));

    // A 60 x 50 picture, larger than the default, so that the patchwork's mosaic blocks of up to
    // 35 pixels fit inside it.
    loadPattern(60, 50);
    const QImage original = w->picture();
    w->mnuFiltersPreset_Click(fl::Demos, 0);
    EXPECT_TRUE(dlg->messages().empty());
    ASSERT_EQ(w->doc().undoCount(), 1);
    EXPECT_EQ(w->doc().undoDescription(0), QStringLiteral("Patchwork Mosaic"));
    EXPECT_NE(w->picture(), original);
    w->doc().undo();
    EXPECT_EQ(w->picture(), original);
}

// Each button must add exactly one step. Command20 runs last, so the newest description shows its
// filter is the Oil Painting custom filter.
TEST_F(FiltersCommandsTest, TheButtonsRunTheirFilters)
{
    loadPattern();
    EXPECT_TRUE(w->Command6sharp->isEnabled());
    EXPECT_TRUE(w->Command24->isEnabled());
    EXPECT_TRUE(w->Command20->isEnabled());
    for (QPushButton* b : {w->Command6sharp, w->Command24, w->Command20}) {
        const int before = w->doc().undoCount();
        b->click();
        EXPECT_EQ(w->doc().undoCount(), before + 1) << b->text().toStdString();
    }
    EXPECT_EQ(w->doc().undoDescription(0), QStringLiteral("Oil Painting Filter"));
    EXPECT_TRUE(dlg->messages().empty());
}

#include "imaging/frmBrightContrast.h"

// The dialog previews a smaller copy of the picture, narrower than 200, and changes the picture
// itself only on Apply. Brightness 50 adds 64 to each channel, 100 becoming 164. Brightness -50
// takes 64 off, 100 becoming 36.
TEST_F(FiltersCommandsTest, BrightnessAndContrastPreviewsACopyAndAppliesOnce)
{
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(qRgb(100, 100, 100));
    load(img);
    const QImage original = w->picture();
    // the preview follows the bars; unticking both boxes empties it; Cancel changes nothing
    dlg->answerModal([](QWidget& box) {
        auto& d = static_cast<frmBrightContrast&>(box);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Adjust Brightness and Contrast"));
        ASSERT_FALSE(d.previewPicture().isNull());
        EXPECT_LT(d.previewPicture().width(), 200);
        EXPECT_EQ(qRed(d.previewPicture().pixel(0, 0)), 100);
        d.scrBrightness->setValue(50);  // 100 + 64
        EXPECT_EQ(d.lblBrightness->text(), QStringLiteral("Brightness: 50"));
        EXPECT_EQ(qRed(d.previewPicture().pixel(0, 0)), 164);
        // The preview is kept only while real-time or delayed preview is ticked. Ticking delayed
        // alone brings it back and leaves real-time off.
        d.chkRealTimePreview->click();  // now neither box is ticked
        EXPECT_TRUE(d.previewPicture().isNull());
        d.chkDelayedPreview->click();
        EXPECT_FALSE(d.previewPicture().isNull());
        EXPECT_FALSE(d.chkRealTimePreview->isChecked());
        d.btnCancel->click();
    });
    // Command7 opens the same dialog as the Brightness & Contrast menu item. Cancel from it must
    // leave picture and undo list untouched.
    w->Command7->click();
    EXPECT_EQ(w->picture(), original);
    EXPECT_EQ(w->doc().undoCount(), 0);
    // a fresh dialog starts at 0; Apply is one step with the values
    dlg->answerModal([](QWidget& box) {
        auto& d = static_cast<frmBrightContrast&>(box);
        // Unlike Negative Color, this dialog keeps no values between openings: the bar starts at 0
        // again.
        EXPECT_EQ(d.scrBrightness->value(), 0);
        d.scrBrightness->setValue(-50);  // 100 - 64
        d.btnApply->click();
    });
    w->mnuFilters_Click(fl::BrightnessContrast);
    EXPECT_EQ(w->doc().undoCount(), 1);
    EXPECT_EQ(qRed(w->picture().pixel(10, 10)), 36);
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(dlg->pending(), 0);
}

// Duotone asks through the colour chooser, not a parameter dialog, so its replies come from
// cancelColor and answerColor.
TEST_F(FiltersCommandsTest, DuotoneTakesTheChosenColourAsOneStepAndCancelChangesNothing)
{
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(64, 64, 64));
    img.setPixel(1, 0, qRgb(255, 255, 255));
    load(img);
    const QImage original = w->picture();
    // A cancelled colour choice ends the command silently, with no change and no step.
    dlg->cancelColor();
    w->mnuFilters_Click(fl::Duotone);
    EXPECT_EQ(w->picture(), original);
    EXPECT_EQ(w->doc().undoCount(), 0);
    EXPECT_TRUE(dlg->messages().empty());

    // With (200, 100, 0) chosen, grey 64 maps to half of it: 200 / 2 = 100, 100 / 2 = 50, 0 / 2 =
    // 0.
    dlg->answerColor(QColor(200, 100, 0));
    w->mnuFilters_Click(fl::Duotone);
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(w->doc().undoCount(), 1);
    // grey 64 lies half way from black to the colour; white stays white
    EXPECT_EQ(w->picture().pixel(0, 0) & 0xFFFFFFu, qRgb(100, 50, 0) & 0xFFFFFFu);
    EXPECT_EQ(w->picture().pixel(1, 0) & 0xFFFFFFu, 0xFFFFFFu);
    w->doc().undo();
    EXPECT_EQ(w->picture(), original);
    EXPECT_EQ(dlg->pending(), 0);
}

// 500 typed into the first box of each dialog must raise exactly one message and leave picture and
// undo list as they were.
TEST_F(FiltersCommandsTest, CannyAndHalftoneReportValuesOutOfRangeAndLeaveThePicture)
{
    for (int item : {fl::Canny, fl::Halftone}) {
        SCOPED_TRACE(item);
        loadPattern();
        const QImage original = w->picture();
        answer([](frmDialog& d) { d.txtText[0]->setText(QStringLiteral("500")); });
        dlg->answerMsgBox(MsgResult::OK);
        w->mnuFilters_Click(item);
        EXPECT_EQ(w->picture(), original);
        EXPECT_EQ(w->doc().undoCount(), 0);
        EXPECT_EQ(dlg->messages().size(), 1u);
        EXPECT_EQ(dlg->pending(), 0);
        // Recorded messages are cleared after each item, so the size check of the next item counts
        // only its own message.
        dlg->clear();
    }
}

// Both composites run several passes but must show up as one step with the composite's name. The
// extra passes must also not add pictures to the list.
TEST_F(FiltersCommandsTest, TheCompositesAreOneNamedStepThatUndoTakesBack)
{
    // a level picture has no outlines: Charcoal shows only the brightening by 100 in grey,
    // Flaky Paint only the pale paint (a grey's lightness made 208)
    struct Case {
        int preset;
        const char* name;
        int grey;
    };
    for (const Case& c : {Case{1, "Charcoal", 200}, Case{2, "Flaky Paint", 208}}) {
        SCOPED_TRACE(c.name);
        QImage img(6, 5, QImage::Format_RGB32);
        img.fill(qRgb(100, 100, 100));
        load(img);
        const QImage original = w->picture();
        w->mnuFiltersPreset_Click(fl::Demos, c.preset);
        EXPECT_TRUE(dlg->messages().empty());
        ASSERT_EQ(w->doc().undoCount(), 1);
        EXPECT_EQ(w->doc().undoDescription(0), QString::fromLatin1(c.name));
        EXPECT_EQ(w->doc().count(), 1);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(w->picture().pixel(x, y) & 0xFFFFFFu, qRgb(c.grey, c.grey, c.grey) & 0xFFFFFFu)
                    << x << "," << y;
        w->doc().undo();
        EXPECT_EQ(w->picture(), original);
    }
}

#include <QFocusEvent>
#include <QTest>

#include "imaging/frmColorize.h"
#include "imaging/frmNegativeColor.h"

// The window's own progress handler is wrapped. It still shows the box, and the wrapper counts the
// reports in between (shown) and the final 100 report (closed). When stop is set, it asks to
// cancel at the first report in between.
TEST_F(FiltersCommandsTest, AFilterStoppedMidwayLeavesEverythingAsItWas)
{
    // the user presses Cancel in the progress box after the first pass has begun: the
    // picture, the list and the undo list stay, the window is usable again, nothing is said
    loadPattern(60, 50);
    // A second picture in the list lets the test check that a stopped command neither adds a
    // picture nor changes which one is current.
    ASSERT_TRUE(w->importPicture(QImage(8, 8, QImage::Format_RGB32)));  // a second picture in the list
    w->doc().clearUndo();
    // The counts below expect progress reports even for these small pictures, so the delay before
    // reporting is set to zero.
    w->doc().setProgressDelay(0);
    const ProgressFn boxed = w->doc().progressHandler();
    ASSERT_TRUE(boxed);
    int shown = 0, closed = 0;
    bool stop = true;
    w->doc().setProgressHandler([&](int percent, const QString& text, bool& cancel) {
        boxed(percent, text, cancel);
        shown += percent > 0 && percent < 100;
        closed += percent == 100;
        // cancel is set after the boxed handler ran, so the stop request wins over whatever the
        // box left in it.
        if (stop && percent > 0 && percent < 100)
            cancel = true;
    });
    // Charcoal and Flaky Paint (several passes each), a convolution, an opening (morphology)
    const std::pair<int, int> commands[] = {{fl::Demos, 1}, {fl::Demos, 2}, {fl::Blur, 0}, {fl::Morphology, 0}};
    for (const auto& [item, preset] : commands) {
        SCOPED_TRACE(std::to_string(item) + "/" + std::to_string(preset));
        const QImage before = w->picture();
        const int count = w->doc().count(), current = w->doc().currentIndex();
        shown = closed = 0;
        stop = true;
        w->mnuFiltersPreset_Click(item, preset);
        // shown 1 proves the command stopped at its first report in between. closed 1 shows the
        // box is still closed once after a stop.
        EXPECT_EQ(shown, 1);  // stopped at the first report
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(w->picture(), before);
        EXPECT_EQ(w->doc().count(), count);
        EXPECT_EQ(w->doc().currentIndex(), current);
        EXPECT_EQ(w->doc().undoCount(), 0);
        EXPECT_TRUE(dlg->messages().empty());
        EXPECT_TRUE(w->isEnabled());
        // left to run, the same command is one step with the box shown and closed once
        shown = closed = 0;
        stop = false;
        w->mnuFiltersPreset_Click(item, preset);
        EXPECT_GT(shown, 0);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(w->doc().undoCount(), 1);
        EXPECT_TRUE(w->isEnabled());
        w->doc().undo();
        EXPECT_EQ(w->picture(), before);
        // Emptying the undo list lets the next command's stopped run again expect a count of 0.
        w->doc().clearUndo();
    }
    // The wrapper captures shown, closed and stop by reference, and these die with the test; the
    // window's own handler is put back before that.
    w->doc().setProgressHandler(boxed);
}

// The fresh dialog's captions read 255 although the bars stand at 127, and the starting colour is
// (63, 190, 187). Choosing pure red gives hue 0, saturation 255 and luminance 128. A grey of 100
// keeps its lightness: at full saturation and hue 0 that is (2 x 100, 0, 0) = (200, 0, 0).
TEST_F(FiltersCommandsTest, ColorizeTakesTheChosenComponentsAndAppliesOnce)
{
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(qRgb(100, 100, 100));
    load(img);
    const QImage original = w->picture();
    // this is captured so a colour reply can be queued inside the modal callback, before btnColor
    // opens the colour chooser.
    dlg->answerModal([this](QWidget& box) {
        auto& d = static_cast<frmColorize&>(box);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Adjust Saturation and Luminance"));
        // afresh: the captions say 255 though the bars stand at 127
        EXPECT_EQ(d.chkHue->text(), QStringLiteral("Hue 255"));
        EXPECT_EQ(d.chkLum->text(), QStringLiteral("Lum 255"));
        EXPECT_EQ(d.scrSat->value(), 127);
        EXPECT_TRUE(d.chkHue->isChecked() && d.chkSat->isChecked() && !d.chkLum->isChecked());
        EXPECT_EQ(d.color(), QColor(63, 190, 187));
        ASSERT_FALSE(d.previewPicture().isNull());
        EXPECT_LT(d.previewPicture().width(), 200);
        const QRgb tinted = d.previewPicture().pixel(0, 0);
        EXPECT_NE(qRed(tinted), qGreen(tinted));
        // pure red: hue 0, saturation 255, luminance 128; a grey of 100 takes hue and saturation
        dlg->answerColor(QColor(255, 0, 0));
        d.btnColor->click();
        EXPECT_EQ(d.scrHue->value(), 0);
        EXPECT_EQ(d.scrSat->value(), 255);
        EXPECT_EQ(d.scrLum->value(), 128);
        EXPECT_EQ(d.chkSat->text(), QStringLiteral("Sat: 255"));
        EXPECT_EQ(d.previewPicture().pixel(0, 0), qRgb(200, 0, 0));
        // without saturation the grey stays grey
        d.chkSat->click();
        EXPECT_EQ(d.previewPicture().pixel(0, 0), qRgb(100, 100, 100));
        d.btnCancel->click();
    });
    w->mnuFilters_Click(fl::Colorize);
    EXPECT_EQ(w->picture(), original);
    EXPECT_EQ(w->doc().undoCount(), 0);
    dlg->answerModal([this](QWidget& box) {
        auto& d = static_cast<frmColorize&>(box);
        EXPECT_EQ(d.scrHue->value(), 127);  // a fresh dialog
        dlg->answerColor(QColor(255, 0, 0));
        d.btnColor->click();
        d.btnApply->click();
    });
    w->mnuFilters_Click(fl::Colorize);
    EXPECT_EQ(w->doc().undoCount(), 1);
    EXPECT_EQ(w->picture().pixel(10, 10), qRgb(200, 0, 0));
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(dlg->pending(), 0);
}

TEST_F(FiltersCommandsTest, NegativeByColourClampsRefusesAndRemembersItsColour)
{
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(qRgb(10, 20, 30));
    load(img);
    const QImage original = w->picture();
    // Selecting all first makes the typed characters replace the box's text instead of being
    // appended.
    auto typeInto = [](QLineEdit* box, const char* text) {
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
    };
    dlg->answerModal([&](QWidget& box) {
        auto& d = static_cast<frmNegativeColor&>(box);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Negative Color"));
        // first opening: 255, 0, 128 inverts red fully, green not, blue about half way
        EXPECT_EQ(d.txtRed->text(), QStringLiteral("255"));
        EXPECT_EQ(d.txtBlue->text(), QStringLiteral("128"));
        EXPECT_EQ(d.scrBlue->value(), 128);
        ASSERT_FALSE(d.previewPicture().isNull());
        EXPECT_EQ(d.previewPicture().pixel(0, 0), qRgb(245, 20, 128));
        // 300 becomes 255 when Enter validates the box
        typeInto(d.txtGreen, "300");
        QTest::keyClick(d.txtGreen, Qt::Key_Return);
        EXPECT_EQ(d.txtGreen->text(), QStringLiteral("255"));
        EXPECT_EQ(d.scrGreen->value(), 255);
        EXPECT_EQ(d.previewPicture().pixel(0, 0), qRgb(245, 235, 128));
        // a letter and a minus sign are refused (with a beep)
        QTest::keyClick(d.txtBlue, Qt::Key_A);
        QTest::keyClick(d.txtBlue, Qt::Key_Minus);
        EXPECT_EQ(d.txtBlue->text(), QStringLiteral("128"));
        // refusedKeys counts both the letter and the minus sign. The box text stays 128.
        EXPECT_EQ(d.refusedKeys(), 2);
        // an emptied box reads as 0
        d.txtRed->selectAll();
        QTest::keyClick(d.txtRed, Qt::Key_Backspace);
        QTest::keyClick(d.txtRed, Qt::Key_Return);
        EXPECT_EQ(d.txtRed->text(), QStringLiteral("0"));
        // Backspace and Return are accepted edits, so the refused count stays at 2.
        EXPECT_EQ(d.refusedKeys(), 2);
        // a hue typed and left changes all six boxes and the bars: hue 0, saturation 255,
        // luminance 192 is (255, 129, 129)
        typeInto(d.txtHue, "0");
        typeInto(d.txtSat, "255");
        typeInto(d.txtLum, "192");
        // The change is taken when the box loses focus. Sending a FocusOut event directly starts
        // that update without moving focus.
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(d.txtLum, &out);
        EXPECT_EQ(d.txtGreen->text(), QStringLiteral("129"));
        EXPECT_EQ(d.txtBlue->text(), QStringLiteral("129"));
        EXPECT_EQ(d.scrGreen->value(), 129);
        EXPECT_EQ(d.txtHue->text(), QStringLiteral("0"));
        // delayed: a bar changes the boxes but not the picture until Preview
        EXPECT_FALSE(d.btnPreview->isEnabled());
        d.chkDelayedPreview->click();
        EXPECT_TRUE(d.btnPreview->isEnabled());
        const QImage before = d.previewPicture();
        d.scrRed->setValue(0);
        EXPECT_EQ(d.txtRed->text(), QStringLiteral("0"));
        EXPECT_EQ(d.previewPicture(), before);
        d.btnPreview->click();
        // After Preview, red strength 0 leaves the red channel at its original 10.
        EXPECT_EQ(qRed(d.previewPicture().pixel(0, 0)), 10);
        d.btnCancel->click();
    });
    w->mnuFiltersPreset_Click(fl::Negative, 6);
    EXPECT_EQ(w->picture(), original);
    EXPECT_EQ(w->doc().undoCount(), 0);
    // the next opening shows the colour and the choice of the last
    dlg->answerModal([](QWidget& box) {
        auto& d = static_cast<frmNegativeColor&>(box);
        EXPECT_EQ(d.txtRed->text(), QStringLiteral("0"));
        EXPECT_EQ(d.txtGreen->text(), QStringLiteral("129"));
        EXPECT_TRUE(d.chkDelayedPreview->isChecked());
        d.btnApply->click();
    });
    w->mnuFiltersPreset_Click(fl::Negative, 6);
    EXPECT_EQ(w->doc().undoCount(), 1);
    EXPECT_EQ(w->picture().pixel(10, 10), qRgb(10, 129, 129));
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(dlg->pending(), 0);
}

// Each adjustment dialog is opened, the document is emptied while it is open, and then Apply is
// pressed. Each must show one error message and not fail silently.
TEST_F(FiltersCommandsTest, EveryAdjustmentDialogTellsAFailedApply)
{
    // the picture is gone by the time Apply runs: each dialog says so, none stays silent
    const std::function<void()> opens[] = {
        [this] { w->mnuFilters_Click(fl::BrightnessContrast); },
        [this] { w->mnuFilters_Click(fl::Colorize); },
        [this] { w->mnuFiltersPreset_Click(fl::Negative, 6); },
    };
    int n = 0;
    for (const auto& open : opens) {
        // n is incremented when the trace is built, so inside the body it is 1 for the first
        // dialog, 2 for the second and 3 for Negative Color.
        SCOPED_TRACE(n++);
        loadPattern();
        const size_t before = dlg->messages().size();
        dlg->answerModal([this](QWidget& box) {
            w->doc().clear(QStringLiteral("No Undo"));
            // Apply is found by its caption among the dialog's buttons, so one callback serves all
            // three dialog classes without a cast.
            for (QPushButton* b : box.findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("&Apply"))
                    b->click();
        });
        dlg->answerMsgBox(MsgResult::OK);
        open();
        ASSERT_EQ(dlg->messages().size(), before + 1);
        const DialogCall said = dlg->messages().back();
        EXPECT_TRUE(said.text.startsWith(QStringLiteral("Error"))) << said.text.toStdString();
        // The exact text, icon and title are checked only for n 1 and 2. Negative Color is held
        // only to a text starting with "Error".
        if (n <= 2) {
            // Brightness/Contrast and Colorize: "Error: ", the number, two line breaks and the
            // description, with the exclamation icon, under the error's source
            EXPECT_EQ(said.text, QStringLiteral("Error: %1\r\n\r\n").arg(imaging_errors::NoImage) +
                                     imaging::texts::noImage());
            EXPECT_EQ(said.icon, MsgIcon::Exclamation);
            EXPECT_EQ(said.title, QStringLiteral("Imaging.Filters"));
        }
    }
}

// The expected picture is built by hand from the four mosaic passes with the same block sizes and
// channel masks 1, 2, 4 and 7. It is converted to the window's format so the images can be
// compared pixel for pixel.
TEST_F(FiltersCommandsTest, PatchworkIsItsFourPassesAsOneStepAndAStopInAnyPassChangesNothing)
{
    loadPattern(60, 50);
    const QImage original = w->picture();
    // the four passes worked by hand: block width, height and channels 26 x 22 red, 17 x 41
    // green, 35 x 10 blue, 5 x 5 all
    ops::Picture expected{original, ImageType::Rgb24};
    for (const ops::MosaicParams& p : {ops::MosaicParams{26, 22, 1}, ops::MosaicParams{17, 41, 2},
                                       ops::MosaicParams{35, 10, 4}, ops::MosaicParams{5, 5, 7}}) {
        const ops::Result r = ops::mosaic(expected, p);
        ASSERT_TRUE(r.ok());
        expected = r.picture;
    }
    w->mnuFiltersPreset_Click(fl::Demos, 0);
    EXPECT_EQ(w->picture(), expected.image.convertToFormat(w->picture().format()));
    ASSERT_EQ(w->doc().undoCount(), 1);
    w->doc().undo();
    // Undo, then an empty list, so each stopped run below must leave the undo count at 0.
    w->doc().clearUndo();

    // "Annulla" in the box of pass 1, 2 or 4: silent, nothing changed, nothing recorded, and the
    // passes after it do not run
    w->doc().setProgressDelay(0);
    const ProgressFn boxed = w->doc().progressHandler();
    for (const int stopIn : {1, 2, 4}) {
        SCOPED_TRACE(stopIn);
        int boxes = 0;
        // boxes counts 0 percent reports, one each time a pass opens its box. Cancel is requested
        // inside the stopIn-th pass. boxes ending equal to stopIn shows that no later pass
        // started.
        w->doc().setProgressHandler([&](int percent, const QString& text, bool& cancel) {
            boxed(percent, text, cancel);
            boxes += percent == 0;
            if (boxes == stopIn && percent > 0 && percent < 100)
                cancel = true;
        });
        w->mnuFiltersPreset_Click(fl::Demos, 0);
        EXPECT_EQ(boxes, stopIn);
        EXPECT_EQ(w->picture(), original);
        EXPECT_EQ(w->doc().undoCount(), 0);
        EXPECT_TRUE(dlg->messages().empty());
        EXPECT_TRUE(w->isEnabled());
    }
    w->doc().setProgressHandler(boxed);
}

// Threshold keeps values within 30 to 255. With Ignore Alpha ticked, alphas 10 and 100 are kept.
// Unticked, alpha is thresholded too: 10 lies below and becomes 0, 100 lies inside and becomes
// 255.
TEST_F(FiltersCommandsTest, ThresholdsIgnoreAlphaRowDecidesWhetherAlphaIsThresholded)
{
    // colour 50 and 200 inside 30..255; alpha 10 below it, alpha 100 inside it
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(50, 50, 50, 10));
    img.setPixel(1, 0, qRgba(200, 20, 200, 100));
    for (const bool ignore : {true, false}) {
        SCOPED_TRACE(ignore);
        load(img);
        // In the Threshold dialog the Ignore Alpha row is check box 2.
        answer([ignore](frmDialog& d) { d.chkCheck[2]->setChecked(ignore); });
        w->mnuFilters_Click(fl::Threshold);
        ASSERT_EQ(w->doc().undoCount(), 1);
        // doc().pixel reads the document's pixel with its alpha, which the alpha checks need.
        EXPECT_EQ(qAlpha(w->doc().pixel(0, 0)), ignore ? 10 : 0);
        EXPECT_EQ(qAlpha(w->doc().pixel(1, 0)), ignore ? 100 : 255);
        EXPECT_EQ(qGreen(w->doc().pixel(1, 0)), 0);  // 20 lies below 30
    }
}

// Moving a bar rewrites only that bar's caption, into "Name: value" form. The other captions keep
// their starting "Hue 255" and "Lum 255".
TEST_F(FiltersCommandsTest, ColorizesBarsEachRewriteTheirOwnCaptionOnly)
{
    loadPattern();
    dlg->answerModal([](QWidget& box) {
        auto& d = static_cast<frmColorize&>(box);
        d.scrSat->setValue(40);
        EXPECT_EQ(d.chkSat->text(), QStringLiteral("Sat: 40"));
        EXPECT_EQ(d.chkHue->text(), QStringLiteral("Hue 255"));
        EXPECT_EQ(d.chkLum->text(), QStringLiteral("Lum 255"));
        d.scrLum->setValue(90);
        EXPECT_EQ(d.chkLum->text(), QStringLiteral("Lum: 90"));
        EXPECT_EQ(d.chkHue->text(), QStringLiteral("Hue 255"));
        d.btnCancel->click();
    });
    w->mnuFilters_Click(fl::Colorize);
    EXPECT_EQ(dlg->pending(), 0);
}

// Apply in the Brightness & Contrast dialog runs under the progress box, which opens once. A stop
// during it leaves the picture and undo list unchanged and shows no message.
TEST_F(FiltersCommandsTest, TheAdjustmentDialogsApplyShowsTheProgressBoxAndCanBeStopped)
{
    loadPattern(120, 80);
    const QImage original = w->picture();
    w->doc().setProgressDelay(0);
    const ProgressFn boxed = w->doc().progressHandler();
    int shown = 0;
    bool stop = false;
    w->doc().setProgressHandler([&](int percent, const QString& text, bool& cancel) {
        boxed(percent, text, cancel);
        shown += percent == 0;
        // cancel is assigned on every report, so in the run that must finish it is cleared each
        // time, not merely left untouched.
        cancel = stop && percent > 0 && percent < 100;
    });
    for (const bool stopIt : {true, false}) {
        SCOPED_TRACE(stopIt);
        stop = stopIt;
        shown = 0;
        dlg->answerModal([](QWidget& box) {
            auto& d = static_cast<frmBrightContrast&>(box);
            d.scrBrightness->setValue(30);
            d.btnApply->click();
        });
        w->mnuFilters_Click(fl::BrightnessContrast);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(w->doc().undoCount(), stopIt ? 0 : 1);
        EXPECT_EQ(w->picture() == original, stopIt);
        EXPECT_TRUE(dlg->messages().empty());  // a stop is silent
        EXPECT_TRUE(w->isEnabled());
    }
    w->doc().setProgressHandler(boxed);
}

TEST_F(FiltersCommandsTest, PurpleHazeWeighsTheNeighboursAsItsTableSays)
{
    // one pixel of 100 at (2, 2) of a black 7 x 5 picture. The matrix, first index across,
    // second down, is correlated: out(x, y) = sum m[i][j] in(x + i - 1, y + j - 1), times 1, less
    // 1, on red and blue (mask 5); so out(x, y) = 100 m[3 - x][3 - y] - 1, clipped to 0..255.
    // m[2][2] = 1 and m[2][0] = 1 (first index 2, second 0) but m[0][2] = 0: not symmetric.
    QImage img(7, 5, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 0));
    img.setPixel(2, 2, qRgb(100, 100, 100));
    load(img);
    w->mnuFiltersPreset_Click(fl::CustomMatrix, 1);
    ASSERT_EQ(w->doc().undoDescription(0), QStringLiteral("Purple Haze Matrix"));
    struct Case {
        int x, y;
        int value;  // red and blue
    };
    // Each expected value is 100 x m[3 - x][3 - y] - 1, clipped: at (1, 1) that is m[2][2] = 1,
    // giving 99. At (2, 2) it is m[1][1] = -2, giving -201, clipped to 0.
    const Case cases[] = {
        {1, 1, 99},  // m[2][2]
        {1, 3, 99},  // m[2][0]
        {3, 1, 0},   // m[0][2] = 0: 0 - 1
        {3, 3, 0},   // m[0][0]
        {2, 2, 0},   // m[1][1] = -2
        {1, 2, 0},   // m[2][1] = -1
        {2, 1, 0},   // m[1][2] = 0
    };
    for (const Case& c : cases) {
        const QRgb p = w->doc().pixel(c.x, c.y);
        EXPECT_EQ(qRed(p), c.value) << c.x << "," << c.y;
        EXPECT_EQ(qBlue(p), c.value) << c.x << "," << c.y;
    }
    EXPECT_EQ(qGreen(w->doc().pixel(2, 2)), 100);  // green is not in the mask
}

// With a folder that cannot be created and no memory allowed for undo, the step cannot be kept, so
// the window asks Yes/No first. No leaves the picture. Yes applies it without recording a step,
// and that second command asks again.
TEST_F(FiltersCommandsTest, TheImageWindowAsksBeforeAnEditItCannotKeepAWayBackFrom)
{
    loadPattern();
    const QImage original = w->picture();
    w->doc().setUndoSpillFolder(QStringLiteral("/nonexistent/no/folder"));
    w->doc().setUndoMemoryLimit(0);
    dlg->answerMsgBox(MsgResult::No);
    w->mnuFiltersPreset_Click(fl::Negative, 0);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text,
              QStringLiteral("The temporary folder cannot be written.\nThis change cannot be undone. Go on?"));
    EXPECT_EQ(dlg->messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(w->picture(), original);
    dlg->answerMsgBox(MsgResult::Yes);
    w->mnuFiltersPreset_Click(fl::Negative, 0);
    EXPECT_EQ(dlg->messages().size(), 2u);
    EXPECT_NE(w->picture(), original);
    EXPECT_EQ(w->doc().undoCount(), 0);
}

// Undo steps go to a temporary folder limited to two steps' worth. Five presets keep only the
// newest two. The drop is reported once, not at every step that drops one.
TEST_F(FiltersCommandsTest, TheImageWindowSaysOnceThatTheOldestUndoStepsWent)
{
    loadPattern();
    QTemporaryDir folder;
    w->doc().setUndoSpillFolder(folder.path());
    w->doc().setUndoMemoryLimit(0);
    // One step is taken as 4 + 32 bytes plus the picture's data. For the 40 x 30 RGB32 pattern
    // that is 4 + 32 + 4800 = 4836, so the limit is 9672.
    w->doc().setUndoSpillLimit(2 * (4 + 32 + w->picture().sizeInBytes()));  // two steps of room
    dlg->answerMsgBox(MsgResult::OK);
    for (int i = 0; i < 5; ++i)
        w->mnuFiltersPreset_Click(fl::Negative, 0);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text,
              QStringLiteral("The oldest undo steps were dropped to keep the temporary disk from filling up."));
    EXPECT_EQ(dlg->messages()[0].buttons, MsgButtons::OK);
    EXPECT_EQ(w->doc().undoCount(), 2);
}

// ---- the editing dialogs as windows ----------------------------------------------------------

TEST_F(FiltersCommandsTest, EnterPressesTheDefaultButtonAndEscapeTheCancelButtonInEveryDialog)
{
    // Each case names a dialog, the key, the command that opens it, the control to press the key
    // on, the button that key must click, and the undo steps expected afterwards.
    struct Case {
        const char* dialog;
        Qt::Key key;
        std::function<void()> open;  // runs the command; the dialog is answered inside
        // where the key is pressed (a control that leaves it to the window), and the button the
        // key is to press
        std::function<QWidget*(QWidget&)> focus;
        std::function<QPushButton*(QWidget&)> button;
        int steps;  // undo steps afterwards: 1 for the default button
    };
    using D = frmDialog;
    using BC = frmBrightContrast;
    using CZ = frmColorize;
    using SH = frmShift;
    const Case cases[] = {
        {"parameter dialog", Qt::Key_Return, [this] { w->mnuFilters_Click(fl::Mosaic); },
         [](QWidget& d) { return static_cast<D&>(d).txtText[0]; }, [](QWidget& d) { return static_cast<D&>(d).cmdOK; }, 1},
        {"parameter dialog", Qt::Key_Escape, [this] { w->mnuFilters_Click(fl::Tint); },
         [](QWidget& d) { return static_cast<D&>(d).txtText[0]; }, [](QWidget& d) { return static_cast<D&>(d).cmdCancel; }, 0},
        {"parameter dialog (list row)", Qt::Key_Enter, [this] { w->mnuFilters_Click(fl::Mosaic); },
         [](QWidget& d) { return static_cast<D&>(d).cmbCombo[2]; }, [](QWidget& d) { return static_cast<D&>(d).cmdOK; }, 1},
        {"Brightness and Contrast", Qt::Key_Return, [this] { w->mnuFilters_Click(fl::BrightnessContrast); },
         [](QWidget& d) {
             // The bar is moved before Enter so that Apply really changes the picture, which the
             // final equality check requires.
             static_cast<BC&>(d).scrBrightness->setValue(20);
             return static_cast<BC&>(d).scrBrightness;
         },
         [](QWidget& d) { return static_cast<BC&>(d).btnApply; }, 1},
        {"Brightness and Contrast", Qt::Key_Escape, [this] { w->mnuFilters_Click(fl::BrightnessContrast); },
         [](QWidget& d) { return static_cast<BC&>(d).chkRealTimePreview; },
         [](QWidget& d) { return static_cast<BC&>(d).btnCancel; }, 0},
        {"Colorize", Qt::Key_Return, [this] { w->mnuFilters_Click(fl::Colorize); },
         [](QWidget& d) { return static_cast<CZ&>(d).scrHue; }, [](QWidget& d) { return static_cast<CZ&>(d).btnApply; }, 1},
        {"Colorize", Qt::Key_Escape, [this] { w->mnuFilters_Click(fl::Colorize); },
         [](QWidget& d) { return static_cast<CZ&>(d).scrHue; }, [](QWidget& d) { return static_cast<CZ&>(d).btnCancel; }, 0},
        {"Negative Color", Qt::Key_Escape, [this] { w->mnuFiltersPreset_Click(fl::Negative, 6); },
         [](QWidget& d) { return static_cast<frmNegativeColor&>(d).scrRed; },
         [](QWidget& d) { return static_cast<frmNegativeColor&>(d).btnCancel; }, 0},
        {"Adjust RGB", Qt::Key_Escape, [this] { w->mnuChannelsRGB[0]->trigger(); },
         [](QWidget& d) { return static_cast<frmAdjustRGB&>(d).scrRed; },
         [](QWidget& d) { return static_cast<frmAdjustRGB&>(d).btnCancel; }, 0},
        {"Shift Channels", Qt::Key_Return, [this] { w->mnuChannelsRGB[1]->trigger(); },
         [](QWidget& d) {
             // As with brightness, a shift of 5 makes the applied step visibly change the picture.
             static_cast<SH&>(d).scrLeftRight->setValue(5);
             return static_cast<SH&>(d).chkChannels[0];
         },
         [](QWidget& d) { return static_cast<SH&>(d).btnApply; }, 1},
        {"Shift Channels", Qt::Key_Escape, [this] { w->mnuChannelsRGB[1]->trigger(); },
         [](QWidget& d) { return static_cast<SH&>(d).chkChannels[0]; },
         [](QWidget& d) { return static_cast<SH&>(d).btnCancel; }, 0},
        {"Text", Qt::Key_Escape, [this] { w->mnuDraw[imaging::draw::Text]->trigger(); },
         [](QWidget& d) { return static_cast<frmText&>(d).chkItalic; },
         [](QWidget& d) { return static_cast<frmText&>(d).cmdCancel; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + (c.key == Qt::Key_Escape ? " / Escape" : " / Enter"));
        loadPattern(60, 40);
        const QImage before = w->picture();
        bool pressed = false;
        // A handler on the expected button's clicked signal records whether the key reached it. If
        // it did not, the box is closed so the command returns instead of waiting on a modal
        // dialog.
        dlg->answerModal([&c, &pressed](QWidget& box) {
            QWidget* at = c.focus(box);
            ASSERT_NE(at, nullptr);
            QObject::connect(c.button(box), &QPushButton::clicked, [&pressed] { pressed = true; });
            at->setFocus();
            QTest::keyClick(at, c.key);
            // a dialog that did not answer the key is closed here, so the command ends
            if (!pressed)
                box.close();
        });
        c.open();
        EXPECT_TRUE(pressed);
        EXPECT_EQ(w->doc().undoCount(), c.steps);
        // The picture must differ from before exactly when a step was recorded.
        EXPECT_EQ(w->picture() == before, c.steps == 0);
        EXPECT_TRUE(dlg->messages().empty());
        EXPECT_EQ(dlg->pending(), 0);
    }
}

// A parameter dialog built directly: Enter and Escape pressed on its check box must both hide it.
// Cancelled is set only for Escape, as the Cancel button does.
TEST_F(FiltersCommandsTest, TheParameterDialogsKeysSetCancelledAsItsButtonsDo)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        auto* d = new frmDialog();
        d->AddControl(QStringLiteral("Width:"), QStringLiteral("5"), frmDialog::Text);
        d->AddControl(QStringLiteral("Keep"), true, frmDialog::Check);
        Forms::show(*d);
        QTest::keyClick(d->chkCheck[1], key);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->Cancelled, key == Qt::Key_Escape);
        // Unloading each dialog lets the second key work on a new one.
        Forms::unload(*d);
    }
}

// The transforms dialog is modeless and not answered through the script. It is reached with
// ifLoaded after the menu click, and flushDestroyed removes the closed form before ifLoaded is
// checked for null.
TEST_F(FiltersCommandsTest, TheTransformsDialogsEnterIsOkAndEscapeIsCancel)
{
    loadPattern(60, 40);
    const QImage before = w->picture();
    w->mnuTransforms_Click(0);
    auto* t = Forms::ifLoaded<frmTransforms>();
    ASSERT_NE(t, nullptr);
    QTest::keyClick(t->txtValue[1], Qt::Key_Escape);  // closes, nothing applied
    Forms::flushDestroyed();
    EXPECT_EQ(Forms::ifLoaded<frmTransforms>(), nullptr);
    EXPECT_EQ(w->picture(), before);
    w->mnuTransforms_Click(0);
    t = Forms::ifLoaded<frmTransforms>();
    ASSERT_NE(t, nullptr);
    QTest::keyClick(t->txtValue[1], Qt::Key_Return);  // OK: applies once and closes
    Forms::flushDestroyed();
    EXPECT_EQ(Forms::ifLoaded<frmTransforms>(), nullptr);
    EXPECT_EQ(w->doc().undoCount(), 1);
    EXPECT_TRUE(dlg->messages().empty());
}

TEST_F(FiltersCommandsTest, TheEditingWindowsTakeThePatientCardsIcon)
{
    loadPattern(60, 40);
    // Icons are compared as 16 x 16 images rendered from their pixmaps, so the check needs the
    // card icon to yield a non-null image.
    const QImage card = patients::cardIcon().pixmap(16, 16).toImage();
    ASSERT_FALSE(card.isNull());
    auto* d = new frmDialog();
    w->mnuTransforms_Click(0);
    // The transforms window comes from the menu click above. frmSplines and FormEtereo are
    // obtained through Forms::get, and the frmDialog is built directly.
    QWidget* const windows[] = {d, Forms::ifLoaded<frmTransforms>(), &Forms::get<frmSplines>(),
                                &Forms::get<FormEtereo>()};
    for (QWidget* win : windows) {
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->windowIcon().pixmap(16, 16).toImage(), card) << win->windowTitle().toStdString();
    }
    Forms::unload(*d);
}
