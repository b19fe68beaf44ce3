/*
 * Creates the personal analyses' four tables when the database lacks them, and fills two of them
 * on creation: the landmark library Metodiche with its reserved codes, and Misure with four
 * starting measures. createPersonalTables walks the table list in order, skips any table already
 * present and seeds only a table it has just created, so running it again adds nothing.
 * personalTablesStep hands that function to the migrations as step 1.
 */
#include "personal/core/PersonalTables.h"

#include <QStringList>
#include <QVariant>
#include <vector>

#include "common/CodedItems.h"
#include "personal/core/PersonalData.h"
#include "platform/Schema.h"

namespace quendra::personal {

namespace {

using K = FieldKind;
using schema::insertRow;
using schema::exec;

// Each table is a name, its columns with their kinds and a trailing flag, all handed to
// schema::createTable. The Misure columns are the ones readMeasure reads by name, so a column
// renamed here would read as empty there. In TuttiPunti, patient 7 and point code 83 give the key
// 7000083.
std::vector<schema::Table> buildTables()
{
    std::vector<schema::Table> t;
    t.push_back({"Metodiche",
                 {{"ID", K::Counter},
                  {"Nome", K::Text},
                  {"Descrizione", K::Text},
                  {"Immagine", K::Picture}},
                 true});
    t.push_back({"Misure",
                 {{"ID", K::Counter},
                  {"Dicitura", K::Text},
                  {"Function", K::Text},
                  {"Punto1", K::Text},
                  {"Punto2", K::Text},
                  {"Punto3", K::Text},
                  {"Punto4", K::Text},
                  {"PuntoCostruito", K::Text},
                  {"Spessore", K::Text},
                  {"Colore", K::Text},
                  {"ImpostTessaro", K::Text},
                  {"Valore normale", K::Text},
                  {"Scarto", K::Text},
                  {"Nella norma", K::Text},
                  {"Sopra la norma", K::Text},
                  {"Sotto la norma", K::Text},
                  {"Moltiplicare", K::YesNo},
                  {"Dividere", K::YesNo},
                  {"Aggiungere", K::YesNo},
                  {"Sottrarre", K::YesNo},
                  {"Valore da", K::Text},
                  {"Non tracciare", K::YesNo},
                  {"NTET1", K::YesNo},
                  {"NTET2", K::YesNo},
                  {"NTET3", K::YesNo},
                  {"NTET4", K::YesNo},
                  {"NTprimolato", K::YesNo},
                  {"NTsecondolato", K::YesNo}},
                 true});
    t.push_back({"Autori", {{"ID", K::Counter}, {"Nome", K::Text, true}}, true});
    // point store: the key is patient ID x 1000000 + point code, given by the writer
    t.push_back({"TuttiPunti", {{"ID", K::Counter}, {"X", K::Number}, {"Y", K::Number}}, false});
    return t;
}

// One library landmark: code becomes the row's ID, name its Nome and description its Descrizione.
struct LibraryRow {
    int code;
    const char* name;
    const char* description;
};

// The landmark library the database starts with. Codes 1 to 100 are the reserved ones other
// parts of the program refer to by number.
const std::vector<LibraryRow>& libraryRows()
{
    // Built once on the first call and kept for the program's life; the codes have gaps, and every
    // one lies within the reserved range 1 to 100.
    static const std::vector<LibraryRow> rows = {
        {1, "A", "Most posterior point of the labial surface of the maxilla between the anterior "
                 "nasal spine and the dental alveolus."},
        {2, "S", "Centre of the pituitary fossa."},
        {3, "N", "Most anterior point of the nasofrontal suture."},
        {5, "B", "Most posterior point of the anterior surface of the symphysis outline of the "
                 "mandible."},
        {6, "D", "Geometric centre of the symphysis."},
        {7, "PG", "Most anterior point of the symphysis."},
        {8, "PO", "Most superior point of the external auditory meatus."},
        {9, "OR", "Lowest point of the outer border of the orbit."},
        {10, "TMJ", "Posterior-superior point of the condyle."},
        {11, "SNA", "Anterior tip of the nasal spine."},
        {12, "SNP", "Most posterior point of the maxilla in the sagittal plane."},
        {14, "PM", "Point of the anterior border of the symphysis where the curvature turns from "
                   "concave to convex."},
        {15, "GO", "Centre of the gonial curvature."},
        {16, "GN", "Most anterior-inferior point of the bony chin."},
        {17, "DC", "Centre of the condyle on the line BA-N."},
        {18, "ME", "Lowest point of the symphysis outline."},
        {20, "LI", "Most anterior point of the lower lip."},
        {21, "PGC", "Most anterior point of the soft-tissue chin."},
        {22, "PC", "Point where the occipital bone and the posterior border of the ramus cross."},
        {28, "EN", "Most anterior point of the nose."},
        {34, "IS", "Tip of the crown of the most anterior upper incisor."},
        {35, "II", "Tip of the crown of the most anterior lower incisor."},
        {36, "AII", "Apex of the most anterior lower central incisor."},
        {37, "AIS", "Apex of the most anterior upper central incisor."},
        {38, "OCLP", "Midpoint between the upper and lower first molars (posterior occlusal "
                     "point)."},
        {41, "LS", "Most anterior point of the upper lip."},
        {50, "OJ", "Reference point of the skeletal overjet on the anterior contour of the "
                   "maxillary alveolus."},
        {56, "BA", "Most inferior-posterior point of the occipital bone on the anterior margin of "
                   "the foramen magnum."},
        {61, "NM", "Centre of the lower border of the wing of the nose."},
        {71, "PT", "Superior-posterior point of the outline of the pterygo-maxillary fissure."},
        {77, "6S", "Most posterior point of the upper first molar."},
        {79, "R1", "Deepest point of the anterior border of the ramus."},
        {80, "R2", "Point of the posterior border of the ramus opposite R1."},
        {81, "R3", "Deepest point of the sigmoid notch."},
        {82, "R4", "Point of the lower border of the ramus below R3."},
        {83, "Xi", "Centre of the ramus, constructed from R1, R2, R3 and R4."},
        {84, "ISII", "Constructed point: x of the upper incisor tip, y of the lower incisor tip."},
    };
    return rows;
}

// Inserts each landmark with its code as an explicit ID, stopping at the first failed insert with
// `error` set. SQLite's sequence for Metodiche then holds the largest code inserted, 84; setting
// it to 100 gives the first landmark the user adds the ID 101.
bool seedLibrary(QSqlDatabase& db, QString& error)
{
    for (const LibraryRow& r : libraryRows()) {
        if (!insertRow(db, QStringLiteral("Metodiche"),
                       {QStringLiteral("ID"), QStringLiteral("Nome"), QStringLiteral("Descrizione")},
                       {r.code, QString::fromUtf8(r.name), QString::fromUtf8(r.description)},
                       error))
            return false;
    }
    // landmarks the user adds get codes above the reserved range
    return exec(db, QStringLiteral("UPDATE sqlite_sequence SET seq = 100 WHERE name = 'Metodiche'"),
                error);
}

// Inserts the four starting measures with explicit IDs 1 to 4; ID 1, ANB, is kProtectedMeasureId.
// Columns left out of `fields` (Spessore and every Yes/No flag) get whatever default the table
// gives them.
bool seedMeasures(QSqlDatabase& db, QString& error)
{
    const QString excluded = kExcludedPoint;
    // Sixteen names, matched by position to the sixteen values of each row below.
    const QStringList fields = {
        QStringLiteral("ID"),           QStringLiteral("Dicitura"),
        QStringLiteral("Function"),     QStringLiteral("Punto1"),
        QStringLiteral("Punto2"),       QStringLiteral("Punto3"),
        QStringLiteral("Punto4"),       QStringLiteral("PuntoCostruito"),
        QStringLiteral("Colore"),       QStringLiteral("ImpostTessaro"),
        QStringLiteral("Valore normale"), QStringLiteral("Scarto"),
        QStringLiteral("Nella norma"),  QStringLiteral("Sopra la norma"),
        QStringLiteral("Sotto la norma"), QStringLiteral("Valore da")};
    const QString formulation = QStringLiteral("TESSARO FORMULATION");
    const QString constructed = QStringLiteral("CONSTRUCTED LANDMARK");
    // The two formulations use none of their four points (all EXCLUDED) and name their built-in
    // formulation in ImpostTessaro. The two constructed landmarks list their sources and the
    // landmark they build: Xi (83) from R1 to R4, and ISII (84) from IS and II with the last two
    // slots excluded.
    const std::vector<QVariantList> rows = {
        {1, QStringLiteral("ANB"), formulation, excluded, excluded, excluded, excluded, QString(),
         QStringLiteral("RED"), QStringLiteral("ANB"), QStringLiteral("2"), QStringLiteral("2"),
         QStringLiteral("Skeletal class I"), QStringLiteral("Skeletal class II"),
         QStringLiteral("Skeletal class III"), QStringLiteral("0")},
        {2, QStringLiteral("Overjet scheletrico"), formulation, excluded, excluded, excluded,
         excluded, QString(), QStringLiteral("RED"), QStringLiteral("Overjet scheletrico"),
         QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("Normal skeletal overjet"),
         QStringLiteral("Increased skeletal overjet"), QStringLiteral("Reduced skeletal overjet"),
         QStringLiteral("0")},
        {3, QStringLiteral("Xi"), constructed, landmarkEntry(QStringLiteral("R1"), 79),
         landmarkEntry(QStringLiteral("R2"), 80), landmarkEntry(QStringLiteral("R3"), 81),
         landmarkEntry(QStringLiteral("R4"), 82), landmarkEntry(QStringLiteral("Xi"), 83),
         QStringLiteral("BLUE"), QStringLiteral("Xi"), QStringLiteral("0"), QStringLiteral("0"),
         QString(), QString(), QString(), QStringLiteral("0")},
        {4, QStringLiteral("ISII"), constructed, landmarkEntry(QStringLiteral("IS"), 34),
         landmarkEntry(QStringLiteral("II"), 35), excluded, excluded,
         landmarkEntry(QStringLiteral("ISII"), 84), QStringLiteral("BLUE"),
         QStringLiteral("ISII"), QStringLiteral("0"), QStringLiteral("0"), QString(), QString(),
         QString(), QStringLiteral("0")},
    };
    for (const QVariantList& r : rows)
        if (!insertRow(db, QStringLiteral("Misure"), fields, r, error))
            return false;
    return true;
}

}  // namespace

// Returns false at the first table that cannot be created or seeded, with `error` as the failing
// call set it.
bool createPersonalTables(QSqlDatabase& db, QString& error)
{
    for (const schema::Table& t : buildTables()) {
        const QString name = QString::fromUtf8(t.name);
        // A table already present is neither altered nor seeded again, so a library the user has
        // edited keeps its rows.
        if (schema::tableExists(db, name))
            continue;
        if (!schema::createTable(db, t, error))
            return false;
        // Seeding follows creation directly, so the library and the measures are filled only in
        // the run that made their table.
        if (name == QLatin1String("Metodiche") && !seedLibrary(db, error))
            return false;
        if (name == QLatin1String("Misure") && !seedMeasures(db, error))
            return false;
    }
    return true;
}

MigrationStep personalTablesStep()
{
    // Numbered with the patients' tables: both belong to the file's first shape.
    return MigrationStep{1, QStringLiteral("landmark library, measures, authors and point store"),
                         &createPersonalTables};
}

}  // namespace quendra::personal
