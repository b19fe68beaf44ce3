// The tables each subsystem brings: a new file gets all of them once, a file made when one step
// created every table is left as it is.
#include "patients/core/PatientTables.h"
#include "personal/core/PersonalTables.h"
#include "platform/DbFixture.h"

namespace quendra::test {
namespace {

class SubsystemTablesTest : public DbTest {};

TEST_F(SubsystemTablesTest, ANewFileHasEveryTableWithItsStartingRows)
{
    // Each query is paired with the value it must return on a freshly made file, covering starting
    // rows, the 'Metodiche' sequence, indexes and the recorded schema steps.
    const struct {
        const char* sql;
        qint64 expected;
    } cases[] = {
        {"SELECT COUNT(*) FROM \"Pazienti\" WHERE \"ID\" = 1 AND \"cognome\" = 'Reserved'", 1},
        {"SELECT COUNT(*) FROM \"IDFirst\"", 1},
        {"SELECT COUNT(*) FROM \"Impost-Taratura\" WHERE \"Taratura\" = '1.000'", 1},
        {"SELECT COUNT(*) FROM \"Metodiche\"", 37},
        {"SELECT seq FROM sqlite_sequence WHERE name = 'Metodiche'", 100},
        {"SELECT COUNT(*) FROM \"Misure\"", 4},
        {"SELECT COUNT(*) FROM \"Autori\"", 0},
        {"SELECT COUNT(*) FROM \"TuttiPunti\"", 0},
        {"SELECT COUNT(*) FROM sqlite_master WHERE name IN ('PazientiCognome', 'PazientiNome', "
         "'PazientiReserved')", 3},
        {"SELECT COUNT(*) FROM \"SchemaSteps\" WHERE \"Name\" IN ('tables, view and starting rows', "
         "'landmark library, measures, authors and point store')", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scalar(QString::fromUtf8(c.sql)).toLongLong(), c.expected) << c.sql;

    // names are found without regard to case
    sql(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES ('Anna')"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Autori\" WHERE \"Nome\" = 'ANNA'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Pazienti\" WHERE \"cognome\" = 'RESERVED'")).toInt(), 1);
    // the reserved record stays
    QSqlQuery q(Database::open());
    // The delete of record 1 must fail, so a new file refuses to lose its reserved record.
    EXPECT_FALSE(q.exec(QStringLiteral("DELETE FROM \"Pazienti\" WHERE \"ID\" = 1")));
}

TEST_F(SubsystemTablesTest, PersonalTablesAlreadyThereAreLeftAsTheyAre)
{
    // The personal tables are changed first (one author added, one measure removed), so that
    // running createPersonalTables again can be seen to leave existing tables alone.
    sql(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES ('Kept')"));
    sql(QStringLiteral("DELETE FROM \"Misure\" WHERE \"ID\" = 4"));
    QSqlDatabase db = Database::open();
    QString error;
    ASSERT_TRUE(personal::createPersonalTables(db, error)) << error.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Metodiche\"")).toInt(), 37);
    // Three rows remain in "Misure": the removed starting row is not put back.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Misure\"")).toInt(), 3);  // not seeded again
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"Nome\" FROM \"Autori\"")).toString(), QStringLiteral("Kept"));
}

}  // namespace
}  // namespace quendra::test
