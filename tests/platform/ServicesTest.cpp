/*
 * Exercises the platform services: the lock file that keeps a second run from starting, the lookup
 * of resource files, the clipboard wrapper and the hover button. SingleInstance is driven through
 * a temporary folder, with lock files written by hand to stand for a crashed run or an unusable
 * folder. test::useFreshDataFolder gives the tests a new folder that dataFolder() then lies under.
 * The clipboard test sets the simulated busy state and turns it off again before it ends. The
 * button tests send enter and leave events by hand and read pixels from grab() to see what is
 * drawn.
 */
#include <QCoreApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QHostInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/Clipboard.h"
#include "platform/DataFolder.h"
#include "platform/HoverButton.h"
#include "platform/SingleInstance.h"
#include "support/TestEnv.h"

using namespace quendra;

TEST(SingleInstanceTest, SecondInstanceIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    ASSERT_TRUE(first.tryAcquire());
    {
        SingleInstance second(dir.path());
        EXPECT_FALSE(second.tryAcquire());
    }
    EXPECT_TRUE(first.tryAcquire()) << "acquiring again is harmless";
    // After release the lock is free, so a third instance in the same folder can take it.
    first.release();
    SingleInstance third(dir.path());
    EXPECT_TRUE(third.tryAcquire());
}

TEST(SingleInstanceTest, StaleLockOfACrashedRunIsTakenOver)
{
    QTemporaryDir dir;
    // A lock written by a process that no longer exists.
    QProcess gone;
    gone.start(QStringLiteral("true"));
    ASSERT_TRUE(gone.waitForFinished(10000));
    // QProcess::processId() reports 0 once the process is no longer running, so the fixed large id
    // is what is normally written.
    const qint64 deadPid = gone.processId() > 0 ? gone.processId() : 999999;
    {
        SingleInstance probe(dir.path());
        ASSERT_TRUE(probe.tryAcquire());
        // A real lock is taken first so that the file's name and layout come from SingleInstance
        // itself; it is released before the file is rewritten.
        QFile f(probe.lockFileName());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray content = f.readAll();
        f.close();
        probe.release();
        // Same content, but the owner's process id replaced by the dead one.
        QList<QByteArray> lines = content.split('\n');
        // The first line of the lock file is treated as the owner's process id; the remaining
        // lines are kept as they were.
        lines[0] = QByteArray::number(deadPid);
        QFile w(probe.lockFileName());
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write(lines.join('\n'));
    }
    SingleInstance next(dir.path());
    // The recorded owner is not running, so the stale lock is taken over rather than refused.
    EXPECT_TRUE(next.tryAcquire());
}

TEST(SingleInstanceTest, OnlyALiveOwnerRefusesAndAnUnusableFolderIsNamedAsSuch)
{
    QTemporaryDir dir;
    {
        SingleInstance first(dir.path());
        ASSERT_TRUE(first.tryAcquire());
        SingleInstance second(dir.path());
        EXPECT_FALSE(second.tryAcquire());
        EXPECT_EQ(second.failure(), SingleInstance::Failure::HeldByRunningProgram);
    }
    {
        // A lock file left empty (the run that made it ended while writing it) has no owner.
        QFile empty(QDir(dir.path()).filePath(QStringLiteral("Quendra.lock")));
        // The lock file name here must match the one SingleInstance uses in the folder.
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        empty.close();
        SingleInstance next(dir.path());
        EXPECT_TRUE(next.tryAcquire());
        EXPECT_EQ(next.failure(), SingleInstance::Failure::None);
    }
    {
        // A data folder that cannot be made: its parent is a file (so even root cannot).
        QFile file(QDir(dir.path()).filePath(QStringLiteral("not-a-folder")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // The path lies under a regular file, so no folder can be created there, whatever the
        // permissions.
        const QString folder = QDir(file.fileName()).filePath(QStringLiteral("Quendra"));
        SingleInstance nowhere(folder);
        EXPECT_FALSE(nowhere.tryAcquire());
        EXPECT_EQ(nowhere.failure(), SingleInstance::Failure::FolderUnusable);
        // The folder is reported back exactly as it was given, so a message can name it.
        EXPECT_EQ(nowhere.folder(), folder);
    }
}

TEST(SingleInstanceTest, DefaultsToTheDataFolder)
{
    const QString fresh = test::useFreshDataFolder();
    const QString folder = dataFolder();
    EXPECT_TRUE(folder.startsWith(fresh)) << folder.toStdString();
    // dataFolder() creates its folder, so it exists before anything is written to it.
    EXPECT_TRUE(QDir(folder).exists());
    SingleInstance one;
    // A default-constructed instance puts its lock file directly in the data folder.
    EXPECT_EQ(QFileInfo(one.lockFileName()).absolutePath(), QFileInfo(folder).absoluteFilePath());
}

TEST(DataFolderTest, AResourceBesideTheProgramWinsOverTheDataFolder)
{
    const QString fresh = test::useFreshDataFolder();
    // The process id in the name keeps test runs that share the program's folder from seeing each
    // other's file.
    const QString name = QStringLiteral("resource-lookup-%1.txt").arg(QCoreApplication::applicationPid());
    // not beside the program: the data folder's path, whether the file is there or not
    EXPECT_EQ(installedResource(name), QDir(dataFolder()).filePath(name));
    EXPECT_TRUE(installedResource(name).startsWith(fresh));
    QFile beside(QDir(QCoreApplication::applicationDirPath()).filePath(name));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    // Once a file of that name exists beside the executable, its path is returned instead of the
    // data folder's.
    EXPECT_EQ(installedResource(name), beside.fileName());
    // Removed so that later runs see only the data folder path again.
    beside.remove();
}

TEST(ClipboardTest, PictureRoundTripAndBusy)
{
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_EQ(Clipboard::setImage(img), ClipboardStatus::Ok);
    EXPECT_TRUE(Clipboard::hasImage());
    EXPECT_EQ(Clipboard::image().size(), QSize(8, 6));

    ASSERT_EQ(Clipboard::setText(QStringLiteral("{GUID}")), ClipboardStatus::Ok);
    // Reading through QGuiApplication's clipboard checks that the text reached the system
    // clipboard and not just the wrapper.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("{GUID}"));

    Clipboard::simulateBusy(true);
    QImage out;
    EXPECT_EQ(Clipboard::setText(QStringLiteral("other")), ClipboardStatus::Busy);
    EXPECT_EQ(Clipboard::setImage(img), ClipboardStatus::Busy);
    // While busy, image(out) leaves out null as well as returning Busy.
    EXPECT_EQ(Clipboard::image(out), ClipboardStatus::Busy);
    EXPECT_TRUE(out.isNull());
    // Turned off again so that later clipboard use in the same process is unaffected.
    Clipboard::simulateBusy(false);

    Clipboard::clear();
    EXPECT_FALSE(Clipboard::hasImage());
    // An empty clipboard is not an error: the status is Ok and the image is null.
    EXPECT_EQ(Clipboard::image(out), ClipboardStatus::Ok);
    EXPECT_TRUE(out.isNull());
}

TEST(HoverButtonTest, HoverSwitchesColoursAndClickWorks)
{
    HoverButton b(QStringLiteral("&Print"));
    b.resize(120, 30);
    b.setBackColor(Qt::white);
    b.setBackOver(Qt::yellow);
    b.setForeColor(Qt::black);
    b.setForeOver(Qt::red);
    b.show();
    // Pixel (3, 15) is near the left edge at half the height, so it shows the background and not
    // the caption.
    EXPECT_EQ(b.grab().toImage().pixelColor(3, 15), QColor(Qt::white));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), b.mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(&b, &enter);
    EXPECT_TRUE(b.isHovered());
    EXPECT_EQ(b.currentForeColor(), QColor(Qt::red));
    EXPECT_EQ(b.grab().toImage().pixelColor(3, 15), QColor(Qt::yellow));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&b, &leave);
    EXPECT_EQ(b.currentBackColor(), QColor(Qt::white));

    QSignalSpy spy(&b, &QPushButton::clicked);
    // QTest::mouseClick presses and releases at the widget's centre, which must emit clicked
    // exactly once.
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(b.caption(), QStringLiteral("&Print"));
}

// A button that is not usable yet still shows what it is: its caption must stand out from the
// button's colour (a grey caption on the grey button would leave a blank button), yet not be
// drawn in the colour of an enabled caption.
TEST(HoverButtonTest, ADisabledButtonsCaptionStaysReadable)
{
    // A mid grey, white and a dark blue, so the contrast is checked against both light and dark
    // backgrounds.
    for (const QColor back : {QColor(0xC0, 0xC0, 0xC0), QColor(Qt::white), QColor(0x20, 0x20, 0x60)}) {
        HoverButton b(QStringLiteral("WWWW"));
        b.resize(120, 30);
        b.setBackColor(back);
        b.setEnabled(false);
        const QImage shot = b.grab().toImage();
        int farthest = 0;
        bool black = false;
        // A four-pixel border is skipped so that the button's frame does not count as caption.
        for (int y = 4; y < shot.height() - 4; ++y)
            for (int x = 4; x < shot.width() - 4; ++x) {
                const QColor c = shot.pixelColor(x, y);
                // The largest grey-level distance from the background over all inner pixels; at
                // least 60 means some caption pixel stands out.
                farthest = std::max(farthest, std::abs(qGray(c.rgb()) - qGray(back.rgb())));
                black = black || c == QColor(Qt::black);
            }
        EXPECT_GE(farthest, 60) << back.name().toStdString();
        EXPECT_FALSE(black) << back.name().toStdString();
    }
}
