#include "platform/RecordCursor.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <limits>

#include <sqlite3.h>

#include "platform/FieldCodec.h"
#include "platform/Memory.h"
#include "platform/PlatformTexts.h"
#include "platform/RowBlocks.h"

namespace quendra {

RecordSet::~RecordSet() = default;

namespace {

int readErrorNumber(const QSqlError& e)
{
    return Database::isLockError(e) ? DataError::Locked : DataError::CannotOpen;
}

}  // namespace

// ---- a table, walked by its keys -----------------------------------------------------------

class KeysetRecords final : public RecordSet {
public:
    explicit KeysetRecords(QString table) : m_table(std::move(table)) {}

    bool open(const ErrorSink& fail) override
    {
        m_columns = Database::columns(m_table);
        // The large columns are read on their own when asked for: the row read at each move
        // leaves them out (a note of pictures is tens of megabytes once turned into text).
        // A note is read as its stored UTF-8 bytes: turned into a string, a note of pictures
        // would be twice its size, and its pictures are kept as those bytes anyway.
        m_large.assign(size_t(m_columns.size()), false);
        m_bytes.assign(size_t(m_columns.size()), false);
        QStringList select;
        for (int i = 0; i < m_columns.size(); ++i) {
            const FieldKind kind = Database::fieldKind(m_table, m_columns[i]);
            m_large[size_t(i)] = kind == FieldKind::RichText || kind == FieldKind::Picture;
            m_bytes[size_t(i)] = kind == FieldKind::RichText;
            select << (m_large[size_t(i)] ? QStringLiteral("NULL") : Database::quoted(m_columns[i]));
        }
        m_select = select.join(u',');
        m_keyIsRowid = keyIsRowid();
        m_textIsUtf8 = textIsUtf8();
        m_read.reset();
        // One row with every key: far cheaper than a row per key on large tables.
        QSqlQuery q(Database::open());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT group_concat(\"ID\") FROM (SELECT \"ID\" FROM %1 ORDER BY \"ID\")")
                        .arg(Database::quoted(m_table)))) {
            fail(readErrorNumber(q.lastError()), Database::describeError(q.lastError()));
            return false;
        }
        m_keys.clear();
        if (q.next()) {
            const QString all = q.value(0).toString();
            m_keys.reserve(size_t(all.size() / 4 + 1));
            // digits gather unsigned, so the lowest key (-9223372036854775808) does not overflow
            quint64 v = 0;
            bool neg = false, any = false;
            auto key = [&] { return neg ? qint64(quint64(0) - v) : qint64(v); };
            for (const QChar c : all) {
                if (c == u',') {
                    m_keys.push_back(key());
                    v = 0;
                    neg = any = false;
                } else if (c == u'-') {
                    neg = true;
                } else {
                    v = v * 10 + quint64(c.unicode() - u'0');
                    any = true;
                }
            }
            if (any)
                m_keys.push_back(key());
        }
        if (!std::is_sorted(m_keys.begin(), m_keys.end()))
            std::sort(m_keys.begin(), m_keys.end());
        return true;
    }

    bool isReadOnly() const override { return false; }
    const QStringList& columns() const override { return m_columns; }
    qint64 count() const override { return qint64(m_keys.size()); }

    Read rowAt(qint64& index, int direction, QVariantList& row, const ErrorSink& fail) override
    {
        while (index >= 0 && index < count()) {
            const Read read = readKey(m_keys[size_t(index)], row, fail);
            if (read != Read::Missing)
                return read;
            // removed by another control since this one was opened: skip it
            m_keys.erase(m_keys.begin() + index);
            if (direction < 0)
                --index;
        }
        return Read::Missing;
    }

    void readAll() override {}

    // Per column: left out of readKey (NULL there), read by readColumn.
    const std::vector<bool>& largeColumns() const { return m_large; }
    // Whether readColumn gives that column as its stored UTF-8 bytes (a rich-text column).
    bool readsBytes(int column) const { return size_t(column) < m_bytes.size() && m_bytes[size_t(column)]; }

    // The row with that key, read afresh, its large columns left out.
    Read readKey(qint64 key, QVariantList& row, const ErrorSink& fail)
    {
        if (!m_read) {
            m_read = std::make_unique<QSqlQuery>(Database::open());
            m_read->setForwardOnly(true);
            m_read->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE \"ID\" = ?")
                                .arg(m_select, Database::quoted(m_table)));
        }
        row.resize(m_columns.size());
        return readOne(*m_read, key, row, fail);
    }

    // One column of the row with that key.
    Read readColumn(qint64 key, int column, QVariant& value, const ErrorSink& fail) const
    {
        const bool asBytes = readsBytes(column);
        if (asBytes && m_keyIsRowid && m_textIsUtf8 && readStoredBytes(key, column, value))
            return Read::Found;
        QSqlQuery q(Database::open());
        q.setForwardOnly(true);
        const QString name = Database::quoted(m_columns[column]);
        q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE \"ID\" = ?")
                      .arg(asBytes && m_textIsUtf8 ? QStringLiteral("CAST(%1 AS BLOB)").arg(name) : name,
                           Database::quoted(m_table)));
        QVariantList one(1);
        const Read read = readOne(q, key, one, fail);
        value = std::move(one[0]);
        if (asBytes && !m_textIsUtf8 && !value.isNull() && value.typeId() != QMetaType::QByteArray)
            value = value.toString().toUtf8();  // (a blob stays its bytes)
        return read;
    }

    qint64 indexOfKey(qint64 key) const
    {
        auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key);
        return (it != m_keys.end() && *it == key) ? qint64(it - m_keys.begin()) : -1;
    }

    // Keeps the keys in order; returns the key's index and whether it was new.
    std::pair<qint64, bool> insertKey(qint64 key)
    {
        auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key);
        const qint64 idx = qint64(it - m_keys.begin());
        if (it != m_keys.end() && *it == key)
            return {idx, false};
        m_keys.insert(it, key);
        return {idx, true};
    }

    void eraseAt(qint64 index) { m_keys.erase(m_keys.begin() + index); }

private:
    // Whether a row can be found by its key as SQLite's row number: "ID" declared INTEGER
    // PRIMARY KEY, which makes it the row number (a table made elsewhere may not be so).
    bool keyIsRowid() const
    {
        sqlite3* h = Database::handle(Database::open());
        const char* type = nullptr;
        int primaryKey = 0;
        return h &&
               sqlite3_table_column_metadata(h, "main", m_table.toUtf8().constData(), "ID", &type, nullptr, nullptr,
                                             &primaryKey, nullptr) == SQLITE_OK &&
               primaryKey && type && qstricmp(type, "INTEGER") == 0;
    }

    // Whether the file keeps its text as UTF-8, the bytes a note is handed on as (a file made
    // elsewhere may keep it as UTF-16).
    static bool textIsUtf8()
    {
        QSqlQuery q(Database::open());
        return q.exec(QStringLiteral("PRAGMA encoding")) && q.next() &&
               q.value(0).toString() == QLatin1String("UTF-8");
    }

    // A note's stored bytes read straight into the one buffer that keeps them. Read through a
    // statement, its tens of megabytes would be copied twice into memory never touched before,
    // and touching fresh memory page by page is most of what reading a note of pictures costs.
    // False when it cannot be read so (a NULL, a value of another type, a lock): the statement
    // reads it then, and tells what went wrong.
    bool readStoredBytes(qint64 key, int column, QVariant& value) const
    {
        sqlite3* h = Database::handle(Database::open());
        sqlite3_blob* blob = nullptr;
        if (!h || sqlite3_blob_open(h, "main", m_table.toUtf8().constData(), m_columns[column].toUtf8().constData(),
                                    key, 0, &blob) != SQLITE_OK) {
            sqlite3_blob_close(blob);  // (null, or the handle a failed open may leave)
            return false;
        }
        const int size = sqlite3_blob_bytes(blob);
        QByteArray bytes(size, Qt::Uninitialized);
        platform::preferLargePages(bytes.data(), bytes.size());
        const bool read = sqlite3_blob_read(blob, bytes.data(), size, 0) == SQLITE_OK;
        sqlite3_blob_close(blob);  // (no read left open between moves)
        if (!read)
            return false;
        value = std::move(bytes);
        return true;
    }

public:
    // A read of one note's stored bytes (a rich-text column as readColumn gives it) that may run
    // on another thread, on a connection of its own, and the size of those bytes now; none where
    // the note is not kept that way (or is empty, or the row is gone).
    std::function<std::optional<QByteArray>()> storedBytesApart(qint64 key, int column, qint64* size) const
    {
        if (!readsBytes(column) || !m_keyIsRowid || !m_textIsUtf8)
            return {};
        const QSqlDatabase db = Database::open();
        sqlite3* h = Database::handle(db);
        sqlite3_blob* blob = nullptr;
        const QByteArray table = m_table.toUtf8();
        const QByteArray name = m_columns[column].toUtf8();
        if (!h || sqlite3_blob_open(h, "main", table.constData(), name.constData(), key, 0, &blob) != SQLITE_OK) {
            sqlite3_blob_close(blob);
            return {};
        }
        *size = sqlite3_blob_bytes(blob);
        sqlite3_blob_close(blob);
        return [file = QFile::encodeName(db.databaseName()), table, name, key]() -> std::optional<QByteArray> {
            std::optional<QByteArray> out;
            sqlite3* c = nullptr;
            if (sqlite3_open_v2(file.constData(), &c, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
                sqlite3_busy_timeout(c, Database::busyTimeoutMs);
                sqlite3_blob* b = nullptr;
                if (sqlite3_blob_open(c, "main", table.constData(), name.constData(), key, 0, &b) == SQLITE_OK) {
                    const int n = sqlite3_blob_bytes(b);
                    QByteArray bytes(n, Qt::Uninitialized);
                    platform::preferLargePages(bytes.data(), bytes.size());
                    if (sqlite3_blob_read(b, bytes.data(), n, 0) == SQLITE_OK)
                        out = std::move(bytes);
                }
                sqlite3_blob_close(b);
            }
            sqlite3_close(c);
            return out;
        };
    }

private:
    // Runs a prepared read of one row by key into `row` (sized to the statement's columns).
    static Read readOne(QSqlQuery& q, qint64 key, QVariantList& row, const ErrorSink& fail)
    {
        q.bindValue(0, key);
        Read result = Read::Missing;
        if (!q.exec()) {
            // a lock held by another program, a damaged file: the row is not known to be gone
            result = Read::Failed;
            fail(readErrorNumber(q.lastError()), Database::describeError(q.lastError()));
        } else if (q.next()) {
            for (int i = 0; i < row.size(); ++i)
                row[i] = q.value(i);
            result = Read::Found;
        } else if (q.lastError().isValid()) {
            result = Read::Failed;
            fail(readErrorNumber(q.lastError()), Database::describeError(q.lastError()));
        }
        q.finish();  // no read left open between moves
        return result;
    }

public:

    // A row another control added since the keys were read.
    bool existsInTable(qint64 key) const
    {
        QSqlQuery q(Database::open());
        q.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE \"ID\" = ?").arg(Database::quoted(m_table)));
        q.addBindValue(key);
        return q.exec() && q.next();
    }

private:
    QString m_table;
    QStringList m_columns;
    std::vector<bool> m_large;  // per column: a rich-text or picture column
    std::vector<bool> m_bytes;  // per column: a rich-text column
    bool m_keyIsRowid = false;  // "ID" is the table's row number
    bool m_textIsUtf8 = true;   // the file keeps its text as UTF-8
    QString m_select;           // the columns readKey reads, NULL for the large ones
    std::vector<qint64> m_keys;
    std::unique_ptr<QSqlQuery> m_read;  // reads one row by key
};

// ---- a view or a query, walked by its rows kept as read -------------------------------------

// The rows come in blocks (RowBlocks): a statement kept for the rows still to come would keep the
// file as it was for the whole program.
class RowCacheRecords final : public RecordSet {
public:
    RowCacheRecords(const QString& sql, const QVariantList& params)
        : m_sql(sql), m_params(params), m_rows(sql, params, kFirstBlock)
    {
    }

    bool open(const ErrorSink& fail) override
    {
        {
            QSqlQuery count(Database::open());
            count.prepare(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(m_sql));
            for (const QVariant& p : m_params)
                count.addBindValue(p);
            if (!count.exec() || !count.next()) {
                fail(DataError::SyntaxError, count.lastError().text());
                return false;
            }
            m_count = count.value(0).toLongLong();
        }
        QSqlError error;
        if (!m_rows.fetchUpTo(0, error) && error.isValid()) {
            fail(DataError::SyntaxError, error.text());
            return false;
        }
        return true;
    }

    bool isReadOnly() const override { return true; }
    const QStringList& columns() const override { return m_rows.columns(); }
    qint64 count() const override { return m_rows.atEnd() ? m_rows.size() : std::max(m_count, m_rows.size()); }

    Read rowAt(qint64& index, int direction, QVariantList& row, const ErrorSink& fail) override
    {
        if (index < 0)
            return Read::Missing;
        // the row a walk comes from, to go on from it should the rows be read afresh
        const qint64 from = index - direction;
        const QVariantList anchor =
            from >= 0 && from < m_rows.size() ? m_rows.rows()[size_t(from)] : QVariantList();
        QSqlError error;
        bool found = m_rows.fetchUpTo(index, error);
        if (m_rows.readAfresh() && !anchor.isEmpty()) {
            readAll();
            const auto& rows = m_rows.rows();
            const auto at = std::find(rows.begin(), rows.end(), anchor);
            if (at != rows.end()) {
                index = qint64(at - rows.begin()) + direction;
                found = index >= 0 && index < m_rows.size();
            }
        }
        if (!found) {
            if (!error.isValid())
                return Read::Missing;
            fail(readErrorNumber(error), Database::describeError(error));
            return Read::Failed;
        }
        row = m_rows.rows()[size_t(index)];
        return Read::Found;
    }

    void readAll() override
    {
        QSqlError error;
        m_rows.fetchUpTo(std::numeric_limits<qint64>::max() - 1, error);
    }

    // The first row whose column equals the value.
    std::optional<qint64> find(int column, const QVariant& value)
    {
        readAll();
        const auto& rows = m_rows.rows();
        for (size_t i = 0; i < rows.size() && column >= 0; ++i)
            if (fieldcodec::sameValue(rows[i][column], value))
                return qint64(i);
        return std::nullopt;
    }

private:
    static constexpr qint64 kFirstBlock = 64;

    QString m_sql;
    QVariantList m_params;
    RowBlocks m_rows;
    qint64 m_count = 0;  // counted at open, until the end was met
};

// ---- the cursor ------------------------------------------------------------------------------

RecordCursor::RecordCursor()
{
    m_closeListener = Database::addCloseListener([this] { close(); });
}

RecordCursor::~RecordCursor()
{
    Database::removeCloseListener(m_closeListener);
}

bool RecordCursor::fail(int number, const QString& description) const
{
    m_error = {number, description};
    if (m_sink)
        m_sink(number, description);
    return false;
}

void RecordCursor::setTable(const QString& tableOrView)
{
    m_source = tableOrView.trimmed();
    m_kindsFrom = m_source;
    m_params.clear();
    m_mode = Mode::Table;
    m_isView = Database::isView(m_source);
}

void RecordCursor::setQuery(const QString& sql, const QVariantList& params, const QString& kindsFrom)
{
    m_source = sql;
    m_kindsFrom = kindsFrom;
    m_params = params;
    m_mode = Mode::Query;
    m_isView = false;
}

bool RecordCursor::open()
{
    close();
    m_error = {};
    if (m_source.isEmpty())
        return fail(DataError::CannotOpen, platform::texts::DataNoSource);
    m_isView = false;
    const ErrorSink sink = [this](int n, const QString& d) { fail(n, d); };
    std::unique_ptr<RecordSet> set;
    if (m_mode == Mode::Table) {
        if (Database::columns(m_source).isEmpty())
            return fail(DataError::CannotOpen, platform::texts::DataNoSuchSource.arg(m_source));
        m_isView = Database::isView(m_source);
    }
    if (isTableSource()) {
        m_autoIncrement = Database::hasAutoIncrement(m_source);
        auto keys = std::make_unique<KeysetRecords>(m_source);
        m_keyset = keys.get();
        set = std::move(keys);
    } else {
        const QString sql = m_mode == Mode::Table
                                ? QStringLiteral("SELECT * FROM %1").arg(Database::quoted(m_source))
                                : m_source;
        set = std::make_unique<RowCacheRecords>(sql, m_params);
    }
    if (!set->open(sink)) {
        m_keyset = nullptr;
        return false;
    }
    m_set = std::move(set);
    const QStringList& cols = m_set->columns();
    for (int i = 0; i < cols.size(); ++i)
        m_colIndex.insert(cols[i].toLower(), i);
    m_keyCol = m_colIndex.value(QStringLiteral("id"), -1);
    moveTo(0, +1);
    return true;
}

void RecordCursor::close()
{
    m_set.reset();
    m_keyset = nullptr;
    m_colIndex.clear();
    m_keyCol = -1;
    m_state = Position::Empty;
    m_pos = -1;
    m_fromHole = false;
    m_noMatch = false;
    clearRecord();
}

void RecordCursor::clearRecord()
{
    m_editing = false;
    m_pending.clear();
    m_predictedId = QVariant();
    m_values.clear();
    m_large.clear();
}

void RecordCursor::standOn(qint64 index, QVariantList row)
{
    clearRecord();
    m_pos = index;
    m_values = std::move(row);
    if (m_keyset)
        for (const bool large : m_keyset->largeColumns())
            m_large.push_back(large ? Large::Unread : Large::InRow);
    m_state = Position::OnRecord;
}

void RecordCursor::releaseLargeValues()
{
    for (size_t i = 0; i < m_large.size(); ++i)
        if (m_large[i] == Large::Read) {
            m_large[i] = Large::Unread;
            m_values[qsizetype(i)] = QVariant();
        }
}

void RecordCursor::settle(qint64 index)
{
    clearRecord();
    m_pos = index;
    if (count() == 0)
        m_state = Position::Empty;
    else if (index < 0)
        m_state = Position::BeforeFirst;
    else if (index >= count())
        m_state = Position::AfterLast;
    else
        m_state = Position::OffRecord;
}

// ---- where it stands -------------------------------------------------------------------------

qint64 RecordCursor::count() const
{
    return m_set ? m_set->count() : 0;
}

bool RecordCursor::isBof() const
{
    if (!isOpen())
        return true;
    switch (m_state) {
    case Position::NewRecord:
        return false;
    case Position::Empty:
    case Position::BeforeFirst:
        return true;
    case Position::OnRecord:
    case Position::AfterLast:
    case Position::Deleted:
    case Position::OffRecord:
        break;
    }
    return count() == 0;
}

bool RecordCursor::isEof() const
{
    if (!isOpen())
        return true;
    switch (m_state) {
    case Position::NewRecord:
    case Position::OnRecord:
        return false;
    case Position::Deleted:
        return m_pos >= count();
    case Position::Empty:
    case Position::AfterLast:
        return true;
    case Position::BeforeFirst:
    case Position::OffRecord:
        break;
    }
    return count() == 0 || m_pos >= count() || m_noMatch;
}

QVariant RecordCursor::bookmark() const
{
    if (!hasCurrent())
        return QVariant();
    return m_keyCol >= 0 ? m_values.value(m_keyCol) : QVariant();
}

// ---- fields ----------------------------------------------------------------------------------

const QStringList& RecordCursor::columns() const
{
    static const QStringList none;
    return m_set ? m_set->columns() : none;
}

QString RecordCursor::resolveField(const QString& field) const
{
    if (isTableSource())
        return Database::canonicalField(m_source, field);
    for (const QString& c : columns())
        if (c.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return QString();
}

FieldKind RecordCursor::fieldKind(const QString& field) const
{
    if (isTableSource())
        return Database::fieldKind(m_source, field);
    if (field.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
        return FieldKind::Counter;
    if (Database::canonicalField(m_kindsFrom, field).isEmpty())
        return FieldKind::Text;
    return Database::fieldKind(m_kindsFrom, field);
}

QVariant RecordCursor::value(const QString& canonical) const
{
    const QVariant stored = storedValue(canonical);
    if (stored.typeId() != QMetaType::QByteArray || stored.isNull() || !m_keyset)
        return stored;
    // a note read as its bytes is text to every reader but the bound controls
    const auto col = m_colIndex.constFind(canonical.toLower());
    if (col == m_colIndex.constEnd() || !m_keyset->readsBytes(*col))
        return stored;
    return QString::fromUtf8(stored.toByteArray());
}

std::function<std::optional<QByteArray>()> RecordCursor::storedBytesReader(const QString& canonical,
                                                                          qint64* size) const
{
    if (!m_keyset || !hasCurrent() || m_pending.contains(canonical))
        return {};
    const auto col = m_colIndex.constFind(canonical.toLower());
    if (col == m_colIndex.constEnd())
        return {};
    return m_keyset->storedBytesApart(bookmark().toLongLong(), *col, size);
}

QVariant RecordCursor::storedValue(const QString& canonical) const
{
    auto it = m_pending.constFind(canonical);
    if (it != m_pending.constEnd())
        return *it;
    if (m_state == Position::NewRecord)
        return canonical.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 ? m_predictedId
                                                                                : QVariant();
    if (!hasCurrent())
        return QVariant();
    auto col = m_colIndex.constFind(canonical.toLower());
    if (col == m_colIndex.constEnd() || *col >= m_values.size())
        return QVariant();
    if (size_t(*col) < m_large.size() && m_large[size_t(*col)] != Large::InRow) {
        Large& state = m_large[size_t(*col)];
        if (state == Large::Unread && m_keyset) {
            QVariant read;
            const Read r = m_keyset->readColumn(bookmark().toLongLong(), *col, read,
                                                [this](int n, const QString& d) { fail(n, d); });
            ++m_largeReads;
            if (r == Read::Found) {
                state = Large::Read;
                m_values[*col] = std::move(read);
            } else {
                // failed, or the record was deleted meanwhile: nothing was read to write over
                state = Large::Failed;
                m_values[*col] = QVariant();
            }
        }
        if (state != Large::Read)
            return QVariant();
    }
    return m_values.at(*col);
}

// ---- moves -----------------------------------------------------------------------------------

bool RecordCursor::moveTo(qint64 index, int direction)
{
    m_noMatch = false;
    if (!m_set)
        return false;
    QVariantList row;
    const Read read = m_set->rowAt(index, direction, row, [this](int n, const QString& d) { fail(n, d); });
    if (read == Read::Found) {
        standOn(index, std::move(row));
        return true;
    }
    // a failed read stands nowhere rather than on a stale row
    moveNowhere(read == Read::Missing && index >= 0);
    return false;
}

void RecordCursor::moveNowhere(bool afterLast)
{
    settle(afterLast ? count() : -1);
}

void RecordCursor::readAll()
{
    if (m_set)
        m_set->readAll();
}

RecordCursor::Seek RecordCursor::seekKey(std::optional<qint64> key)
{
    if (key && m_keyset) {
        qint64 idx = m_keyset->indexOfKey(*key);
        if (idx < 0 && m_keyset->existsInTable(*key)) {
            const auto [at, added] = m_keyset->insertKey(*key);
            idx = at;
            if (added && idx <= m_pos)
                ++m_pos;
        }
        if (idx >= 0) {
            QVariantList row;
            const Read read = readKey(*key, row);
            if (read == Read::Found) {
                standOn(idx, std::move(row));
                m_noMatch = false;
                return Seek::Found;
            }
            if (read == Read::Failed)
                return Seek::Failed;  // the error is raised; the cursor stays where it was
            m_keyset->eraseAt(idx);
        }
    }
    moveNowhere(true);
    m_noMatch = true;
    return Seek::NotFound;
}

RecordCursor::Seek RecordCursor::findKey(const QString& canonical, const QVariant& value, qint64& key)
{
    if (!m_keyset)
        return Seek::NotFound;
    QSqlQuery q(Database::open());
    const QString col = Database::quoted(canonical);
    if (value.isNull() || !value.isValid()) {
        q.prepare(QStringLiteral("SELECT \"ID\" FROM %1 WHERE %2 IS NULL ORDER BY \"ID\" LIMIT 1")
                      .arg(Database::quoted(m_source), col));
    } else {
        q.prepare(QStringLiteral("SELECT \"ID\" FROM %1 WHERE %2 = ? COLLATE NOCASE "
                                 "ORDER BY \"ID\" LIMIT 1")
                      .arg(Database::quoted(m_source), col));
        q.addBindValue(value);
    }
    if (!q.exec()) {
        fail(DataError::SyntaxError, q.lastError().text());
        return Seek::Failed;
    }
    if (!q.next())
        return Seek::NotFound;
    key = q.value(0).toLongLong();
    return Seek::Found;
}

bool RecordCursor::findRow(const QString& canonical, const QVariant& value)
{
    auto* rows = dynamic_cast<RowCacheRecords*>(m_set.get());
    if (!rows)
        return false;
    const auto i = rows->find(int(columns().indexOf(canonical)), value);
    return i && moveTo(*i, +1);
}

// ---- edits -----------------------------------------------------------------------------------

void RecordCursor::beginNew()
{
    m_fromHole = m_state == Position::Deleted;
    clearRecord();
    m_state = Position::NewRecord;
    m_noMatch = false;
    m_values = QVariantList(columns().size());
}

void RecordCursor::cancelNew()
{
    if (m_state != Position::NewRecord)
        return;
    const qint64 base = m_pos;
    clearRecord();
    if (m_fromHole) {
        m_state = Position::Deleted;
    } else if (base >= 0 && base < count()) {
        moveTo(base, +1);
    } else {
        moveNowhere(base >= 0);
    }
}

void RecordCursor::dropEdits()
{
    m_pending.clear();
    m_editing = false;
}

bool RecordCursor::predictId()
{
    if (m_state != Position::NewRecord || m_predictedId.isValid() || !m_autoIncrement ||
        isReadOnly())
        return false;
    m_predictedId = nextCounterValue();
    return true;
}

qint64 RecordCursor::nextCounterValue() const
{
    QSqlQuery q(Database::open());
    q.prepare(QStringLiteral("SELECT MAX(COALESCE((SELECT seq FROM sqlite_sequence WHERE name = ? "
                             "COLLATE NOCASE), 0), COALESCE((SELECT MAX(\"ID\") FROM %1), 0)) + 1")
                  .arg(Database::quoted(m_source)));
    q.addBindValue(m_source);
    if (q.exec() && q.next())
        return q.value(0).toLongLong();
    return 0;
}

RecordCursor::Read RecordCursor::readKey(qint64 key, QVariantList& row)
{
    if (!m_keyset)
        return Read::Missing;
    return m_keyset->readKey(key, row, [this](int n, const QString& d) { fail(n, d); });
}

RecordCursor::Read RecordCursor::reread()
{
    if (!hasCurrent() || isReadOnly())
        return Read::Missing;
    QVariantList row;
    const Read read = readKey(bookmark().toLongLong(), row);
    if (read == Read::Found) {
        m_values = std::move(row);
        for (Large& state : m_large)
            if (state != Large::InRow)
                state = Large::Unread;
    }
    return read;
}

bool RecordCursor::write(QStringList fields, QVariantList values)
{
    const bool adding = m_state == Position::NewRecord;
    if (!hasCurrent() && !adding)
        return true;  // no current record: nothing can be written
    if (m_autoIncrement) {
        const int i = int(fields.indexOf(QStringLiteral("ID")));
        if (i >= 0) {
            fields.removeAt(i);
            values.removeAt(i);
        }
    }
    auto endNew = [this] {
        if (m_fromHole) {
            clearRecord();
            m_state = Position::Deleted;
        } else {
            settle(m_pos);
        }
    };
    // A large column whose stored value could not be read is never written over from here: what
    // the user saw of it was not what is stored.
    if (!adding)
        for (const QString& f : fields) {
            const int col = m_colIndex.value(f.toLower(), -1);
            if (col >= 0 && size_t(col) < m_large.size() && m_large[size_t(col)] == Large::Failed)
                return fail(DataError::WriteFailed, platform::texts::DataFieldUnread.arg(f));
        }
    if (fields.isEmpty()) {
        if (adding)
            endNew();  // an untouched new record writes nothing
        m_editing = false;
        return true;
    }

    // (the row SQLite makes for the write is kept for the next one: a note's row is megabytes)
    const platform::KeepWrittenRows keepRow;
    QSqlQuery q(Database::open());
    QStringList cols;
    for (const QString& f : fields)
        cols << Database::quoted(f);
    // A note given as its UTF-8 bytes is stored as text, those bytes as they are (a bound blob
    // cast to text is read as UTF-8, and kept in the file's own encoding), never turned into a
    // string and back.
    QStringList marks;
    for (int i = 0; i < fields.size(); ++i)
        marks << (values[i].typeId() == QMetaType::QByteArray && fieldKind(fields[i]) == FieldKind::RichText
                      ? QStringLiteral("CAST(? AS TEXT)")
                      : QStringLiteral("?"));
    if (adding) {
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Database::quoted(m_source), cols.join(u','), marks.join(u',')));
    } else {
        QStringList sets;
        for (int i = 0; i < cols.size(); ++i)
            sets << cols[i] + QStringLiteral(" = ") + marks[i];
        q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE \"ID\" = ?")
                      .arg(Database::quoted(m_source), sets.join(u',')));
    }
    for (const QVariant& v : values)
        q.addBindValue(fieldcodec::wellFormedText(v));
    const qint64 oldKey = hasCurrent() ? bookmark().toLongLong() : 0;
    if (!adding)
        q.addBindValue(oldKey);
    if (!Database::execWrite(q)) {
        // the record and its edits stay, so the user can save again
        const QSqlError e = q.lastError();
        if (Database::isLockError(e))
            return fail(DataError::Locked, Database::describeError(e));
        const bool dup = e.text().contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive);
        return fail(dup ? DataError::DuplicateKey : DataError::WriteFailed, Database::describeError(e));
    }
    if (adding) {
        const qint64 key = q.lastInsertId().toLongLong();
        const auto [idx, added] = m_keyset->insertKey(key);
        if (added && idx <= m_pos)
            ++m_pos;
        m_lastModified = key;
        endNew();
    } else {
        if (q.numRowsAffected() == 0)
            return fail(DataError::WriteFailed, platform::texts::DataRecordGone);
        qint64 key = oldKey;
        const int i = int(fields.indexOf(QStringLiteral("ID")));
        if (i >= 0 && !values[i].isNull() && values[i].toLongLong() != oldKey) {
            // an explicit key was changed: keep the key list in order
            key = values[i].toLongLong();
            const qint64 idx = m_keyset->indexOfKey(oldKey);
            if (idx >= 0)
                m_keyset->eraseAt(idx);
            m_pos = m_keyset->insertKey(key).first;
        }
        m_lastModified = key;
    }
    m_pending.clear();
    m_editing = false;
    return true;
}

bool RecordCursor::remove()
{
    const qint64 key = bookmark().toLongLong();
    QSqlQuery q(Database::open());
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE \"ID\" = ?").arg(Database::quoted(m_source)));
    q.addBindValue(key);
    if (!Database::execWrite(q))
        return fail(DataError::WriteFailed, q.lastError().text());
    const qint64 idx = m_keyset->indexOfKey(key);
    if (idx >= 0)
        m_keyset->eraseAt(idx);
    clearRecord();
    m_state = Position::Deleted;
    return true;
}

}  // namespace quendra
