// The step-by-step demonstrations run headless, every message answered by a script: the messages
// in their order, the size of each finished picture, what an empty text, a cancelled font dialog
// or a missing sample picture leave behind, and the named undo steps.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "imaging/StepDemos.h"
#include "imaging/core/DemoPictures.h"
#include "imaging/core/StepDemoTexts.h"
#include "imaging/core/ops/Filters.h"
#include "imaging/port/ImagingPort.h"
#include "intake/frmMain.h"
#include "platform/DataFolder.h"
#include "platform/Forms.h"
#include "support/DialogScript.h"

using namespace quendra;
using quendra::imaging::StepDemo;

namespace {

class StepDemos : public ::testing::Test {
protected:
    void SetUp() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
        dlg = &test::scriptDialogs();
        w = &Forms::get<frmMain>();
        QImage a(32, 24, QImage::Format_RGB32);
        a.fill(qRgb(10, 200, 30));
        QImage b(16, 16, QImage::Format_RGB32);
        b.fill(qRgb(250, 20, 20));
        ASSERT_TRUE(w->doc().add(a, 0, "no undo"));
        ASSERT_TRUE(w->doc().add(b, 0, "no undo"));
        w->doc().clearUndo();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
    }
    void run(StepDemo which)
    {
        raised.clear();
        imaging::stepByStepDemo(w->doc(), int(which), [this](const ImagingError& e) { raised << e.description; });
    }
    void okTimes(int n)
    {
        for (int i = 0; i < n; ++i)
            dlg->answerMsgBox(MsgResult::OK);
    }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const DialogCall& c : dlg->messages())
            texts << c.text;
        return texts;
    }
    // The size of a text in the font the demonstrations ask for, bold as they draw it.
    static QSize textSize(const QString& text, const QFont& font)
    {
        ImagingDocument probe;
        ops::DrawFont f;
        f.name = font.family();
        f.size = font.pointSizeF();
        f.weight = 7;
        EXPECT_TRUE(probe.setDrawFont(f));
        return probe.calcTextSize(text);
    }
    // The text and font part every text demonstration begins with.
    void answerTextAndFont(const QString& text, const QFont& font)
    {
        dlg->answerMsgBox(MsgResult::OK);  // introduction
        dlg->answerMsgBox(MsgResult::OK);  // STEP 1
        dlg->answerInput(text);
        dlg->answerMsgBox(MsgResult::OK);  // STEP 2
        dlg->answerFont(font);
    }

    ScriptedDialogs* dlg = nullptr;
    frmMain* w = nullptr;
    QStringList raised;
    const QFont font{QStringLiteral("DejaVu Sans"), 24};
};

TEST_F(StepDemos, SeascapeEndsOn380By505WithEitherNoiseAndWithoutDone)
{
    for (const char* answer : {"1", "0"}) {
        SetUp();
        dlg->answerInput(QString::fromLatin1(answer));
        okTimes(15);
        QSignalSpy shown(&w->doc(), &ImagingDocument::imageChanged);
        run(StepDemo::Seascape);
        // each object shown along the way reaches the screen
        EXPECT_GE(shown.count(), 12);
        EXPECT_TRUE(raised.isEmpty()) << raised.join("; ").toStdString();
        EXPECT_EQ(dlg->pending(), 0) << answer;
        EXPECT_TRUE(dlg->unexpected().isEmpty());
        const QStringList texts = messageTexts();
        ASSERT_EQ(texts.size(), 15);
        EXPECT_EQ(texts.first(), answer == std::string("1") ? "ImagingWork.Effects.PerlinNoise CloudWidth, H, 5"
                                                             : "ImagingWork.Effects.HugoNoise CloudWidth, H, 6, 9, 5");
        EXPECT_EQ(texts.last(), "Crop the extra");
        EXPECT_FALSE(texts.contains("Done!"));
        EXPECT_EQ(dlg->calls().front().text, "create hugo noise (0) or perlin noise (1):");
        EXPECT_EQ(dlg->calls().front().defaultText, "0");

        EXPECT_EQ(w->doc().width(), 380);
        EXPECT_EQ(w->doc().height(), 505);
        EXPECT_FALSE(w->doc().batching());
        // the sky lies above the sea: bluish at the top, and the named step takes it all back
        const QRgb top = w->doc().pixel(190, 5);
        EXPECT_GT(qBlue(top), qRed(top));
        bool named = false;
        for (int i = 0; i < w->doc().undoCount(); ++i)
            named = named || w->doc().undoDescription(i) == "Seascape";
        EXPECT_TRUE(named);
        while (w->doc().undoCount() > 0)
            w->doc().undo();
        EXPECT_EQ(w->doc().count(), 2);
        EXPECT_EQ(w->doc().width(), 16);
        TearDown();
    }
}

TEST_F(StepDemos, SeascapeCancelledAtItsQuestionChangesNothing)
{
    dlg->cancelInput();
    run(StepDemo::Seascape);
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(w->doc().undoCount(), 0);
    EXPECT_EQ(w->doc().width(), 16);
    EXPECT_FALSE(w->doc().batching());
}

TEST_F(StepDemos, SunkenAndAuraTextMakeTheirCanvasAroundTheText)
{
    struct Case {
        StepDemo demo;
        int margin;    // added to the text's width and height
        int messages;  // after the font, "Done!" included
        const char* intro;
    };
    const Case cases[] = {
        {StepDemo::SunkenText, 20, 7, "This demo will draw some text that looks sunken."},
        {StepDemo::AuraText, 40, 9,
         "This demo will draw some text that looks like it has an aura (or light shining from behind it)."},
    };
    const QSize text = textSize("Qx", font);
    for (const Case& c : cases) {
        SetUp();
        answerTextAndFont("Qx", font);
        okTimes(c.messages);
        run(c.demo);
        EXPECT_EQ(dlg->pending(), 0);
        EXPECT_TRUE(dlg->unexpected().isEmpty()) << dlg->unexpected().join("; ").toStdString();
        const QStringList texts = messageTexts();
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.first(), QString::fromLatin1(c.intro));
        EXPECT_EQ(texts.last(), "Done!");
        EXPECT_EQ(w->doc().width(), text.width() + c.margin);
        EXPECT_EQ(w->doc().height(), text.height() + c.margin);
        // one step takes the whole demonstration back
        EXPECT_EQ(w->doc().undoDescription(w->doc().undoCount() - 1), "Gradient Text Demo");
        TearDown();
    }
}

TEST_F(StepDemos, SunkenTextSkipsStepSevenAndEndsFlatOnItsColour)
{
    answerTextAndFont("I", font);
    okTimes(7);
    run(StepDemo::SunkenText);
    const QStringList texts = messageTexts();
    ASSERT_EQ(texts.size(), 10);
    EXPECT_TRUE(texts[6].startsWith("STEP 6: Add a drop shadow without increasing the canvas."));
    EXPECT_TRUE(texts[7].startsWith("STEP 8: Now, for fun, let's add an Unsharp Mask."));
    EXPECT_EQ(texts[3], "STEP 3: Calculate size of text and create a bitmap that can hold it.\n\n"
                        "Imaging.Draw.CalcTextSize Text, W, H\n"
                        "Imaging.Import.FromNew W+20, H+20, Imaging.support.ColorRGB(72, 104, 134, 0), "
                        "imitRGBWithAlphaChannel_32");
    // flattened onto white: no alpha left; the margin, transparent until the alpha was inverted,
    // shows the colour the canvas was made with, (72, 104, 134)
    EXPECT_EQ(w->doc().type(), ImageType::Rgb24);
    const QRgb corner = w->doc().pixel(1, 1);
    EXPECT_NEAR(qRed(corner), 72, 6);
    EXPECT_NEAR(qGreen(corner), 104, 6);
    EXPECT_NEAR(qBlue(corner), 134, 6);
}

// Scripted dialogs that also note the picture the user sees whenever a message comes up.
class PictureAtEachMessage : public ScriptedDialogs {
public:
    explicit PictureAtEachMessage(const ImagingDocument& doc) : m_doc(doc) {}
    MsgResult msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override
    {
        shown.push_back({text, m_doc.picture()});
        return ScriptedDialogs::msgBox(text, buttons, icon, title);
    }
    std::vector<std::pair<QString, QImage>> shown;

private:
    const ImagingDocument& m_doc;
};

TEST_F(StepDemos, SunkenTextsUnsharpMaskIsTheKitsEightFiveTwoPointSix)
{
    auto owned = std::make_unique<PictureAtEachMessage>(w->doc());
    PictureAtEachMessage& watch = *owned;
    watch.setFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    Dialogs::install(std::move(owned));
    dlg = &watch;
    answerTextAndFont("Hi", font);
    okTimes(7);
    run(StepDemo::SunkenText);
    ASSERT_TRUE(raised.isEmpty());
    // the picture when STEP 8 is announced is the one the mask works on; when STEP 9 is, its result
    QImage before, after;
    for (const auto& [text, picture] : watch.shown) {
        if (text.startsWith("STEP 8:"))
            before = picture;
        if (text.startsWith("STEP 9:"))
            after = picture;
    }
    ASSERT_FALSE(before.isNull());
    ASSERT_FALSE(after.isNull());
    // threshold 8, radius 5, amount 2.6, as the message's "UnsharpMask 8, 5, 2.6" and the
    // Filters menu's "Highlights" give them
    ops::UnsharpMaskParams highlights;
    highlights.threshold = 8;
    highlights.radius = 5;
    highlights.amount = 2.6;
    const ops::Result expected = ops::unsharpMask({before, ImageType::Rgba32}, highlights);
    ASSERT_TRUE(expected.ok());
    EXPECT_NE(before.convertToFormat(QImage::Format_ARGB32), after.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(expected.picture.image.convertToFormat(QImage::Format_ARGB32), after.convertToFormat(QImage::Format_ARGB32));
}

TEST_F(StepDemos, AnEmptyTextEndsTheTextDemonstrationsWithoutAChange)
{
    for (StepDemo demo : {StepDemo::SunkenText, StepDemo::AuraText, StepDemo::GradientText}) {
        SetUp();
        const QImage before = w->doc().picture();
        dlg->answerMsgBox(MsgResult::OK).answerMsgBox(MsgResult::OK).answerInput("");
        run(demo);
        EXPECT_EQ(dlg->pending(), 0);
        EXPECT_TRUE(dlg->unexpected().isEmpty());
        EXPECT_EQ(dlg->calls()[2].text, "Select you text.");
        EXPECT_EQ(dlg->calls()[2].defaultText, "Imaging");
        EXPECT_EQ(w->doc().count(), 2);
        EXPECT_EQ(w->doc().picture(), before);
        EXPECT_EQ(w->doc().undoCount(), 0);
        TearDown();
    }
}

TEST_F(StepDemos, GradientTextShowsItsPicturesInPlaceOfEachOtherAndKeepsTheUsersOnesBehindOneStep)
{
    answerTextAndFont("Go", font);
    okTimes(11);
    run(StepDemo::GradientText);
    EXPECT_EQ(dlg->pending(), 0);
    EXPECT_TRUE(dlg->unexpected().isEmpty()) << dlg->unexpected().join("; ").toStdString();
    EXPECT_EQ(messageTexts().last(), "Done!");
    // only the finished text stands in the list, larger than its canvas by the shadow
    ASSERT_EQ(w->doc().count(), 1);
    const QSize text = textSize("Go", font);
    EXPECT_GT(w->doc().width(), text.width() + 20);
    EXPECT_GT(w->doc().height(), text.height() + 20);
    EXPECT_EQ(w->doc().type(), ImageType::Rgba32);
    // taking the picture back and then the named step gives the user's two pictures again
    ASSERT_EQ(w->doc().undoCount(), 2);
    EXPECT_EQ(w->doc().undoDescription(1), "Gradient Text Demo");
    w->doc().undo(2);
    EXPECT_EQ(w->doc().count(), 2);
    EXPECT_EQ(w->doc().item(0).image.size(), QSize(32, 24));
}

TEST_F(StepDemos, ACancelledFontDialogEndsWithTheCancelErrorAndLeavesTheListAsItWas)
{
    for (StepDemo demo : {StepDemo::GradientText, StepDemo::SunkenText}) {
        SetUp();
        dlg->answerMsgBox(MsgResult::OK).answerMsgBox(MsgResult::OK).answerInput("Hi").answerMsgBox(MsgResult::OK);
        dlg->cancelFont();
        dlg->answerMsgBox(MsgResult::OK);
        run(demo);
        EXPECT_EQ(dlg->pending(), 0);
        EXPECT_EQ(messageTexts().last(), "Error: Cancel was selected.");
        EXPECT_EQ(w->doc().count(), 2);
        EXPECT_EQ(w->doc().undoCount(), 0);
        TearDown();
    }
}

TEST_F(StepDemos, AlphaGirlCutsTheFigureFromItsWhiteBackgroundButKeepsTheWhitePatchInside)
{
    const QString girl = QDir(dataFolder()).filePath(imaging::demoGirlRelativePath());
    ASSERT_TRUE(imaging::writeDemoGirlPicture(girl));
    ASSERT_EQ(imaging::demoGirlPath(), girl);
    okTimes(10);
    run(StepDemo::AlphaGirl);
    EXPECT_EQ(dlg->pending(), 0);
    EXPECT_TRUE(dlg->unexpected().isEmpty());
    const QStringList texts = messageTexts();
    EXPECT_EQ(texts[1], "STEP 1: Read girl.jpg from file.\n\nImaging.Import.FromFile \"images\\girl.jpg\"");
    EXPECT_EQ(texts.last(), "Done!");
    EXPECT_EQ(w->doc().type(), ImageType::Rgba32);
    EXPECT_GE(w->doc().width(), 240 + 10);
    EXPECT_GE(w->doc().height(), 300 + 10);
    // the background corner is see-through, the face and the patch in the smile are not
    EXPECT_LT(qAlpha(w->doc().pixel(2, 2)), 40);
    const QPoint patch = imaging::demoGirlWhitePatch().center();
    EXPECT_EQ(qAlpha(w->doc().pixel(patch.x(), patch.y())), 255);
    EXPECT_EQ(qAlpha(w->doc().pixel(116, 80)), 255);
    // the user's other picture is still in the list, and the named step brings the first back
    EXPECT_EQ(w->doc().count(), 2);
    EXPECT_EQ(w->doc().undoDescription(w->doc().undoCount() - 1), "Add alpha to girl.jpg demo.");
}

TEST_F(StepDemos, AlphaGirlWithoutItsSamplePictureSaysSoAndChangesNothing)
{
    QFile::remove(imaging::demoGirlPath());
    okTimes(3);
    run(StepDemo::AlphaGirl);
    EXPECT_EQ(dlg->pending(), 0);
    const QStringList texts = messageTexts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts.last().startsWith("Error: ")) << texts.last().toStdString();
    EXPECT_EQ(w->doc().count(), 2);
    EXPECT_EQ(w->doc().width(), 16);
}

TEST_F(StepDemos, AStoppedOrFailedStepPutsTheWindowBack)
{
    // stopped through the progress box while the noise is made: nothing is said, the batch
    // switch is on again and the user's picture is still there
    int progressCalls = 0;
    w->doc().setProgressDelay(0);
    w->doc().setProgressHandler([&progressCalls](int, const QString&, bool& cancel) {
        ++progressCalls;
        cancel = true;
    });
    dlg->answerInput("0").answerMsgBox(MsgResult::OK);
    run(StepDemo::Seascape);
    EXPECT_GT(progressCalls, 0);
    EXPECT_TRUE(raised.isEmpty());
    EXPECT_EQ(dlg->pending(), 0);
    EXPECT_FALSE(w->doc().batching());
    EXPECT_EQ(w->doc().count(), 2);
    EXPECT_EQ(w->doc().width(), 16);

    // a font the drawing refuses ends "Aura Text" with its error, the drawing settings as they were
    SetUp();
    ASSERT_TRUE(w->doc().setDrawAntialias(3));
    ASSERT_TRUE(w->doc().setDrawColour(qRgb(1, 2, 3)));
    const ops::DrawSettings before = w->doc().drawSettings();
    QFont huge(QStringLiteral("DejaVu Sans"));
    huge.setPointSizeF(5000);
    answerTextAndFont("Hi", huge);
    dlg->answerMsgBox(MsgResult::OK);
    run(StepDemo::AuraText);
    EXPECT_EQ(dlg->pending(), 0);
    EXPECT_TRUE(messageTexts().last().startsWith("Error: ")) << messageTexts().last().toStdString();
    EXPECT_EQ(w->doc().drawSettings().font.name, before.font.name);
    EXPECT_EQ(w->doc().drawSettings().font.size, before.font.size);
    EXPECT_EQ(w->doc().drawSettings().antialias, 3);
    EXPECT_EQ(w->doc().drawSettings().colour, before.colour);
    EXPECT_EQ(w->doc().count(), 2);
}

TEST_F(StepDemos, GradientTextFailingAfterItsFirstPicturePutsTheUsersPicturesBack)
{
    // a text too wide for any picture: the canvas of STEP 4 is refused after the gradient has
    // been shown in place of the user's pictures
    QFont big(QStringLiteral("DejaVu Sans"));
    big.setPointSizeF(1000);
    answerTextAndFont(QString(60, QLatin1Char('W')), big);
    okTimes(3);  // STEP 3, STEP 4, the error
    run(StepDemo::GradientText);
    EXPECT_EQ(dlg->pending(), 0);
    EXPECT_TRUE(dlg->unexpected().isEmpty()) << dlg->unexpected().join("; ").toStdString();
    EXPECT_TRUE(messageTexts().last().startsWith("Error: ")) << messageTexts().last().toStdString();
    ASSERT_EQ(w->doc().count(), 2);
    EXPECT_EQ(w->doc().item(0).image.size(), QSize(32, 24));
    EXPECT_EQ(w->doc().item(1).image.size(), QSize(16, 16));
}

}  // namespace
