// The personal analyses' data without a window: the tables a new file starts with, the codes in
// list entries, the point-store keys, the point store itself and the landmark library's users.
#include <QSqlQuery>
#include <limits>
#include <optional>

#include "common/NumberText.h"
#include "personal/core/LandmarkLibrary.h"
#include "personal/core/PersonalData.h"
#include "personal/core/PointStore.h"
#include "platform/DbFixture.h"

namespace quendra::test {
namespace {

using namespace quendra::personal;

// Fixture over the database DbTest opens. Its static helpers read and write the tables straight
// through SQL, so the tests can check PersonalData and PointStore against what the tables really
// hold rather than through the code under test.
class PersonalDataTest : public DbTest {
protected:
    // Inserts a landmark by name only, so the database chooses the ID. The returned lastInsertId
    // is that code, which the first test uses to follow how new codes are handed out.
    static qint64 addLandmark(const QString& name)
    {
        return sql(QStringLiteral("INSERT INTO \"Metodiche\" (\"Nome\") VALUES (?)"), {name})
            .lastInsertId()
            .toLongLong();
    }
    // Counts TuttiPunti rows under a condition pasted into the query as written. The default "1"
    // is always true, so with no arguments it counts the whole table across every patient.
    static qint64 rowCount(const QString& where = QStringLiteral("1"), const QVariantList& params = {})
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM \"TuttiPunti\" WHERE ") + where, params).toLongLong();
    }
    // Writes a point row directly, with its key built by hand as patient × 1000000 + code; patient
    // 7 and code 12 give 7000012. It goes around pointStoreKey, so nothing here checks that the
    // code lies in 0..999999 or that the patient's block fits.
    static void addRow(qint64 patient, qint64 code, const QString& x, const QString& y)
    {
        sql(QStringLiteral("INSERT INTO \"TuttiPunti\" (\"ID\", \"X\", \"Y\") VALUES (?, ?, ?)"),
            {patient * 1000000 + code, x, y});
    }
};

// The codes the built-in landmarks are copied under, all in the reserved range.
const qint64 kBuiltInCodes[] = {3, 28, 61, 11, 1, 41, 20, 5, 14, 7, 16, 18, 6, 15, 56,
                                22, 17, 8, 2, 71, 9, 12, 21, 37, 34, 35, 36, 77, 38, 10};

// Checks the tables a new file starts with. Each built-in code appears exactly once, the seeded
// IDs end at 84, and landmarks added by name get 101, 102 and then 103.
TEST_F(PersonalDataTest, ANewFileHasTheReservedLandmarksAndTheNextLandmarkGets101)
{
    for (qint64 code : kBuiltInCodes)
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Metodiche\" WHERE \"ID\" = ?"), {code}).toInt(), 1)
            << code;
    // The largest seeded ID is 84, yet the next insert gets 101. New codes therefore start past
    // the reserved range and not at MAX + 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(\"ID\") FROM \"Metodiche\"")).toLongLong(), 84);
    EXPECT_EQ(addLandmark(QStringLiteral("Mine")), 101);
    EXPECT_EQ(addLandmark(QStringLiteral("Second")), 102);
    // a code once given is never given again
    sql(QStringLiteral("DELETE FROM \"Metodiche\" WHERE \"ID\" = 102"));
    // 103 and not 102, although 102 was the highest row when it was deleted: removing the top row
    // does not wind the counter back.
    EXPECT_EQ(addLandmark(QStringLiteral("Third")), 103);
}

// pointCodeOf takes the code from the digits at the end of an entry, whatever builds the entry. An
// entry without trailing digits, including the excluded word and the empty string, gives 0.
TEST_F(PersonalDataTest, CodesAreReadFromEveryDigitAnEntryEndsWith)
{
    const struct {
        QString entry;
        qint64 code;
    } cases[] = {
        {QStringLiteral("N         3"), 3},
        {landmarkEntry(QStringLiteral("R1"), 79), 79},  // a name ending in a digit
        {landmarkEntry(QStringLiteral("Long"), 1234567890), 1234567890},  // ten digits, whole
        {methodEntry(QStringLiteral("SNA"), 123456), 123456},  // a six-digit measure ID, whole
        {measurePickerEntry(QStringLiteral("SNB"), 12), 12},
        {QStringLiteral("EXCLUDED"), 0},
        {QStringLiteral(" EXCLUDED "), 0},
        {QString(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pointCodeOf(c.entry), c.code) << c.entry.toStdString();
    // The method-list entry has one more blank before the number than the measure-picker entry, so
    // the two formats differ by one column for the same name and ID.
    EXPECT_EQ(methodEntry(QStringLiteral("SNA"), 7), QStringLiteral("SNA          7"));
    EXPECT_EQ(measurePickerEntry(QStringLiteral("SNA"), 7), QStringLiteral("SNA         7"));
    // The name "A 2" holds a digit of its own, yet the whole ID 123456 comes back. The name's 2
    // does not leak into the number.
    EXPECT_EQ(measureIdFromEntry(methodEntry(QStringLiteral("A 2"), 123456)), 123456);
    // With no trailing number the answer is no value rather than 0, unlike pointCodeOf, which
    // returns 0 for such text.
    EXPECT_FALSE(measureIdFromEntry(QStringLiteral("no number")).has_value());

    // "EXCLUDED" only as the whole word; a landmark named EN is an ordinary point
    EXPECT_TRUE(isExcludedPoint(QStringLiteral("  EXCLUDED")));
    // An entry named EN ends in its code 28, so it is an ordinary landmark. Only the bare word,
    // with blanks allowed around it, marks a point as excluded.
    EXPECT_FALSE(isExcludedPoint(landmarkEntry(QStringLiteral("EN"), 28)));
    // Case matters: the word in mixed case is not the marker.
    EXPECT_FALSE(isExcludedPoint(QStringLiteral("Excluded")));

    // both number readings: the plain one never fails, the locale one refuses what is no number
    EXPECT_EQ(readPlainNumber(QStringLiteral("        3")), 3.0);
    // readPlainNumber turns text that is no number into 0.0 instead of failing. That is why
    // parseNumber, which gives no value for the same text, is the one to use when "no number" must
    // be told apart from 0.
    EXPECT_EQ(readPlainNumber(QStringLiteral("EXCLUDED")), 0.0);
    EXPECT_FALSE(parseNumber(QStringLiteral("EXCLUDED"), QLocale::c()).has_value());
}

// The samples sit at the edges of two ranges. A code is reserved from 1 to 100 and unlocks its
// name from 50 to 500, so both hold for 50 to 100. Code 0 is in neither range.
TEST_F(PersonalDataTest, ProtectedCodes)
{
    const struct {
        qint64 code;
        bool reserved;
        bool unlocks;
    } cases[] = {{0, false, false},  {1, true, false},    {49, true, false},   {50, true, true},
                 {100, true, true},  {101, false, true},  {500, false, true},  {501, false, false},
                 {600, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(isReservedLandmarkCode(c.code), c.reserved) << c.code;
        EXPECT_EQ(unlocksLandmarkName(c.code), c.unlocks) << c.code;
    }
}

// Keys are patient × 1000000 + code in 64 bits, so patients past the 32-bit limits keep exact
// keys. Patient 4295 with code 101 gives 4295000101, above 4294967295.
TEST_F(PersonalDataTest, KeysOfLargePatientsAreExactAndFound)
{
    const struct {
        qint64 patient;
        qint64 code;
        qint64 key;
    } cases[] = {
        {7, 12, 7000012},
        {2147, 999999, 2147999999},
        {2148, 3, 2148000003},  // past the signed 32-bit range
        {4295, 101, 4295000101},  // past the unsigned one
        {9000000000LL, 5, 9000000000000005LL},
    };
    // One store serves every case and its rows pile up. find(c.key + 1) therefore also shows that
    // no earlier case left a row right after this key; 2147999999 + 1 = 2148000000 is absent even
    // though 2148000003 is stored.
    PointStore store;
    for (const auto& c : cases) {
        EXPECT_EQ(pointStoreKey(c.patient, c.code), c.key) << c.patient;
        // put reports failure by returning false. lastError holds the reason and is streamed, so a
        // failing case shows why.
        ASSERT_TRUE(store.put(c.key, QStringLiteral("1.5"), QStringLiteral("2.5"))) << store.lastError().toStdString();
        // The stored ID is read back through raw SQL, so it is compared as the table holds it,
        // independent of how PointStore reads it.
        EXPECT_EQ(scalar(QStringLiteral("SELECT \"ID\" FROM \"TuttiPunti\" WHERE \"ID\" = ?"), {c.key}).toLongLong(), c.key);
        const auto row = store.find(c.key);
        ASSERT_TRUE(row.has_value()) << c.patient;
        EXPECT_EQ(row->x, QStringLiteral("1.5"));
        EXPECT_FALSE(store.find(c.key + 1).has_value());
        // pointStoreKeyRange gives the patient's half-open block [first, end), and every key of
        // that patient must fall inside it.
        const auto range = pointStoreKeyRange(c.patient);
        ASSERT_TRUE(range.has_value());
        EXPECT_LE(range->first, c.key);
        EXPECT_LT(c.key, range->end);
    }
}

// No database is needed here. pointStoreKey and pointStoreKeyRange give no value for a patient
// whose million-key block would leave the 64-bit range, and pointStoreKey also gives none for a
// code outside 0..999999, so a wrapped or neighbouring key is never returned.
TEST(PointStoreKeyLimits, KeysAreMadeOnlyWhereTheWholeBlockFits)
{
    // worked by hand: INT64_MAX = 9223372036854775807, INT64_MIN = -9223372036854775808
    const qint64 kMax = std::numeric_limits<qint64>::max();
    const qint64 kMin = std::numeric_limits<qint64>::min();
    // 1000000 = 2^6 × 15625, so 2^58 × 1000000 = 2^64 × 15625, which vanishes modulo 2^64 and
    // leaves only 2 × 1000000 + code.
    const qint64 k2p58plus2 = (qint64(1) << 58) + 2;  // x 1000000 wraps to 2000000, patient 2's block
    const struct {
        qint64 patient;
        qint64 code;
        // key is the expected pointStoreKey and rangeFirst the expected start of the block.
        // nullopt means the call must refuse.
        std::optional<qint64> key;
        std::optional<qint64> rangeFirst;
    } cases[] = {
        {2, 5, 2000005, 2000000},
        {k2p58plus2, 5, std::nullopt, std::nullopt},
        {kMax, 0, std::nullopt, std::nullopt},
        {kMin, 0, std::nullopt, std::nullopt},
        {kMin + 1, 0, std::nullopt, std::nullopt},
        // the largest patient whose block (end 9223372036854000000) fits, and the one after it
        {9223372036853LL, 999999, 9223372036853999999LL, 9223372036853000000LL},
        {9223372036854LL, 0, std::nullopt, std::nullopt},
        // the smallest that fits (first key -9223372036854000000) and the one before it
        {-9223372036854LL, 7, -9223372036853999993LL, -9223372036854000000LL},
        {-9223372036855LL, 0, std::nullopt, std::nullopt},
        // a code outside the block would name the neighbour's row
        {2, 1000000, std::nullopt, 2000000},
        {2, -1, std::nullopt, 2000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.patient << " " << c.code);
        EXPECT_EQ(pointStoreKey(c.patient, c.code), c.key);
        const auto range = pointStoreKeyRange(c.patient);
        // The range exists exactly when pointStorePatientFits says the patient fits, so the two
        // functions agree on every sample. A code out of block refuses the key but still has a
        // range.
        ASSERT_EQ(range.has_value(), c.rangeFirst.has_value());
        EXPECT_EQ(pointStorePatientFits(c.patient), c.rangeFirst.has_value());
        if (range) {
            EXPECT_EQ(range->first, *c.rangeFirst);
            // end is always first + 1000000, so a block covers exactly the codes 0..999999 of one
            // patient.
            EXPECT_EQ(range->end, *c.rangeFirst + 1000000);
        }
    }
    // 9223372036853 × 1000000 + 1000000 = 9223372036854000000, below INT64_MAX
    // 9223372036854775807. One patient more would need 9223372036855000000, which is past it.
    EXPECT_EQ(kLargestPointStorePatient, 9223372036853LL);
    // -9223372036854 × 1000000 = -9223372036854000000, above INT64_MIN -9223372036854775808. The
    // block of -9223372036855 would start at -9223372036855000000, below it.
    EXPECT_EQ(kSmallestPointStorePatient, -9223372036854LL);
}

// Every PointStore operation refuses a patient whose block does not fit and leaves the same
// message from pointStorePatientRefused. Patient 2's three rows, which a wrapped key would reach,
// are untouched after each one.
TEST_F(PersonalDataTest, APatientWhoseKeysDoNotFitNeverReachesAnotherPatientsRows)
{
    // patient 2's points; patient 2^58 + 2 would share their keys if the product wrapped
    for (qint64 code : {2, 3, 83})
        addRow(2, code, QStringLiteral("1"), QStringLiteral("1"));
    // S, N and Xi name codes 2, 3 and 83, exactly the codes of patient 2's rows. Any wrap onto
    // patient 2's block would therefore find or delete something.
    const MeasurePointFields m{{landmarkEntry(QStringLiteral("S"), 2), landmarkEntry(QStringLiteral("N"), 3),
                                QStringLiteral("EXCLUDED"), QStringLiteral("EXCLUDED")},
                               landmarkEntry(QStringLiteral("Xi"), 83)};
    PointStore store;
    for (const qint64 patient : {(qint64(1) << 58) + 2, std::numeric_limits<qint64>::max(),
                                 std::numeric_limits<qint64>::min()}) {
        SCOPED_TRACE(patient);
        const QString refused = pointStorePatientRefused(patient);
        // Each operation fails in its own way (false, -1 or an empty list), and each leaves the
        // same refusal text in lastError.
        EXPECT_FALSE(store.deleteMeasurePoints(patient, m));
        EXPECT_EQ(store.lastError(), refused);
        EXPECT_EQ(store.deleteAllOfPatient(patient), -1);
        EXPECT_EQ(store.lastError(), refused);
        EXPECT_TRUE(store.rowsOfPatient(patient).empty());
        EXPECT_EQ(store.lastError(), refused);
        // Loading still returns slots, but none may be Placed. A wrapped key would have found
        // patient 2's rows for S and N.
        for (const PointSlot& slot : store.loadMeasurePoints(patient, m))
            EXPECT_NE(slot.state, PointState::Placed);
        EXPECT_EQ(rowCount(), 3);
    }
    // 288230376151711746 is 2^58 + 2, the first patient tried above. The message carries the ID
    // exactly as given.
    EXPECT_EQ(pointStorePatientRefused(288230376151711746LL),
              QStringLiteral("Patient ID 288230376151711746 is outside the range of the stored points: its points "
                             "cannot be read or written."));
    // the largest patient that fits keeps its own rows, next to nobody else's
    const qint64 largest = 9223372036853LL;
    // Code 999999, the last of the block, gives 9223372036853999999, the highest key any patient
    // that fits can have.
    addRow(largest, 999999, QStringLiteral("4"), QStringLiteral("5"));
    ASSERT_EQ(store.rowsOfPatient(largest).size(), 1u);
    // rowsOfPatient pairs each row's code, taken back out of the key, with its point.
    EXPECT_EQ(store.rowsOfPatient(largest)[0].first, 999999);
    // Deleting returns the number of rows removed, here 1, and patient 2's three rows remain.
    EXPECT_EQ(store.deleteAllOfPatient(largest), 1);
    EXPECT_EQ(rowCount(), 3);
}

// Single-row writes. insertIfAbsent reports through its out-parameter whether it added a row.
// update fails on a key with no row. remove succeeds whether or not the row exists.
TEST_F(PersonalDataTest, WritingRows)
{
    PointStore store;
    bool added = false;
    ASSERT_TRUE(store.insertIfAbsent(7000012, QStringLiteral("10.1234"), QStringLiteral("20.5"), &added));
    EXPECT_TRUE(added);
    // an existing row keeps its values
    ASSERT_TRUE(store.insertIfAbsent(7000012, QStringLiteral("99"), QStringLiteral("99"), &added));
    EXPECT_FALSE(added);
    // The second insertIfAbsent only set added to false; the values of the first insert are still
    // there.
    EXPECT_EQ(store.find(7000012)->x, QStringLiteral("10.1234"));
    EXPECT_TRUE(store.update(7000012, QStringLiteral("11"), QStringLiteral("21")));
    EXPECT_EQ(store.find(7000012)->y, QStringLiteral("21"));
    // update does not create a row: it returns false, and contains confirms nothing was added.
    EXPECT_FALSE(store.update(7000013, QStringLiteral("1"), QStringLiteral("1")));  // no such row
    EXPECT_FALSE(store.contains(7000013));
    EXPECT_TRUE(store.remove(7000012));
    EXPECT_TRUE(store.remove(7000012));  // nothing left to remove is no failure
    EXPECT_EQ(rowCount(), 0);
}

// loadMeasurePoints gives each of a measure's four entries a slot that is Placed, Missing or
// Excluded. An excluded third or fourth entry becomes Excluded, but excluded first and second
// entries are looked up as code 0, as a title's are.
TEST_F(PersonalDataTest, TheFourSlotsOfAMeasure)
{
    const QString excluded = QStringLiteral("EXCLUDED");
    const QString N = landmarkEntry(QStringLiteral("N"), 3);
    const QString S = landmarkEntry(QStringLiteral("S"), 2);
    const QString A = landmarkEntry(QStringLiteral("A"), 1);
    const QString EN = landmarkEntry(QStringLiteral("EN"), 28);
    using St = PointState;
    const struct {
        const char* what;
        MeasurePointFields measure;
        std::vector<qint64> codesStored;  // rows of patient 7
        std::array<St, 4> states;
    } cases[] = {
        {"an angle whose three points are placed", {{S, N, A, excluded}, {}}, {2, 3, 1},
         {St::Placed, St::Placed, St::Placed, St::Excluded}},
        {"a third point named EN is an ordinary point", {{S, N, EN, A}, {}}, {2, 3, 1},
         {St::Placed, St::Placed, St::Missing, St::Placed}},
        {"a patient without rows", {{S, N, A, excluded}, {}}, {},
         {St::Missing, St::Missing, St::Missing, St::Excluded}},
        {"a title: the first two are looked up under code 0", {{excluded, excluded, excluded, excluded}, {}}, {},
         {St::Missing, St::Missing, St::Excluded, St::Excluded}},
        {"a title with a row of code 0", {{excluded, excluded, excluded, excluded}, {}}, {0},
         {St::Placed, St::Placed, St::Excluded, St::Excluded}},
        {"blanks around the word", {{S, N, QStringLiteral(" EXCLUDED "), QStringLiteral("EXCLUDED  ")}, {}}, {2},
         {St::Placed, St::Missing, St::Excluded, St::Excluded}},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty table, so rows left by an earlier case cannot place a
        // point.
        sql(QStringLiteral("DELETE FROM \"TuttiPunti\""));
        for (qint64 code : c.codesStored)
            addRow(7, code, QStringLiteral("1%1.25").arg(code), QStringLiteral("2%1.5").arg(code));
        // The row of patient 8 under code 28 shows that patient 7's EN slot is Missing because of
        // the patient, not because of the name.
        addRow(8, 28, QStringLiteral("5"), QStringLiteral("5"));  // another patient's EN
        PointStore store;
        const auto loaded = store.loadMeasurePoints(7, c.measure);
        for (size_t n = 0; n < 4; ++n) {
            EXPECT_EQ(loaded[n].state, c.states[n]) << c.what << ", point " << n + 1;
            switch (loaded[n].state) {
            case St::Placed:
                EXPECT_EQ(loaded[n].xText(), QStringLiteral("1%1.25").arg(loaded[n].code)) << c.what;
                EXPECT_EQ(loaded[n].yText(), QStringLiteral("2%1.5").arg(loaded[n].code)) << c.what;
                // A placed slot's texts parse to a point. A missing slot below has neither texts
                // nor a point.
                ASSERT_TRUE(loaded[n].point().has_value()) << c.what;
                break;
            case St::Missing:
                EXPECT_TRUE(loaded[n].xText().isEmpty() && loaded[n].yText().isEmpty()) << c.what;
                EXPECT_FALSE(loaded[n].point().has_value()) << c.what;
                break;
            case St::Excluded:
                // An excluded slot shows seven backslashes as both its x and y text. The size
                // check pins the count whatever the escaping in the literal.
                EXPECT_EQ(loaded[n].xText(), QStringLiteral("\\\\\\\\\\\\\\")) << c.what;
                EXPECT_EQ(loaded[n].xText().size(), 7) << c.what;
                EXPECT_EQ(loaded[n].yText(), loaded[n].xText()) << c.what;
                break;
            }
        }
    }
}

// Deleting a measure's points removes only the rows that its named entries and its constructed
// point reach, and only for the given patient.
TEST_F(PersonalDataTest, DeletingTheNamedPointsOfAMeasure)
{
    // A row under code 0 is stored too. pointCodeOf reads the excluded entries as 0, yet that row
    // must survive.
    for (qint64 code : {1, 2, 3, 28, 83, 0})
        addRow(7, code, QStringLiteral("1"), QStringLiteral("1"));
    addRow(8, 2, QStringLiteral("1"), QStringLiteral("1"));
    PointStore store;
    MeasurePointFields m{{landmarkEntry(QStringLiteral("S"), 2), landmarkEntry(QStringLiteral("N"), 3),
                          QStringLiteral("EXCLUDED"), QStringLiteral("EXCLUDED")},
                         landmarkEntry(QStringLiteral("Xi"), 83)};
    ASSERT_TRUE(store.deleteMeasurePoints(7, m));
    // S, N and Xi are gone; an excluded third or fourth point touches no row (not code 0)
    std::vector<qint64> left;
    for (const auto& [code, p] : store.rowsOfPatient(7))
        left.push_back(code);
    // What remains, in ascending code order, is 0, 1 (A) and 28 (EN), none of which the measure
    // names.
    EXPECT_EQ(left, (std::vector<qint64>{0, 1, 28}));
    // Patient 8's row under code 2, the same code as S, stays.
    EXPECT_TRUE(store.contains(8000002));
}

// The bulk delete takes the whole block [2148000000, 2149000000) whatever the codes, including 0
// and 999999 at its two ends.
TEST_F(PersonalDataTest, DeleteAllTakesEveryRowOfThePatientAndNoOther)
{
    // codes no measure names (a built-in copy, a fixed code, the last code of the block) too
    for (qint64 code : {0, 2, 3, 50, 77, 101, 999999})
        addRow(2148, code, QStringLiteral("1"), QStringLiteral("1"));
    addRow(2147, 999999, QStringLiteral("1"), QStringLiteral("1"));  // neighbours on both sides
    addRow(2149, 0, QStringLiteral("1"), QStringLiteral("1"));
    // Patient 21480's key 21480000003 starts with the same digits as patient 2148's keys but lies
    // far above that block, so it must stay.
    addRow(21480, 3, QStringLiteral("1"), QStringLiteral("1"));
    addRow(7, 3, QStringLiteral("1"), QStringLiteral("1"));
    PointStore store;
    // Seven rows deleted, one for each code stored for patient 2148.
    EXPECT_EQ(store.deleteAllOfPatient(2148), 7);
    EXPECT_EQ(rowCount(QStringLiteral("\"ID\" >= ? AND \"ID\" < ?"), {2148000000LL, 2149000000LL}), 0);
    // Four rows remain: those of patients 2147, 2149, 21480 and 7.
    EXPECT_EQ(rowCount(), 4);
    EXPECT_TRUE(store.rowsOfPatient(2148).empty());
    EXPECT_EQ(store.rowsOfPatient(2147).size(), 1u);
    EXPECT_EQ(store.rowsOfPatient(2149).size(), 1u);
}

TEST_F(PersonalDataTest, TheMeasuresThatUseALandmark)
{
    // Measure 20 uses Mine (101) as its second point. The doubled quote in SQL is stored as a
    // single one, as the list below shows.
    sql(QStringLiteral("INSERT INTO \"Misure\" (\"ID\", \"Dicitura\", \"Function\", \"Punto1\", \"Punto2\", "
                       "\"Punto3\", \"Punto4\") VALUES (20, 'Mine''s angle', 'ANGLE', ?, ?, ?, 'EXCLUDED')"),
        {landmarkEntry(QStringLiteral("S"), 2), landmarkEntry(QStringLiteral("Mine"), 101),
         landmarkEntry(QStringLiteral("N"), 3)});
    // Measure 21 names 1101, whose digits end in 101, beside 101 itself. The count of two below
    // shows it is found once, through 101.
    sql(QStringLiteral("INSERT INTO \"Misure\" (\"ID\", \"Dicitura\", \"Function\", \"Punto1\", \"Punto2\", "
                       "\"Punto3\", \"Punto4\") VALUES (21, 'Far', 'DISTANCE', ?, ?, 'EXCLUDED', 'EXCLUDED')"),
        {landmarkEntry(QStringLiteral("Other"), 1101), landmarkEntry(QStringLiteral("Mine"), 101)});
    const auto users = measuresUsingLandmark(101);
    ASSERT_TRUE(users.has_value());
    ASSERT_EQ(users->size(), 2u);
    // The first user is measure 20. measureList writes each user as "name (ID n)", one per line.
    EXPECT_EQ(users->at(0).id, 20);
    EXPECT_EQ(measureList(*users), QStringLiteral("Mine's angle (ID 20)\nFar (ID 21)"));
    // a code that only ends like another is not it; the constructed point counts
    EXPECT_TRUE(measuresUsingLandmark(1)->empty());
    EXPECT_EQ(measuresUsingLandmark(83)->size(), 1u);  // the seeded Xi builds it
    EXPECT_TRUE(measuresUsingLandmark(999)->empty());
    // "EXCLUDED" is no use of code 0
    EXPECT_TRUE(measuresUsingLandmark(0)->empty());

    // landmarkEntries lists the library in the same padded format that landmarkEntry builds. Its
    // first entry is A with code 1.
    const auto entries = landmarkEntries();
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(entries->first(), QStringLiteral("A         1"));
}

}  // namespace
}  // namespace quendra::test
