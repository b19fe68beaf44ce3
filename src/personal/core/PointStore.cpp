/*
 * Reads and writes the `TuttiPunti` rows through prepared statements on the connection
 * `Database::open()` gives, with every value bound. Each public method except
 * `deleteMeasurePoints` clears `m_error` first, and a failed statement stores
 * `Database::describeError`'s text through `fail`. The single-row methods take a full key. The
 * measure and patient methods derive keys with `pointStoreKey` or `pointStoreKeyRange` and refuse
 * a patient those helpers reject. Writes run through `Database::execWrite`, reads through `exec`.
 */
#include "personal/core/PointStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "common/NumberText.h"
#include "platform/Database.h"

namespace quendra::personal {

namespace {

// Each call builds a new query. The placeholders are positional, so the `addBindValue` calls must
// follow the order of the `?` marks in the SQL text.
QSqlQuery prepared(const QString& sql)
{
    QSqlQuery q(Database::open());
    q.prepare(sql);
    return q;
}

}  // namespace

std::optional<QPointF> PointSlot::point() const
{
    // A slot that is not Placed, or whose stored texts `fromStoredNumber` does not accept, gives
    // no point.
    if (state != PointState::Placed)
        return std::nullopt;
    const auto px = fromStoredNumber(x);
    const auto py = fromStoredNumber(y);
    if (!px || !py)
        return std::nullopt;
    return QPointF(*px, *py);
}

bool PointStore::fail(const QString& error)
{
    // Returning false lets writes end with `return fail(...)`. Callers with other return types
    // call it and then return their own failure value.
    m_error = error;
    return false;
}

std::optional<StoredPoint> PointStore::find(qint64 key)
{
    m_error.clear();
    QSqlQuery q = prepared(QStringLiteral("SELECT \"X\", \"Y\" FROM \"TuttiPunti\" WHERE \"ID\" = ?"));
    q.addBindValue(key);
    if (!q.exec()) {
        fail(Database::describeError(q.lastError()));
        return std::nullopt;
    }
    // A failed read and a missing row both give no value; only a non-empty `lastError()` tells
    // them apart.
    if (!q.next())
        return std::nullopt;
    return StoredPoint{q.value(0).toString(), q.value(1).toString()};
}

bool PointStore::insertIfAbsent(qint64 key, const QString& x, const QString& y, bool* added)
{
    m_error.clear();
    QSqlQuery q = prepared(QStringLiteral(
        "INSERT INTO \"TuttiPunti\" (\"ID\", \"X\", \"Y\") VALUES (?, ?, ?) ON CONFLICT(\"ID\") DO NOTHING"));
    q.addBindValue(key);
    q.addBindValue(x);
    q.addBindValue(y);
    if (!Database::execWrite(q))
        return fail(Database::describeError(q.lastError()));
    if (added)
        *added = q.numRowsAffected() > 0;
    return true;
}

bool PointStore::put(qint64 key, const QString& x, const QString& y)
{
    m_error.clear();
    QSqlQuery q = prepared(QStringLiteral(
        "INSERT INTO \"TuttiPunti\" (\"ID\", \"X\", \"Y\") VALUES (?, ?, ?) "
        "ON CONFLICT(\"ID\") DO UPDATE SET \"X\" = excluded.\"X\", \"Y\" = excluded.\"Y\""));
    q.addBindValue(key);
    q.addBindValue(x);
    q.addBindValue(y);
    if (!Database::execWrite(q))
        return fail(Database::describeError(q.lastError()));
    return true;
}

bool PointStore::update(qint64 key, const QString& x, const QString& y)
{
    m_error.clear();
    QSqlQuery q = prepared(QStringLiteral("UPDATE \"TuttiPunti\" SET \"X\" = ?, \"Y\" = ? WHERE \"ID\" = ?"));
    q.addBindValue(x);
    q.addBindValue(y);
    q.addBindValue(key);
    if (!Database::execWrite(q))
        return fail(Database::describeError(q.lastError()));
    // False has two causes: a failed statement sets the error, while a missing row leaves the
    // error empty.
    return q.numRowsAffected() > 0;
}

bool PointStore::remove(qint64 key)
{
    m_error.clear();
    QSqlQuery q = prepared(QStringLiteral("DELETE FROM \"TuttiPunti\" WHERE \"ID\" = ?"));
    q.addBindValue(key);
    if (!Database::execWrite(q))
        return fail(Database::describeError(q.lastError()));
    return true;
}

std::array<PointSlot, 4> PointStore::loadMeasurePoints(qint64 patientId, const MeasurePointFields& measure)
{
    std::array<PointSlot, 4> loaded;
    for (int n = 0; n < 4; ++n) {
        PointSlot& slot = loaded[size_t(n)];
        // Only the third and fourth point can be left out of a measure.
        if (n >= 2 && isExcludedPoint(measure.points[size_t(n)])) {
            slot.state = PointState::Excluded;
            continue;
        }
        slot.code = pointCodeOf(measure.points[size_t(n)]);
        const auto key = pointStoreKey(patientId, slot.code);
        // Without a key, or without a row, the slot stays Missing but keeps its code. Each `find`
        // clears `m_error`, so only the last lookup's error remains.
        if (const auto row = key ? find(*key) : std::nullopt) {
            slot.state = PointState::Placed;
            slot.x = row->x;
            slot.y = row->y;
        }
    }
    return loaded;
}

bool PointStore::deleteMeasurePoints(qint64 patientId, const MeasurePointFields& measure)
{
    if (!pointStorePatientFits(patientId))
        return fail(pointStorePatientRefused(patientId));
    // a code outside the patient's block names no row of this patient: nothing to delete
    auto removeCode = [&](qint64 code) {
        const auto key = pointStoreKey(patientId, code);
        return !key || remove(*key);
    };
    bool ok = true;
    for (int n = 0; n < 4; ++n) {
        if (n >= 2 && isExcludedPoint(measure.points[size_t(n)]))
            continue;
        // The removal is written before `&& ok` so every point is still tried after a failure; `ok
        // && removeCode(...)` would stop at the first one.
        ok = removeCode(pointCodeOf(measure.points[size_t(n)])) && ok;
    }
    // The constructed point is removed whatever the exclusions say. `lastError()` afterwards holds
    // the text of the last `remove`.
    return removeCode(pointCodeOf(measure.constructed)) && ok;
}

qint64 PointStore::deleteAllOfPatient(qint64 patientId)
{
    m_error.clear();
    const auto range = pointStoreKeyRange(patientId);
    if (!range) {
        fail(pointStorePatientRefused(patientId));
        return -1;
    }
    // The range is half-open: `first` is included and `end` is not.
    QSqlQuery q = prepared(QStringLiteral("DELETE FROM \"TuttiPunti\" WHERE \"ID\" >= ? AND \"ID\" < ?"));
    q.addBindValue(range->first);
    q.addBindValue(range->end);
    if (!Database::execWrite(q)) {
        fail(Database::describeError(q.lastError()));
        return -1;
    }
    return q.numRowsAffected();
}

std::vector<std::pair<qint64, StoredPoint>> PointStore::rowsOfPatient(qint64 patientId)
{
    m_error.clear();
    std::vector<std::pair<qint64, StoredPoint>> rows;
    const auto range = pointStoreKeyRange(patientId);
    if (!range) {
        fail(pointStorePatientRefused(patientId));
        return rows;
    }
    QSqlQuery q = prepared(QStringLiteral(
        "SELECT \"ID\", \"X\", \"Y\" FROM \"TuttiPunti\" WHERE \"ID\" >= ? AND \"ID\" < ? ORDER BY \"ID\""));
    q.addBindValue(range->first);
    q.addBindValue(range->end);
    if (!q.exec()) {
        fail(Database::describeError(q.lastError()));
        return rows;
    }
    while (q.next())
        rows.push_back({q.value(0).toLongLong() - range->first,
                        StoredPoint{q.value(1).toString(), q.value(2).toString()}});
    return rows;
}

}  // namespace quendra::personal
