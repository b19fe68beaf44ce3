#include <QBuffer>
#include <QScopeGuard>
#include <mutex>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/DataControl.h"
#include "platform/PictureBox.h"
#include "DbFixture.h"
#include "support/HostilePictures.h"
#include "support/PendingPictures.h"

using namespace quendra;

namespace {
class PictureBindingTest : public test::DbTest {};
}  // namespace

TEST_F(PictureBindingTest, RadiographBoxStoresTheFileBytesAndDrawingIsNotAnEdit)
{
    const qint64 id = addPatients(1).front();
    QTemporaryDir dir;
    const QString jpg = dir.filePath(QStringLiteral("rx.jpg"));
    QImage rx(60, 40, QImage::Format_RGB32);
    rx.fill(Qt::gray);
    ASSERT_TRUE(rx.save(jpg, "JPG"));
    QFile f(jpg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray fileBytes = f.readAll();

    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    PictureBox box;
    box.resize(520, 520);
    box.setScaleMode(ScaleMode::Millimetres);
    dc.bind(QStringLiteral("TeleRX"), &box);
    dc.Seek(QStringLiteral("="), id);
    EXPECT_FALSE(box.hasPicture());

    ASSERT_EQ(box.loadPicture(jpg), PictureLoad::Ok);
    ASSERT_TRUE(dc.Update());
    EXPECT_EQ(stored(id, QStringLiteral("TeleRX")).toByteArray(), fileBytes);

    // Another window's view of the same record shows the same picture.
    DataControl other;
    other.setRecordSource(QStringLiteral("Pazienti"));
    ImageBox view;
    other.bind(QStringLiteral("TeleRX"), &view);
    other.Seek(QStringLiteral("="), id);
    EXPECT_EQ(view.picture().size(), QSize(60, 40));

    // Landmark dots drawn over the radiograph are not the picture: nothing to write.
    dc.Seek(QStringLiteral("="), id);
    box.pset(10, 10);
    box.line(5, 5, 20, 20);
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"TeleRX\" = ? WHERE \"ID\" = ?"),
        {QByteArray("changed elsewhere"), id});
    ASSERT_TRUE(dc.Update());
    EXPECT_EQ(stored(id, QStringLiteral("TeleRX")).toByteArray(), QByteArray("changed elsewhere"));
}

namespace {
QByteArray encoded(const QImage& img, const char* format)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return out;
}
}  // namespace

// A holder that only feeds small viewers keeps a small copy of a stored picture: the stored bytes
// stay exactly as they came, and the copy keeps the picture's proportions.
TEST(PictureHolderSmallCopy, AStoredPictureIsShownAsASmallCopyAndStoredAsItCame)
{
    QImage big(3000, 1500, QImage::Format_RGB32);
    big.fill(QColor(20, 120, 220));
    struct Case {
        const char* format;
        int limit;
        QSize shown;
    } cases[] = {
        {"JPG", 512, QSize(512, 256)},
        {"PNG", 512, QSize(512, 256)},
        {"PNG", 0, QSize(3000, 1500)},     // no limit: the full picture
        {"PNG", 4000, QSize(3000, 1500)},  // never enlarged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " limit " + std::to_string(c.limit));
        const QByteArray bytes = encoded(big, c.format);
        PictureHolder holder;
        holder.setShownSideLimit(c.limit);
        holder.loadStoredPicture(bytes);
        EXPECT_EQ(holder.image().size(), c.shown);
        EXPECT_EQ(holder.storedPictureBytes(), bytes);
        // again, as at the next showing: the same copy
        PictureHolder again;
        again.setShownSideLimit(c.limit);
        ASSERT_TRUE(again.setPictureBytes(bytes));
        EXPECT_EQ(again.image().size(), c.shown);
        EXPECT_EQ(again.storedPictureBytes(), bytes);
    }
    PictureHolder holder;
    holder.setShownSideLimit(512);
    EXPECT_FALSE(holder.setPictureBytes(QByteArray("not a picture at all")));
    EXPECT_FALSE(holder.hasPicture());
}

// A holder parked (its window hidden) decodes nothing in the background: a stored picture loaded
// meanwhile waits, undecoded and without a process, yet is given at once when a command wants it;
// resumed, it decodes what waits. Parking abandons a decode under way.
TEST(PictureHolderParked, DecodesNothingUntilResumed)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    const QByteArray bytes = encoded(picture, "PNG");

    PictureHolder holder;
    holder.park();
    holder.loadStoredPicture(bytes);
    EXPECT_FALSE(holder.isDecoding());
    EXPECT_TRUE(holder.shownImage().isNull());
    EXPECT_TRUE(imaging::decoder::busyProcesses().empty());
    holder.resume();
    EXPECT_TRUE(holder.isDecoding());
    ASSERT_TRUE(test::turnEventsUntil([&holder] { return !holder.isDecoding(); }));
    EXPECT_EQ(holder.shownImage().size(), QSize(40, 30));

    // parked while decoding: the decode is abandoned, and a command still gets the picture
    PictureHolder second;
    second.loadStoredPicture(bytes);
    ASSERT_TRUE(second.isDecoding());
    second.park();
    EXPECT_FALSE(second.isDecoding());
    EXPECT_EQ(second.image().size(), QSize(40, 30));
    EXPECT_EQ(second.storedPictureBytes(), bytes);
}

// A command that wants a stored picture still decoding in the background decodes it itself; the
// background's decode is ended first, not left to run beside it (the same picture decoded twice at
// once: twice the time and memory). The background's process is stopped once seen at work, so it
// ends only when it is ended.
TEST(PictureHolderWanted, TheBackgroundDecodeIsEndedBeforeThePictureIsDecodedAtOnce)
{
    std::mutex m;
    std::vector<qint64> signalled;
    imaging::decoder::testing::Hooks hooks;
    hooks.signalled = [&](qint64 pid) {
        std::lock_guard lock(m);
        signalled.push_back(pid);
    };
    imaging::decoder::testing::setHooks(hooks);
    const auto unhook = qScopeGuard([] { imaging::decoder::testing::setHooks({}); });
    // (a decode of some seconds: its run of zeros is inflated to the end)
    const QByteArray bytes = test::hostile::pngRunningOnWithZeros(200, 200, 1024);
    imaging::decoder::endIdle();
    PictureHolder holder;
    holder.loadStoredPicture(bytes);
    std::vector<qint64> background;
    ASSERT_TRUE(test::turnEventsUntil([&background] { return test::stopNewDecoders(&background) >= 1; }, 20'000));
    ASSERT_EQ(background.size(), 1u);
    holder.image();  // (decoded here: within the decoder's limits, whatever it gives)
    bool ended = false;
    {
        std::lock_guard lock(m);
        ended = std::find(signalled.begin(), signalled.end(), background.front()) != signalled.end();
    }
    EXPECT_TRUE(ended);
    EXPECT_FALSE(holder.isDecoding());
    EXPECT_TRUE(test::decodersEnded(background));
}
