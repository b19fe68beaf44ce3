// The patient database when something else is wrong: another program holding a lock, a file of
// a later schema, a damaged file, keys and texts at the edges of what can be stored.
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <set>

#include "DbFixture.h"
#include "LockHolder.h"
#include "platform/DataControl.h"
#include "platform/PlatformTexts.h"

using namespace quendra;
using namespace quendra::test;

namespace {

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A database file refused at open is left as it was found: the same bytes, no write-ahead log,
// still a rollback-journal file (file format write and read versions 1 in its header).
void expectLeftAsFound(const QString& file, const QByteArray& hashBefore)
{
    EXPECT_EQ(fileHash(file), hashBefore);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray header = f.read(20);
    ASSERT_EQ(header.size(), 20);
    EXPECT_EQ(int(header[18]), 1);
    EXPECT_EQ(int(header[19]), 1);
}

// A window's data control on the patients with its surname and name boxes.
struct PatientWindow {
    QLineEdit surname;
    QLineEdit name;
    DataControl data;
    QSignalSpy errors{&data, &DataControl::Error};
    PatientWindow()
    {
        data.setRecordSource(QStringLiteral("Pazienti"));
        data.bind(QStringLiteral("cognome"), &surname);
        data.bind(QStringLiteral("Nome"), &name);
    }
    QString lastErrorText() const { return errors.isEmpty() ? QString() : errors.last().at(1).toString(); }
};

constexpr qint64 kMessageWithinMs = 10000;

// The program back in its event loop: what follows is the user's next action.
void nextAction()
{
    QCoreApplication::processEvents();
}

// Walks a data control from where it stands to its end: the keys it met.
std::vector<qint64> keysToTheEnd(DataControl& data)
{
    std::vector<qint64> keys;
    for (; !data.EOF_(); data.MoveNext())
        keys.push_back(data.value(QStringLiteral("ID")).toLongLong());
    return keys;
}

}  // namespace

class DatabaseTroubleTest : public DbTest {};

TEST_F(DatabaseTroubleTest, LocksOfAnotherProgramGiveAMessageInSecondsAndTheTypedPatientIsSavedAfterwards)
{
    const qint64 first = addPatients(2).front();
    for (LockHolder::Kind kind : {LockHolder::Kind::Write, LockHolder::Kind::Readers}) {
        SCOPED_TRACE(kind == LockHolder::Kind::Write ? "write lock" : "lock that blocks readers");
        nextAction();
        if (kind == LockHolder::Kind::Readers) {
            // another program switched the file out of WAL, so it can lock out readers while we
            // keep the file open
            ASSERT_EQ(scalar(QStringLiteral("PRAGMA journal_mode = DELETE")).toString(), QStringLiteral("delete"));
        }
        PatientWindow list;  // a second window standing on a patient
        ASSERT_TRUE(list.data.MoveFirst());
        PatientWindow w;
        ASSERT_TRUE(w.data.MoveFirst());
        ASSERT_TRUE(w.data.AddNew());
        const QString surname = kind == LockHolder::Kind::Write ? QStringLiteral("Bianchi") : QStringLiteral("Verdi");
        w.surname.setText(surname);
        w.name.setText(QStringLiteral("Lucia"));

        LockHolder other;
        ASSERT_TRUE(other.hold(Database::path(), kind));
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(w.data.MoveFirst());
        EXPECT_LT(clock.elapsed(), kMessageWithinMs);
        ASSERT_EQ(w.errors.size(), 1);
        EXPECT_EQ(w.errors.first().at(0).toInt(), DataError::Locked);
        EXPECT_EQ(w.lastErrorText(), platform::texts::DataLocked);
        // the typed patient is still there to save again
        EXPECT_EQ(w.data.editMode(), DataControl::EditMode::AddNew);
        EXPECT_EQ(w.surname.text(), surname);
        EXPECT_EQ(w.name.text(), QStringLiteral("Lucia"));

        const int rows = list.data.RecordCount();
        if (kind == LockHolder::Kind::Readers) {
            // reading (a next action) fails with one message, and no row is taken for deleted
            nextAction();
            clock.restart();
            EXPECT_FALSE(list.data.MoveNext());
            EXPECT_LT(clock.elapsed(), kMessageWithinMs);
            EXPECT_EQ(list.errors.size(), 1);
            EXPECT_EQ(list.lastErrorText(), platform::texts::DataLocked);
        }

        other.release();
        if (kind == LockHolder::Kind::Readers) {
            ASSERT_TRUE(list.data.setBookmark(first));
            ASSERT_TRUE(list.data.MoveNext());
            EXPECT_EQ(list.surname.text(), QStringLiteral("P2"));
            EXPECT_EQ(list.data.RecordCount(), rows);
        }
        ASSERT_TRUE(w.data.Update()) << w.data.lastError().description.toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Pazienti\" WHERE \"cognome\" = ? AND \"Nome\" = 'Lucia'"),
                         {surname})
                      .toInt(),
                  1);
        EXPECT_EQ(w.errors.size(), 1);
    }
}

TEST_F(DatabaseTroubleTest, ALockWhileOpeningGivesOneMessageForEveryWindowAndTheNextAttemptOpens)
{
    // the other program had the file before this one started
    const QString file = Database::path();
    Database::closeForTests();
    LockHolder other;
    ASSERT_TRUE(other.hold(file, LockHolder::Kind::Readers));

    PatientWindow a, b, c;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(a.data.MoveFirst());
    EXPECT_FALSE(b.data.MoveFirst());
    EXPECT_FALSE(c.data.MoveFirst());
    QElapsedTimer sinceFailure;
    sinceFailure.start();
    EXPECT_LT(clock.elapsed(), kMessageWithinMs);
    EXPECT_EQ(a.errors.size() + b.errors.size() + c.errors.size(), 1);
    EXPECT_EQ(a.lastErrorText(), platform::texts::DataLocked);
    EXPECT_EQ(c.data.lastError().description, platform::texts::DataLocked);

    other.release();
    // the next attempt comes once the pause since the failure is over
    ASSERT_TRUE(QTest::qWaitFor([&] { return sinceFailure.elapsed() > Database::retryPauseMs; },
                                2 * Database::retryPauseMs));
    EXPECT_TRUE(a.data.MoveFirst()) << a.data.lastError().description.toStdString();
    EXPECT_TRUE(b.data.MoveFirst());
    ASSERT_TRUE(c.data.AddNew());
    c.surname.setText(QStringLiteral("Gialli"));
    EXPECT_TRUE(c.data.Update());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Pazienti\" WHERE \"cognome\" = 'Gialli'")).toInt(), 1);
    EXPECT_EQ(a.errors.size() + b.errors.size() + c.errors.size(), 1);
}

TEST_F(DatabaseTroubleTest, AFileOfALaterSchemaIsNotOpenedAndStaysAsItIs)
{
    const int later = Database::schemaVersion() + 1;
    sql(QStringLiteral("PRAGMA user_version = %1").arg(later));
    foldLogIntoFile();
    const QString file = Database::path();
    Database::closeForTests();
    const QByteArray before = fileHash(file);
    ASSERT_FALSE(before.isEmpty());

    EXPECT_FALSE(Database::open().isOpen());
    EXPECT_EQ(Database::lastOpenError(), platform::texts::DataNewerSchema.arg(later).arg(Database::schemaVersion()));
    PatientWindow w;
    EXPECT_FALSE(w.data.MoveFirst());
    w.data.AddNew();
    w.surname.setText(QStringLiteral("Neri"));
    EXPECT_FALSE(w.data.Update());
    Database::closeForTests();
    EXPECT_EQ(fileHash(file), before);
}

TEST_F(DatabaseTroubleTest, ADamagedFileGivesOneClearMessageAndIsLeftUntouched)
{
    const QString file = Database::path();
    Database::closeForTests();
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray junk(8192, 0);
        for (int i = 0; i < junk.size(); ++i)
            junk[i] = char((i * 131 + 7) & 0xff);
        f.write(junk);
    }
    const QByteArray before = fileHash(file);

    PatientWindow a, b, c;
    EXPECT_FALSE(a.data.MoveFirst());
    EXPECT_FALSE(b.data.Refresh());
    EXPECT_FALSE(c.data.AddNew());
    EXPECT_EQ(a.errors.size() + b.errors.size() + c.errors.size(), 1);
    EXPECT_EQ(a.lastErrorText(), platform::texts::DataDamaged.arg(QDir::toNativeSeparators(file)));
    Database::closeForTests();
    EXPECT_EQ(fileHash(file), before);
}

TEST_F(DatabaseTroubleTest, TheLowestSixtyFourBitKeyIsARowLikeAnyOther)
{
    const qint64 lowest = std::numeric_limits<qint64>::min();
    sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"ID\", \"cognome\") VALUES (?, 'Primo')"), {lowest});
    sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"ID\", \"cognome\") VALUES (?, 'Quasi')"), {lowest + 1});
    PatientWindow w;
    ASSERT_TRUE(w.data.MoveFirst());
    EXPECT_EQ(w.data.Bookmark().toLongLong(), lowest);
    EXPECT_EQ(w.surname.text(), QStringLiteral("Primo"));
    ASSERT_TRUE(w.data.MoveNext());
    EXPECT_EQ(w.data.Bookmark().toLongLong(), lowest + 1);
    EXPECT_EQ(w.data.RecordCount(), 3);
    EXPECT_TRUE(w.errors.isEmpty());
}

TEST_F(DatabaseTroubleTest, ALoneSurrogateInATextTakesNoOtherCharacterWithIt)
{
    const QChar high(char16_t(0xD83D)), low(char16_t(0xDE00)), replacement(QChar::ReplacementCharacter);
    struct Case {
        QString typed;
        QString stored;
    };
    const Case cases[] = {
        {QStringLiteral("Ro") + high + QStringLiteral("ssi"), QStringLiteral("Ro") + replacement + QStringLiteral("ssi")},
        {QStringLiteral("Ro") + low + QStringLiteral("ssi"), QStringLiteral("Ro") + replacement + QStringLiteral("ssi")},
        {QStringLiteral("Rossi") + high, QStringLiteral("Rossi") + replacement},
        {QStringLiteral("Ro") + high + low + QStringLiteral("ssi"), QStringLiteral("Ro") + high + low + QStringLiteral("ssi")},  // a pair stays
    };
    PatientWindow w;
    ASSERT_TRUE(w.data.MoveFirst());
    for (const Case& c : cases) {
        ASSERT_TRUE(w.data.AddNew());
        w.surname.setText(c.typed);
        w.name.setText(QStringLiteral("Anna"));
        ASSERT_TRUE(w.data.Update());
        const qint64 id = w.data.LastModified().toLongLong();
        EXPECT_EQ(stored(id, QStringLiteral("cognome")).toString(), c.stored);
        EXPECT_EQ(stored(id, QStringLiteral("Nome")).toString(), QStringLiteral("Anna"));
    }
}

// After a failed open the next attempt comes when the pause since the failure is over, however
// steadily the user acts; every action refused meanwhile says why, once.
TEST_F(DatabaseTroubleTest, AUserActingSteadilyGetsTheDatabaseBackAfterThePauseAndHearsWhyMeanwhile)
{
    const QString file = Database::path();
    Database::closeForTests();
    LockHolder other;
    ASSERT_TRUE(other.hold(file, LockHolder::Kind::Readers));
    PatientWindow w;
    EXPECT_FALSE(w.data.MoveFirst());
    QElapsedTimer sinceFailure;
    sinceFailure.start();
    ASSERT_EQ(w.errors.size(), 1);
    EXPECT_EQ(w.lastErrorText(), platform::texts::DataLocked);
    other.release();

    int refused = 0;
    bool opened = false;
    while (!opened && sinceFailure.elapsed() < Database::retryPauseMs + 3000) {
        QTest::qWait(250);  // an action every quarter second
        nextAction();
        opened = w.data.MoveFirst();
        if (!opened) {
            ++refused;
            EXPECT_EQ(w.lastErrorText(), platform::texts::DataStillUnavailable.arg(platform::texts::DataLocked));
        }
    }
    EXPECT_TRUE(opened) << w.data.lastError().description.toStdString();
    EXPECT_GE(sinceFailure.elapsed(), Database::retryPauseMs);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(w.errors.size(), 1 + refused);
}

// A file that takes no write: write-protected, or on a full disk. Both are forced on the program's
// own connection, so they hold for root as well (a file mode does not stop root).
TEST_F(DatabaseTroubleTest, AWriteProtectedFileOrAFullDiskGivesOneMessagePerActionAndTheEditsStay)
{
    const std::vector<qint64> ids = addPatients(3);
    const QString where = QDir::toNativeSeparators(Database::path());
    struct Case {
        const char* name;
        QString on;
        QString off;
        QString message;
    };
    const Case cases[] = {
        {"write-protected", QStringLiteral("PRAGMA query_only = 1"), QStringLiteral("PRAGMA query_only = 0"),
         platform::texts::DataFileReadOnly.arg(where)},
        // no page beyond those the file has now (%1: filled in when the case runs)
        {"full disk", QStringLiteral("PRAGMA max_page_count = %1"),
         QStringLiteral("PRAGMA max_page_count = 1000000"), platform::texts::DataDiskFull.arg(where)},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        nextAction();
        PatientWindow a, b, x;
        for (PatientWindow* w : {&a, &b, &x})
            ASSERT_TRUE(w->data.seekKey(ids[size_t(&a == w ? 0 : &b == w ? 1 : 2)]));
        sql(c.on.contains(QLatin1String("%1")) ? c.on.arg(scalar(QStringLiteral("PRAGMA page_count")).toLongLong())
                                               : c.on);
        // texts longer than any stored so far, so they need new pages
        const QString typed = QString(12000 * round, QLatin1Char('a' + round));
        for (PatientWindow* w : {&a, &b, &x})
            w->surname.setText(typed);

        // one action meets the trouble in three windows: one message
        EXPECT_FALSE(a.data.MoveNext());
        EXPECT_FALSE(b.data.MoveNext());
        EXPECT_FALSE(x.data.Update());
        EXPECT_EQ(a.errors.size() + b.errors.size() + x.errors.size(), 1);
        EXPECT_EQ(a.lastErrorText(), c.message);
        EXPECT_EQ(b.data.lastError().description, c.message);
        // the next action is told again, once
        nextAction();
        EXPECT_FALSE(b.data.Update());
        EXPECT_EQ(a.errors.size() + b.errors.size() + x.errors.size(), 2);
        EXPECT_EQ(b.lastErrorText(), c.message);
        // nothing typed went, and it is stored once the file takes writes again
        for (PatientWindow* w : {&a, &b, &x})
            EXPECT_EQ(w->surname.text(), typed);
        sql(c.off);
        nextAction();
        for (PatientWindow* w : {&a, &b, &x})
            EXPECT_TRUE(w->data.Update()) << w->data.lastError().description.toStdString();
        for (qint64 id : ids)
            EXPECT_EQ(stored(id, QStringLiteral("cognome")).toString(), typed);
    }
}

// A page damaged while the program works: each action says so once, in the program's words.
TEST_F(DatabaseTroubleTest, ADamagedPageFoundAfterOpeningGivesOneMessagePerAction)
{
    for (int i = 0; i < 400; ++i)
        sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\") VALUES (?, ?)"),
            {QStringLiteral("Cognome %1 ").arg(i).repeated(8), QStringLiteral("N%1").arg(i)});
    foldLogIntoFile();
    const QString file = Database::path();
    const qint64 pageSize = scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 8 * pageSize);
        // every page after the first (the schema) turned to junk
        QByteArray junk(int(f.size() - pageSize), 0);
        for (int i = 0; i < junk.size(); ++i)
            junk[i] = char((i * 151 + 29) & 0xff);
        f.seek(pageSize);
        f.write(junk);
    }
    sql(QStringLiteral("PRAGMA shrink_memory"));  // nothing of the file kept in memory
    nextAction();
    PatientWindow a, b, c;
    EXPECT_FALSE(a.data.MoveLast());
    EXPECT_FALSE(b.data.MoveFirst());
    EXPECT_FALSE(c.data.MoveLast());
    const QString message = platform::texts::DataDamagedInUse.arg(QDir::toNativeSeparators(file));
    EXPECT_EQ(a.errors.size() + b.errors.size() + c.errors.size(), 1);
    EXPECT_EQ(a.lastErrorText(), message);
    nextAction();
    EXPECT_FALSE(c.data.Refresh());
    EXPECT_EQ(a.errors.size() + b.errors.size() + c.errors.size(), 2);
    EXPECT_EQ(c.lastErrorText(), message);
}

// A file whose tables are damaged but whose header and schema read well is found by the check at
// the start, refused, and left exactly as it was (its journal included).
TEST_F(DatabaseTroubleTest, ADamagedTableIsFoundAtTheStartAndTheFileIsLeftAsItIs)
{
    sql(QStringLiteral("PRAGMA journal_mode = DELETE"));
    for (int i = 0; i < 400; ++i)
        sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\") VALUES (?, ?)"),
            {QStringLiteral("Cognome %1 ").arg(i).repeated(8), QStringLiteral("N%1").arg(i)});
    const qint64 pageSize = scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    const QString file = Database::path();
    Database::closeForTests();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 8 * pageSize);
        QByteArray junk(int(pageSize), 0);
        for (int i = 0; i < junk.size(); ++i)
            junk[i] = char((i * 151 + 29) & 0xff);
        f.seek(f.size() - 2 * pageSize);  // a page of the patients' rows
        f.write(junk);
    }
    const QByteArray before = fileHash(file);
    EXPECT_FALSE(Database::open().isOpen());
    EXPECT_EQ(Database::lastOpenError(), platform::texts::DataDamaged.arg(QDir::toNativeSeparators(file)));
    Database::closeForTests();
    expectLeftAsFound(file, before);
}

// A file refused while its schema is brought up to date (a step cannot be recorded: the table of
// steps is a view) is left as it was found: no step of it stays, and its journal is the one it had.
TEST_F(DatabaseTroubleTest, AFileRefusedAtItsSchemaStepsKeepsItsJournalAndContent)
{
    const QString file = Database::path();
    Database::closeForTests();
    ASSERT_TRUE(QFile::remove(file));
    {
        QSqlDatabase maker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        maker.setDatabaseName(file);
        ASSERT_TRUE(maker.open());
        QSqlQuery q(maker);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode = DELETE")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE VIEW \"SchemaSteps\" AS SELECT 'x' AS \"Name\", 0 AS \"Version\"")));
        q.finish();
        maker.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
    const QByteArray before = fileHash(file);
    EXPECT_FALSE(Database::open().isOpen());
    EXPECT_FALSE(Database::lastOpenError().isEmpty());
    Database::closeForTests();
    expectLeftAsFound(file, before);
}

// A list walked part way (a query, a view) keeps no read open: once another program has
// committed, the program's own saves go through, also one that met the other program's lock.
TEST_F(DatabaseTroubleTest, AListWalkedPartWayLeavesNoReadThatKeepsTheProgramsSavesOut)
{
    const std::vector<qint64> ids = addPatients(200);
    const qint64 listed = patientCount();
    struct Case {
        const char* name;
        bool view;
        bool saveDuringLock;
    } cases[] = {
        {"a query, a commit", false, false},
        {"a view, a commit", true, false},
        {"a query, a save while the other program holds its lock", false, true},
    };
    int round = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        nextAction();
        ++round;
        DataControl list;
        if (k.view)
            list.setRecordSource(QStringLiteral("IDFirst"));
        else
            list.setQuery(QStringLiteral("SELECT \"ID\", \"cognome\" FROM \"Pazienti\" ORDER BY \"ID\""));
        ASSERT_TRUE(list.MoveFirst());
        ASSERT_TRUE(list.MoveNext());
        ASSERT_TRUE(list.MoveNext());
        EXPECT_EQ(openReads(), 0);

        PatientWindow w;
        ASSERT_TRUE(w.data.seekKey(ids[10]));
        const QString typed = QStringLiteral("Typed %1").arg(round);
        w.name.setText(typed);

        LockHolder other;
        ASSERT_TRUE(other.hold(Database::path(), LockHolder::Kind::Write));
        if (k.saveDuringLock) {
            EXPECT_FALSE(w.data.saveEdits());
            ASSERT_EQ(w.errors.size(), 1);
            EXPECT_EQ(w.errors.first().at(0).toInt(), DataError::Locked);
            EXPECT_EQ(w.name.text(), typed);
        }
        const QByteArray surname = "Other" + QByteArray::number(round);
        ASSERT_TRUE(other.commit("UPDATE \"Pazienti\" SET \"cognome\" = '" + surname + "' WHERE \"ID\" = " +
                                 QByteArray::number(ids[20]) + ";"));
        nextAction();

        EXPECT_TRUE(w.data.saveEdits()) << w.data.lastError().description.toStdString();
        EXPECT_EQ(stored(ids[10], QStringLiteral("Nome")).toString(), typed);
        EXPECT_EQ(stored(ids[20], QStringLiteral("cognome")).toString(), QString::fromLatin1(surname));
        EXPECT_EQ(w.errors.size(), k.saveDuringLock ? 1 : 0);

        // the list goes on to its end with every row once
        std::vector<qint64> keys = keysToTheEnd(list);
        EXPECT_EQ(qint64(keys.size()) + 2, listed);
        EXPECT_EQ(openReads(), 0);
        if (!k.view) {
            EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        }
        EXPECT_EQ(std::set<qint64>(keys.begin(), keys.end()).size(), keys.size());
    }
}

// A read some code left open is ended when it keeps a save out, and the save goes through.
TEST_F(DatabaseTroubleTest, AReadLeftOpenIsEndedWhenItKeepsASaveOut)
{
    const std::vector<qint64> ids = addPatients(3);
    QSqlQuery forgotten(Database::open());
    ASSERT_TRUE(forgotten.exec(QStringLiteral("SELECT \"ID\" FROM \"Pazienti\" ORDER BY \"ID\"")));
    ASSERT_TRUE(forgotten.next());
    PatientWindow w;
    ASSERT_TRUE(w.data.seekKey(ids[0]));
    w.name.setText(QStringLiteral("Kept"));

    LockHolder other;
    ASSERT_TRUE(other.hold(Database::path(), LockHolder::Kind::Write));
    ASSERT_TRUE(other.commit("UPDATE \"Pazienti\" SET \"Nome\" = 'Theirs' WHERE \"ID\" = " +
                             QByteArray::number(ids[1]) + ";"));
    nextAction();
    EXPECT_TRUE(w.data.saveEdits()) << w.data.lastError().description.toStdString();
    EXPECT_EQ(stored(ids[0], QStringLiteral("Nome")).toString(), QStringLiteral("Kept"));
    EXPECT_EQ(stored(ids[1], QStringLiteral("Nome")).toString(), QStringLiteral("Theirs"));
    EXPECT_TRUE(w.errors.isEmpty());
}

namespace {
// The patients other than the reserved one, in surname order, read as a list.
const QString kBySurname =
    QStringLiteral("SELECT \"ID\", \"cognome\" FROM \"Pazienti\" WHERE \"ID\" <> 1 ORDER BY \"cognome\"");

QStringList surnamesToTheEnd(DataControl& list)
{
    QStringList seen;
    for (; !list.EOF_(); list.MoveNext())
        seen << list.value(QStringLiteral("cognome")).toString();
    return seen;
}
}  // namespace

// Another program adds a row that sorts before where a list walked part way stands: the walk
// goes on from the row it stood on, every row once.
TEST_F(DatabaseTroubleTest, AListWalkedPartWayShowsEachRowOnceWhenAnotherProgramAddsRowsBeforeIt)
{
    addPatients(100);
    DataControl list;
    list.setQuery(kBySurname);
    ASSERT_TRUE(list.MoveFirst());
    QStringList seen;
    for (int i = 0; i < 4; ++i, list.MoveNext())
        seen << list.value(QStringLiteral("cognome")).toString();
    LockHolder other;
    ASSERT_TRUE(other.hold(Database::path(), LockHolder::Kind::Write));
    ASSERT_TRUE(other.commit("INSERT INTO \"Pazienti\" (\"cognome\") VALUES ('P0');"));
    seen += surnamesToTheEnd(list);

    // P1, P10, P100, P11 ... as text: every one of the hundred once, in order
    QStringList expected;
    for (int i = 1; i <= 100; ++i)
        expected << QStringLiteral("P%1").arg(i);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
}

// A list walked to its last row finds the row another program added after it.
TEST_F(DatabaseTroubleTest, AListAtItsEndFindsTheRowAnotherProgramAddedAfterIt)
{
    addPatients(3);
    DataControl list;
    list.setQuery(kBySurname);
    ASSERT_TRUE(list.MoveLast());
    EXPECT_EQ(list.value(QStringLiteral("cognome")).toString(), QStringLiteral("P3"));
    LockHolder other;
    ASSERT_TRUE(other.hold(Database::path(), LockHolder::Kind::Write));
    ASSERT_TRUE(other.commit("INSERT INTO \"Pazienti\" (\"cognome\") VALUES ('Q1');"));
    ASSERT_TRUE(list.MoveNext()) << list.lastError().description.toStdString();
    EXPECT_EQ(list.value(QStringLiteral("cognome")).toString(), QStringLiteral("Q1"));
    list.MoveNext();
    EXPECT_TRUE(list.EOF_());
    EXPECT_EQ(openReads(), 0);
}
