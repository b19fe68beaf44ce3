// The slide show: the delay read from the answer, the folders it refuses with a message, the
// order of the pictures and their captions, the fading steps, and the click that ends it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "imaging/SlideShowCommand.h"
#include "imaging/core/SlideShow.h"
#include "imaging/core/StopShow.h"
#include "imaging/frmSlideShow.h"
#include "intake/frmMain.h"
#include "intake/port/ImageWindowPort.h"
#include "platform/Forms.h"
#include "support/DialogScript.h"

using namespace quendra;
namespace ss = quendra::imaging::slideshow;

namespace {

TEST(SlideShowDelay, LeadingNumberRoundedHalfToEvenAndNothingBelowOneSecond)
{
    struct Case {
        const char* answer;
        std::optional<int> seconds;
    };
    const Case cases[] = {
        {"2.5", 2}, {"3.5", 4}, {"5", 5}, {"1", 1}, {"0.6", 1}, {" 7 seconds", 7},
        {"0", std::nullopt}, {"0.5", std::nullopt}, {"-3", std::nullopt}, {"abc", std::nullopt},
        {"", std::nullopt}, {"1e30", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ss::delaySeconds(QString::fromLatin1(c.answer)), c.seconds) << c.answer;
}

TEST(SlideShowDelay, FadeStepsRunFrom16To240)
{
    EXPECT_EQ(ss::fadeAlpha(0), 16);
    EXPECT_EQ(ss::fadeAlpha(ss::kFadeSteps - 1), 240);
    // halves go to the even neighbour when a picture is centred
    EXPECT_EQ(ss::centredOffset(10, 5), 2);
    EXPECT_EQ(ss::centredOffset(10, 7), 2);
    EXPECT_EQ(ss::centredOffset(10, 3), 4);
    EXPECT_EQ(ss::centredOffset(5, 10), -2);
}

QImage plain(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

class SlideShowRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
        dlg = &test::scriptDialogs();
        ASSERT_TRUE(dir.isValid());
        imagewindow::showFree();
    }
    void TearDown() override
    {
        imaging::setSlideShowWatch({});
        Forms::unloadAll();
        Forms::flushDestroyed();
    }
    QString put(const QString& name, const QImage& img, const char* format)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(img.save(path, format)) << path.toStdString();
        return path;
    }
    void run(bool fading) { imaging::slideShow(Forms::get<frmMain>().doc(), fading, [](const ImagingError&) {}); }

    QTemporaryDir dir;
    ScriptedDialogs* dlg = nullptr;
};

TEST_F(SlideShowRun, AnAnswerThatGivesNoDelayEndsBeforeTheFolderIsAsked)
{
    for (const char* answer : {"0", "-3", "abc"}) {
        dlg->clear();
        dlg->answerInput(QString::fromLatin1(answer));
        run(false);
        ASSERT_EQ(dlg->calls().size(), 1u) << answer;
        EXPECT_EQ(dlg->calls()[0].text, ss::texts::DelayPrompt);
        EXPECT_EQ(dlg->calls()[0].title, "Frame Delay");
        EXPECT_EQ(dlg->calls()[0].defaultText, "5");
    }
    dlg->clear();
    dlg->cancelInput();
    run(true);
    EXPECT_EQ(dlg->calls().size(), 1u);
    EXPECT_EQ(Forms::ifLoaded<frmSlideShow>(), nullptr);
}

TEST_F(SlideShowRun, FoldersWithoutTwoPicturesBesidesGifsAreRefusedWithTheirMessage)
{
    // GIF files are left out by their names, whatever they hold
    const QString gif1 = put("a.gif", plain(8, 8, Qt::red), "PNG");
    put("B.GIF", plain(8, 8, Qt::blue), "PNG");
    QFile text(dir.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub.png"));

    dlg->answerInput("2").answerOpenFile(gif1).answerMsgBox(MsgResult::OK);
    run(false);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, "There are no image files in this directory.");

    put("one.jpg", plain(8, 8, Qt::green), "JPG");
    dlg->clear();
    dlg->answerInput("2").answerOpenFile(gif1).answerMsgBox(MsgResult::OK);
    run(true);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, "There is only one image files in this directory.");
    EXPECT_EQ(dlg->pending(), 0);
    EXPECT_EQ(Forms::ifLoaded<frmSlideShow>(), nullptr);
    EXPECT_TRUE(imagewindow::isShown());
}

TEST_F(SlideShowRun, TheFolderIsChosenInTheImageWindowsDialogWithTheFilterItLastHad)
{
    const QString png = put("only.png", plain(8, 8, Qt::green), "PNG");
    frmMain& w = Forms::get<frmMain>();
    // a filter chosen in the image window's dialog (here for the background picture) ...
    dlg->answerOpenFile(png, 5);  // "Portable Network Graphics  <PNG>"
    w.mnuDragImage[2]->trigger();
    // ... is the one the show's folder choice opens with, and the show's choice is kept in turn
    dlg->clear();
    dlg->answerInput("2").answerOpenFile(png, 3).answerMsgBox(MsgResult::OK);  // "Graphics Interchange Format  <GIF>"
    run(false);
    ASSERT_GE(dlg->calls().size(), 2u);
    EXPECT_EQ(dlg->calls()[1].filterIndex, 5);
    dlg->clear();
    dlg->cancelOpenFile();
    w.mnuDragImage[2]->trigger();
    ASSERT_EQ(dlg->calls().size(), 1u);
    EXPECT_EQ(dlg->calls()[0].filterIndex, 3);
}

TEST_F(SlideShowRun, StartsOnTheLastPictureAndEndsOnAClickWithTheImageWindowBack)
{
    const QString first = put("p1.png", plain(30, 20, Qt::red), "PNG");
    put("p2.png", plain(10, 40, Qt::blue), "PNG");
    put("p3.bmp", plain(16, 16, Qt::green), "BMP");
    const QStringList names = ss::pictureNames(dir.path());
    ASSERT_EQ(names.size(), 3);

    QStringList captions;
    QList<QRgb> centres;
    bool windowHidden = false;
    imaging::SlideShowWatch watch;
    watch.started = [&] { windowHidden = !imagewindow::isShown(); };
    watch.frame = [&](const QString& caption, const QImage& screen) {
        captions << caption;
        centres << screen.pixel(screen.width() / 2, screen.height() / 2);
        if (captions.size() == 2) {
            // a click while the second picture waits its delay
            QTimer::singleShot(150, [] {
                if (auto* w = Forms::ifLoaded<frmSlideShow>())
                    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
            });
        }
    };
    imaging::setSlideShowWatch(watch);
    dlg->answerInput("3").answerOpenFile(first);
    run(false);

    EXPECT_TRUE(windowHidden);
    ASSERT_EQ(captions.size(), 2) << captions.join(",").toStdString();
    EXPECT_EQ(captions[0], names.last());
    EXPECT_EQ(captions[1], names.first());
    const auto colourOf = [](const QString& name) {
        return name == "p1.png" ? qRgb(255, 0, 0) : name == "p2.png" ? qRgb(0, 0, 255) : qRgb(0, 255, 0);
    };
    EXPECT_EQ(centres[0], colourOf(names.last()));
    EXPECT_EQ(centres[1], colourOf(names.first()));
    EXPECT_EQ(Forms::ifLoaded<frmSlideShow>(), nullptr);
    EXPECT_TRUE(imagewindow::isShown());
    EXPECT_TRUE(imaging::StopShow);
    EXPECT_TRUE(dlg->messages().empty());
}

TEST_F(SlideShowRun, FadingLaysTheNextPictureOverTheOldInFifteenSteps)
{
    const QString a = put("a.png", plain(40, 20, QColor(200, 0, 0)), "PNG");
    put("b.png", plain(20, 40, QColor(0, 0, 200)), "PNG");
    const QStringList names = ss::pictureNames(dir.path());
    ASSERT_EQ(names.size(), 2);
    const QRgb colour0 = names.first() == "a.png" ? qRgb(200, 0, 0) : qRgb(0, 0, 200);
    const QRgb colourLast = names.first() == "a.png" ? qRgb(0, 0, 200) : qRgb(200, 0, 0);

    std::vector<QImage> fades;
    int captions = 0;
    imaging::SlideShowWatch watch;
    watch.frame = [&](const QString& caption, const QImage& screen) {
        if (caption.isEmpty())
            fades.push_back(screen.copy());
        else
            ++captions;
        if (fades.size() == size_t(ss::kFadeSteps))
            imaging::StopShow = true;
    };
    imaging::setSlideShowWatch(watch);
    dlg->answerInput("1").answerOpenFile(a);
    run(true);

    ASSERT_EQ(fades.size(), size_t(ss::kFadeSteps));
    EXPECT_EQ(captions, 1);
    const QImage& s = fades.front();
    const QPoint c(s.width() / 2, s.height() / 2);
    for (int k = 0; k < ss::kFadeSteps; ++k) {
        // the centre holds both pictures: the new one over the old at opacity a / 255
        const double t = ss::fadeAlpha(k) / 255.0;
        const QRgb p = fades[size_t(k)].pixel(c);
        EXPECT_NEAR(qRed(p), qRed(colourLast) * (1 - t) + qRed(colour0) * t, 2.0) << k;
        EXPECT_NEAR(qBlue(p), qBlue(colourLast) * (1 - t) + qBlue(colour0) * t, 2.0) << k;
    }
    // both pictures stand on one black canvas of 40 x 40: a corner of it is black in every step,
    // and just outside it the window is white
    const QPoint corner = c + QPoint(-19, -19);
    EXPECT_EQ(fades.back().pixel(corner), qRgb(0, 0, 0));
    EXPECT_EQ(fades.back().pixel(c + QPoint(-25, -25)), qRgb(255, 255, 255));
    EXPECT_EQ(Forms::ifLoaded<frmSlideShow>(), nullptr);
}

TEST_F(SlideShowRun, EscOnTheShowWindowStopsTheShowAsAClickDoes)
{
    auto& w = Forms::get<frmSlideShow>();
    EXPECT_EQ(w.windowTitle(), "Form1");
    imaging::StopShow = false;
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(imaging::StopShow);
    imaging::StopShow = false;
    QTest::mouseClick(&w, Qt::LeftButton);
    EXPECT_TRUE(imaging::StopShow);
}

TEST_F(SlideShowRun, ACaptionWiderThanTheScreenGoesOnInFurtherLinesInsideTheWindow)
{
    auto& w = Forms::get<frmSlideShow>();
    w.coverScreen();
    const QFont font(ss::texts::CaptionFont, 14, QFont::Bold);
    w.drawCaption("short.jpg", font, Qt::white, Qt::black);
    const QRect one = w.lastCaptionBox();
    EXPECT_EQ(one.top(), 0);
    EXPECT_NEAR(one.center().x(), w.width() / 2, 2);
    const QString longName = QString(400, QLatin1Char('n')) + ".jpg";
    w.drawCaption(longName, font, Qt::white, Qt::black);
    const QRect many = w.lastCaptionBox();
    EXPECT_GE(many.left(), 0);
    EXPECT_LE(many.right(), w.width() - 1);
    EXPECT_GE(many.height(), 2 * one.height());
    // white text on black: the band behind the text is black, its letters white
    bool white = false;
    for (int x = one.left(); x <= one.right() && !white; ++x)
        for (int y = one.top(); y <= one.bottom() && !white; ++y)
            white = w.canvas().pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(white);
}

}  // namespace

TEST_F(SlideShowRun, PicturesAreKnownByTheirHeaderWithoutBeingDecoded)
{
    // a PCX whose header is whole but whose pixels are cut off is listed: the header says what
    // it is; a large file that is no picture is not, and neither is a text
    put("whole.png", plain(8, 8, Qt::red), "PNG");
    QFile pcx(dir.filePath("cut.pcx"));
    ASSERT_TRUE(pcx.open(QIODevice::WriteOnly));
    QByteArray head(128, '\0');
    head[0] = char(0x0A);  // the maker
    head[1] = char(5);     // version
    head[2] = char(1);     // run-length coded
    head[3] = char(8);     // bits per plane
    head[8] = char(99);    // right edge 99
    head[10] = char(99);   // bottom edge 99
    head[65] = char(3);    // three planes
    head[66] = char(100);  // bytes per line
    pcx.write(head);
    pcx.write("\xC5\x10", 2);  // one run, then the file ends
    pcx.close();
    QFile data(dir.filePath("big.bin"));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(QByteArray(8 * 1024 * 1024, '\x37'));
    data.close();
    QStringList names = ss::pictureNames(dir.path());
    names.sort();
    EXPECT_EQ(names, (QStringList{"cut.pcx", "whole.png"}));
}

TEST_F(SlideShowRun, APictureTooLargeToShowIsSkippedLikeAnUnreadableOne)
{
    // 12000 x 12000 is more than an edited picture may hold (10^8 pixels); drawn 1-bit it is
    // small enough to read
    QImage huge(12000, 12000, QImage::Format_Mono);
    huge.fill(0);
    put("huge.png", huge, "PNG");
    const QString first = put("p1.png", plain(30, 20, Qt::red), "PNG");
    put("p2.png", plain(10, 40, Qt::blue), "PNG");
    QList<QRgb> centres;
    imaging::SlideShowWatch watch;
    watch.frame = [&](const QString&, const QImage& screen) {
        centres << screen.pixel(screen.width() / 2, screen.height() / 2);
        if (centres.size() == 4)
            imaging::StopShow = true;
    };
    imaging::setSlideShowWatch(watch);
    dlg->answerInput("1").answerOpenFile(first);
    run(false);
    ASSERT_EQ(centres.size(), 4);
    // the start picture may be the black one in place of a picture it cannot show; all
    // others are the two small pictures
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(centres[i] == qRgb(255, 0, 0) || centres[i] == qRgb(0, 0, 255)) << i;
    EXPECT_TRUE(dlg->messages().empty());
    EXPECT_EQ(Forms::ifLoaded<frmSlideShow>(), nullptr);
}
