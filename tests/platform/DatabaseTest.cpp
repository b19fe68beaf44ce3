// The patient database as it is created on first start.
#include <QFileInfo>
#include <QSqlRecord>

#include "DbFixture.h"
#include "common/RecordPunti.h"
#include "platform/Schema.h"

namespace quendra::test {
namespace {

using K = FieldKind;

// One row of the expected layout: a table, the names of several of its fields, and the kind every
// one of those names must have. A table can appear in several rows, one per group of names.
struct Expected {
    const char* table;
    const char* fields;  // separated by '|'
    K kind;
};

// Every field the windows bind, by table and kind, as the record layout names them.
const Expected kExpected[] = {
    {"Pazienti", "ID", K::Counter},
    {"Pazienti", "cognome|Nome|IndirIZZO|Telefono|Operatore|FileName|screen|Punto1|labeltot|labelant",
     K::Text},
    {"Pazienti", "Data di nascita|Data RX|Data tracciato", K::Date},
    {"Pazienti", "Maschile|Femminile|nomilunghi", K::YesNo},
    {"Pazienti", "imm1|foto3|TeleRX|Foto2|Modgesso|Disegno1|Sovrapp", K::Picture},
    {"Pazienti", "Taratura|Eta|cfx|cfy|CCX|CCY|OCLAX|OCLAY|TmjX|TmjY", K::Number},
    {"Pazienti",
     "N|NY|EN|ENY|NM|NMY|SNA|SNAY|A|AY|LS|LSY|LI|LIY|B|BY|PM|PMY|PG|PGY|GN|GNY|ME|MEY|D|DY|GO|GOY|"
     "XI|XIY|BA|BAY|PC|PCY|DC|DCY|PO|POY|S|SY|PT|PTY|OR|ORY|SNP|SNPY|PGC|PGCY|AIS|AISY|IS|ISY|II|"
     "IIY|AII|AIIY|6S|6SY|OCLP|OCLPY",
     K::Number},
    {"Pazienti", "Ipermax|Ipomax|Normomax|ipermand|ipomand|normomand|prima|seconda|terza|BL1_2|BL1_3",
     K::YesNo},
    {"Pazienti",
     "18|185|22|aden|ansia|asimm|broussard|cbant|cbdx|cbsx|cleat|click|compet|daapplteo|deglutat|"
     "del|devlineamed|Disg|disloc|dolore|el2d|el2s|el3d|el3s|estrdaeseg|estreseg|fonesi|ganciocan|"
     "ganprem|incoord|inusoteo|ipermob|ipert|ipot|limitaz|macrod|menarca|microd|postlingbass|"
     "precont|pregr|puberta|respor|rxmanodarich|rxmeseg|rxmrich|sospteo|teo|tfdaatt|tfinatto|"
     "tfsost|ultimoper",
     K::YesNo},
    {"Pazienti", "clcandx|clmoldx|clmolsx|collab|igiene|motiv|Diametro|leeway|occlabituale|posizrip|spee",
     K::Text},
    {"Pazienti",
     "13 23|16 26|33 43|36 46|spdissup|spnecsup|spdisinf|spnecinf|dissup|disinf|risrapptot|risrappant",
     K::Number},
    {"Pazienti",
     "inf|tipologia|esitorxmano|abitviz|remember|esanamngener|esanamnstom|Piano di tratt|"
     "Diario clinico|conten|conclus",
     K::RichText},
    {"Impost-Taratura", "Taratura|Colore", K::Number},
    {"Impost-Taratura", "Int1|Int2|Int3|Int4", K::Text},
    {"Metodiche", "ID", K::Counter},
    {"Metodiche", "Nome|Descrizione", K::Text},
    {"Metodiche", "Immagine", K::Picture},
    {"Misure", "ID", K::Counter},
    {"Misure",
     "Dicitura|Function|Punto1|Punto2|Punto3|Punto4|PuntoCostruito|Spessore|Colore|ImpostTessaro|"
     "Valore normale|Scarto|Nella norma|Sopra la norma|Sotto la norma|Valore da",
     K::Text},
    {"Misure", "Moltiplicare|Dividere|Aggiungere|Sottrarre|Non tracciare|NTET1|NTET2|NTET3|NTET4|"
               "NTprimolato|NTsecondolato",
     K::YesNo},
    {"Autori", "Nome", K::Text},
    {"TuttiPunti", "ID", K::Counter},
    {"TuttiPunti", "X|Y", K::Number},
};

TEST_F(DbTest, NewDatabaseHoldsEveryBoundFieldWithItsKind)
{
    EXPECT_TRUE(QFileInfo::exists(Database::path()));
    EXPECT_TRUE(Database::path().endsWith(QLatin1String("/Quendra.db")));
    int checked = 0;
    for (const Expected& e : kExpected) {
        const QString table = QString::fromUtf8(e.table);
        // Splitting keeps spaces inside names, so "Data di nascita|Data RX|Data tracciato" gives
        // three names, and "13 23" stays one name.
        for (const QString& f : QString::fromUtf8(e.fields).split(u'|')) {
            // Labels any failure below with table.field, so a wrong entry among the 200-odd checks
            // can be found.
            SCOPED_TRACE(table.toStdString() + "." + f.toStdString());
            // canonicalField must return the name spelled exactly as listed, so the spellings
            // here, such as "IndirIZZO" and "cognome", are the stored spellings.
            EXPECT_EQ(Database::canonicalField(table, f), f);
            EXPECT_EQ(Database::fieldKind(table, f), e.kind);
            ++checked;
        }
    }
    // Fails if the rows yield 200 names or fewer, so a shortened or badly split list cannot pass
    // with fewer checks.
    EXPECT_GT(checked, 200);
    // every slot of the landmark record has its field
    for (int slot = 0; slot < RecordPunti::SlotCount; ++slot) {
        const QString f = RecordPunti::fieldName(slot);
        // Slots whose fieldName is empty are skipped; only the named slots must resolve to a field
        // of Pazienti.
        if (!f.isEmpty()) {
            EXPECT_FALSE(Database::canonicalField(QStringLiteral("Pazienti"), f).isEmpty()) << slot;
        }
    }
    // names are found without regard to case: the windows spell some of them two ways
    EXPECT_EQ(Database::canonicalField(QStringLiteral("Pazienti"), QStringLiteral("Cognome")),
              QStringLiteral("cognome"));
    // The lookup ignores case but answers with the stored spelling: "Foto3" resolves to "foto3".
    EXPECT_EQ(Database::canonicalField(QStringLiteral("Pazienti"), QStringLiteral("Foto3")),
              QStringLiteral("foto3"));
    // An unknown name gives an empty string, the same result the slot check above tests against.
    EXPECT_TRUE(Database::canonicalField(QStringLiteral("Pazienti"), QStringLiteral("Nope")).isEmpty());
}

TEST_F(DbTest, StartingRows)
{
    // exactly one settings record, with the usual calibration factor in stored form
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Impost-Taratura\"")).toInt(), 1);
    // Compared as text, not as a number: the factor is stored with three decimals, "1.000".
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"Taratura\" FROM \"Impost-Taratura\"")).toString(),
              QStringLiteral("1.000"));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT \"Colore\" FROM \"Impost-Taratura\"")).isNull());

    // the reserved record with the card's required fields
    EXPECT_EQ(patientCount(), 1);
    for (const char* f : {"cognome", "Nome", "Data di nascita", "Data RX"})
        EXPECT_FALSE(stored(1, QString::fromUtf8(f)).toString().isEmpty()) << f;
    // At least one of the two flags must be set; the test does not require exactly one.
    EXPECT_TRUE(stored(1, QStringLiteral("Maschile")).toBool() ||
                stored(1, QStringLiteral("Femminile")).toBool());
    // The date is stored as ISO text, "2000-01-01".
    EXPECT_EQ(stored(1, QStringLiteral("Data RX")).toString(), QStringLiteral("2000-01-01"));

    // the landmark library holds every code the built-in landmarks are copied under, the
    // points of the formulations and the two constructed landmarks
    for (int code : {3, 28, 61, 11, 1, 41, 20, 5, 14, 7, 16, 18, 6, 15, 56, 22, 17, 8, 2, 71, 9, 12,
                     21, 37, 34, 35, 36, 77, 38, 10, 50, 79, 80, 81, 82, 83, 84})
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Metodiche\" WHERE \"ID\" = ?"), {code})
                      .toInt(),
                  1)
            << code;
    // Code 83 is named "Xi", the same name and code as the constructed landmark "Xi         83"
    // checked below.
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"Nome\" FROM \"Metodiche\" WHERE \"ID\" = 83")).toString(),
              QStringLiteral("Xi"));
    // a landmark the user adds gets a code above the reserved range
    sql(QStringLiteral("INSERT INTO \"Metodiche\" (\"Nome\") VALUES ('Mine')"));
    // The new row takes ID 101 although the highest code listed above is 84. Automatic codes
    // therefore start above the reserved range.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(\"ID\") FROM \"Metodiche\"")).toInt(), 101);

    // the measures that select the four built-in formulations; measure 1 exists
    struct M {
        const char* kind;
        const char* selector;
        const char* built;
    };
    // Each entry gives a Function, the ImpostTessaro value that selects it, and the expected
    // PuntoCostruito. Formulations build no landmark, so that value is empty. Constructed
    // landmarks hold the name, padded with spaces, followed by the library code: 83 or 84.
    for (const M& m : {M{"TESSARO FORMULATION", "ANB", ""},
                       M{"TESSARO FORMULATION", "Overjet scheletrico", ""},
                       M{"CONSTRUCTED LANDMARK", "Xi", "Xi         83"},
                       M{"CONSTRUCTED LANDMARK", "ISII", "ISII         84"}}) {
        QSqlQuery q = sql(QStringLiteral("SELECT \"PuntoCostruito\" FROM \"Misure\" WHERE \"Function\" = ? "
                                         "AND \"ImpostTessaro\" = ?"),
                          {QString::fromUtf8(m.kind), QString::fromUtf8(m.selector)});
        // Only the first matching row is read; with none, the test stops here, before value(0) is
        // read.
        ASSERT_TRUE(q.next()) << m.selector;
        EXPECT_EQ(q.value(0).toString(), QString::fromUtf8(m.built));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Misure\" WHERE \"ID\" = 1")).toInt(), 1);
    // The point store and the authors table both start empty.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"TuttiPunti\"")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Autori\"")).toInt(), 0);
}

// IDFirst is not every Text column: Telefono is a Text field of Pazienti, yet it is absent. ID
// must come first, and every other column must have the Text kind.
TEST_F(DbTest, ViewIdFirstHoldsTheIdAndTextColumnsOnly)
{
    EXPECT_TRUE(Database::isView(QStringLiteral("IDFirst")));
    const QStringList cols = Database::columns(QStringLiteral("IDFirst"));
    ASSERT_FALSE(cols.isEmpty());
    EXPECT_EQ(cols.first(), QStringLiteral("ID"));
    EXPECT_FALSE(cols.contains(QStringLiteral("Telefono"), Qt::CaseInsensitive));
    EXPECT_TRUE(cols.contains(QStringLiteral("cognome")));
    EXPECT_TRUE(cols.contains(QStringLiteral("Nome")));
    for (const QString& c : cols.mid(1))
        EXPECT_EQ(Database::fieldKind(QStringLiteral("Pazienti"), c), FieldKind::Text) << c.toStdString();
    addPatients(3);
    // Four rows: the reserved record plus the three added, one row per patient.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"IDFirst\"")).toInt(), 4);
}

TEST_F(DbTest, OpenIsIdempotentAndKeepsTheSchemaVersion)
{
    // Two calls return the same connection name, so open reuses the connection it made first.
    EXPECT_EQ(Database::open().connectionName(), Database::open().connectionName());
    // The file's user_version must equal the program's schemaVersion.
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA user_version")).toInt(), Database::schemaVersion());
    // a second start on the same file creates nothing twice
    addPatients(2);
    // The file is closed and opened again. The count of 3 is the reserved record plus the 2 added,
    // and there is still one settings row, so the creation steps did not run a second time.
    Database::closeForTests();
    ASSERT_TRUE(Database::open().isOpen());
    EXPECT_EQ(patientCount(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Impost-Taratura\"")).toInt(), 1);
}

TEST_F(DbTest, MigrationStepAddedLaterRunsOnceOnAnExistingFile)
{
    // the steps are the program's, not the file's: take them away again however the test ends,
    // so the files of later tests (and of a repeated run) never get them
    struct DropSteps {
        // Runs at scope exit even when an ASSERT below returns early. It closes the file first,
        // then removes both steps.
        ~DropSteps()
        {
            Database::closeForTests();
            Database::removeMigrationStep(QStringLiteral("test step"));
            Database::removeMigrationStep(QStringLiteral("late step"));
        }
    } dropSteps;
    addPatients(1);
    Database::closeForTests();
    // Static so the captureless lambda can count its runs. It is reset here, since a static keeps
    // its value across repeated runs of the test.
    static int runs;
    runs = 0;
    // A step is a number, a name and a function. The function reports failure by returning false
    // with err filled from the query's error.
    Database::addMigrationStep({900, QStringLiteral("test step"), [](QSqlDatabase& db, QString& err) {
                                    ++runs;
                                    QSqlQuery q(db);
                                    if (!q.exec(QStringLiteral(
                                            "ALTER TABLE \"Pazienti\" ADD COLUMN \"Prova\" NUMBERTEXT"))) {
                                        err = q.lastError().text();
                                        return false;
                                    }
                                    return true;
                                }});
    // Opening the existing file runs the step, because the file is below version 900. If it fails,
    // lastOpenError carries the reason.
    ASSERT_TRUE(Database::open().isOpen()) << Database::lastOpenError().toStdString();
    EXPECT_EQ(runs, 1);
    // The file's version is raised to the step's number, and the step is recorded in SchemaSteps
    // by name with that version.
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA user_version")).toInt(), 900);
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"Version\" FROM \"SchemaSteps\" WHERE \"Name\" = 'test step'"))
                  .toInt(),
              900);
    EXPECT_EQ(Database::fieldKind(QStringLiteral("Pazienti"), QStringLiteral("prova")), FieldKind::Number);
    Database::closeForTests();
    ASSERT_TRUE(Database::open().isOpen());
    // Reopening runs nothing again, and the data is kept: 2 is the reserved record plus one added
    // patient.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(patientCount(), 2);

    // a step that arrives with a lower number than the file's version still runs, once
    Database::closeForTests();
    static int lateRuns;
    lateRuns = 0;
    // Numbered 5, below the file's 900. It still runs exactly once across the two opens that
    // follow, and user_version stays 900 rather than dropping to 5.
    Database::addMigrationStep({5, QStringLiteral("late step"), [](QSqlDatabase&, QString&) {
                                    ++lateRuns;
                                    return true;
                                }});
    ASSERT_TRUE(Database::open().isOpen());
    Database::closeForTests();
    ASSERT_TRUE(Database::open().isOpen());
    EXPECT_EQ(lateRuns, 1);
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA user_version")).toInt(), 900);
}

TEST_F(DbTest, KeysAreSixtyFourBitAndNeverReused)
{
    // a point-store key of a large patient ID lies far above 32 bits
    const qint64 key = 40000LL * 1000000LL + 12;
    sql(QStringLiteral("INSERT INTO \"TuttiPunti\" (\"ID\", \"X\", \"Y\") VALUES (?, '1.5', '2.5')"), {key});
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"ID\" FROM \"TuttiPunti\" WHERE \"ID\" = ?"), {key}).toLongLong(),
              key);
    // a patient ID above 16 bits, and the next one after it
    sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"ID\", \"cognome\") VALUES (70000, 'Big')"));
    const qint64 next = addPatients(1).front();
    EXPECT_EQ(next, 70001);
    // Deletes both 70000 and 70001. The next ID is still 70002, so freed IDs are not handed out
    // again.
    sql(QStringLiteral("DELETE FROM \"Pazienti\" WHERE \"ID\" >= 70000"));
    EXPECT_EQ(addPatients(1).front(), 70002);
}

TEST_F(DbTest, TheReservedRecordCannotBeDeleted)
{
    QSqlQuery q(Database::open());
    // The DELETE itself fails on the reserved record, and the patient count stays at 1.
    EXPECT_FALSE(q.exec(QStringLiteral("DELETE FROM \"Pazienti\" WHERE \"ID\" = 1")));
    EXPECT_EQ(patientCount(), 1);
}

}  // namespace
}  // namespace quendra::test
