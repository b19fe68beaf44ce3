#include "patients/core/PatientSearch.h"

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

// The base letter of U+00C0 to U+00FF (UTF-8: 0xC3 then 0x80 to 0xBF) for the letters that
// decompose into a letter and accents; 0 for the others, which take the full route.
constexpr char kLatin1Base[64] = {
    'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',  // C0-CF
    0,   'n', 'o', 'o', 'o', 'o', 'o', 0,   0,   'u', 'u', 'u', 'u', 'y', 0,   0,    // D0-DF
    'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',  // E0-EF
    0,   'n', 'o', 'o', 'o', 'o', 'o', 0,   0,   'u', 'u', 'u', 'u', 'y', 0,   'y',  // F0-FF
};

// Folds UTF-8 text into `out` the way foldForMatch() does: ASCII and the accented letters of
// Latin-1 without a detour (most names), anything else through foldForMatch().
void foldUtf8(const unsigned char* text, int bytes, std::string& out)
{
    out.clear();
    out.reserve(size_t(bytes));
    for (int i = 0; i < bytes; ++i) {
        const unsigned char c = text[i];
        if (c < 0x80) {
            out.push_back((c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : char(c));
            continue;
        }
        if (c == 0xC3 && i + 1 < bytes && text[i + 1] >= 0x80 && text[i + 1] <= 0xBF) {
            if (const char base = kLatin1Base[text[i + 1] - 0x80]) {
                out.push_back(base);
                ++i;
                continue;
            }
        }
        const QByteArray folded =
            foldForMatch(QString::fromUtf8(reinterpret_cast<const char*>(text), bytes)).toUtf8();
        out.assign(folded.constData(), size_t(folded.size()));
        return;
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

QByteArray foldUtf8ForMatch(const QByteArray& utf8)
{
    std::string out;
    foldUtf8(reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()), out);
    return QByteArray(out.data(), qsizetype(out.size()));
}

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
    sqlite3* h = Database::handle(db);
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

namespace {

// The names of every patient with a surname, folded once, kept between searches: a search as
// the user types then walks short strings in memory instead of the whole table. The copy is
// read again whenever anything was written through the connection since (SQLite counts every
// changed row, triggers included) or by another connection (data_version), or when the
// connection is another one.
struct NameRow {
    qint64 id = 0;
    std::string surname;  // UTF-8, as stored
    std::string firstName;
    std::string foldedSurname;
    std::string foldedFirstName;
};

struct NameCache {
    Database::ChangeMark mark;  // of the file when the names were read
    std::vector<NameRow> rows;
};

NameCache& cache()
{
    static NameCache c;
    return c;
}

// Brings the copy up to date; false (and `error`) when the names cannot be read.
bool freshNames(sqlite3* h, QString& error)
{
    NameCache& c = cache();
    const Database::ChangeMark mark = Database::changeMark();
    if (mark.connection == h && c.mark == mark)
        return true;
    c.mark = {};
    c.rows.clear();
    // only patients with a surname are ever listed
    static const char* const sql =
        "SELECT \"ID\", \"cognome\", \"Nome\" FROM \"Pazienti\" WHERE \"cognome\" <> ''";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(stmt);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        NameRow r;
        r.id = sqlite3_column_int64(stmt, 0);
        for (int col : {1, 2}) {
            const auto* t = sqlite3_column_text(stmt, col);
            const int n = sqlite3_column_bytes(stmt, col);
            std::string& text = col == 1 ? r.surname : r.firstName;
            std::string& folded = col == 1 ? r.foldedSurname : r.foldedFirstName;
            if (t) {
                text.assign(reinterpret_cast<const char*>(t), size_t(n));
                foldUtf8(t, n, folded);
            }
        }
        c.rows.push_back(std::move(r));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        error = QString::fromUtf8(sqlite3_errmsg(h));
        c.rows.clear();
        return false;
    }
    // read in name order through the covering index; listed in ID order
    std::sort(c.rows.begin(), c.rows.end(), [](const NameRow& a, const NameRow& b) { return a.id < b.id; });
    c.mark = mark;
    return true;
}

}  // namespace

SearchOutcome searchPatients(NameField field, const QString& typed)
{
    SearchOutcome out;
    QSqlDatabase db = Database::open();
    sqlite3* h = Database::handle(db);
    if (!h) {
        out.ok = false;
        out.error = db.isOpen() ? QStringLiteral("The patient database is not SQLite.")
                                : Database::lastOpenError();
        return out;
    }
    static const bool listening = [] {
        Database::addCloseListener([] { cache() = NameCache(); });
        return true;
    }();
    (void)listening;
    if (!freshNames(h, out.error)) {
        out.ok = false;
        return out;
    }
    const QByteArray needleBytes = foldForMatch(typed).toUtf8();
    const std::string_view needle(needleBytes.constData(), size_t(needleBytes.size()));
    for (const NameRow& r : cache().rows) {
        const std::string& name = field == NameField::Surname ? r.foldedSurname : r.foldedFirstName;
        if (std::string_view(name).find(needle) != std::string_view::npos)
            out.hits.push_back({r.id, QString::fromStdString(r.surname), QString::fromStdString(r.firstName)});
    }
    return out;
}

bool preloadSearch()
{
    QString error;
    sqlite3* h = Database::handle(Database::open());
    return h && freshNames(h, error);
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
