// The decoding process as a file that took it over would find it (imaging/core/DecoderSandbox.h):
// it cannot open the user's files by their names, write any file, make or connect a socket or run
// a program, and decodes as before; it starts with none of the program's variables or output.
// The pages it hands over can no longer be changed by it, and the program accepts no other; the
// tags it reads are cut to what a window can show, so a file of tags that all point at the same
// long bytes costs the program little.
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "MemoryPeak.h"
#include "imaging/ImagingTexts.h"
#include "imaging/core/DecoderProcess.h"
#include "imaging/core/DecoderSandbox.h"
#include "imaging/core/DecoderWire.h"
#include "imaging/core/ImageMetadata.h"
#include "imaging/core/ImagingDocument.h"
#include "support/DecoderSettings.h"
#include "support/HostilePictures.h"
#include "support/TestEnv.h"

using namespace quendra;
using quendra::test::MemoryPeak;
namespace decoder = quendra::imaging::decoder;
namespace sandbox = quendra::imaging::decoder::sandbox;
namespace wire = quendra::imaging::decoder::wire;

namespace {

QByteArray pngOf(const QImage& img)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}

// A picture whose every pixel differs from its neighbours: a decode that is off shows.
QImage pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x & 0xff, y & 0xff, (x * 7 + y * 3) & 0xff));
    return img;
}

// The access a mapping of this process at `address` has, as /proc/self/maps tells it ("r--s"...).
QByteArray mappingRights(const void* address)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    const auto at = quintptr(address);
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const QList<QByteArray> range = fields.value(0).split('-');
        if (range.size() == 2 && at >= range[0].toULongLong(nullptr, 16) && at < range[1].toULongLong(nullptr, 16))
            return fields.value(1);
    }
    return {};
}

QByteArray environOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/environ").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The real decoding process, started here as the program starts it, so that the test holds each
// page's memory file just as the program receives it.
class OwnDecoder {
public:
    OwnDecoder()
    {
        int sv[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0)
            return;
        const int child = fcntl(sv[1], F_DUPFD_CLOEXEC, 10);
        ::close(sv[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (!test::kFreedMemoryStaysResident)
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, child, 3);
        const QByteArray path = QFile::encodeName(test::decoderProgram());
        char* argv[] = {const_cast<char*>(path.constData()), nullptr};
        QList<QByteArray> env = sandbox::environment();
        std::vector<char*> envp;
        for (QByteArray& v : env)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, path.constData(), &actions, nullptr, argv, envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(child);
        sock_ = sv[0];
    }
    ~OwnDecoder()
    {
        ::close(sock_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    OwnDecoder(const OwnDecoder&) = delete;
    OwnDecoder& operator=(const OwnDecoder&) = delete;

    // The page the process sends for `bytes`, and its memory file (-1 when none came; the caller
    // closes it).
    int page(const QByteArray& bytes, wire::PageHead* head)
    {
        wire::Request r;
        r.kind = wire::Kind::Picture;
        r.cap = imaging::maxPictureBytes();
        r.budgetLeft = r.cap;
        r.size = bytes.size();
        QByteArray request;
        {
            QDataStream s(&request, QIODevice::WriteOnly);
            s.setVersion(QDataStream::Qt_6_0);
            s << r;
        }
        const int input = wire::memoryFile(bytes.constData(), bytes.size());
        const bool sent = wire::send(sock_, request, input);
        ::close(input);
        if (!sent)
            return -1;
        int page = -1;
        for (;;) {
            QByteArray reply;
            int fd = -1;
            if (!wire::receive(sock_, &reply, &fd))
                break;
            if (wire::Reply(reply.at(0)) == wire::Reply::Page && page < 0) {
                QDataStream s(reply.mid(1));
                s.setVersion(QDataStream::Qt_6_0);
                s >> *head;
                page = fd;
            } else if (fd >= 0) {
                ::close(fd);
            }
            if (wire::Reply(reply.at(0)) == wire::Reply::Done)
                break;
        }
        return page;
    }

private:
    pid_t pid_ = -1;
    int sock_ = -1;
};

// A little-endian TIFF of `directories` directories in a chain, each holding `entries`
// ImageDescription tags of `length` bytes (the last a zero), all pointing at the same bytes: a file
// of `length` bytes and a few more whose tags would unpack to `directories` x `entries` times that.
// (The metadata library reads at most 256 entries of one directory.)
QByteArray tiffDescriptionFlood(int directories, int entries, int length)
{
    QByteArray t("II*\0", 4);
    test::hostile::putLe32(t, 8);
    const quint32 directoryBytes = quint32(2 + 12 * entries + 4);
    const quint32 textAt = 8 + quint32(directories) * directoryBytes;
    for (int d = 0; d < directories; ++d) {
        test::hostile::putLe16(t, quint32(entries));
        for (int i = 0; i < entries; ++i) {
            test::hostile::putLe16(t, 0x010E);  // ImageDescription
            test::hostile::putLe16(t, 2);       // ASCII
            test::hostile::putLe32(t, quint32(length));
            test::hostile::putLe32(t, textAt);
        }
        test::hostile::putLe32(t, d + 1 < directories ? 8 + quint32(d + 1) * directoryBytes : 0);  // the next
    }
    QByteArray text;
    text.reserve(length);
    for (int i = 0; text.size() < length - 1; ++i)
        text += QByteArray("Occlusal view ") + QByteArray::number(i % 10);
    text.truncate(length - 1);
    t += text;
    t.append('\0');
    return t;
}

// The shown text of the description above: its first `chars` characters.
QString descriptionStart(int chars)
{
    QString s;
    for (int i = 0; s.size() < chars; ++i)
        s += QStringLiteral("Occlusal view %1").arg(i % 10);
    return s.left(chars);
}

// What the database file a self-check is pointed at holds: it must hold it still afterwards.
const QByteArray kStoredDatabase("SQLite format 3\0 the patients", 30);
bool writeDatabase(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(kStoredDatabase) == kStoredDatabase.size();
}

bool landlockHere()
{
    return sandbox::landlockAbi() > 0;
}

}  // namespace

// The decoding process the program starts runs its self-check inside its sandbox: with the paths
// of a database file, the home folder and a listening socket this test made, each attempt is
// refused with the answer the sandbox gives (Landlock's part only where the kernel has it; here,
// it says so): no file of the user's, no socket, no program, no process of its own (a thread
// still), no session, no limit of its own raised; nothing was written or connected, it started
// with none of the program's variables or open files and with its output on /dev/null; and a
// picture it decodes afterwards is right.
TEST(DecoderSandbox, ADecoderTakenOverCanOpenNothingOfTheUsersConnectOrExecute)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString database = home.filePath(QStringLiteral("quendra.db"));
    ASSERT_TRUE(writeDatabase(database));
    const QString socketPath = home.filePath(QStringLiteral("listener"));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof address.sun_path);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);

    // a process started afresh, from a program with a variable of the user's and the database
    // open in a descriptor that is not closed across exec
    qputenv("QUENDRA_USERS_SECRET", "token");
    const int open = ::open(QFile::encodeName(database).constData(), O_RDWR);
    ASSERT_GE(open, 0);
    decoder::endIdle();
    const sandbox::SelfCheck check = decoder::checkSandbox({database, home.path(), socketPath});
    qunsetenv("QUENDRA_USERS_SECRET");
    ::close(open);
    const qint64 pid = decoder::lastOutcome().pid;
    ASSERT_TRUE(check.ok) << "no whole answer: the process ended during its self-check";

    EXPECT_TRUE(check.noNewPrivileges);
    EXPECT_EQ(check.threads, 1);  // (a thread made before would keep its file-system rights)
    if (sandbox::seccompAvailable()) {
        EXPECT_EQ(check.seccomp, 2);
    }
    struct Row {
        const char* attempt;
        int error;
        bool landlock;  // refused by Landlock alone
    };
    const Row rows[] = {
        {"read the database", EACCES, true},
        {"list the home folder", EACCES, true},
        {"write the database", EACCES, false},
        {"create a file in the home folder", EACCES, false},
        {"create a file through openat2", ENOSYS, false},
        {"make a network socket", EACCES, false},
        {"make a local socket", EACCES, false},
        {"connect a socket", EACCES, false},
        {"execute /bin/sh", EPERM, false},
        {"start a process", EPERM, false},
        {"start a process through the fork call", EPERM, false},
        {"start a process sharing its memory", EPERM, false},
        {"start a process through vfork", EPERM, false},
        {"start a process through clone", EPERM, false},
        {"start a process in a user namespace of its own", EPERM, false},
        {"start a process through clone3", ENOSYS, false},  // (so a library falls back to clone)
        {"start a thread", 0, false},
        {"start a session", EPERM, false},
        {"read its data limit", 0, false},
        {"raise its data limit", EPERM, false},
        {"raise its data limit through setrlimit", EPERM, false},
        {"raise its data limit through prlimit", EPERM, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.attempt);
        if (row.landlock && !landlockHere()) {
            std::printf("[ NOTE ] %s: not available (this kernel has no Landlock)\n", row.attempt);
            continue;
        }
        EXPECT_EQ(check.error(QString::fromLatin1(row.attempt)), row.error);
    }
    if (landlockHere()) {
        EXPECT_EQ(check.landlock, sandbox::landlockAbi());
    }
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("decoder-was-here"))));
    QFile db(database);
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    EXPECT_EQ(db.readAll(), kStoredDatabase);
    EXPECT_LT(::accept(listener, nullptr, nullptr), 0);  // nobody came
    EXPECT_EQ(errno, EAGAIN);
    ::close(listener);

    // what it was started with
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    ASSERT_TRUE(fds.exists());
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System))
        EXPECT_NE(QFile::symLinkTarget(fds.filePath(fd)).toStdString(), database.toStdString())
            << "descriptor " << fd.toStdString();
    const QByteArray environ = environOf(pid);
    ASSERT_FALSE(environ.isEmpty());
    EXPECT_FALSE(environ.contains("QUENDRA_USERS_SECRET"));
    EXPECT_FALSE(environ.contains("XDG_DATA_HOME"));  // (where the data folder is)
    EXPECT_FALSE(environ.split('\0').contains(QByteArray("HOME=") + qgetenv("HOME")));
    EXPECT_TRUE(environ.split('\0').contains("QT_QPA_PLATFORM=offscreen"));
    EXPECT_EQ(QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/1").arg(pid)).toStdString(), "/dev/null");
    if (!test::kFreedMemoryStaysResident) {  // (a sanitized build's decoder reports to the test's log)
        EXPECT_EQ(QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/2").arg(pid)).toStdString(), "/dev/null");
    }

    // and it decodes as before, in the same process
    const QImage original = pattern(300, 200);
    imaging::PictureGate why = imaging::PictureGate::Invalid;
    const QImage decoded = imaging::decodeGuarded(pngOf(original), &why);
    ASSERT_EQ(why, imaging::PictureGate::Ok);
    EXPECT_EQ(decoder::lastOutcome().pid, pid);
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), original);
}

// Without its file rule (a test's start of the process), the system-call filter alone refuses
// every opening for writing: the database, which the process can now read, is neither opened for
// writing nor changed, and no file is created in the home folder, by open or openat2.
TEST(DecoderSandbox, TheFilterAloneRefusesOpeningForWriting)
{
    if (!sandbox::seccompAvailable())
        GTEST_SKIP() << "this kernel or processor has no seccomp filter for the decoder";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString database = home.filePath(QStringLiteral("quendra.db"));
    ASSERT_TRUE(writeDatabase(database));
    decoder::testing::startWithoutFileRule(true);
    const sandbox::SelfCheck check = decoder::checkSandbox({database, home.path(), home.filePath("none")});
    decoder::testing::startWithoutFileRule(false);
    ASSERT_TRUE(check.ok) << "no whole answer: the process ended during its self-check";
    EXPECT_EQ(check.landlock, 0);
    EXPECT_EQ(check.seccomp, 2);
    EXPECT_EQ(check.error(QStringLiteral("read the database")), 0);  // (no file rule: the filter alone)
    EXPECT_EQ(check.error(QStringLiteral("list the home folder")), 0);
    EXPECT_EQ(check.error(QStringLiteral("write the database")), EACCES);
    EXPECT_EQ(check.error(QStringLiteral("create a file in the home folder")), EACCES);
    EXPECT_EQ(check.error(QStringLiteral("create a file through openat2")), ENOSYS);
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("decoder-was-here"))));
    QFile db(database);
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    EXPECT_EQ(db.readAll(), kStoredDatabase);
}

// A page the decoding process hands over, decoded into its own memory file (a large picture) or
// copied into one (a small one), is sealed: nobody holding the file, the process among them, can
// write, map writable, resize or unseal it; the program maps it read-only, so a change of the
// picture is a copy of its own, and the image window's edits work on it.
TEST(DecoderSandbox, APagesPixelsCannotBeChangedAfterItIsHandedOver)
{
    struct Row {
        const char* name;
        QSize size;
    };
    for (const Row& row : {Row{"decoded into its memory file", QSize(2000, 1000)}, Row{"copied", QSize(40, 30)}}) {
        SCOPED_TRACE(row.name);
        const QImage original = pattern(row.size.width(), row.size.height());
        OwnDecoder process;
        wire::PageHead head;
        const int fd = process.page(pngOf(original), &head);
        ASSERT_GE(fd, 0);
        const int seals = fcntl(fd, F_GET_SEALS);
        EXPECT_TRUE(seals & F_SEAL_WRITE);
        EXPECT_TRUE(seals & F_SEAL_SHRINK);
        EXPECT_TRUE(seals & F_SEAL_GROW);
        EXPECT_TRUE(seals & F_SEAL_SEAL);
        const qint64 length = head.bytesPerLine * head.height;
        ASSERT_GT(length, 0);
        void* writable = mmap(nullptr, size_t(length), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        EXPECT_EQ(writable, MAP_FAILED);
        if (writable != MAP_FAILED)
            munmap(writable, size_t(length));
        EXPECT_LT(pwrite(fd, "x", 1, 0), 0);
        EXPECT_LT(ftruncate(fd, 0), 0);
        EXPECT_LT(fcntl(fd, F_ADD_SEALS, 0), 0);  // (sealed for good: no seal can be taken off or added)
        void* readable = mmap(nullptr, size_t(length), PROT_READ, MAP_SHARED, fd, 0);
        ASSERT_NE(readable, MAP_FAILED);
        EXPECT_NE(mprotect(readable, size_t(length), PROT_READ | PROT_WRITE), 0);
        const QImage page(static_cast<const uchar*>(readable), head.width, head.height, head.bytesPerLine,
                          QImage::Format(head.format));
        EXPECT_EQ(page.convertToFormat(QImage::Format_RGB32), original);
        munmap(readable, size_t(length));
        ::close(fd);
    }

    // the program's side: read-only pixels, which a change copies first (a write into them would
    // end the program), also where the picture is the only one holding them
    const QImage original = pattern(2000, 1000);
    QImage got = imaging::decodeGuarded(pngOf(original));
    ASSERT_EQ(got.size(), original.size());
    const uchar* mapped = got.constBits();
    EXPECT_TRUE(mappingRights(mapped).startsWith("r--")) << mappingRights(mapped).constData();
    QImage shared = got;
    shared.setPixel(0, 0, qRgb(1, 2, 3));
    EXPECT_EQ(got.constBits(), mapped);
    EXPECT_EQ(got.pixel(0, 0), original.pixel(0, 0));
    got.setPixel(1999, 999, qRgb(4, 5, 6));
    EXPECT_NE(got.constBits(), mapped);
    EXPECT_EQ(got.pixel(1999, 999), qRgb(4, 5, 6));
    EXPECT_EQ(got.pixel(1998, 999), original.pixel(1998, 999));

    // and the image window's document edits a picture from a file (pixels it holds as handed over)
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(original.save(path, "PNG"));
    ImagingDocument doc;
    ASSERT_TRUE(doc.loadFile(path));
    EXPECT_TRUE(mappingRights(doc.picture().constBits()).startsWith("r--"));
    ASSERT_TRUE(doc.flip(0, QStringLiteral("Flip")));
    EXPECT_EQ(QColor(doc.pixel(0, 0)), QColor(original.pixel(1999, 0)));
    EXPECT_EQ(QColor(doc.pixel(1999, 999)), QColor(original.pixel(0, 999)));
}

#if defined(QUENDRA_FAKE_DECODER)
// A decoder that breaks the rules (a page whose pixels it keeps writable and changes after
// sending, a metadata answer of 64 MiB) gets nothing of it accepted: the picture is refused, the
// tags are "damaged", and the program copied none of the answer.
TEST(DecoderSandbox, TheProgramAcceptsNoUnsealedPageAndNoAnswerPastItsBound)
{
    const QString real = decoder::program();
    decoder::endIdle();
    decoder::setProgram(QStringLiteral(QUENDRA_FAKE_DECODER));
    const auto restore = qScopeGuard([&] {
        decoder::endIdle();
        decoder::setProgram(real);
    });
    imaging::PictureGate why = imaging::PictureGate::Ok;
    const QImage picture = imaging::decodeGuarded(pngOf(pattern(16, 16)), &why);
    EXPECT_TRUE(picture.isNull());
    EXPECT_EQ(why, imaging::PictureGate::Invalid);
    const DecodeResult pages = codecs::readBytes(pngOf(pattern(16, 16)), QStringLiteral("a.png"));
    EXPECT_TRUE(pages.pages.isEmpty());
    EXPECT_TRUE(pages.error.isSet());

    const QByteArray tiff = tiffDescriptionFlood(1, 2, 100);
    MemoryPeak peak;
    const metadata::ReadResult m = metadata::read(tiff);
    EXPECT_FALSE(m.ok());
    EXPECT_TRUE(m.data->isEmpty());
    if (peak.supported() && !test::kFreedMemoryStaysResident) {
        EXPECT_LT(peak.riseBytes(), 16 * 1024 * 1024);
    }
}
#endif

// A 491 KB TIFF of 240 descriptions of 500,000 bytes, all the same bytes, and one of four
// directories of 250 such: each value comes cut to what a window shows, marked; the tags together
// to 1 MiB as sent, the list then ending with the mark that more were left out; the program's
// memory grows by far less than the tags would unpack to (240 MB and 1 GB as sent).
TEST(DecoderSandbox, ATagFloodComesCutToWhatAWindowShows)
{
    // The larger flood takes the decoder about ten seconds of CPU, the sanitized build's about as
    // much as a decode may take, and on a machine running four tests a core the wall clock runs
    // past the limit of either: time is not what this test is about, so it is given room.
    test::DecoderSettingsGuard settings;
    imaging::decoder::Limits roomy = settings.limits;
    roomy.cpuSeconds = std::max(roomy.cpuSeconds, 120);
    imaging::decoder::setLimits(roomy);
    struct Row {
        const char* name;
        int directories, entries;
        int kept;  // descriptions before the mark
        bool cutList;
    };
    // a description cut to 1,999 characters and the mark takes 8 + 2 x (16 + 2000) = 4,040 bytes:
    // 240 of them (969,600 bytes) fit in 1 MiB; 1 MiB less the two marks' room
    // (2 x (8 + 2 x (1 + 42)) = 188) holds 259 of them
    const Row rows[] = {
        {"240 descriptions", 1, 240, 240, false},
        {"4 x 250 descriptions", 4, 250, 259, true},
    };
    // The sanitized build checks the cuts on descriptions of 100,000 bytes: its decoder takes
    // about three times the CPU, and the memory this size is about is measured only in the plain
    // build (the sanitizers keep freed memory).
    const int descriptionBytes = test::kFreedMemoryStaysResident ? 100'000 : 500'000;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray tiff = tiffDescriptionFlood(row.directories, row.entries, descriptionBytes);
        if (row.directories == 1 && descriptionBytes == 500'000) {
            EXPECT_EQ(tiff.size(), 502'894);  // 491 KiB
        }
        MemoryPeak peak;
        QElapsedTimer clock;
        clock.start();
        const metadata::ReadResult m = metadata::read(tiff);
        const qint64 ms = clock.elapsed();
        const qint64 rise = peak.riseBytes();
        std::printf("[ INFO ] %s of %d bytes: %lld ms, the program grew %lld KB\n", row.name, descriptionBytes,
                    static_cast<long long>(ms), static_cast<long long>(rise / 1024));
        ASSERT_TRUE(m.ok()) << m.error.toStdString();
        ASSERT_EQ(m.data->exif.size(), row.kept + (row.cutList ? 1 : 0));
        const QString shown = descriptionStart(1999) + QChar(0x2026);
        for (int i = 0; i < row.kept; ++i) {
            ASSERT_EQ(m.data->exif.at(i).first, QStringLiteral("ImageDescription"));
            ASSERT_EQ(m.data->exif.at(i).second.toStdString(), shown.toStdString()) << i;
        }
        if (row.cutList) {
            EXPECT_EQ(m.data->exif.last().first, QString(QChar(0x2026)));
            EXPECT_EQ(m.data->exif.last().second, imaging::texts::tagsLeftOut());
        }
        if (peak.supported() && !test::kFreedMemoryStaysResident) {
            EXPECT_LT(rise, 32 * 1024 * 1024);
        }
    }
}
