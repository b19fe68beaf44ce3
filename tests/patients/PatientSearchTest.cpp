// The patient search and the letterhead model, without windows.
#include <QSignalSpy>

#include "common/CodedItems.h"
#include "patients/core/Letterhead.h"
#include "patients/core/PatientList.h"
#include "patients/core/PatientSearch.h"
#include "platform/DbFixture.h"
#include "platform/LockHolder.h"

using namespace quendra;
using namespace quendra::patients;
using namespace quendra::test;

namespace {

// Adds patients straight through SQL and reduces a search outcome to its surnames, so each case
// compares as one list.
class SearchCoreTest : public DbTest {
protected:
    qint64 add(const QVariant& surname, const QVariant& name)
    {
        QSqlQuery q = sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\") VALUES (?, ?)"),
                          {surname, name});
        return q.lastInsertId().toLongLong();
    }
    static QStringList surnames(const SearchOutcome& o)
    {
        QStringList out;
        for (const SearchHit& h : o.hits)
            out << h.surname;
        return out;
    }
};

struct SearchCase {
    const char* what;
    NameField field;
    QString typed;
    // IDs grow in insertion order, so the expected surnames read in the order they were added.
    QStringList expected;  // surnames, in ID order
};

TEST_F(SearchCoreTest, MatchesAnywhereWithoutRegardToCaseOrAccentsAndTakesTypedTextLiterally)
{
    // The record with ID 1 gets an empty surname, so by the rule that such rows are never listed
    // it drops out of every expected list, the empty-text case included.
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"cognome\" = '' WHERE \"ID\" = 1"));
    add("Rossi", "Maria");
    add("Marino", "Luca");
    add("Bianchi", "Tamara");
    add("D'Amico", "Nicolò");
    add("Perché", "Élodie");
    add("100% Srl", "A_B");
    add("Star*", "[x]");
    add("Ñúñez", QVariant());
    add(QVariant(), "Maria");   // no surname: never listed
    add(QString(), "Mariano");  // empty surname: never listed
    // Each case searches one field only: "mar" among first names finds Maria (Rossi) and Tamara
    // (Bianchi), but not Marino, which is a surname. The wildcard cases take %, _, * and [ as
    // plain characters: "0%" finds "100% Srl", while "R%i" finds nothing, though as a LIKE pattern
    // it would match Rossi.
    const std::vector<SearchCase> cases = {
        {"surname prefix", NameField::Surname, "Ros", {"Rossi"}},
        {"surname inner", NameField::Surname, "ari", {"Marino"}},
        {"surname upper case", NameField::Surname, "BIANCHI", {"Bianchi"}},
        {"first name in any case", NameField::FirstName, "mar", {"Rossi", "Bianchi"}},
        {"accent typed, accent stored", NameField::FirstName, "NICOLÒ", {"D'Amico"}},
        {"no accent typed, accent stored", NameField::FirstName, "nicolo", {"D'Amico"}},
        {"accented capital", NameField::FirstName, "élo", {"Perché"}},
        {"accent typed, none stored", NameField::Surname, "rossì", {"Rossi"}},
        {"tilde", NameField::Surname, "NUNEZ", {"Ñúñez"}},
        {"apostrophe", NameField::Surname, "D'Amico", {"D'Amico"}},
        {"apostrophe alone", NameField::Surname, "'", {"D'Amico"}},
        {"percent is a letter", NameField::Surname, "0%", {"100% Srl"}},
        {"percent matches no run", NameField::Surname, "R%i", {}},
        {"underscore is a letter", NameField::FirstName, "a_b", {"100% Srl"}},
        {"underscore matches no letter", NameField::Surname, "R_ssi", {}},
        {"asterisk is a letter", NameField::Surname, "r*", {"Star*"}},
        {"asterisk matches no run", NameField::Surname, "R*i", {}},
        {"bracket is a letter", NameField::FirstName, "[x", {"Star*"}},
        {"no match", NameField::Surname, "zzz", {}},
        {"empty text: everyone with a surname", NameField::Surname, "",
         {"Rossi", "Marino", "Bianchi", "D'Amico", "Perché", "100% Srl", "Star*", "Ñúñez"}},
        {"first-name search still needs a surname", NameField::FirstName, "Maria", {"Rossi"}},
    };
    // Every case must succeed even when nothing matches, because an empty hit list counts as a
    // result and not as an error.
    for (const SearchCase& c : cases) {
        const SearchOutcome o = searchPatients(c.field, c.typed);
        EXPECT_TRUE(o.ok) << c.what << ": " << o.error.toStdString();
        EXPECT_EQ(surnames(o), c.expected) << c.what;
    }
}

// IDs from one digit to past 32 bits are stored directly; 9000000000 exceeds 4294967295, so it
// comes back correctly only as a 64-bit value.
TEST_F(SearchCoreTest, EntriesCarryTheirIdOfAnyLength)
{
    sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"ID\", \"cognome\", \"Nome\") VALUES (7, 'Sette', 'Anna')"));
    sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"ID\", \"cognome\", \"Nome\") VALUES (123456, 'Grande', NULL)"));
    sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"ID\", \"cognome\", \"Nome\") VALUES (9000000000, 'Enorme', 'Ugo')"));
    const SearchOutcome o = searchPatients(NameField::Surname, QString());
    ASSERT_TRUE(o.ok);
    const QStringList entries = o.entries();
    ASSERT_EQ(entries.size(), 4);  // with the reserved record
    // After "ID:" there are always six spaces and then the digits with no padding, so the entry
    // ends with the ID itself; a NULL first name shows as nothing between the comma and the
    // semicolon.
    EXPECT_EQ(entries[1], QStringLiteral("Sette,    Anna;     ID:      7"));
    EXPECT_EQ(entries[1].right(5), QStringLiteral("    7"));
    EXPECT_EQ(entries[2], QStringLiteral("Grande,    ;     ID:      123456"));
    // Hits and entries share indices, and codeFromEntry reads the ID back from the entry text
    // alone.
    EXPECT_EQ(o.hits[2].id, 123456);
    EXPECT_EQ(codeFromEntry(entries[2]), 123456);
    EXPECT_EQ(o.hits[3].id, 9000000000LL);
    EXPECT_EQ(codeFromEntry(entries[3]), 9000000000LL);
}

// Folding lowercases and drops accents, so "Ñúñez" becomes "nunez", but it leaves the apostrophe,
// %, _, * and [ as they are, which matches the literal cases above.
TEST_F(SearchCoreTest, FoldTakesOffCaseAndAccents)
{
    EXPECT_EQ(foldForMatch(QStringLiteral("NICOLÒ")), foldForMatch(QStringLiteral("nicolo")));
    EXPECT_EQ(foldForMatch(QStringLiteral("Ñúñez")), QStringLiteral("nunez"));
    EXPECT_EQ(foldForMatch(QStringLiteral("D'Amico %_*[")), QStringLiteral("d'amico %_*["));
}

// foldUtf8ForMatch works on raw UTF-8 bytes; each character is checked alone and between "Ab" and
// "Cd", so it must fold the same whether it stands at an edge or has bytes on both sides.
TEST_F(SearchCoreTest, TheShortRouteInsideSqliteFoldsAsTheFullOne)
{
    // every character of Latin-1 and Latin Extended-A, alone and inside a name
    for (char32_t u = 0x20; u < 0x180; ++u) {
        const QString c = QString::fromUcs4(&u, 1);
        for (const QString& text : {c, QStringLiteral("Ab") + c + QStringLiteral("Cd")})
            EXPECT_EQ(foldUtf8ForMatch(text.toUtf8()), foldForMatch(text).toUtf8()) << "U+" << std::hex << uint(u);
    }
    // Characters beyond Latin Extended-A, and the empty text, must fold the same way by both
    // routes too.
    for (const char* text : {"NICOLÒ", "Ñúñez", "Straße", "ÆØÅ", "Ελένη", "Łukasz", ""})
        EXPECT_EQ(foldUtf8ForMatch(QByteArray(text)), foldForMatch(QString::fromUtf8(text)).toUtf8()) << text;
}

TEST_F(SearchCoreTest, TheDataControlQueryGivesTheSameRows)
{
    add("D'Amico", "Nicolò");
    add("Rossi", "Maria");
    // searchQuery hands out SQL text and bound values; run on a bare connection, they must find
    // only D'Amico for "NICOLÒ", just as searchPatients does.
    const SearchQuery q = searchQuery(NameField::FirstName, QStringLiteral("NICOLÒ"));
    QSqlQuery rows(Database::open());
    ASSERT_TRUE(rows.prepare(q.sql));
    for (const QVariant& p : q.params)
        rows.addBindValue(p);
    ASSERT_TRUE(rows.exec()) << rows.lastError().text().toStdString();
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(QStringLiteral("cognome")).toString(), QStringLiteral("D'Amico"));
    EXPECT_FALSE(rows.next());
}

TEST_F(SearchCoreTest, TheMatchingSurvivesANewConnection)
{
    add("Rossi", "Maria");
    ASSERT_EQ(searchPatients(NameField::Surname, QStringLiteral("oss")).hits.size(), 1u);
    // After the connection is closed and opened again, "oss" must still find Rossi, so whatever
    // the matching needs is present on the new connection as well.
    Database::closeForTests();
    ASSERT_TRUE(Database::open().isOpen());
    const SearchOutcome o = searchPatients(NameField::Surname, QStringLiteral("oss"));
    EXPECT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.hits.size(), 1u);
}

TEST_F(SearchCoreTest, LandmarkSIsPlacedWhenItsXIsStored)
{
    const qint64 with = add("Con", "S");
    const qint64 without = add("Senza", "S");
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"S\" = '12.5' WHERE \"ID\" = ?"), {with});
    EXPECT_EQ(landmarkSPlaced(with), true);
    EXPECT_EQ(landmarkSPlaced(without), false);
    // landmarkSPlaced answers in three ways: true when column S holds a value, false when it does
    // not, and nullopt for an ID that has no row.
    EXPECT_EQ(landmarkSPlaced(999999), std::nullopt);
}

TEST_F(SearchCoreTest, ListSortsOnAnyColumnWithoutRegardToCaseAndOpensOnlyFromTheId)
{
    add("bianchi", "Zeno");
    add("Amati", "anna");
    add("Carli", "Bruno");
    PatientList list;
    // Column 1 holds the ID, column 2 the surname and column 3 the first name; the order ignores
    // case, so "bianchi" falls between "Amati" and "Carli".
    ASSERT_TRUE(list.sortOn(2, Qt::AscendingOrder));
    EXPECT_EQ(list.recordCount(), 4);
    EXPECT_EQ(list.columnCount(), 6);
    QStringList order;
    for (int r = 0; r < 4; ++r)
        order << list.cellText(r, 2);
    EXPECT_EQ(order, QStringList({"Amati", "bianchi", "Carli", "Reserved"}));
    ASSERT_TRUE(list.sortOn(3, Qt::DescendingOrder));
    order.clear();
    for (int r = 0; r < 4; ++r)
        order << list.cellText(r, 3);
    EXPECT_EQ(order, QStringList({"Zeno", "Record", "Bruno", "anna"}));
    // a number typed as a name opens nothing: only the ID column does
    EXPECT_EQ(list.idAt(0, PatientList::kIdColumn), list.cellText(0, 1).toLongLong());
    // idAt gives nothing for the surname column or for column 0, whatever their text holds.
    EXPECT_EQ(list.idAt(0, 2), std::nullopt);
    EXPECT_EQ(list.idAt(0, 0), std::nullopt);
    // Column 0 cannot be sorted on, so sortOn returns false.
    EXPECT_FALSE(list.sortOn(0, Qt::AscendingOrder));
}

// A long list keeps no read open while it waits to be scrolled; rows another program adds
// meanwhile before the part shown make the list be shown anew, never a row twice.
TEST_F(SearchCoreTest, ALongListScrolledAfterAnotherProgramAddedARowShowsEachPatientOnce)
{
    addPatients(300);
    PatientList list;
    ASSERT_TRUE(list.sortOn(2, Qt::AscendingOrder));
    // openReads counts the reads still open; sorting must leave none, so the write lock taken next
    // can be had.
    EXPECT_EQ(openReads(), 0);
    LockHolder other;
    ASSERT_TRUE(other.hold(Database::path(), LockHolder::Kind::Write));
    // "A0" sorts before every surname already read, which is the case where the rows already shown
    // would shift by one.
    ASSERT_TRUE(other.commit("INSERT INTO \"Pazienti\" (\"cognome\") VALUES ('A0');"));
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    QSignalSpy moved(&list, &QAbstractItemModel::layoutChanged);

    // scrolled to the end: the rows read afresh come as a change of layout, not a new list
    EXPECT_EQ(list.cellText(400, 2), QString());
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(moved.size(), 1);
    QStringList seen;
    for (int r = 0; r < list.rowCount(); ++r)
        seen << list.cellText(r, 2);
    EXPECT_EQ(seen.size(), 302);  // the hundreds, the reserved record and the one added
    // Counting distinct surnames against all rows catches a row read twice; the check relies on
    // every added surname being different.
    EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()).size(), seen.size());
    EXPECT_EQ(seen.first(), "A0");
    EXPECT_EQ(seen.last(), "Reserved");
    EXPECT_EQ(openReads(), 0);
}

class LetterheadTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Letterhead is one shared instance, and resetting it at each setup keeps lines from an
        // earlier test out of this one.
        Letterhead::instance().reset();
    }
};

TEST_F(LetterheadTest, LinesAndColourLiveInTheSettingsRecordAndLeaveTheCalibrationAlone)
{
    Letterhead& head = Letterhead::instance();
    // Before anything is set there are four empty lines and no colour number, and textColour
    // returns the fallback it is given.
    EXPECT_EQ(head.lines(), QStringList({"", "", "", ""}));
    EXPECT_EQ(head.colourNumber(), std::nullopt);
    EXPECT_EQ(head.textColour(Qt::blue), QColor(Qt::blue));
    // The calibration is set first, so the save can be shown to leave it unchanged.
    sql(QStringLiteral("UPDATE \"Impost-Taratura\" SET \"Taratura\" = '1.185'"));

    QSignalSpy spy(&head, &Letterhead::changed);
    head.setLine(1, QStringLiteral("Dr. Anna Neri"));
    head.setLine(4, QStringLiteral("Tel. 06 123'456"));
    head.setColourNumber(255);
    EXPECT_EQ(spy.count(), 3);
    head.setLine(1, QStringLiteral("Dr. Anna Neri"));  // unchanged: no signal
    // Repeating the same text, or giving a line outside 1 to 4, changes nothing, so the count of
    // changed signals stays at three.
    head.setLine(5, QStringLiteral("nowhere"));
    EXPECT_EQ(spy.count(), 3);
    ASSERT_TRUE(head.save());
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"Int1\" FROM \"Impost-Taratura\"")).toString(), "Dr. Anna Neri");
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"Int4\" FROM \"Impost-Taratura\"")).toString(), "Tel. 06 123'456");
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"Colore\" FROM \"Impost-Taratura\"")).toString(), "255");
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"Taratura\" FROM \"Impost-Taratura\"")).toString(), "1.185");
    // Once a number is stored, textColour ignores its fallback: 255 gives red.
    EXPECT_EQ(head.textColour(Qt::black), QColor(255, 0, 0));

    // a restart reads it back
    Database::closeForTests();
    ASSERT_TRUE(Database::open().isOpen());
    EXPECT_EQ(head.line(1), QStringLiteral("Dr. Anna Neri"));
    EXPECT_EQ(head.line(2), QString());
    EXPECT_EQ(head.colourNumber(), 255u);

    // reset forgets and says so; the record stays
    spy.clear();
    head.reset();
    EXPECT_EQ(spy.count(), 1);
    // After reset, line(4) shows the saved text again, so what reset forgets is read back from the
    // record.
    EXPECT_EQ(head.line(4), QStringLiteral("Tel. 06 123'456"));
}

// A lone half of a surrogate pair (pasted from a broken source) must not take the character after
// it with it: the line is stored as the card stores its fields, with the lone half replaced.
TEST_F(LetterheadTest, ALoneSurrogateKeepsTheCharacterAfterIt)
{
    Letterhead& head = Letterhead::instance();
    const QChar high(0xD83D), low(0xDE00);
    struct Case {
        QString typed;
        QString stored;
    } cases[] = {
        {QStringLiteral("Dr.") + high + QStringLiteral("X Neri"), QStringLiteral("Dr.\uFFFDX Neri")},
        {QStringLiteral("Via ") + low + QStringLiteral("Roma"), QStringLiteral("Via \uFFFDRoma")},
        {QStringLiteral("end") + high, QStringLiteral("end\uFFFD")},
        {QStringLiteral("pair ") + high + low + QStringLiteral("!"), QStringLiteral("pair ") + high + low + QStringLiteral("!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        head.setLine(2, c.typed);
        ASSERT_TRUE(head.save());
        EXPECT_EQ(scalar(QStringLiteral("SELECT \"Int2\" FROM \"Impost-Taratura\"")).toString(), c.stored);
        head.reset();
        EXPECT_EQ(head.line(2), c.stored);
    }
}

}  // namespace
