/*
 * Tests the main image window's captions, the hand-over buttons each mode enables, single-picture
 * import and removal, and its error box. Each test gets the window from Forms, and the fixture
 * unloads every form before and after, so each test starts with a new window. The hand-over links
 * are reached through the class rather than the window, so tests that set them restore a default
 * Links at the end. A message box's answer is scripted before the call that shows it, and what was
 * shown is then read back.
 */
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "intake/frmMain.h"
#include "platform/Forms.h"
#include "support/DialogScript.h"

using namespace quendra;

namespace {

class frmMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Flushing after unloading makes sure the old forms are really destroyed before Forms::get
        // builds a new window.
        Forms::unloadAll();
        Forms::flushDestroyed();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
    }
};

// A solid colour with no resolution set, since these tests look only at its size.
QImage picture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(10, 20, 30));
    return img;
}

}  // namespace

TEST_F(frmMainTest, CaptionsOfTheWindowAndItsButtons)
{
    frmMain& f = Forms::get<frmMain>();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Main Form"));
    // Captions are compared as UTF-8 because "Rotate 90°" has a non-ASCII character; the trailing
    // spaces of the two flip captions are part of the expected text.
    const std::pair<QPushButton*, const char*> buttons[] = {
        {f.Command1Gammap, "Gamma +"},   {f.Command2Gamma, "Gamma -"},
        {f.Command7, "Contrast"},        {f.ruota90, "Rotate 90°"},
        {f.Command6sharp, "Sharpen"},    {f.Command15scan, "Load Picture"},
        {f.Command5soften, "Load on Clipboard"}, {f.Command2, "Download from Clipboard"},
        {f.Command3, "Redo"},            {f.Command14, "Enlarge Windows"},
        {f.Command1, "Scanner"},         {f.Command21, "Superimposition"},
        {f.Command29tara, "Calibration"}, {f.Command17, "Start Tracing"},
        {f.Command23, "Capture Rectangle"}, {f.Command15, "Resize"},
        {f.Command12, "Horizontal Flip "}, {f.Command22, "Vertical Flip "},
        {f.Command24, "Draw profile"},   {f.Command20, "3 D Image"},
        {f.Command25, "Transparency"},   {f.Command11neg, "Negative"},
        {f.Command6, "Resize Windows"},  {f.Command9, "Undo"},
        {f.Command11, "Splines"},        {f.Command8, "CAD"},
        {f.Command4, "Remove Image"},    {f.Command26, "Patient Form"},
        {f.Command18, "Menu"}};
    for (const auto& [button, caption] : buttons)
        EXPECT_EQ(button->text(), QString::fromUtf8(caption));
    // These two buttons are expected to carry no caption at all.
    EXPECT_TRUE(f.Command13->text().isEmpty());
    EXPECT_TRUE(f.Command10->text().isEmpty());
    EXPECT_EQ(f.lblStatus->text(), QStringLiteral("Status"));
}

TEST_F(frmMainTest, FreeModeDisablesTheHandOverButtonsAndDropsThePicture)
{
    // Each hand-over link gets a do-nothing body, because a button whose link is empty stays
    // disabled in every mode, as the next test checks.
    frmMain::links().enlargeWindows = [](const QImage&) { return true; };
    frmMain::links().startTracing = [] {};
    frmMain::links().superimposition = [] {};
    frmMain& f = Forms::get<frmMain>();
    f.importPicture(picture(30, 20));
    f.setPatientMode(QStringLiteral("Anna"), QStringLiteral("Rossi"), QStringLiteral("7"));
    EXPECT_FALSE(f.Label1->isHidden());
    EXPECT_EQ(f.Label2->text(), QStringLiteral("Rossi"));
    // Free mode must drop the imported picture and hide all three patient labels, not just disable
    // buttons.
    f.setFreeMode();
    EXPECT_TRUE(f.noImage());
    for (QLabel* l : {f.Label1, f.Label2, f.Label3})
        EXPECT_TRUE(l->isHidden());
    f.setPictureMode();
    EXPECT_TRUE(f.Label3->isHidden());
    // Restores empty links so later tests do not see these bodies.
    frmMain::links() = frmMain::Links{};
}

// Each mode alone decides the five buttons, whichever modes came before it: a window shown for a
// patient after the start menu's free mode (the second patient of the day) can start tracing.
TEST_F(frmMainTest, TheModeAloneDecidesTheHandOverButtons)
{
    frmMain::links().enlargeWindows = [](const QImage&) { return true; };
    frmMain::links().startTracing = [] {};
    frmMain::links().superimposition = [] {};
    frmMain& f = Forms::get<frmMain>();
    const auto patient = [&] { f.setPatientMode(QStringLiteral("Anna"), QStringLiteral("Rossi"), QStringLiteral("7")); };
    // The same patient mode with empty names and labels switched off; the buttons must come out
    // exactly as with labels.
    const auto patientNoLabels = [&] { f.setPatientMode({}, {}, QStringLiteral("7"), false); };
    const auto tracing = [&] { f.setTracingMode(QStringLiteral("Anna"), QStringLiteral("Rossi"), QStringLiteral("7")); };
    const auto free = [&] { f.setFreeMode(); };
    const auto pictureMode = [&] { f.setPictureMode(); };
    struct Case {
        const char* name;
        std::function<void()> mode;
        // "Start Tracing", "Superimposition", "Calibration", "Patient Form", "Enlarge Windows"
        bool tracing, superimposition, calibration, patientForm, enlarge;
    };
    // Free mode sits between the other modes so each row checks that a mode ignores what came
    // before it: "picture" enables only tracing and superimposition, yet "patient after picture"
    // must enable all five.
    const Case cases[] = {
        {"free", free, false, false, false, false, true},
        {"patient after free", patient, true, true, true, true, true},
        {"free again", free, false, false, false, false, true},
        {"patient without labels after free", patientNoLabels, true, true, true, true, true},
        {"picture", pictureMode, true, true, false, false, false},
        {"patient after picture", patient, true, true, true, true, true},
        {"free once more", free, false, false, false, false, true},
        {"tracing after free", tracing, true, true, true, true, true},
        {"free after tracing", free, false, false, false, false, true},
        {"patient after tracing and free", patient, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        c.mode();
        // showing again keeps the mode's state
        Forms::hide(f);
        Forms::show(f);
        EXPECT_EQ(f.Command17->isEnabled(), c.tracing) << c.name;
        EXPECT_EQ(f.Command21->isEnabled(), c.superimposition) << c.name;
        EXPECT_EQ(f.Command29tara->isEnabled(), c.calibration) << c.name;
        EXPECT_EQ(f.Command26->isEnabled(), c.patientForm) << c.name;
        EXPECT_EQ(f.Command14->isEnabled(), c.enlarge) << c.name;
    }
    // a button whose link is empty stays disabled in every mode
    frmMain::links().startTracing = nullptr;
    for (const Case& c : cases) {
        c.mode();
        EXPECT_FALSE(f.Command17->isEnabled()) << c.name;
    }
    frmMain::links() = frmMain::Links{};
}

TEST_F(frmMainTest, PictureInAndOut)
{
    frmMain& f = Forms::get<frmMain>();
    EXPECT_TRUE(f.picture().isNull());
    ASSERT_TRUE(f.importPicture(picture(30, 20)));
    EXPECT_EQ(f.picture().size(), QSize(30, 20));
    // A second import replaces the picture rather than adding one: the count stays 1 and the size
    // becomes 40 x 20.
    f.importPicture(picture(40, 20));
    EXPECT_EQ(f.doc().count(), 1);
    EXPECT_EQ(f.picture().size(), QSize(40, 20));
    f.removeCurrentImage();
    EXPECT_TRUE(f.noImage());
}

TEST_F(frmMainTest, RaiseErrorShowsDescriptionAndSource)
{
    auto& dlg = test::scriptDialogs();
    // The OK answer is queued first because RaiseError shows a modal box; the expected text joins
    // description and source with CR LF.
    dlg.answerMsgBox(MsgResult::OK);
    frmMain& f = Forms::get<frmMain>();
    f.RaiseError(ImagingError{5, QStringLiteral("Invalid procedure call"), QStringLiteral("Imaging.Effects.Flip")});
    ASSERT_EQ(dlg.messages().size(), 1u);
    EXPECT_EQ(dlg.messages()[0].text,
              QStringLiteral("Error: Invalid procedure call\r\nSource: Imaging.Effects.Flip"));
    EXPECT_EQ(dlg.messages()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(dlg.messages()[0].title, QStringLiteral("Quendra"));
}
