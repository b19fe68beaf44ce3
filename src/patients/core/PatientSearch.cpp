#include "patients/core/PatientSearch.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <sqlite3.h>
#include <string>
#include <string_view>

#include "common/CodedItems.h"
#include "platform/Database.h"

namespace quendra::patients {

namespace {

const QString kFunction = QStringLiteral("quendra_contains");
const QString kIndexStep = QStringLiteral("covering indexes of the patient names");

// Folds UTF-8 text into `out` the way foldForMatch() does; plain ASCII without a detour.
void foldUtf8(const unsigned char* text, int bytes, std::string& out)
{
    out.resize(size_t(bytes));
    bool ascii = true;
    for (int i = 0; i < bytes; ++i) {
        const unsigned char c = text[i];
        if (c >= 0x80) {
            ascii = false;
            break;
        }
        out[size_t(i)] = (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : char(c);
    }
    if (!ascii) {
        const QByteArray folded =
            foldForMatch(QString::fromUtf8(reinterpret_cast<const char*>(text), bytes)).toUtf8();
        out.assign(folded.constData(), size_t(folded.size()));
    }
}

// quendra_contains(name, foldedNeedle): 1 when the folded name holds the needle.
void containsFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL ||
        sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const unsigned char* needle = sqlite3_value_text(argv[1]);
    const int needleBytes = sqlite3_value_bytes(argv[1]);
    if (needleBytes == 0) {
        sqlite3_result_int(ctx, 1);
        return;
    }
    const unsigned char* name = sqlite3_value_text(argv[0]);
    const int nameBytes = sqlite3_value_bytes(argv[0]);
    if (!name || !needle) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    thread_local std::string folded;
    foldUtf8(name, nameBytes, folded);
    const std::string_view hay(folded);
    const std::string_view what(reinterpret_cast<const char*>(needle), size_t(needleBytes));
    sqlite3_result_int(ctx, hay.find(what) != std::string_view::npos ? 1 : 0);
}

// The connection the function was last registered on; forgotten when the database is closed
// (a new connection may come at the same address).
sqlite3* g_registeredOn = nullptr;

sqlite3* handleOf(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

QString nameColumn(NameField field)
{
    return Database::quoted(field == NameField::Surname ? QStringLiteral("cognome")
                                                        : QStringLiteral("Nome"));
}

// Only patients with a surname are ever listed.
QString whereClause(NameField field)
{
    return QStringLiteral(" WHERE \"cognome\" <> '' AND %1(%2, ?)").arg(kFunction, nameColumn(field));
}

bool createIndexes(QSqlDatabase& db, QString& error)
{
    QSqlQuery q(db);
    for (const QString& sql :
         {QStringLiteral("CREATE INDEX IF NOT EXISTS \"PazientiCognomeNome\" ON \"Pazienti\" "
                         "(\"cognome\", \"Nome\")"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS \"PazientiNomeCognome\" ON \"Pazienti\" "
                         "(\"Nome\", \"cognome\")")}) {
        if (!q.exec(sql)) {
            error = q.lastError().text();
            return false;
        }
    }
    return true;
}

}  // namespace

QString SearchHit::entry() const
{
    return searchEntry(surname, firstName, id);
}

QStringList SearchOutcome::entries() const
{
    QStringList out;
    out.reserve(qsizetype(hits.size()));
    for (const SearchHit& h : hits)
        out << h.entry();
    return out;
}

QString foldForMatch(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString bare;
    bare.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            bare.append(c);
    return bare.toCaseFolded();
}

bool installMatchFunction(const QSqlDatabase& db)
{
    sqlite3* h = handleOf(db);
    if (!h)
        return false;
    if (h == g_registeredOn)
        return true;
    static const bool listening = [] {
        Database::addCloseListener([] { g_registeredOn = nullptr; });
        return true;
    }();
    (void)listening;
    const int rc = sqlite3_create_function_v2(h, "quendra_contains", 2,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                              &containsFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return false;
    g_registeredOn = h;
    return true;
}

SearchQuery searchQuery(NameField field, const QString& typed)
{
    installMatchFunction(Database::open());
    return {QStringLiteral("SELECT * FROM \"Pazienti\"") + whereClause(field) +
                QStringLiteral(" ORDER BY \"ID\""),
            {foldForMatch(typed)}};
}

SearchOutcome searchPatients(NameField field, const QString& typed)
{
    SearchOutcome out;
    QSqlDatabase db = Database::open();
    if (!db.isOpen()) {
        out.ok = false;
        out.error = Database::lastOpenError();
        return out;
    }
    if (!installMatchFunction(db)) {
        out.ok = false;
        out.error = QStringLiteral("The search function cannot be registered.");
        return out;
    }
    // ID, surname and first name only: the covering index of the names answers it without
    // reading the patient rows.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT \"ID\", \"cognome\", \"Nome\" FROM \"Pazienti\"") +
                   whereClause(field))) {
        out.ok = false;
        out.error = q.lastError().text();
        return out;
    }
    q.addBindValue(foldForMatch(typed));
    if (!q.exec()) {
        out.ok = false;
        out.error = q.lastError().text();
        return out;
    }
    while (q.next())
        out.hits.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    std::sort(out.hits.begin(), out.hits.end(),
              [](const SearchHit& a, const SearchHit& b) { return a.id < b.id; });
    return out;
}

std::optional<bool> landmarkSPlaced(qint64 id)
{
    QSqlQuery q(Database::open());
    q.prepare(QStringLiteral("SELECT \"S\" FROM \"Pazienti\" WHERE \"ID\" = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return !q.value(0).isNull() && !q.value(0).toString().trimmed().isEmpty();
}

MigrationStep searchIndexesStep()
{
    // A file recognises its steps by name: the number only orders them.
    return MigrationStep{3, kIndexStep, &createIndexes};
}

}  // namespace quendra::patients
