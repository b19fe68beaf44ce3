// The database's write-ahead log is folded back into the file by a thread of the program's own,
// never by the commit that filled it (on the window's thread), and closing the database leaves
// nothing of the program on the file.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "DbFixture.h"
#include "support/Deadline.h"

namespace quendra::test {
namespace {

constexpr qint64 kMiB = 1024 * 1024;
// a picture of 6 MiB in one commit, over the 4 MiB of log at which it is folded back (96 pages
// of a new file's 64 KiB)
constexpr qint64 kPictureBytes = 6 * kMiB;
static_assert(kPictureBytes > Database::kCheckpointLogBytes);
constexpr int kFoldedWithinMs = 10000;

// Counts the writes into database files (their logs and journals aside) by the thread that makes
// them: in WAL mode only a checkpoint writes there. It is SQLite's default file layer while it
// lives, over the one it found, so the program's connection, opened anew under it, and every
// connection the program opens later go through it.
class DatabaseFileWrites {
public:
    DatabaseFileWrites()
    {
        Database::closeForTests();
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "database-file-writes";
        vfs_.pNext = nullptr;
        vfs_.szOsFile = int(sizeof(Watched)) + real_->szOsFile;
        vfs_.xOpen = &openFile;
        sqlite3_vfs_register(&vfs_, 1);
        EXPECT_TRUE(Database::open().isOpen()) << Database::lastOpenError().toStdString();
    }
    ~DatabaseFileWrites()
    {
        counting_ = false;
        Database::closeForTests();
        sqlite3_vfs_unregister(&vfs_);
    }

    // From now on, writes are counted: on the calling thread, and on any other.
    void count()
    {
        caller_ = std::this_thread::get_id();
        onCaller_ = 0;
        elsewhere_ = 0;
        counting_ = true;
    }
    static int onCaller() { return onCaller_; }
    static int elsewhere() { return elsewhere_; }

private:
    struct Watched {
        sqlite3_file base;
        sqlite3_file* real;  // the real layer's file, right after this
    };

    static int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        if (!(flags & SQLITE_OPEN_MAIN_DB))
            return real_->xOpen(real_, name, file, flags, outFlags);
        auto* w = reinterpret_cast<Watched*>(file);
        w->real = reinterpret_cast<sqlite3_file*>(w + 1);
        const int rc = real_->xOpen(real_, name, w->real, flags, outFlags);
        w->base.pMethods = rc == SQLITE_OK ? &methods_ : nullptr;
        return rc;
    }
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<Watched*>(f)->real; }

    static int writeFile(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
    {
        if (counting_)
            ++(std::this_thread::get_id() == caller_ ? onCaller_ : elsewhere_);
        return real(f)->pMethods->xWrite(real(f), data, amount, offset);
    }

    static inline sqlite3_vfs* real_ = nullptr;
    static inline sqlite3_vfs vfs_{};
    static inline std::thread::id caller_;
    static inline std::atomic<bool> counting_{false};
    static inline std::atomic<int> onCaller_{0};
    static inline std::atomic<int> elsewhere_{0};

    // every other call goes to the real file as it is
    static inline const sqlite3_io_methods methods_ = {
        3,
        [](sqlite3_file* f) {
            const int rc = real(f)->pMethods->xClose(real(f));
            f->pMethods = nullptr;
            return rc;
        },
        [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); },
        &writeFile,
        [](sqlite3_file* f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); },
        [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); },
        [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); },
        [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); },
        [](sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); },
        [](sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); },
        [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
        [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file* f, int r, int s, int e, void volatile** p) {
            return real(f)->pMethods->xShmMap(real(f), r, s, e, p);
        },
        [](sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); },
        [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
        [](sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); },
        [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); },
        [](sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); },
    };
};

qint64 fileSize(const QString& file)
{
    return QFileInfo(file).size();  // (a new look each time)
}

// Threads of this process with the given name.
int threadsNamed(const QByteArray& name)
{
    int found = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            ++found;
    }
    return found;
}
const QByteArray kCheckpointThread = "db checkpoints";

class WriteAheadLogTest : public DbTest {
protected:
    // A new patient whose picture fills the log past the size at which it is folded back.
    static qint64 addPatientWithLargePicture()
    {
        const qint64 id = addPatients(1).front();
        sql(QStringLiteral("UPDATE \"Pazienti\" SET \"imm1\" = randomblob(?) WHERE \"ID\" = ?"), {kPictureBytes, id});
        return id;
    }

    // Whether `done` came true within the bounded wait for a checkpoint.
    template <class Done>
    static bool soon(Done done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > kFoldedWithinMs)
                return false;
            QThread::msleep(10);
        }
        return true;
    }

    // Whether the file itself grew to `size` within the bounded wait: the log folded back.
    static bool grewTo(const QString& file, qint64 size)
    {
        return soon([&] { return fileSize(file) >= size; });
    }
};

TEST_F(WriteAheadLogTest, TheCommitThatFillsTheLogLeavesItsCheckpointToAThreadOfItsOwn)
{
    DatabaseFileWrites writes;
    ASSERT_EQ(scalar(QStringLiteral("PRAGMA page_size")).toLongLong(), Database::kNewFilePageSize);
    const QString file = Database::path();
    const qint64 before = fileSize(file);
    ASSERT_LT(before, kMiB);
    writes.count();

    const qint64 id = addPatientWithLargePicture();
    // the commit wrote its pages into the log alone: the window's thread never folds it back
    EXPECT_EQ(writes.onCaller(), 0);
    EXPECT_GE(fileSize(file + QStringLiteral("-wal")), kPictureBytes);

    // the program's thread for it does, and soon
    EXPECT_TRUE(grewTo(file, before + kPictureBytes)) << "the log was not folded back within "
                                                      << kFoldedWithinMs << " ms";
    EXPECT_GT(writes.elsewhere(), 0);
    EXPECT_EQ(writes.onCaller(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT length(\"imm1\") FROM \"Pazienti\" WHERE \"ID\" = ?"), {id}).toLongLong(),
              kPictureBytes);
}

// Nothing of the program stays on a file it closed: no thread, no connection (the last one to
// close folds the log back and removes it), so the file can be taken away and made anew.
TEST_F(WriteAheadLogTest, ClosingEndsTheCheckpointsAndLeavesNobodyOnTheFile)
{
    const QString file = Database::path();
    const qint64 before = fileSize(file);
    const qint64 id = addPatientWithLargePicture();
    ASSERT_TRUE(grewTo(file, before + kPictureBytes));
    EXPECT_EQ(threadsNamed(kCheckpointThread), 1);
    {
        Deadline closing(20000, "closing the database");
        Database::closeForTests();
    }
    EXPECT_EQ(threadsNamed(kCheckpointThread), 0);
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-shm")));

    // what was written is in the file itself (read as a file that nobody changes: no log)
    {
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        reader.setDatabaseName(QStringLiteral("file:%1?immutable=1").arg(file));
        reader.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        ASSERT_TRUE(reader.open());
        QSqlQuery q(reader);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT length(\"imm1\") FROM \"Pazienti\" WHERE \"ID\" = %1").arg(id)));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toLongLong(), kPictureBytes);
        q.finish();
        reader.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));

    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(Database::open().isOpen()) << Database::lastOpenError().toStdString();
    EXPECT_EQ(patientCount(), 1);
    EXPECT_EQ(threadsNamed(kCheckpointThread), 1);
}

// Opening the file of another data folder leaves the first to nobody, and the checkpoints follow
// to the new file.
TEST_F(WriteAheadLogTest, TheCheckpointsMoveWithTheProgramToAnotherFile)
{
    const QString first = Database::path();
    const qint64 firstBefore = fileSize(first);
    addPatientWithLargePicture();

    useFreshDataFolder();
    ASSERT_TRUE(Database::open().isOpen()) << Database::lastOpenError().toStdString();
    const QString second = Database::path();
    ASSERT_NE(second, first);
    EXPECT_FALSE(QFileInfo::exists(first + QStringLiteral("-wal")));
    EXPECT_GE(fileSize(first), firstBefore + kPictureBytes);
    EXPECT_EQ(threadsNamed(kCheckpointThread), 1);

    const qint64 secondBefore = fileSize(second);
    addPatientWithLargePicture();
    EXPECT_TRUE(grewTo(second, secondBefore + kPictureBytes));
}

// The warnings of every thread while it lives.
class Warnings {
public:
    Warnings()
    {
        {
            std::lock_guard lock(mutex_);
            texts_.clear();
        }
        before_ = qInstallMessageHandler(&keep);
    }
    ~Warnings() { qInstallMessageHandler(before_); }
    static bool contain(const QString& part)
    {
        std::lock_guard lock(mutex_);
        return std::any_of(texts_.cbegin(), texts_.cend(), [&](const QString& t) { return t.contains(part); });
    }

private:
    static void keep(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        std::lock_guard lock(mutex_);
        if (type == QtWarningMsg)
            texts_ << text;
    }
    QtMessageHandler before_ = nullptr;
    static inline std::mutex mutex_;
    static inline QStringList texts_;
};

// The file taken away under the program: the checkpoint fails, says so, and makes no new file in
// its place; the program's connection still holds what it wrote.
TEST_F(WriteAheadLogTest, ACheckpointThatCannotReachTheFileIsLoggedAndMakesNoFile)
{
    const QString file = Database::path();
    ASSERT_TRUE(QFile::rename(file, file + QStringLiteral(".moved")));
    Warnings warnings;
    const qint64 id = addPatientWithLargePicture();
    EXPECT_TRUE(soon([&] { return warnings.contain(QStringLiteral("was not folded back")); }));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(scalar(QStringLiteral("SELECT length(\"imm1\") FROM \"Pazienti\" WHERE \"ID\" = ?"), {id}).toLongLong(),
              kPictureBytes);
}

}  // namespace
}  // namespace quendra::test
