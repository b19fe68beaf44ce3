#include <QTest>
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
        Forms::unloadAll();
        Forms::flushDestroyed();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
    }
};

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
    EXPECT_TRUE(f.Command13->text().isEmpty());
    EXPECT_TRUE(f.Command10->text().isEmpty());
    EXPECT_EQ(f.lblStatus->text(), QStringLiteral("Status"));
}

TEST_F(frmMainTest, FreeModeDisablesTheHandOverButtonsAndDropsThePicture)
{
    // with the drawing editor linked in, "Enlarge Windows" follows the modes
    frmMain::links().enlargeWindows = [](const QImage&) {};
    frmMain& f = Forms::get<frmMain>();
    f.importPicture(picture(30, 20));
    f.setPatientMode(QStringLiteral("Anna"), QStringLiteral("Rossi"), QStringLiteral("7"));
    EXPECT_FALSE(f.Label1->isHidden());
    EXPECT_EQ(f.Label2->text(), QStringLiteral("Rossi"));
    f.setFreeMode();
    EXPECT_TRUE(f.noImage());
    for (QPushButton* b : {f.Command17, f.Command29tara, f.Command21, f.Command26})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(f.Command14->isEnabled());
    for (QLabel* l : {f.Label1, f.Label2, f.Label3})
        EXPECT_TRUE(l->isHidden());
    // a later patient opening does not enable "Start Tracing" again; only the tracing form does
    f.setPatientMode(QStringLiteral("Anna"), QStringLiteral("Rossi"), QStringLiteral("7"));
    EXPECT_FALSE(f.Command17->isEnabled());
    EXPECT_FALSE(f.Command21->isEnabled());
    EXPECT_TRUE(f.Command29tara->isEnabled());
    EXPECT_TRUE(f.Command26->isEnabled());
    f.setTracingMode(QStringLiteral("Anna"), QStringLiteral("Rossi"), QStringLiteral("7"));
    EXPECT_TRUE(f.Command17->isEnabled());
    EXPECT_TRUE(f.Command21->isEnabled());
    f.setPictureMode();
    EXPECT_FALSE(f.Command29tara->isEnabled());
    EXPECT_FALSE(f.Command26->isEnabled());
    EXPECT_FALSE(f.Command14->isEnabled());
    EXPECT_TRUE(f.Label3->isHidden());
    frmMain::links().enlargeWindows = nullptr;
}

TEST_F(frmMainTest, PictureInAndOut)
{
    frmMain& f = Forms::get<frmMain>();
    EXPECT_TRUE(f.picture().isNull());
    ASSERT_TRUE(f.importPicture(picture(30, 20)));
    EXPECT_EQ(f.picture().size(), QSize(30, 20));
    f.importPicture(picture(40, 20));
    EXPECT_EQ(f.doc().count(), 1);
    EXPECT_EQ(f.picture().size(), QSize(40, 20));
    f.removeCurrentImage();
    EXPECT_TRUE(f.noImage());
}

TEST_F(frmMainTest, RaiseErrorShowsDescriptionAndSource)
{
    auto& dlg = test::scriptDialogs();
    dlg.answerMsgBox(MsgResult::OK);
    frmMain& f = Forms::get<frmMain>();
    f.RaiseError(ImagingError{5, QStringLiteral("Invalid procedure call"), QStringLiteral("Imaging.Effects.Flip")});
    ASSERT_EQ(dlg.messages().size(), 1u);
    EXPECT_EQ(dlg.messages()[0].text,
              QStringLiteral("Error: Invalid procedure call\r\nSource: Imaging.Effects.Flip"));
    EXPECT_EQ(dlg.messages()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(dlg.messages()[0].title, QStringLiteral("Quendra"));
}
