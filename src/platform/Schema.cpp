#include "platform/Schema.h"

#include "common/RecordPunti.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace quendra::schema {

namespace {

using K = FieldKind;

std::vector<Field> pazientiFields()
{
    std::vector<Field> f = {
        {"ID", K::Counter},
        // the patient card
        {"cognome", K::Text},
        {"Nome", K::Text},
        {"IndirIZZO", K::Text},
        {"Telefono", K::Text},
        {"Data di nascita", K::Date},
        {"Data RX", K::Date},
        {"Data tracciato", K::Date},
        {"Operatore", K::Text},
        {"Maschile", K::YesNo},
        {"Femminile", K::YesNo},
        {"imm1", K::Picture},
        {"foto3", K::Picture},
        // the radiograph and its calibration
        {"TeleRX", K::Picture},
        {"FileName", K::Text},
        {"Taratura", K::Number},
    };
    // the landmark record: x then y of the 30 landmarks, then of the constructed points, under
    // the field names the landmark record itself knows
    static const std::vector<QByteArray> landmarkFields = [] {
        std::vector<QByteArray> names;
        for (int x = RecordPunti::N; x <= RecordPunti::TMJ; ++x) {
            if (x > RecordPunti::OCLP && x < RecordPunti::CF)
                continue;
            names.push_back(RecordPunti::fieldName(x).toLatin1());
            names.push_back(RecordPunti::fieldName(RecordPunti::yOf(x)).toLatin1());
        }
        return names;
    }();
    for (const QByteArray& name : landmarkFields)
        f.push_back({name.constData(), K::Number});
    for (const char* flag : {"Ipermax", "Ipomax", "Normomax", "ipermand", "ipomand", "normomand",
                             "prima", "seconda", "terza", "BL1_2", "BL1_3"})
        f.push_back({flag, K::YesNo});
    f.push_back({"Eta", K::Number});
    // the clinical examination record
    for (const char* yn :
         {"18",         "185",         "22",        "aden",      "ansia",        "asimm",
          "broussard",  "cbant",       "cbdx",      "cbsx",      "cleat",        "click",
          "compet",     "daapplteo",   "deglutat",  "del",       "devlineamed",  "Disg",
          "disloc",     "dolore",      "el2d",      "el2s",      "el3d",         "el3s",
          "estrdaeseg", "estreseg",    "fonesi",    "ganciocan", "ganprem",      "incoord",
          "inusoteo",   "ipermob",     "ipert",     "ipot",      "limitaz",      "macrod",
          "menarca",    "microd",      "postlingbass", "precont", "pregr",       "puberta",
          "respor",     "rxmanodarich", "rxmeseg",  "rxmrich",   "sospteo",      "teo",
          "tfdaatt",    "tfinatto",    "tfsost",    "ultimoper"})
        f.push_back({yn, K::YesNo});
    for (const char* t : {"clcandx", "clmoldx", "clmolsx", "collab", "igiene", "motiv",
                          "Diametro", "leeway", "occlabituale", "posizrip", "spee"})
        f.push_back({t, K::Text});
    for (const char* n : {"13 23", "16 26", "33 43", "36 46", "spdissup", "spnecsup", "spdisinf",
                          "spnecinf", "dissup", "disinf", "risrapptot", "risrappant"})
        f.push_back({n, K::Number});
    f.push_back({"labeltot", K::Text});
    f.push_back({"labelant", K::Text});
    for (const char* r : {"inf", "tipologia", "esitorxmano", "abitviz", "remember", "esanamngener",
                          "esanamnstom", "Piano di tratt", "Diario clinico", "conten", "conclus"})
        f.push_back({r, K::RichText});
    for (const char* p : {"Foto2", "Modgesso", "Disegno1", "Sovrapp"})
        f.push_back({p, K::Picture});
    // bound by the letterhead form and the personal tracing window
    f.push_back({"nomilunghi", K::YesNo});
    f.push_back({"screen", K::Text});
    f.push_back({"Punto1", K::Text});
    return f;
}

std::vector<Table> buildTables()
{
    std::vector<Table> t;
    t.push_back({"Pazienti", pazientiFields(), true});
    t.push_back({"Impost-Taratura",
                 {{"ID", K::Counter},
                  {"Taratura", K::Number},
                  {"Int1", K::Text},
                  {"Int2", K::Text},
                  {"Int3", K::Text},
                  {"Int4", K::Text},
                  {"Colore", K::Number}},
                 true});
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
    t.push_back({"Autori", {{"ID", K::Counter}, {"Nome", K::Text}}, true});
    // point store: the key is patient ID x 1000000 + point code, given by the writer
    t.push_back({"TuttiPunti", {{"ID", K::Counter}, {"X", K::Number}, {"Y", K::Number}}, false});
    return t;
}

// Columns compared without regard to case, as names are searched and found that way.
bool noCase(const QString& table, const QString& field)
{
    return (table == QLatin1String("Pazienti") &&
            (field == QLatin1String("cognome") || field == QLatin1String("Nome"))) ||
           (table == QLatin1String("Autori") && field == QLatin1String("Nome"));
}

bool exec(QSqlDatabase& db, const QString& sql, QString& error)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        error = q.lastError().text() + QStringLiteral(" [") + sql + QStringLiteral("]");
        return false;
    }
    return true;
}

bool insertRow(QSqlDatabase& db, const QString& table, const QStringList& fields,
               const QVariantList& values, QString& error)
{
    QStringList cols, marks;
    for (const QString& f : fields) {
        cols << Database::quoted(f);
        marks << QStringLiteral("?");
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(Database::quoted(table), cols.join(u','), marks.join(u',')));
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        error = q.lastError().text();
        return false;
    }
    return true;
}

// A coded landmark list item: name, nine blanks, code.
QString landmarkItem(const QString& name, int code)
{
    return name + QString(9, u' ') + QString::number(code);
}

struct LibraryRow {
    int code;
    const char* name;
    const char* description;
};

// The landmark library the database starts with. Codes 1 to 100 are the reserved ones other
// parts of the program refer to by number.
const std::vector<LibraryRow>& libraryRows()
{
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

bool seedMeasures(QSqlDatabase& db, QString& error)
{
    const QString excluded = QStringLiteral("EXCLUDED");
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
        {3, QStringLiteral("Xi"), constructed, landmarkItem(QStringLiteral("R1"), 79),
         landmarkItem(QStringLiteral("R2"), 80), landmarkItem(QStringLiteral("R3"), 81),
         landmarkItem(QStringLiteral("R4"), 82), landmarkItem(QStringLiteral("Xi"), 83),
         QStringLiteral("BLUE"), QStringLiteral("Xi"), QStringLiteral("0"), QStringLiteral("0"),
         QString(), QString(), QString(), QStringLiteral("0")},
        {4, QStringLiteral("ISII"), constructed, landmarkItem(QStringLiteral("IS"), 34),
         landmarkItem(QStringLiteral("II"), 35), excluded, excluded,
         landmarkItem(QStringLiteral("ISII"), 84), QStringLiteral("BLUE"),
         QStringLiteral("ISII"), QStringLiteral("0"), QStringLiteral("0"), QString(), QString(),
         QString(), QStringLiteral("0")},
    };
    for (const QVariantList& r : rows)
        if (!insertRow(db, QStringLiteral("Misure"), fields, r, error))
            return false;
    return true;
}

}  // namespace

const std::vector<Table>& tables()
{
    static const std::vector<Table> t = buildTables();
    return t;
}

QString declaredType(FieldKind kind)
{
    switch (kind) {
    case K::Counter: return QStringLiteral("INTEGER");
    case K::Text: return QStringLiteral("TEXT");
    case K::Date: return QStringLiteral("DATETEXT");
    case K::YesNo: return QStringLiteral("YESNOINT");
    case K::Number: return QStringLiteral("NUMBERTEXT");
    case K::Picture: return QStringLiteral("PICTUREBLOB");
    case K::RichText: return QStringLiteral("RICHTEXT");
    }
    return QStringLiteral("TEXT");
}

FieldKind kindFromDeclaredType(const QString& declared)
{
    const QString t = declared.trimmed().toUpper();
    if (t == QLatin1String("DATETEXT"))
        return K::Date;
    if (t == QLatin1String("YESNOINT"))
        return K::YesNo;
    if (t == QLatin1String("NUMBERTEXT"))
        return K::Number;
    if (t == QLatin1String("PICTUREBLOB") || t == QLatin1String("BLOB"))
        return K::Picture;
    if (t == QLatin1String("RICHTEXT"))
        return K::RichText;
    if (t == QLatin1String("INTEGER"))
        return K::Counter;
    return K::Text;
}

QStringList idFirstColumns()
{
    // text columns only: a numeric cell in the list is taken as a patient ID
    return {QStringLiteral("cognome"), QStringLiteral("Nome"), QStringLiteral("Operatore"),
            QStringLiteral("IndirIZZO")};
}

bool createVersion1(QSqlDatabase& db, QString& error)
{
    for (const Table& t : tables()) {
        const QString table = QString::fromUtf8(t.name);
        QStringList cols;
        for (const Field& f : t.fields) {
            const QString name = QString::fromUtf8(f.name);
            QString col = Database::quoted(name) + u' ' + declaredType(f.kind);
            if (name == QLatin1String("ID"))
                col += t.autoIncrement ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT")
                                       : QStringLiteral(" PRIMARY KEY");
            else if (f.kind == K::YesNo)
                col += QStringLiteral(" DEFAULT 0");
            if (noCase(table, name))
                col += QStringLiteral(" COLLATE NOCASE");
            cols << col;
        }
        if (!exec(db, QStringLiteral("CREATE TABLE %1 (%2)")
                          .arg(Database::quoted(table), cols.join(QStringLiteral(", "))),
                  error))
            return false;
    }
    // name searches and the list sorted on the surname
    if (!exec(db, QStringLiteral("CREATE INDEX \"PazientiCognome\" ON \"Pazienti\" (\"cognome\")"),
              error) ||
        !exec(db, QStringLiteral("CREATE INDEX \"PazientiNome\" ON \"Pazienti\" (\"Nome\")"), error))
        return false;
    // the reserved record is never deleted, whichever window tries
    if (!exec(db,
              QStringLiteral("CREATE TRIGGER \"PazientiReserved\" BEFORE DELETE ON \"Pazienti\" "
                             "WHEN OLD.\"ID\" = %1 BEGIN SELECT RAISE(ABORT, "
                             "'The reserved record cannot be deleted.'); END")
                  .arg(kReservedPatientId),
              error))
        return false;
    QStringList viewCols = {Database::quoted(QStringLiteral("ID"))};
    for (const QString& c : idFirstColumns())
        viewCols << Database::quoted(c);
    // no ORDER BY of its own: the table's key order comes with it, and a list that sorts it on
    // the surname can use the surname index
    if (!exec(db, QStringLiteral("CREATE VIEW \"IDFirst\" AS SELECT %1 FROM \"Pazienti\"")
                      .arg(viewCols.join(QStringLiteral(", "))),
              error))
        return false;

    // the single settings record
    if (!insertRow(db, QStringLiteral("Impost-Taratura"),
                   {QStringLiteral("ID"), QStringLiteral("Taratura"), QStringLiteral("Int1"),
                    QStringLiteral("Int2"), QStringLiteral("Int3"), QStringLiteral("Int4")},
                   {1, QStringLiteral("1.000"), QString(), QString(), QString(), QString()},
                   error))
        return false;
    // the reserved patient record, with the card's required fields filled
    if (!insertRow(db, QStringLiteral("Pazienti"),
                   {QStringLiteral("ID"), QStringLiteral("cognome"), QStringLiteral("Nome"),
                    QStringLiteral("Maschile"), QStringLiteral("Femminile"),
                    QStringLiteral("Data di nascita"), QStringLiteral("Data RX")},
                   {kReservedPatientId, QStringLiteral("Reserved"), QStringLiteral("Record"), 1, 0,
                    QStringLiteral("2000-01-01"), QStringLiteral("2000-01-01")},
                   error))
        return false;
    return seedLibrary(db, error) && seedMeasures(db, error);
}

std::vector<MigrationStep> builtInSteps()
{
    return {
        {1, QStringLiteral("tables, view and starting rows"), &createVersion1},
        // next: {2, QStringLiteral("..."), &someFunction},
    };
}

}  // namespace quendra::schema
