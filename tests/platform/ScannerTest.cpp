// The scanner service against SANE's frontend-tester device, configured from tests/data/sane so
// no real scanner is ever touched.
#include <QSet>
#include <QSignalSpy>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "platform/acquire/AcquireTexts.h"
#include "platform/acquire/Scanner.h"
#include "support/TestEnv.h"

using namespace quendra;

namespace {

// Points SANE at the tests' configuration before any scanner exists, and skips each test where
// SANE cannot be started.
class ScannerTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, before the first Scanner, so SANE's start-up reads the tester
    // configuration and not the machine's.
    static void SetUpTestSuite()
    {
        qputenv("SANE_CONFIG_DIR", (test::testDataDir() + QStringLiteral("/sane")).toLocal8Bit());
    }
    void SetUp() override
    {
        // Checked before each test; a missing SANE skips the test instead of failing it.
        if (!Scanner::isAvailable())
            GTEST_SKIP() << "SANE cannot be started here (built without it, or libsane missing)";
    }
    // A scanner on the first tester device with the given settings.
    static void configure(Scanner& s, const QList<std::pair<QString, QVariant>>& options)
    {
        // The source is set first, then every option in list order.
        s.setSource(QStringLiteral("test:0"));
        for (const auto& [name, value] : options)
            s.setOption(name, value);
    }
};

// Values the tester device takes for its options; a value outside its list makes setting fail, as
// the error cases show.
const QString Color = QStringLiteral("Color");
const QString Gray = QStringLiteral("Gray");
const QString White = QStringLiteral("Solid white");
const QString Black = QStringLiteral("Solid black");
const QString Pattern = QStringLiteral("Color pattern");
const QString Feeder = QStringLiteral("Automatic Document Feeder");

}  // namespace

TEST_F(ScannerTest, ListsTheTesterDevices)
{
    Scanner s;
    QString error;
    const QList<ScannerDevice> found = s.devices(&error);
    // The tester configuration gives exactly two devices, in this order; the error is printed when
    // the count differs.
    ASSERT_EQ(found.size(), 2) << error.toStdString();
    EXPECT_EQ(found[0].name, QStringLiteral("test:0"));
    EXPECT_EQ(found[1].name, QStringLiteral("test:1"));
    // The label carries the device name in parentheses, so two devices with the same description
    // can still be told apart.
    EXPECT_TRUE(found[0].label().contains(QStringLiteral("(test:0)"))) << found[0].label().toStdString();
}

TEST_F(ScannerTest, EveryModeAndDepthGivesAPictureOfTheRightKind)
{
    // Each row: mode, bit depth, whether colour arrives as three passes, the test picture, and the
    // expected format and colour. 1-bit colour still comes out as RGB888, and 16-bit colour as
    // RGBX64.
    const struct {
        QString mode;
        int depth;
        bool threePass;
        QString picture;
        QImage::Format format;
        QRgb colour;
    } cases[] = {
        {Gray, 1, false, Black, QImage::Format_Mono, qRgb(0, 0, 0)},
        {Gray, 1, false, White, QImage::Format_Mono, qRgb(255, 255, 255)},
        {Gray, 8, false, White, QImage::Format_Grayscale8, qRgb(255, 255, 255)},
        {Gray, 16, false, Black, QImage::Format_Grayscale16, qRgb(0, 0, 0)},
        {Gray, 16, false, White, QImage::Format_Grayscale16, qRgb(255, 255, 255)},
        {Color, 1, false, White, QImage::Format_RGB888, qRgb(255, 255, 255)},
        {Color, 8, false, White, QImage::Format_RGB888, qRgb(255, 255, 255)},
        {Color, 16, false, White, QImage::Format_RGBX64, qRgb(255, 255, 255)},
        {Color, 8, true, White, QImage::Format_RGB888, qRgb(255, 255, 255)},
        {Color, 16, true, Black, QImage::Format_RGBX64, qRgb(0, 0, 0)},
    };
    for (const auto& c : cases) {
        // Builds a label such as "Color 16-bit three-pass Solid black" for failure messages.
        const std::string what = QStringLiteral("%1 %2-bit%3 %4")
                                     .arg(c.mode).arg(c.depth)
                                     .arg(c.threePass ? QStringLiteral(" three-pass") : QString())
                                     .arg(c.picture).toStdString();
        Scanner s;
        QList<std::pair<QString, QVariant>> opts = {{QStringLiteral("mode"), c.mode},
                                                    {QStringLiteral("depth"), c.depth},
                                                    {QStringLiteral("test-picture"), c.picture}};
        if (c.threePass)
            opts.push_back({QStringLiteral("three-pass"), true});
        configure(s, opts);
        const ScanResult r = s.acquire();
        ASSERT_EQ(r.status, ScanStatus::Ok) << what << ": " << r.message.toStdString();
        ASSERT_EQ(r.images.size(), 1) << what;
        const QImage& img = r.images[0];
        EXPECT_EQ(img.format(), c.format) << what;
        // 80 x 100 mm at 10 dpi.
        EXPECT_NEAR(img.width(), 31, 1) << what;
        EXPECT_NEAR(img.height(), 39, 1) << what;
        // Both the centre and the last pixel are checked, so a short last line or column would
        // show.
        EXPECT_EQ(img.pixel(img.width() / 2, img.height() / 2), c.colour) << what;
        EXPECT_EQ(img.pixel(img.width() - 1, img.height() - 1), c.colour) << what;
    }
}

TEST_F(ScannerTest, SeparateColourPassesPaddedLinesAndSmallReadsGiveTheSamePicture)
{
    // Every scan uses Color mode and the colour pattern plus the extra options. Converting to
    // RGB32 lets images of any format compare pixel by pixel. value(0) gives a null image when the
    // scan returned none.
    auto scan = [](const QList<std::pair<QString, QVariant>>& extra) {
        Scanner s;
        configure(s, {{QStringLiteral("mode"), Color}, {QStringLiteral("test-picture"), Pattern}});
        for (const auto& [n, v] : extra)
            s.setOption(n, v);
        ScanResult r = s.acquire();
        EXPECT_EQ(r.status, ScanStatus::Ok) << r.message.toStdString();
        return r.images.value(0).convertToFormat(QImage::Format_RGB32);
    };
    // The reference is a single pass read without limits.
    const QImage reference = scan({});
    ASSERT_FALSE(reference.isNull());
    // The pattern has several colours, so a channel mix-up would show.
    QSet<QRgb> colours;
    // Counts distinct colours; fewer than three would let swapped channels go unseen.
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x)
            colours.insert(reference.pixel(x, y));
    EXPECT_GE(colours.size(), 3);

    // Seven-byte reads are not a multiple of three-byte pixels, so data ends mid-pixel and
    // mid-line, and the result must still match.
    EXPECT_EQ(scan({{QStringLiteral("three-pass"), true}, {QStringLiteral("three-pass-order"), QStringLiteral("BGR")}}),
              reference) << "three passes, blue first";
    EXPECT_EQ(scan({{QStringLiteral("read-limit"), true}, {QStringLiteral("read-limit-size"), 7}}), reference)
        << "data arriving 7 bytes at a time";
}

TEST_F(ScannerTest, PaddedLinesAndUnknownLengthAreRead)
{
    {
        Scanner s;  // pixels lost at the end of each line: the line is longer than its pixels
        // With ppl-loss set, the line holds more bytes than its pixels; the last column of the
        // first line must still be white like the rest.
        configure(s, {{QStringLiteral("test-picture"), White}, {QStringLiteral("ppl-loss"), 3}});
        const ScanResult r = s.acquire();
        ASSERT_EQ(r.status, ScanStatus::Ok) << r.message.toStdString();
        ASSERT_EQ(r.images.size(), 1);
        EXPECT_EQ(r.images[0].pixel(r.images[0].width() - 1, 0), qRgb(255, 255, 255));
    }
    {
        Scanner s;  // a hand scanner does not know the page length in advance
        configure(s, {{QStringLiteral("hand-scanner"), true}});
        // The spy counts progress signals during acquire.
        QSignalSpy progress(&s, &Scanner::progress);
        const ScanResult r = s.acquire();
        ASSERT_EQ(r.status, ScanStatus::Ok) << r.message.toStdString();
        ASSERT_EQ(r.images.size(), 1);
        EXPECT_GT(r.images[0].height(), 0);
        EXPECT_EQ(progress.count(), 0) << "no percentage without a known length";
    }
}

TEST_F(ScannerTest, FeederGivesEveryPageUntilEmptyFlatbedOnePage)
{
    Scanner s;
    // With the feeder as source, one acquire keeps reading pages until the feeder is empty.
    configure(s, {{QStringLiteral("source"), Feeder}});
    QSignalSpy acquired(&s, &Scanner::imageAcquired);
    QSignalSpy progress(&s, &Scanner::progress);
    ScanResult r = s.acquire();
    ASSERT_EQ(r.status, ScanStatus::Ok) << r.message.toStdString();
    EXPECT_EQ(r.images.size(), 10);  // the tester's feeder holds ten pages
    EXPECT_EQ(acquired.count(), 10) << "each page announced as it arrives";
    EXPECT_GT(progress.count(), 0);
    // The last progress value is 100 once the last page is done.
    EXPECT_EQ(progress.last().at(0).toInt(), 100);

    // The page limit stops acquire after three pages, although the feeder has more.
    s.setMaxPages(3);
    r = s.acquire();
    EXPECT_EQ(r.status, ScanStatus::Ok);
    EXPECT_EQ(r.images.size(), 3);

    Scanner flat;  // the device keeps its settings while SANE runs: choose the flatbed again
    configure(flat, {{QStringLiteral("source"), QStringLiteral("Flatbed")}});
    r = flat.acquire();
    EXPECT_EQ(r.status, ScanStatus::Ok);
    EXPECT_EQ(r.images.size(), 1);
}

TEST_F(ScannerTest, DeviceErrorsAreReportedWithTheirReason)
{
    // Each row: device, options, and the text the message must begin with; the reason must follow
    // that text.
    const struct {
        const char* what;
        QString source;
        QList<std::pair<QString, QVariant>> options;
        QString messageStart;
    } cases[] = {
        {"no such device", QStringLiteral("test:9"), {}, platform::texts::ScannerNotOpened},
        {"unknown setting", QStringLiteral("test:0"), {{QStringLiteral("no-such-setting"), 1}},
         platform::texts::ScannerSettingFailed},
        {"value out of the list", QStringLiteral("test:0"), {{QStringLiteral("mode"), QStringLiteral("Infrared")}},
         platform::texts::ScannerSettingFailed},
        {"paper jam while reading", QStringLiteral("test:0"),
         {{QStringLiteral("read-return-value"), QStringLiteral("SANE_STATUS_JAMMED")}}, platform::texts::ScanFailed},
        {"I/O error while reading", QStringLiteral("test:0"),
         {{QStringLiteral("read-return-value"), QStringLiteral("SANE_STATUS_IO_ERROR")}}, platform::texts::ScanFailed},
    };
    for (const auto& c : cases) {
        // A fresh scanner for each case.
        Scanner s;
        s.setSource(c.source);
        for (const auto& [n, v] : c.options)
            s.setOption(n, v);
        QSignalSpy acquired(&s, &Scanner::imageAcquired);
        const ScanResult r = s.acquire();
        EXPECT_EQ(r.status, ScanStatus::Failed) << c.what;
        EXPECT_TRUE(r.message.startsWith(c.messageStart)) << c.what << ": " << r.message.toStdString();
        // A message longer than its start shows the reason was added.
        EXPECT_GT(r.message.size(), c.messageStart.size()) << c.what << ": the reason follows";
        EXPECT_TRUE(r.images.isEmpty()) << c.what;
        // A failed scan announces no page at all.
        EXPECT_EQ(acquired.count(), 0) << c.what;
    }
}

TEST_F(ScannerTest, CancelStopsTheScanAndKeepsFinishedPages)
{
    {
        Scanner s;  // cancelled while the first page is read: nothing
        // A 16-byte read limit splits the page into many reads, so progress fires and the cancel
        // lands while the first page is still being read.
        configure(s, {{QStringLiteral("read-limit"), true}, {QStringLiteral("read-limit-size"), 16}});
        // cancel() is called from the progress handler, inside acquire.
        QObject::connect(&s, &Scanner::progress, &s, [&s](int) { s.cancel(); });
        const ScanResult r = s.acquire();
        EXPECT_EQ(r.status, ScanStatus::Cancelled);
        EXPECT_EQ(r.message, platform::texts::ScanCancelled);
        EXPECT_TRUE(r.images.isEmpty());
    }
    {
        Scanner s;  // cancelled once the second feeder page arrived: two pages stay
        configure(s, {{QStringLiteral("source"), Feeder}});
        // The captured counter n counts pages as they arrive; the cancel is made on the second.
        QObject::connect(&s, &Scanner::imageAcquired, &s, [&s, n = 0](const QImage&) mutable {
            if (++n == 2)
                s.cancel();
        });
        const ScanResult r = s.acquire();
        EXPECT_EQ(r.status, ScanStatus::Cancelled);
        // Pages read whole before the cancel are kept, though the status is Cancelled.
        EXPECT_EQ(r.images.size(), 2);
    }
    {
        Scanner s;  // a cancel before the scan does not stop the next one
        configure(s, {});
        // A cancel made while no scan runs is not kept for the next acquire.
        s.cancel();
        EXPECT_EQ(s.acquire().status, ScanStatus::Ok);
    }
}

TEST_F(ScannerTest, ScannersShareOneSaneLifetime)
{
    // Held in a unique_ptr so it can be destroyed at a chosen point, after the second scanner is
    // gone.
    auto first = std::make_unique<Scanner>();
    configure(*first, {});
    ASSERT_TRUE(first->acquire().ok());
    {
        Scanner second;  // a second user, gone before the first
        configure(second, {});
        EXPECT_TRUE(second.acquire().ok());
    }
    EXPECT_TRUE(first->acquire().ok()) << "still usable after another scanner went";
    // With the last scanner gone, a new one must start SANE again and still find both devices.
    first.reset();
    Scanner again;  // everything stopped; starts afresh
    EXPECT_EQ(again.devices().size(), 2);
    configure(again, {});
    EXPECT_TRUE(again.acquire().ok());
}

TEST_F(ScannerTest, FirstDeviceIsUsedWhenNoneChosen)
{
    Scanner s;
    // With no source set, acquire takes the first device.
    EXPECT_TRUE(s.source().isEmpty());
    const ScanResult r = s.acquire();
    EXPECT_EQ(r.status, ScanStatus::Ok) << r.message.toStdString();
    EXPECT_EQ(r.images.size(), 1);
}

// SANE's reader threads put an ignored SIGPIPE back to its default when a scan ends; a write to a
// socket whose peer has gone must still fail with EPIPE afterwards, in any thread, instead of
// ending the program.
TEST_F(ScannerTest, AWriteToAClosedSocketAfterAScanFailsInsteadOfEndingTheProgram)
{
    Scanner s;
    configure(s, {{QStringLiteral("mode"), Color}});
    // A colour scan first, so SANE's reader threads have run and ended before the writes.
    ASSERT_TRUE(s.acquire().ok());

    // Writes one byte into a socket pair whose other end is closed. Returns errno when the write
    // fails, 0 when it succeeds, and -2 when no pair could be made. With SIGPIPE at its default
    // the write would end the program instead.
    auto writeToClosedPeer = [] {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
            return -2;
        close(ends[1]);
        errno = 0;
        const ssize_t n = write(ends[0], "x", 1);
        const int err = errno;
        close(ends[0]);
        return n < 0 ? err : 0;
    };
    EXPECT_EQ(writeToClosedPeer(), EPIPE);
    int inThread = 0;
    // The same write from a new thread, since it must fail with EPIPE in any thread.
    std::thread([&] { inThread = writeToClosedPeer(); }).join();
    EXPECT_EQ(inThread, EPIPE);
}
