// The record cursor under the data control, without widgets: positions, the two ways of walking
// a source, and writes.
#include <QStringList>
#include <gtest/gtest.h>

#include "DbFixture.h"
#include "platform/RecordCursor.h"

namespace quendra::test {
namespace {

using P = RecordCursor::Position;

const char* name(P p)
{
    switch (p) {
    case P::Empty: return "Empty";
    case P::BeforeFirst: return "BeforeFirst";
    case P::OnRecord: return "OnRecord";
    case P::AfterLast: return "AfterLast";
    case P::Deleted: return "Deleted";
    case P::NewRecord: return "NewRecord";
    case P::OffRecord: return "OffRecord";
    }
    return "?";
}

class RecordCursorTest : public DbTest {
protected:
    // What a step leaves: where the cursor stands and what its ends say.
    struct Expect {
        P position;
        qint64 index;
        bool bof, eof;
        qint64 key;  // bookmark; 0: none
    };
    static void check(const RecordCursor& c, const Expect& e, const std::string& step)
    {
        EXPECT_STREQ(name(c.position()), name(e.position)) << step;
        EXPECT_EQ(c.index(), e.index) << step;
        EXPECT_EQ(c.isBof(), e.bof) << step;
        EXPECT_EQ(c.isEof(), e.eof) << step;
        EXPECT_EQ(c.bookmark().toLongLong(), e.key) << step;
        EXPECT_EQ(c.hasCurrent(), e.position == P::OnRecord) << step;
    }
};

TEST_F(RecordCursorTest, GettersNeitherOpenNorMove)
{
    addPatients(2);
    RecordCursor c;
    c.setTable(QStringLiteral("Pazienti"));
    EXPECT_FALSE(c.isOpen());
    EXPECT_EQ(c.count(), 0);
    EXPECT_TRUE(c.isBof());
    EXPECT_TRUE(c.isEof());
    EXPECT_FALSE(c.bookmark().isValid());
    EXPECT_FALSE(c.value(QStringLiteral("ID")).isValid());
    EXPECT_TRUE(c.columns().isEmpty());
    EXPECT_FALSE(c.isOpen());  // still closed after every getter

    ASSERT_TRUE(c.open());
    const qint64 at = c.index();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.count(), 3);
        EXPECT_FALSE(c.isEof());
        EXPECT_EQ(c.bookmark().toLongLong(), 1);
    }
    EXPECT_EQ(c.index(), at);
}

// Each step of the walks below, with what it leaves.
TEST_F(RecordCursorTest, MovesSeeksDeletesAndNewRecordsLeaveOneClearPosition)
{
    const auto ids = addPatients(3);  // keys: 1 (reserved), ids[0..2]
    enum class Op { Open, To, Back, Nowhere, Seek, Remove, New, CancelNew, WriteNew };
    const struct {
        Op op;
        qint64 arg;
        Expect after;
    } steps[] = {
        {Op::Open, 0, {P::OnRecord, 0, false, false, 1}},
        {Op::To, 3, {P::OnRecord, 3, false, false, ids[2]}},
        {Op::To, 4, {P::AfterLast, 4, false, true, 0}},
        {Op::To, -1, {P::BeforeFirst, -1, true, false, 0}},
        {Op::Nowhere, 1, {P::AfterLast, 4, false, true, 0}},
        {Op::Seek, 999, {P::AfterLast, 4, false, true, 0}},
        {Op::Seek, ids[1], {P::OnRecord, 2, false, false, ids[1]}},
        {Op::Remove, 0, {P::Deleted, 2, false, false, 0}},      // index 2 now holds ids[2]
        {Op::New, 0, {P::NewRecord, 2, false, false, 0}},
        {Op::CancelNew, 0, {P::Deleted, 2, false, false, 0}},  // back in the hole
        {Op::To, 2, {P::OnRecord, 2, false, false, ids[2]}},
        {Op::Remove, 0, {P::Deleted, 2, false, true, 0}},      // the last one: nothing follows
        {Op::Back, 1, {P::OnRecord, 1, false, false, ids[0]}},
        {Op::New, 0, {P::NewRecord, 1, false, false, 0}},
        {Op::CancelNew, 0, {P::OnRecord, 1, false, false, ids[0]}},  // the record it came from
        {Op::New, 0, {P::NewRecord, 1, false, false, 0}},
        {Op::WriteNew, 0, {P::OffRecord, 1, false, false, 0}},  // written; moves count from 1
    };
    RecordCursor c;
    c.setTable(QStringLiteral("Pazienti"));
    int n = 0;
    for (const auto& s : steps) {
        const std::string step = "step " + std::to_string(n++);
        switch (s.op) {
        case Op::Open: ASSERT_TRUE(c.open()) << step; break;
        case Op::To: c.moveTo(s.arg, +1); break;
        case Op::Back: c.moveTo(s.arg, -1); break;
        case Op::Nowhere: c.moveNowhere(s.arg != 0); break;
        case Op::Seek: c.seekKey(s.arg); break;
        case Op::Remove: ASSERT_TRUE(c.remove()) << step; break;
        case Op::New: c.beginNew(); break;
        case Op::CancelNew: c.cancelNew(); break;
        case Op::WriteNew:
            ASSERT_TRUE(c.write({QStringLiteral("cognome")}, {QStringLiteral("New")})) << step;
            break;
        }
        check(c, s.after, step);
    }
    EXPECT_EQ(c.count(), 3);  // 1, ids[0] and the new one
    EXPECT_EQ(stored(c.lastModified().toLongLong(), QStringLiteral("cognome")).toString(),
              QStringLiteral("New"));
}

TEST_F(RecordCursorTest, AnEmptySourceIsAtBothEndsUntilARecordIsWritten)
{
    RecordCursor c;
    c.setTable(QStringLiteral("TuttiPunti"));
    ASSERT_TRUE(c.open());
    check(c, {P::Empty, 0, true, true, 0}, "opened");
    c.beginNew();
    check(c, {P::NewRecord, 0, false, false, 0}, "new");
    EXPECT_FALSE(c.predictId());  // the writer gives this table's keys
    c.setPending(QStringLiteral("ID"), 7000012);
    c.setPending(QStringLiteral("X"), QStringLiteral("10.5"));
    ASSERT_TRUE(c.write({QStringLiteral("ID"), QStringLiteral("X")}, {7000012, QStringLiteral("10.5")}));
    check(c, {P::AfterLast, 1, false, true, 0}, "written");
    EXPECT_EQ(c.lastModified().toLongLong(), 7000012);
    EXPECT_TRUE(c.pending().isEmpty());
    // an untouched new record writes nothing
    c.beginNew();
    ASSERT_TRUE(c.write({}, {}));
    EXPECT_EQ(c.count(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"TuttiPunti\"")).toInt(), 1);
}

// The keyset sees what other windows did: rows they added are found by a seek, rows they
// deleted are skipped in the direction of the move.
TEST_F(RecordCursorTest, TheKeysetFollowsRowsOthersAddedOrDeleted)
{
    const auto ids = addPatients(3);
    RecordCursor c;
    c.setTable(QStringLiteral("Pazienti"));
    ASSERT_TRUE(c.open());
    sql(QStringLiteral("DELETE FROM \"Pazienti\" WHERE \"ID\" = ?"), {ids[1]});
    const qint64 added = addPatients(1, QStringLiteral("Q")).front();

    EXPECT_TRUE(c.moveTo(2, +1));
    EXPECT_EQ(c.bookmark().toLongLong(), ids[2]);
    EXPECT_EQ(c.index(), 2);
    EXPECT_EQ(c.count(), 3);  // the deleted key is gone, the added one not yet known
    sql(QStringLiteral("DELETE FROM \"Pazienti\" WHERE \"ID\" = ?"), {ids[2]});
    EXPECT_TRUE(c.moveTo(2, -1));
    EXPECT_EQ(c.bookmark().toLongLong(), ids[0]);

    EXPECT_EQ(c.seekKey(added), RecordCursor::Seek::Found);
    EXPECT_EQ(c.bookmark().toLongLong(), added);
    EXPECT_EQ(c.value(QStringLiteral("cognome")).toString(), QStringLiteral("Q1"));
    EXPECT_EQ(c.count(), 3);
    EXPECT_FALSE(c.noMatch());
    EXPECT_EQ(c.seekKey(std::nullopt), RecordCursor::Seek::NotFound);
    EXPECT_TRUE(c.noMatch());
}

TEST_F(RecordCursorTest, ARowCacheWalksAQueryReadOnly)
{
    addPatients(3);
    RecordCursor c;
    c.setQuery(QStringLiteral("SELECT \"ID\", \"cognome\", \"Data RX\" FROM \"Pazienti\" "
                              "WHERE \"cognome\" LIKE ? ORDER BY \"cognome\" DESC"),
               {QStringLiteral("P%")}, QStringLiteral("Pazienti"));
    EXPECT_TRUE(c.isReadOnly());
    ASSERT_TRUE(c.open());
    EXPECT_EQ(c.count(), 3);  // counted before the rows are read
    EXPECT_EQ(c.value(QStringLiteral("cognome")).toString(), QStringLiteral("P3"));
    EXPECT_EQ(c.resolveField(QStringLiteral("COGNOME")), QStringLiteral("cognome"));
    EXPECT_EQ(c.fieldKind(QStringLiteral("Data RX")), FieldKind::Date);  // from the kinds table
    EXPECT_EQ(c.fieldKind(QStringLiteral("id")), FieldKind::Counter);

    EXPECT_TRUE(c.findRow(QStringLiteral("cognome"), QStringLiteral("p1")));
    EXPECT_EQ(c.index(), 2);
    EXPECT_FALSE(c.findRow(QStringLiteral("cognome"), QStringLiteral("zz")));
    EXPECT_EQ(c.index(), 2);  // no match: no move
    EXPECT_FALSE(c.moveTo(3, +1));
    EXPECT_EQ(c.position(), P::AfterLast);
    EXPECT_TRUE(c.isEof());
    c.beginNew();
    EXPECT_FALSE(c.predictId());  // read-only: no counter
}

TEST_F(RecordCursorTest, WritesOnlyTheGivenFieldsAndReportsFailures)
{
    const auto ids = addPatients(2);
    QList<int> sunk;
    RecordCursor c;
    c.setErrorSink([&](int n, const QString&) { sunk << n; });
    c.setTable(QStringLiteral("TuttiPunti"));
    ASSERT_TRUE(c.open());
    c.beginNew();
    ASSERT_TRUE(c.write({QStringLiteral("ID"), QStringLiteral("X")}, {5, QStringLiteral("1.5")}));
    c.beginNew();
    EXPECT_FALSE(c.write({QStringLiteral("ID"), QStringLiteral("X")}, {5, QStringLiteral("2.5")}));
    EXPECT_EQ(c.lastError().number, DataError::DuplicateKey);
    EXPECT_EQ(c.position(), P::NewRecord);  // the record stays for another try
    EXPECT_EQ(sunk, QList<int>{DataError::DuplicateKey});

    RecordCursor p;
    p.setTable(QStringLiteral("Pazienti"));
    ASSERT_TRUE(p.open());
    ASSERT_EQ(p.seekKey(ids[0]), RecordCursor::Seek::Found);
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Nome\" = 'Other' WHERE \"ID\" = ?"), {ids[0]});
    ASSERT_TRUE(p.write({QStringLiteral("cognome")}, {QStringLiteral("Mine")}));
    EXPECT_EQ(stored(ids[0], QStringLiteral("Nome")).toString(), QStringLiteral("Other"));
    EXPECT_EQ(stored(ids[0], QStringLiteral("cognome")).toString(), QStringLiteral("Mine"));
    EXPECT_EQ(p.value(QStringLiteral("Nome")).toString(), QStringLiteral("N1"));  // as read
    EXPECT_EQ(p.reread(), RecordCursor::Read::Found);
    EXPECT_EQ(p.value(QStringLiteral("Nome")).toString(), QStringLiteral("Other"));
    sql(QStringLiteral("DELETE FROM \"Pazienti\" WHERE \"ID\" = ?"), {ids[0]});
    EXPECT_FALSE(p.write({QStringLiteral("cognome")}, {QStringLiteral("Gone")}));
    EXPECT_EQ(p.lastError().number, DataError::WriteFailed);

    RecordCursor none;
    none.setTable(QStringLiteral("NoSuchTable"));
    EXPECT_FALSE(none.open());
    EXPECT_EQ(none.lastError().number, DataError::CannotOpen);
    EXPECT_FALSE(none.isOpen());
}


// A note of pictures is tens of megabytes: a cursor reads the rich-text and picture columns only
// when asked for them, once while it stands on the record, and lets them go when told.
TEST_F(RecordCursorTest, LargeColumnsAreReadOnlyWhenAskedFor)
{
    const auto ids = addPatients(2);
    const QString note = QStringLiteral("Diario clinico");
    const QString rx = QStringLiteral("TeleRX");
    const QByteArray picture("\x89PNG\r\n\x1a\n\0bytes", 13);
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Diario clinico\" = 'first', \"TeleRX\" = ? WHERE \"ID\" = ?"),
        {picture, ids[0]});
    RecordCursor c;
    c.setTable(QStringLiteral("Pazienti"));
    ASSERT_TRUE(c.open());
    ASSERT_EQ(c.fieldKind(note), FieldKind::RichText);
    ASSERT_EQ(c.fieldKind(rx), FieldKind::Picture);
    ASSERT_EQ(c.seekKey(ids[0]), RecordCursor::Seek::Found);
    ASSERT_TRUE(c.moveTo(c.index() + 1, +1));
    ASSERT_EQ(c.seekKey(ids[0]), RecordCursor::Seek::Found);
    EXPECT_EQ(c.value(QStringLiteral("cognome")).toString(), QStringLiteral("P1"));
    EXPECT_EQ(c.largeValuesRead(), 0) << "moves and small fields read no note nor picture";

    // changed by another window after the move: the note is read when asked, the surname was
    // read with the move
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Diario clinico\" = 'second', \"cognome\" = 'Q' WHERE \"ID\" = ?"),
        {ids[0]});
    EXPECT_EQ(c.value(note).toString(), QStringLiteral("second"));
    EXPECT_EQ(c.value(QStringLiteral("cognome")).toString(), QStringLiteral("P1"));
    EXPECT_EQ(c.largeValuesRead(), 1);
    EXPECT_EQ(c.value(note).toString(), QStringLiteral("second"));
    EXPECT_EQ(c.value(rx).toByteArray(), picture);
    EXPECT_EQ(c.largeValuesRead(), 2) << "a value asked for twice is read once";

    c.releaseLargeValues();
    EXPECT_EQ(c.value(rx).toByteArray(), picture);
    EXPECT_EQ(c.largeValuesRead(), 3) << "let go, it is read again";
    EXPECT_TRUE(c.value(QStringLiteral("Piano di tratt")).isNull());  // a large NULL stays NULL
    EXPECT_EQ(c.largeValuesRead(), 4);

    // a new record holds nothing to read; a row deleted meanwhile gives no value and its large
    // fields are not written from what was shown in their place
    c.beginNew();
    EXPECT_FALSE(c.value(note).isValid());
    c.cancelNew();
    ASSERT_EQ(c.seekKey(ids[1]), RecordCursor::Seek::Found);
    const qint64 reads = c.largeValuesRead();
    sql(QStringLiteral("DELETE FROM \"Pazienti\" WHERE \"ID\" = ?"), {ids[1]});
    EXPECT_FALSE(c.value(note).isValid());
    EXPECT_EQ(c.largeValuesRead(), reads + 1);
    EXPECT_FALSE(c.write({note}, {QStringLiteral("typed over nothing")}));
    EXPECT_EQ(c.lastError().number, DataError::WriteFailed);
}

// A note is read as the bytes stored in the row the cursor stands on, whatever the file: straight
// from SQLite where the key is the row's own number and the file's text UTF-8, by a query
// otherwise (a table made elsewhere whose rows are not numbered by their key, a file whose text
// is UTF-16), and by a query for a value that is no text (a number).
TEST_F(RecordCursorTest, ANoteIsReadAsTheBytesOfItsOwnRow)
{
    const QString words = QStringLiteral("Controllo: l\u2019arcata \u00e8 espansa \u2013 ok");
    // the patients' table as this program makes it, a note of words beyond ASCII and a number
    const auto ids = addPatients(2);
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Diario clinico\" = ? WHERE \"ID\" = ?"), {words, ids[0]});
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Diario clinico\" = 42 WHERE \"ID\" = ?"), {ids[1]});
    {
        RecordCursor c;
        c.setTable(QStringLiteral("Pazienti"));
        ASSERT_TRUE(c.open());
        ASSERT_EQ(c.seekKey(ids[0]), RecordCursor::Seek::Found);
        EXPECT_EQ(c.storedValue(QStringLiteral("Diario clinico")).toByteArray(), words.toUtf8());
        ASSERT_EQ(c.seekKey(ids[1]), RecordCursor::Seek::Found);
        EXPECT_EQ(c.storedValue(QStringLiteral("Diario clinico")).toByteArray(), QByteArray("42"));
    }

    // tables made elsewhere, their rows inserted so that SQLite numbers them apart from their key
    for (const char* keyDeclared : {"\"ID\" INTEGER", "\"ID\" TEXT PRIMARY KEY"}) {
        SCOPED_TRACE(keyDeclared);
        sql(QStringLiteral("DROP TABLE IF EXISTS \"Foreign\""));
        sql(QStringLiteral("CREATE TABLE \"Foreign\" (%1, \"Note\" RICHTEXT)").arg(QLatin1String(keyDeclared)));
        sql(QStringLiteral("INSERT INTO \"Foreign\" (\"ID\", \"Note\") VALUES (2, 'second'), (1, ?)"), {words});
        RecordCursor c;
        c.setTable(QStringLiteral("Foreign"));
        ASSERT_TRUE(c.open());
        ASSERT_EQ(c.fieldKind(QStringLiteral("Note")), FieldKind::RichText);
        ASSERT_EQ(c.seekKey(1), RecordCursor::Seek::Found);
        EXPECT_EQ(c.storedValue(QStringLiteral("Note")).toByteArray(), words.toUtf8());
        ASSERT_EQ(c.seekKey(2), RecordCursor::Seek::Found);
        EXPECT_EQ(c.storedValue(QStringLiteral("Note")).toByteArray(), QByteArray("second"));
    }
}

TEST_F(RecordCursorTest, ANoteOfAFileWhoseTextIsUtf16IsReadAndWrittenAsItsWords)
{
    Database::closeForTests();
    useFreshDataFolder();
    {
        // (made before the program ever opens it: SQLite fixes a file's text encoding at its first table)
        QSqlDatabase made = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("utf16"));
        made.setDatabaseName(Database::path());
        ASSERT_TRUE(made.open());
        QSqlQuery q(made);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA encoding = 'UTF-16le'")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE \"Other\" (\"x\")")));
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA encoding")) && q.next());
        ASSERT_EQ(q.value(0).toString(), QStringLiteral("UTF-16le"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("utf16"));
    ASSERT_TRUE(Database::open().isOpen()) << Database::lastOpenError().toStdString();
    const QString words = QStringLiteral("arcata \u00e8 espansa \u2013 ok");
    const auto ids = addPatients(1);
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Diario clinico\" = ? WHERE \"ID\" = ?"), {words, ids[0]});
    RecordCursor c;
    c.setTable(QStringLiteral("Pazienti"));
    ASSERT_TRUE(c.open());
    ASSERT_EQ(c.seekKey(ids[0]), RecordCursor::Seek::Found);
    const QVariant stored = c.storedValue(QStringLiteral("Diario clinico"));
    EXPECT_EQ(stored.typeId(), QMetaType::QByteArray);
    EXPECT_EQ(stored.toByteArray(), words.toUtf8());
    // and a note written as its UTF-8 bytes is stored as its words
    const QString typed = words + QStringLiteral(" \u2014 ricontrollo");
    ASSERT_TRUE(c.write({QStringLiteral("Diario clinico")}, {typed.toUtf8()}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"Diario clinico\" FROM \"Pazienti\" WHERE \"ID\" = ?"), {ids[0]})
                  .toString(),
              typed);
}

}  // namespace
}  // namespace quendra::test
