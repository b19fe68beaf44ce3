// The editing windows as windows: Enter and Escape in every dialog of image editing (Enter that no
// box takes presses the default button, Escape the cancel button, as each dialog names them), and
// the patient card's icon on the windows that take it.
#include <QTest>
#include <gtest/gtest.h>

#include "imaging/core/DrawMenu.h"
#include "imaging/core/FiltersMenu.h"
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
#include "intake/frmMain.h"
#include "patients/port/PatientsPort.h"
#include "platform/Forms.h"
#include "support/DialogScript.h"

using namespace quendra;
namespace fl = quendra::imaging::filters;

namespace {

// Each test starts with no windows loaded and gets a fresh image window; unlike the Demos fixture
// it never shows that window, since only the dialogs the commands open have to take keys.
class DialogKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Unloading first and then flushing makes the windows left by the previous test actually
        // go before a new frmMain is fetched, so no dialog or window state carries over between
        // tests.
        Forms::unloadAll();
        Forms::flushDestroyed();
        // Commands here open modal dialogs, so each case queues its answer on the scripted dialogs
        // before running the command, and the answer runs while that dialog is up.
        dlg = &test::scriptDialogs();
        w = &Forms::get<frmMain>();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
    }
    // A 60 by 40 gradient, so any filter that is applied changes some pixel. Every channel stays
    // in range: x = 59 gives 236 for red and y = 39 gives 234 for green. Clearing undo afterwards
    // makes undoCount count only the dialog's own step.
    void load()
    {
        QImage img(60, 40, QImage::Format_RGB32);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                img.setPixel(x, y, qRgb(x * 4, y * 6, 90));
        ASSERT_TRUE(w->importPicture(img));
        w->doc().clearUndo();
    }
    ScriptedDialogs* dlg = nullptr;
    frmMain* w = nullptr;
};

}  // namespace

// Each case runs one command, presses one key inside its dialog and checks that the named button
// fired and that the picture and undo count agree with it.
TEST_F(DialogKeysTest, EnterPressesTheDefaultButtonAndEscapeTheCancelButtonInEveryDialog)
{
    struct Case {
        const char* dialog;
        Qt::Key key;
        // Runs synchronously: the command blocks on its modal dialog, and the queued answer
        // presses the key from inside that dialog.
        std::function<void()> open;  // runs the command; the dialog is answered inside
        // where the key is pressed (a control that leaves it to the window), and the button the
        // key is to press
        std::function<QWidget*(QWidget&)> focus;
        std::function<QPushButton*(QWidget&)> button;
        // Also decides the picture check below: 0 steps means the picture must be unchanged, 1
        // step means it must differ.
        int steps;  // undo steps afterwards: 1 for the default button
    };
    using D = frmDialog;
    using BC = frmBrightContrast;
    using CZ = frmColorize;
    using SH = frmShift;
    // The focus widget in each row is a control that leaves the key to its window, so the key
    // reaches the dialog's default or cancel button. The list row uses the keypad Enter key on a
    // combo box, so both Enter keys are covered.
    const Case cases[] = {
        {"parameter dialog", Qt::Key_Return, [this] { w->mnuFilters_Click(fl::Mosaic); },
         [](QWidget& d) { return static_cast<D&>(d).txtText[0]; }, [](QWidget& d) { return static_cast<D&>(d).cmdOK; }, 1},
        {"parameter dialog", Qt::Key_Escape, [this] { w->mnuFilters_Click(fl::Tint); },
         [](QWidget& d) { return static_cast<D&>(d).txtText[0]; }, [](QWidget& d) { return static_cast<D&>(d).cmdCancel; }, 0},
        {"parameter dialog (list row)", Qt::Key_Enter, [this] { w->mnuFilters_Click(fl::Mosaic); },
         [](QWidget& d) { return static_cast<D&>(d).cmbCombo[2]; }, [](QWidget& d) { return static_cast<D&>(d).cmdOK; }, 1},
        {"Brightness and Contrast", Qt::Key_Return, [this] { w->mnuFilters_Click(fl::BrightnessContrast); },
         [](QWidget& d) {
             // Moved away from its start first, so that Apply really changes the picture and the
             // "picture differs" check for one step holds.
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
             // The shift of 5 is set before Enter for the same reason: without a change, Apply
             // would leave the picture equal to the one before.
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
        load();
        const QImage before = w->picture();
        bool pressed = false;
        // The connection is made before the key is pressed, so a click caused by the key is
        // recorded. Without it, a button that a key never reached could not be told apart from one
        // it did.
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
        // Ties the picture to the undo count: it changed exactly when a step was recorded.
        EXPECT_EQ(w->picture() == before, c.steps == 0);
        EXPECT_TRUE(dlg->messages().empty());
        // Zero pending answers means the one queued answer was used, so the command really opened
        // its dialog.
        EXPECT_EQ(dlg->pending(), 0);
    }
}

// Built directly rather than through a command: the key goes to the check box, the second control
// added. Both keys hide the dialog, and only Escape leaves Cancelled set.
TEST_F(DialogKeysTest, TheParameterDialogsKeysSetCancelledAsItsButtonsDo)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // Created with new and handed back through Forms::unload at the end of each pass.
        auto* d = new frmDialog();
        d->AddControl(QStringLiteral("Width:"), QStringLiteral("5"), frmDialog::Text);
        d->AddControl(QStringLiteral("Keep"), true, frmDialog::Check);
        Forms::show(*d);
        QTest::keyClick(d->chkCheck[1], key);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->Cancelled, key == Qt::Key_Escape);
        Forms::unload(*d);
    }
}

// The transforms window is still open after mnuTransforms_Click returns, so it is found and driven
// after the call instead of through a scripted answer.
TEST_F(DialogKeysTest, TheTransformsDialogsEnterIsOkAndEscapeIsCancel)
{
    load();
    const QImage before = w->picture();
    w->mnuTransforms_Click(0);
    auto* t = Forms::ifLoaded<frmTransforms>();
    ASSERT_NE(t, nullptr);
    QTest::keyClick(t->txtValue[1], Qt::Key_Escape);  // closes, nothing applied
    // The flush runs before the lookup, so a closed window no longer counts as loaded.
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

TEST_F(DialogKeysTest, TheEditingWindowsTakeThePatientCardsIcon)
{
    load();
    // Icons are compared as 16 by 16 images, since two icons made separately would not compare
    // equal as objects.
    const QImage card = patients::cardIcon().pixmap(16, 16).toImage();
    ASSERT_FALSE(card.isNull());
    auto* d = new frmDialog();
    w->mnuTransforms_Click(0);
    // The windows come three ways: built directly, opened by a command and fetched with
    // Forms::get. Only d is unloaded here; TearDown's unloadAll takes the rest.
    QWidget* const windows[] = {d, Forms::ifLoaded<frmTransforms>(), &Forms::get<frmSplines>(),
                                &Forms::get<FormEtereo>()};
    for (QWidget* win : windows) {
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->windowIcon().pixmap(16, 16).toImage(), card) << win->windowTitle().toStdString();
    }
    Forms::unload(*d);
}
