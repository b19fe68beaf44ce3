#include "patients/core/PatientTables.h"

#include <QByteArray>
#include <QVariant>
#include <string_view>

#include "common/RecordPunti.h"

namespace quendra::patients {

namespace {

using K = FieldKind;

std::vector<schema::Field> buildPatientFields()
{
    std::vector<schema::Field> f = {
        {"ID", K::Counter},
        // the patient card; names are searched and found without regard to case
        {"cognome", K::Text, true},
        {"Nome", K::Text, true},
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
        // The lips are judged "Competent" or "Incompetent": a patient not yet examined is neither.
        f.push_back({yn, K::YesNo, false, std::string_view(yn) == "compet"});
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

}  // namespace

const std::vector<schema::Field>& patientFields()
{
    static const std::vector<schema::Field> f = buildPatientFields();
    return f;
}

QStringList idFirstColumns()
{
    // text columns only: a numeric cell in the list is taken as a patient ID
    return {QStringLiteral("cognome"), QStringLiteral("Nome"), QStringLiteral("Operatore"),
            QStringLiteral("IndirIZZO")};
}

bool createPatientTables(QSqlDatabase& db, QString& error)
{
    const schema::Table settings{"Impost-Taratura",
                                 {{"ID", K::Counter},
                                  {"Taratura", K::Number},
                                  {"Int1", K::Text},
                                  {"Int2", K::Text},
                                  {"Int3", K::Text},
                                  {"Int4", K::Text},
                                  {"Colore", K::Number}},
                                 true};
    if (!schema::createTable(db, {"Pazienti", patientFields(), true}, error) ||
        !schema::createTable(db, settings, error))
        return false;
    // name searches and the list sorted on the surname
    if (!schema::exec(db, QStringLiteral("CREATE INDEX \"PazientiCognome\" ON \"Pazienti\" (\"cognome\")"),
                      error) ||
        !schema::exec(db, QStringLiteral("CREATE INDEX \"PazientiNome\" ON \"Pazienti\" (\"Nome\")"), error))
        return false;
    // the reserved record is never deleted, whichever window tries
    if (!schema::exec(db,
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
    if (!schema::exec(db, QStringLiteral("CREATE VIEW \"IDFirst\" AS SELECT %1 FROM \"Pazienti\"")
                              .arg(viewCols.join(QStringLiteral(", "))),
                      error))
        return false;

    // the single settings record
    if (!schema::insertRow(db, QStringLiteral("Impost-Taratura"),
                           {QStringLiteral("ID"), QStringLiteral("Taratura"), QStringLiteral("Int1"),
                            QStringLiteral("Int2"), QStringLiteral("Int3"), QStringLiteral("Int4")},
                           {1, QStringLiteral("1.000"), QString(), QString(), QString(), QString()},
                           error))
        return false;
    // the reserved patient record, with the card's required fields filled
    return schema::insertRow(db, QStringLiteral("Pazienti"),
                             {QStringLiteral("ID"), QStringLiteral("cognome"), QStringLiteral("Nome"),
                              QStringLiteral("Maschile"), QStringLiteral("Femminile"),
                              QStringLiteral("Data di nascita"), QStringLiteral("Data RX")},
                             {kReservedPatientId, QStringLiteral("Reserved"), QStringLiteral("Record"), 1, 0,
                              QStringLiteral("2000-01-01"), QStringLiteral("2000-01-01")},
                             error);
}

MigrationStep patientTablesStep()
{
    // The name is that of the first build's only step, which made these tables together with
    // the personal tracing's: a file made then has had it, and must not run it again.
    return MigrationStep{1, QStringLiteral("tables, view and starting rows"), &createPatientTables};
}

MigrationStep leftCuspidClassStep()
{
    return MigrationStep{4, QStringLiteral("left cuspid class of the clinical record"),
                         [](QSqlDatabase& db, QString& error) {
                             return schema::exec(db,
                                                 QStringLiteral("ALTER TABLE \"Pazienti\" ADD COLUMN \"clcansx\" %1")
                                                     .arg(schema::declaredType(FieldKind::Text)),
                                                 error);
                         }};
}

}  // namespace quendra::patients
