/*
 * Reads the TeleRX column of a patient's Pazienti row through a prepared query on the database
 * connection. The first function asks only for the stored length, so the picture's bytes are not
 * fetched.
 */
#include "intake/core/StoredRadiograph.h"

#include <QSqlQuery>
#include <QVariant>

#include "platform/Database.h"

namespace quendra::intake {

bool radiographStoredFor(qint64 patient)
{
    // IDs below 1 are answered as "none" without a query.
    if (patient <= 0)
        return false;
    QSqlQuery q(Database::open());
    q.prepare(QStringLiteral("SELECT length(\"TeleRX\") FROM \"Pazienti\" WHERE \"ID\" = ?"));
    q.addBindValue(patient);
    return q.exec() && q.next() && q.value(0).toLongLong() > 0;
}

QByteArray storedRadiographOf(qint64 patient)
{
    if (patient <= 0)
        return {};
    QSqlQuery q(Database::open());
    q.prepare(QStringLiteral("SELECT \"TeleRX\" FROM \"Pazienti\" WHERE \"ID\" = ?"));
    q.addBindValue(patient);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0).toByteArray();
}

}  // namespace quendra::intake
