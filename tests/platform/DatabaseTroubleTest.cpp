// The patient database when something else is wrong: another program holding a lock, a file of
// a later schema, a damaged file, keys and texts at the edges of what can be stored.
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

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

}  // namespace

class DatabaseTroubleTest : public DbTest {};

TEST_F(DatabaseTroubleTest, LocksOfAnotherProgramGiveAMessageInSecondsAndTheTypedPatientIsSavedAfterwards)
{
    const qint64 first = addPatients(2).front();
    for (LockHolder::Kind kind : {LockHolder::Kind::Write, LockHolder::Kind::Readers}) {
        SCOPED_TRACE(kind == LockHolder::Kind::Write ? "write lock" : "lock that blocks readers");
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
            // reading fails with one message, and no row is taken for deleted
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
    EXPECT_LT(clock.elapsed(), kMessageWithinMs);
    EXPECT_EQ(a.errors.size() + b.errors.size() + c.errors.size(), 1);
    EXPECT_EQ(a.lastErrorText(), platform::texts::DataLocked);
    EXPECT_EQ(c.data.lastError().description, platform::texts::DataLocked);

    other.release();
    QTest::qWait(Database::retryPauseMs + 100);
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
    sql(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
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
