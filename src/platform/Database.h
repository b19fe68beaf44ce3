#pragma once
// The patient database: one SQLite file, `Quendra.db`, in the program's data folder
// (QStandardPaths::AppDataLocation, so XDG_DATA_HOME moves it).
//
// The file is created on first use by the migration steps the subsystems bring (each its own
// tables and starting rows; src/startup registers them): the platform owns no table. Its schema
// version lives in PRAGMA user_version and grows through an ordered list of migration steps (see
// MigrationStep below).
//
// Rules every caller keeps:
//  - identifiers are always quoted in SQL (names with blanks, dashes or digits first);
//    use Database::quoted();
//  - anything a user typed reaches SQL only as a bound parameter;
//  - IDs are qint64 everywhere (AUTOINCREMENT: never reused);
//  - numbers are stored with '.' decimals and dates as ISO text (yyyy-MM-dd); windows show them
//    in the user's locale (the data control converts at the bound control).
//
// Each column's kind is part of the file: it is the declared type of the column (TEXT,
// DATETEXT, NUMBERTEXT, RICHTEXT, YESNOINT, PICTUREBLOB, INTEGER), so a later migration adds a
// column of a kind simply by declaring it, e.g.
//     ALTER TABLE "SomeTable" ADD COLUMN "Altezza" NUMBERTEXT
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

struct sqlite3;
class QSqlQuery;

namespace quendra {

// What a field holds, and so how a bound control shows and stores it.
enum class FieldKind {
    Counter,   // whole number key (INTEGER); never typed
    Text,      // plain text
    Date,      // stored as ISO yyyy-MM-dd text, shown in the locale's short date form
    YesNo,     // stored as 0 / 1, bound to check boxes
    Number,    // a decimal number kept as text with '.' decimals, shown with the locale's sign
    Picture,   // picture bytes (BLOB), kept exactly as they came
    RichText,  // formatted notes as Qt rich text (HTML)
};

// One step of the schema's history. Steps run in ascending version order, each in its own
// transaction, exactly once per file: a file remembers the names of the steps it has had (table
// "SchemaSteps"), so the name must never change; user_version holds the highest version applied.
struct MigrationStep {
    int version = 0;
    QString name;
    // Runs the step on the open connection. Return false and fill `error` to stop opening.
    std::function<bool(QSqlDatabase& db, QString& error)> apply;
};

class Database {
public:
    // Opens (and on first use creates and migrates) the program's database file and returns the
    // program's one named connection. Idempotent: later calls return the same open connection.
    // When the data folder changed since the last call (tests point XDG_DATA_HOME elsewhere) the
    // old connection is closed and the new file opened. On failure the returned connection is
    // not open and lastOpenError() says why.
    static QSqlDatabase open();

    // Full path of the database file (the folder is created when missing).
    static QString path();

    // The connection name used for the program's connection.
    static QString connectionName();

    // True while the program's connection is open.
    static bool isOpen();

    // Closes the connection so the next open() starts afresh (each test uses a fresh data
    // folder). Every live DataControl is detached first (its pending edits are dropped).
    static void closeForTests();
    // Closes the program's connection at the program's end (the next open() starts afresh).
    // The write-ahead log is folded back into the file and removed.
    static void close();

    static QString lastOpenError();

    // The page size of a database file made by open(), in bytes.
    static constexpr int kNewFilePageSize = 65536;
    // The most the program's connection keeps of the file's pages in memory, in KiB.
    static constexpr int kCacheKiB = 49152;
    // The write-ahead log is folded back into the file once it holds this much, whatever the
    // file's page size.
    static constexpr qint64 kCheckpointLogBytes = qint64(4) * 1024 * 1024;

    // How long a statement waits for another program's lock before it fails, in milliseconds.
    static constexpr int busyTimeoutMs = 3000;
    // After a failed open, further opens within this pause (counted from the failure) give the
    // same failure at once instead of waiting for the lock again: one burst of operations of a
    // window makes one attempt. The next attempt is made when the user acts after the pause.
    static constexpr int retryPauseMs = 2000;
    // True when the last open() was refused because of a failure within the pause (no attempt
    // was made); false after a real attempt.
    static bool lastOpenWasRefused();
    // True once for each failed attempt to open: the first caller to ask reports the failure,
    // the others (the rest of the burst) stay silent.
    static bool takeOpenFailureToReport();
    // Whether statements wait busyTimeoutMs for another program's lock (the default) or fail at
    // once (for the rest of an action that has already met the lock).
    static void setWaitForLocks(bool wait);

    // Our own description of a failed statement on the open file: a lock held by another
    // program, a write-protected file, a full disk and a damaged file are named as such;
    // anything else keeps the driver's text.
    static QString describeError(const class QSqlError& error);
    static bool isLockError(const class QSqlError& error);
    static bool isDamageError(const class QSqlError& error);
    static bool isReadOnlyError(const class QSqlError& error);
    static bool isDiskFullError(const class QSqlError& error);
    // Lock, write protection, full disk or damage: trouble of the file, not of one record. Such
    // failures are told once per user action however many windows meet them.
    static bool isFileTrouble(const class QSqlError& error);

    // No read left open. While a statement of the program's connection has rows not yet read,
    // the connection keeps the file as it was when the statement began: what another program
    // commits meanwhile stays unseen, and every write of the program then fails as busy, however
    // long it waits. So a statement is read and let go in the call that runs it; the rows of a
    // long result come in blocks (platform/RowBlocks.h).

    // Runs a prepared write. When it is refused as busy while a read of the program's
    // connection is still open (a fault: such a read sees the file as it was, and no wait lets
    // the write through), that read is ended and the write runs once more.
    static bool execWrite(QSqlQuery& query);
    // Whether the file changed between two marks: a row written through the program's connection
    // (triggers included) or a commit of another program. Marks of different connections differ.
    struct ChangeMark {
        sqlite3* connection = nullptr;
        qint64 ownChanges = -1;
        qint64 dataVersion = -1;
        bool operator==(const ChangeMark&) const = default;
    };
    static ChangeMark changeMark();
    // SQLite's handle of an open connection; null for any other.
    static sqlite3* handle(const QSqlDatabase& db);

    // The schema version this build brings the file to (the highest migration step).
    static int schemaVersion();

    // The migration steps, in the order they were added. Every step of the program is added
    // explicitly from one place at start-up (registerMigrationSteps() of src/startup), before the
    // first open(); open() fails while none is registered. Steps run in version order; a step
    // whose name is already registered is not added again.
    static const std::vector<MigrationStep>& migrationSteps();
    static void addMigrationStep(MigrationStep step);
    // Drops a step added earlier (a test's own step, so the next test's files do not get it).
    static void removeMigrationStep(const QString& name);

    // "name" with embedded quotes doubled: the only way identifiers enter SQL.
    static QString quoted(const QString& identifier);

    // Column names of a table or view in their stored spelling, in column order; empty when the
    // table does not exist.
    static QStringList columns(const QString& table);

    // The kind of a table's column, found without regard to case; Text when unknown.
    static FieldKind fieldKind(const QString& table, const QString& field);

    // The column's stored spelling for a name given in any case; empty when there is none.
    static QString canonicalField(const QString& table, const QString& field);

    // True for tables whose ID comes from AUTOINCREMENT (the bound ID is then never written).
    static bool hasAutoIncrement(const QString& table);

    // True when `name` is a view (used read-only as a record source).
    static bool isView(const QString& name);

    // Called by the data control: registers a function run by closeForTests().
    static int addCloseListener(std::function<void()> fn);
    static void removeCloseListener(int id);
};

}  // namespace quendra
