#include "intake/core/StoredRadiograph.h"

#include <QSqlQuery>
#include <QVariant>

#include "platform/Database.h"

namespace quendra::intake {

bool radiographStoredFor(qint64 patient)
{
    if (patient <= 0)
        return false;
    QSqlQuery q(Database::open());
    q.prepare(QStringLiteral("SELECT length(\"TeleRX\") FROM \"Pazienti\" WHERE \"ID\" = ?"));
    q.addBindValue(patient);
    return q.exec() && q.next() && q.value(0).toLongLong() > 0;
}

}  // namespace quendra::intake
