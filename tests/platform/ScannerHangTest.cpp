// A driver that stops answering, through a SANE backend of the tests (tests/probes/sane_stall.cpp)
// whose calls hang as a stuck driver's would: neither the user nor a test waits for it.
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/acquire/AcquireTexts.h"
#include "platform/acquire/Scanner.h"
#include "support/TestEnv.h"

using namespace quendra;

namespace {

class ScannerHangTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        qputenv("SANE_CONFIG_DIR", (test::testDataDir() + QStringLiteral("/sane")).toLocal8Bit());
        // SANE's dll backend looks for drivers on this path too.
        qputenv("LD_LIBRARY_PATH", QByteArray(QUENDRA_SANE_STALL_DIR));
    }
    void SetUp() override
    {
        if (!Scanner::isAvailable())
            GTEST_SKIP() << "SANE cannot be started here (built without it, or libsane missing)";
    }
};

}  // namespace

TEST_F(ScannerHangTest, AScanThatGetsNoAnswerEndsWithAMessageAfterTheTimeout)
{
    Scanner s;
    s.setSource(QStringLiteral("stall:read"));
    s.setTimeout(1000);
    QElapsedTimer took;
    took.start();
    const ScanResult r = s.acquire();
    EXPECT_LT(took.elapsed(), 15000);
    EXPECT_EQ(r.status, ScanStatus::Failed);
    EXPECT_EQ(r.message, platform::texts::ScannerNoAnswer.arg(1)) << r.message.toStdString();
    EXPECT_TRUE(r.images.isEmpty());
    EXPECT_FALSE(s.isScanning());
}

TEST_F(ScannerHangTest, TheUserCancelsAScanWhoseDriverHangs)
{
    Scanner s;
    s.setSource(QStringLiteral("stall:read"));  // the default timeout: only the cancel ends it
    QTimer::singleShot(300, &s, [&s] { s.cancel(); });
    QElapsedTimer took;
    took.start();
    const ScanResult r = s.acquire();
    EXPECT_LT(took.elapsed(), 15000);
    EXPECT_EQ(r.status, ScanStatus::Cancelled);
    EXPECT_EQ(r.message, platform::texts::ScanCancelled);
}

TEST_F(ScannerHangTest, APageReadWholeIsKeptWhenTheDriverHangsWhileStopping)
{
    Scanner s;
    s.setSource(QStringLiteral("stall:cancel"));
    QElapsedTimer took;
    took.start();
    const ScanResult r = s.acquire();
    EXPECT_LT(took.elapsed(), 15000);
    ASSERT_EQ(r.status, ScanStatus::Ok) << r.message.toStdString();
    ASSERT_EQ(r.images.size(), 1);
    EXPECT_EQ(r.images[0].size(), QSize(8, 8));
}

TEST_F(ScannerHangTest, ADriverThreadStillFinishingItsPageIsNotStoppedMidWork)
{
    // The driver's thread hands over the page and works on for a moment; the read that takes the
    // page's last bytes stops it, so reading must wait until the thread is done or blocked.
    Scanner s;
    s.setSource(QStringLiteral("stall:finishing"));
    s.setTimeout(10000);
    for (int scan = 0; scan < 3; ++scan) {
        const ScanResult r = s.acquire();
        ASSERT_EQ(r.status, ScanStatus::Ok) << r.message.toStdString();
        ASSERT_EQ(r.images.size(), 1);
        EXPECT_EQ(r.images[0].size(), QSize(8, 8));
    }
}
