#include "platform/Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QVariant>
#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <pthread.h>
#include <sqlite3.h>
#include <system_error>
#include <thread>

#include "platform/DataFolder.h"
#include "platform/Memory.h"
#include "platform/PlatformTexts.h"
#include "platform/Schema.h"

namespace quendra {

namespace {

struct ColumnInfo {
    QStringList names;               // stored spelling, column order
    QHash<QString, int> byLowerName;  // lower-case name -> index
    std::vector<FieldKind> kinds;
};

struct State {
    QString openPath;
    QByteArray openDataHome;
    QString lastError;
    QString failedPath;         // the file of the last failed open, while its pause runs
    QElapsedTimer failedClock;  // started at the failure
    bool failureFresh = false;
    bool lastRefused = false;
    std::vector<MigrationStep> steps;
    QHash<QString, ColumnInfo> columnCache;  // lower-case table name -> columns
    QHash<QString, bool> autoIncCache;
    std::map<int, std::function<void()>> closeListeners;
    int nextListener = 1;
};

State& state()
{
    static State s;
    return s;
}

std::vector<MigrationStep>& steps()
{
    return state().steps;
}

bool execPragma(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    return q.exec(sql);
}

int userVersion(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next())
        return q.value(0).toInt();
    return -1;
}

// Each step runs once per file, recognised by its name (kept in "SchemaSteps"), so a step whose
// version number moved between builds is neither run twice nor skipped. user_version holds the
// highest version applied.
bool isLockOrDamage(const QSqlError& e)
{
    return Database::isFileTrouble(e);
}

QString describeFileTrouble(const QSqlError& e);

// Less free space than this on the file's disk is a full disk: SQLite needs room for a journal
// and a few pages to open a file for writing.
constexpr qint64 kNoRoomBytes = qint64(1024) * 1024;

// A failure while opening: damage is told as a file that was not opened, and a file that could
// not be opened or written (SQLITE_CANTOPEN, SQLITE_IOERR) on a disk without room as the full
// disk it is.
QString describeOpenError(const QSqlError& e)
{
    if (Database::isDamageError(e))
        return platform::texts::DataDamaged.arg(QDir::toNativeSeparators(Database::path()));
    bool numbered = false;
    const int code = e.nativeErrorCode().toInt(&numbered) & 0xff;
    if (numbered && (code == 10 || code == 14)) {
        const QStorageInfo disk(QFileInfo(Database::path()).absolutePath());
        if (disk.isValid() && disk.bytesAvailable() < kNoRoomBytes)
            return platform::texts::DataDiskFull.arg(QDir::toNativeSeparators(Database::path()));
    }
    return describeFileTrouble(e);
}

bool migrate(QSqlDatabase& db, QString& error)
{
    int version = userVersion(db);
    if (version < 0) {
        error = platform::texts::DataSchemaUnreadable.arg(QDir::toNativeSeparators(Database::path()));
        return false;
    }
    if (steps().empty()) {
        // A file made now would have no tables at all: the start-up that registers the steps
        // has not run.
        error = QStringLiteral("No schema steps are registered.");
        return false;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS \"SchemaSteps\" (\"Name\" TEXT PRIMARY KEY, "
                               "\"Version\" INTEGER)"))) {
        error = describeOpenError(q.lastError());
        return false;
    }
    QSet<QString> applied;
    if (q.exec(QStringLiteral("SELECT \"Name\" FROM \"SchemaSteps\"")))
        while (q.next())
            applied.insert(q.value(0).toString());
    q.finish();
    auto list = steps();
    std::stable_sort(list.begin(), list.end(),
                     [](const MigrationStep& a, const MigrationStep& b) { return a.version < b.version; });
    for (const MigrationStep& step : list) {
        if (applied.contains(step.name))
            continue;
        if (!db.transaction()) {
            error = describeOpenError(db.lastError());
            return false;
        }
        QString stepError;
        bool ok = step.apply && step.apply(db, stepError);
        if (ok) {
            QSqlQuery mark(db);
            mark.prepare(QStringLiteral("INSERT INTO \"SchemaSteps\" (\"Name\", \"Version\") VALUES (?, ?)"));
            mark.addBindValue(step.name);
            mark.addBindValue(step.version);
            ok = mark.exec() && mark.exec(QStringLiteral("PRAGMA user_version = %1")
                                              .arg(std::max(version, step.version)));
            if (!ok)
                stepError = mark.lastError().text();
        }
        if (!ok || !db.commit()) {
            db.rollback();
            error = isLockOrDamage(db.lastError())
                        ? describeOpenError(db.lastError())
                        : QStringLiteral("Schema step %1 (%2) failed: %3")
                              .arg(step.version)
                              .arg(step.name, stepError.isEmpty() ? db.lastError().text() : stepError);
            return false;
        }
        version = std::max(version, step.version);
        applied.insert(step.name);
        state().columnCache.clear();
        state().autoIncCache.clear();
    }
    return true;
}

const ColumnInfo* columnInfo(const QString& table)
{
    State& s = state();
    const QString key = table.toLower();
    auto it = s.columnCache.constFind(key);
    if (it != s.columnCache.constEnd())
        return &it.value();
    QSqlDatabase db = Database::open();
    if (!db.isOpen())
        return nullptr;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(Database::quoted(table))))
        return nullptr;
    ColumnInfo info;
    while (q.next()) {
        const QString name = q.value(1).toString();
        info.byLowerName.insert(name.toLower(), int(info.names.size()));
        info.names << name;
        info.kinds.push_back(schema::kindFromDeclaredType(q.value(2).toString()));
    }
    if (info.names.isEmpty())
        return nullptr;
    return &s.columnCache.insert(key, info).value();
}

// Checkpoints of the write-ahead log, off the thread that commits. Left to SQLite, the commit that
// brings the log to its checkpoint size folds it back into the file there and then, syncing
// both files: hundreds of milliseconds on the window's thread after a large note is stored. Here
// that commit only wakes a thread of the program's own, which folds the log back through a
// connection of its own in PASSIVE mode: it copies what no reader still needs and never waits for
// (or holds up) the program's reads and writes. Wake-ups while a checkpoint runs make one more.
//
// The thread's connection is opened for each checkpoint and closed after it: a connection that
// keeps the log open keeps a shared lock on the file, so the program could no longer change its
// journal and another program could never lock the file for itself. The program's own connection
// is the one that closes last, folding the log back and removing it as it always did.
//
// A checkpoint that fails loses nothing: the log keeps every commit, is read as part of the file
// and folded back by the next checkpoint (or at the close); the failure is logged.
class Checkpoints {
public:
    // Checkpoints `file` after the commits of `program` (the program's connection to it) from
    // now until stop(). When the thread cannot be made, the connection checkpoints for itself.
    void start(sqlite3* program, const QString& file)
    {
        stop();
        if (!program)
            return;
        file_ = file.toUtf8();  // SQLite's file names are UTF-8, as the driver passes them
        frames_ = checkpointFrames(program);
        due_ = false;
        stopping_ = false;
        try {
            thread_ = std::thread([this] { run(); });
            pthread_setname_np(thread_.native_handle(), "db checkpoints");
        } catch (const std::system_error& e) {
            qWarning("Database: no thread for checkpoints (%s); they run after the commits", e.what());
            return;
        }
        // one hook per connection: it takes the place of SQLite's own checkpoint after a commit
        sqlite3_wal_hook(program, &Checkpoints::afterCommit, this);
        program_ = program;
        static const bool stopAtExit = std::atexit([] { checkpoints().stop(); }) == 0;
        Q_UNUSED(stopAtExit);
    }

    // Ends the thread after the checkpoint it may be running, with its connection: no checkpoint
    // runs after this. The program's connection, still open, checkpoints for itself again.
    void stop()
    {
        if (program_) {
            sqlite3_wal_autocheckpoint(program_, frames_);
            program_ = nullptr;
        }
        if (!thread_.joinable())
            return;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    // Never destroyed: SQLite may call the hook as long as the program's connection lives, which
    // can be into the program's end; the thread is ended at exit() before the connection closes.
    static Checkpoints& checkpoints()
    {
        static auto* c = new Checkpoints;
        return *c;
    }

private:
    // Called by SQLite on the committing thread once the commit is done and its lock released.
    static int afterCommit(void* self, sqlite3*, const char*, int frames)
    {
        auto* c = static_cast<Checkpoints*>(self);
        if (frames < c->frames_)
            return SQLITE_OK;
        {
            std::lock_guard lock(c->mutex_);
            c->due_ = true;
        }
        c->wake_.notify_one();
        return SQLITE_OK;
    }

    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return due_ || stopping_; });
            if (stopping_)
                return;
            due_ = false;
            lock.unlock();
            checkpoint();
            lock.lock();
        }
    }

    // The log's checkpoint size in pages of the file `program` is on.
    static int checkpointFrames(sqlite3* program)
    {
        qint64 pageSize = 4096;  // (SQLite's own default, should the file not say)
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(program, "PRAGMA page_size", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int64(stmt, 0) > 0)
            pageSize = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return int(std::max<qint64>(1, Database::kCheckpointLogBytes / pageSize));
    }

    void checkpoint() const
    {
        sqlite3* c = nullptr;
        // the file must be there: a checkpoint never makes one
        int rc = sqlite3_open_v2(file_.constData(), &c, SQLITE_OPEN_READWRITE, nullptr);
        // a read opens the connection's view of the log, which the checkpoint works through
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(c, "PRAGMA schema_version", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_wal_checkpoint_v2(c, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK)
            qWarning("Database: the write-ahead log of %s was not folded back (%s); it keeps every commit "
                     "and the next checkpoint tries again",
                     file_.constData(), c ? sqlite3_errmsg(c) : sqlite3_errstr(rc));
        sqlite3_close(c);
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;       // a commit asked for a checkpoint not yet begun
    bool stopping_ = false;
    QByteArray file_;        // set before the thread starts, read by it alone
    int frames_ = 1000;      // the log's checkpoint size in pages, set before the hook is installed
    sqlite3* program_ = nullptr;
    std::thread thread_;
};

}  // namespace

QString Database::connectionName()
{
    return QStringLiteral("quendra");
}

QString Database::path()
{
    return QDir(dataFolder()).filePath(QStringLiteral("Quendra.db"));
}

bool Database::isOpen()
{
    return QSqlDatabase::contains(connectionName()) &&
           QSqlDatabase::database(connectionName(), false).isOpen();
}

QSqlDatabase Database::open()
{
    State& s = state();
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    if (!s.openPath.isEmpty() && s.openDataHome == dataHome && isOpen())
        return QSqlDatabase::database(connectionName(), false);
    const QString file = path();
    if (isOpen() && s.openPath == file) {
        s.openDataHome = dataHome;
        return QSqlDatabase::database(connectionName(), false);
    }
    const bool lastFailed = !s.failedPath.isEmpty();
    if (lastFailed && s.failedPath == file && s.failedClock.isValid() && s.failedClock.elapsed() < retryPauseMs &&
        QSqlDatabase::contains(connectionName())) {
        // the pause counts from the failure: a user acting steadily gets a new attempt after it
        s.lastRefused = true;
        return QSqlDatabase::database(connectionName(), false);
    }
    s.lastRefused = false;
    if (QSqlDatabase::contains(connectionName())) {
        if (lastFailed) {
            // Nothing was opened: the data controls keep their records and edits for the retry.
            Checkpoints::checkpoints().stop();
            QSqlDatabase::database(connectionName(), false).close();
            QSqlDatabase::removeDatabase(connectionName());
        } else {
            closeForTests();
        }
    }

    platform::largeSqliteBuffersOnLargePages();  // (before SQLite starts: it takes its allocator then)
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName());
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    auto failWith = [&](const QString& message) {
        s.lastError = message;
        s.failedPath = file;
        s.failedClock.start();
        s.failureFresh = true;
        s.openPath.clear();
        db.close();
        return db;
    };
    if (!db.open())
        return failWith(describeOpenError(db.lastError()));
    // Read before anything is written: a file another program keeps locked, a damaged file and
    // a file of a later schema are left exactly as they are.
    {
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) || !probe.next())
            return failWith(describeOpenError(probe.lastError()));
    }
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
            return failWith(isLockOrDamage(q.lastError())
                                ? describeOpenError(q.lastError())
                                : platform::texts::DataSchemaUnreadable.arg(QDir::toNativeSeparators(file)));
        const int fileVersion = q.value(0).toInt();
        if (fileVersion > schemaVersion())
            return failWith(platform::texts::DataNewerSchema.arg(fileVersion).arg(schemaVersion()));
    }
    // A quick look at every page before anything is written: a file whose tables are damaged is
    // refused as it stands, instead of being written on.
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA quick_check")))
            return failWith(describeOpenError(q.lastError()));
        if (!q.next() || q.value(0).toString() != QLatin1String("ok"))
            return failWith(platform::texts::DataDamaged.arg(QDir::toNativeSeparators(file)));
    }
    execPragma(db, QStringLiteral("PRAGMA synchronous = NORMAL"));
    execPragma(db, QStringLiteral("PRAGMA foreign_keys = ON"));
    // A file made now is made of 64 KiB pages: its rows carry pictures and notes of megabytes,
    // stored in chains of pages that are written and walked a page at a time, so a 33 MB note
    // is 510 pages instead of 8,200 (storing it took 180-320 ms on 4 KiB pages, 40-180 ms on
    // these). SQLite takes the size only while the file has no page yet; a file made before
    // keeps its pages, and every build reads either.
    execPragma(db, QStringLiteral("PRAGMA page_size = %1").arg(Database::kNewFilePageSize));
    // Room for the rows of a large practice in memory: on 64 KiB pages 48 MiB hold the list of
    // 100,000 patients as fast as 64 MiB did on 4 KiB pages; more kept only the pages of a note
    // just stored (a note is read from the file around the cache).
    execPragma(db, QStringLiteral("PRAGMA cache_size = -%1").arg(Database::kCacheKiB));
    platform::pageCacheHolds(qint64(Database::kCacheKiB) * 1024);
    s.openPath = file;
    s.openDataHome = dataHome;
    s.columnCache.clear();
    s.autoIncCache.clear();
    QString error;
    if (!migrate(db, error))
        return failWith(error);
    // WAL with NORMAL sync: a save costs no disk flush, and a crash of the program never
    // loses a committed record. Switched only once the file passed the checks above and its
    // schema steps, so a file that is refused at any of them keeps the journal it had (a step
    // that fails is rolled back in that journal).
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA journal_mode = WAL")))
            return failWith(describeOpenError(q.lastError()));
    }
    Checkpoints::checkpoints().start(handle(db), file);
    s.lastError.clear();
    s.failedPath.clear();
    s.failureFresh = false;
    return db;
}

bool Database::takeOpenFailureToReport()
{
    State& s = state();
    const bool report = s.failureFresh && !s.failedPath.isEmpty();
    s.failureFresh = false;
    return report;
}

void Database::setWaitForLocks(bool wait)
{
    if (!isOpen())
        return;
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    execPragma(db, QStringLiteral("PRAGMA busy_timeout = %1").arg(wait ? busyTimeoutMs : 0));
}

bool Database::lastOpenWasRefused()
{
    return state().lastRefused;
}

namespace {
int sqliteCode(const QSqlError& e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : 0;
}
}  // namespace

bool Database::isLockError(const QSqlError& e)
{
    const int code = sqliteCode(e);
    return code == 5 || code == 6 ||  // SQLITE_BUSY, SQLITE_LOCKED
           e.text().contains(QLatin1String("database is locked"), Qt::CaseInsensitive);
}

bool Database::isDamageError(const QSqlError& e)
{
    const int code = sqliteCode(e);
    return code == 11 || code == 26 ||  // SQLITE_CORRUPT, SQLITE_NOTADB
           e.text().contains(QLatin1String("not a database"), Qt::CaseInsensitive) ||
           e.text().contains(QLatin1String("malformed"), Qt::CaseInsensitive);
}

bool Database::isReadOnlyError(const QSqlError& e)
{
    return sqliteCode(e) == 8 ||  // SQLITE_READONLY
           e.text().contains(QLatin1String("readonly database"), Qt::CaseInsensitive);
}

bool Database::isDiskFullError(const QSqlError& e)
{
    return sqliteCode(e) == 13 ||  // SQLITE_FULL
           e.text().contains(QLatin1String("database or disk is full"), Qt::CaseInsensitive);
}

bool Database::isFileTrouble(const QSqlError& e)
{
    return isLockError(e) || isDamageError(e) || isReadOnlyError(e) || isDiskFullError(e);
}

QString Database::describeError(const QSqlError& e)
{
    // A statement on the connection of a failed open fails in its turn ("database not open",
    // "Parameter count mismatch"): the reason the file was not opened is the one to tell.
    if (!isOpen() && !state().lastError.isEmpty())
        return state().lastError;
    return describeFileTrouble(e);
}

namespace {
QString describeFileTrouble(const QSqlError& e)
{
    const QString file = QDir::toNativeSeparators(Database::path());
    using D = Database;
    if (D::isLockError(e))
        return platform::texts::DataLocked;
    if (D::isReadOnlyError(e))
        return platform::texts::DataFileReadOnly.arg(file);
    if (D::isDiskFullError(e))
        return platform::texts::DataDiskFull.arg(file);
    if (D::isDamageError(e))
        return platform::texts::DataDamagedInUse.arg(file);
    return e.text();
}
}  // namespace

void Database::closeForTests()
{
    State& s = state();
    // copy: a listener may remove itself
    const auto listeners = s.closeListeners;
    for (const auto& [id, fn] : listeners)
        fn();
    close();
}

void Database::close()
{
    State& s = state();
    // first, so the program's connection is the last on the file and folds the log back
    Checkpoints::checkpoints().stop();
    if (QSqlDatabase::contains(connectionName())) {
        {
            QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName());
    }
    s.openPath.clear();
    s.failedPath.clear();
    s.failureFresh = false;
    s.lastRefused = false;
    s.columnCache.clear();
    s.autoIncCache.clear();
}

QString Database::lastOpenError()
{
    return state().lastError;
}

sqlite3* Database::handle(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

Database::ChangeMark Database::changeMark()
{
    ChangeMark mark;
    mark.connection = handle(open());
    if (!mark.connection)
        return mark;
    mark.ownChanges = sqlite3_total_changes64(mark.connection);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(mark.connection, "PRAGMA data_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        mark.dataVersion = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return mark;
}

namespace {
// Resets every statement of the connection that is part way through its rows: the connection's
// read of an old state of the file ends with them. Returns how many there were.
int endOpenReads(sqlite3* h)
{
    int ended = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(h, nullptr); s; s = sqlite3_next_stmt(h, s)) {
        if (sqlite3_stmt_busy(s) && sqlite3_stmt_readonly(s)) {
            sqlite3_reset(s);
            ++ended;
        }
    }
    return ended;
}
}  // namespace

bool Database::execWrite(QSqlQuery& query)
{
    if (query.exec())
        return true;
    if (!isLockError(query.lastError()))
        return false;
    sqlite3* h = handle(QSqlDatabase::database(connectionName(), false));
    if (!h || endOpenReads(h) == 0)
        return false;  // a lock of another program: the caller reports it
    qWarning("Database: a read left open kept the file's old state; ended before writing again");
    return query.exec();
}

int Database::schemaVersion()
{
    int v = 0;
    for (const MigrationStep& s : steps())
        v = std::max(v, s.version);
    return v;
}

const std::vector<MigrationStep>& Database::migrationSteps()
{
    return steps();
}

void Database::addMigrationStep(MigrationStep step)
{
    auto& list = steps();
    for (const MigrationStep& s : list)
        if (s.name == step.name)
            return;  // registered once
    list.push_back(std::move(step));
}

void Database::removeMigrationStep(const QString& name)
{
    auto& list = steps();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const MigrationStep& s) { return s.name == name; }),
               list.end());
}

QString Database::quoted(const QString& identifier)
{
    QString q = identifier;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QStringList Database::columns(const QString& table)
{
    const ColumnInfo* info = columnInfo(table);
    return info ? info->names : QStringList();
}

FieldKind Database::fieldKind(const QString& table, const QString& field)
{
    const ColumnInfo* info = columnInfo(table);
    if (!info)
        return FieldKind::Text;
    auto it = info->byLowerName.constFind(field.toLower());
    return it == info->byLowerName.constEnd() ? FieldKind::Text : info->kinds[size_t(*it)];
}

QString Database::canonicalField(const QString& table, const QString& field)
{
    const ColumnInfo* info = columnInfo(table);
    if (!info)
        return QString();
    auto it = info->byLowerName.constFind(field.toLower());
    return it == info->byLowerName.constEnd() ? QString() : info->names[*it];
}

bool Database::hasAutoIncrement(const QString& table)
{
    State& s = state();
    const QString key = table.toLower();
    auto it = s.autoIncCache.constFind(key);
    if (it != s.autoIncCache.constEnd())
        return *it;
    QSqlQuery q(open());
    q.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? "
                             "COLLATE NOCASE"));
    q.addBindValue(table);
    const bool result = q.exec() && q.next() &&
                        q.value(0).toString().contains(QLatin1String("AUTOINCREMENT"),
                                                       Qt::CaseInsensitive);
    s.autoIncCache.insert(key, result);
    return result;
}

bool Database::isView(const QString& name)
{
    QSqlQuery q(open());
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = ? "
                             "COLLATE NOCASE"));
    q.addBindValue(name);
    return q.exec() && q.next();
}

int Database::addCloseListener(std::function<void()> fn)
{
    State& s = state();
    const int id = s.nextListener++;
    s.closeListeners.emplace(id, std::move(fn));
    return id;
}

void Database::removeCloseListener(int id)
{
    state().closeListeners.erase(id);
}

}  // namespace quendra
