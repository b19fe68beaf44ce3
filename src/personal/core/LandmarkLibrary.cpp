/*
 * Queries the landmark table Metodiche and the measure table Misure of the opened database,
 * turning rows into picker entries, one landmark record, or lists of measure ID and description in
 * ascending ID order. A failed query yields nullopt rather than an empty result, so callers can
 * tell failure from no rows. The measure queries also fill an optional error text, using the
 * query's own error when valid and else the database's open error.
 */
#include "personal/core/LandmarkLibrary.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "common/CodedItems.h"
#include "personal/core/PersonalData.h"
#include "platform/Database.h"

namespace quendra::personal {

std::optional<QStringList> landmarkEntries()
{
    QSqlQuery q(Database::open());
    if (!q.exec(QStringLiteral("SELECT \"ID\", \"Nome\" FROM \"Metodiche\" ORDER BY \"ID\"")))
        return std::nullopt;
    QStringList entries;
    while (q.next())
        entries << landmarkEntry(q.value(1).toString(), q.value(0).toLongLong());
    return entries;
}

std::optional<Landmark> findLandmark(qint64 code)
{
    QSqlQuery q(Database::open());
    q.prepare(QStringLiteral("SELECT \"Nome\", \"Descrizione\", \"Immagine\" FROM \"Metodiche\" WHERE \"ID\" = ?"));
    q.addBindValue(code);
    // A code with no row gives nullopt, the same as a failed query.
    if (!q.exec() || !q.next())
        return std::nullopt;
    return Landmark{code, q.value(0).toString(), q.value(1).toString(), q.value(2).toByteArray()};
}

std::optional<std::vector<MeasureRef>> measuresUsingLandmark(qint64 code, QString* error)
{
    QSqlQuery q(Database::open());
    if (!q.exec(QStringLiteral("SELECT \"ID\", \"Dicitura\", \"Punto1\", \"Punto2\", \"Punto3\", \"Punto4\", "
                               "\"PuntoCostruito\" FROM \"Misure\" ORDER BY \"ID\""))) {
        if (error)
            *error = q.lastError().isValid() ? Database::describeError(q.lastError()) : Database::lastOpenError();
        return std::nullopt;
    }
    std::vector<MeasureRef> using_;
    while (q.next()) {
        // Columns 2 to 6 are Punto1 to Punto4 and PuntoCostruito. Excluded points are skipped
        // before their code is compared, and the break adds a measure once even when several of
        // its points hold the code.
        for (int field = 2; field <= 6; ++field) {
            const QString point = q.value(field).toString();
            if (isExcludedPoint(point) || codeFromEntry(point) != code)
                continue;
            using_.push_back({q.value(0).toLongLong(), q.value(1).toString()});
            break;
        }
    }
    return using_;
}

std::optional<std::vector<MeasureRef>> allMeasures(QString* error)
{
    QSqlQuery q(Database::open());
    if (!q.exec(QStringLiteral("SELECT \"ID\", \"Dicitura\" FROM \"Misure\" ORDER BY \"ID\""))) {
        if (error)
            *error = q.lastError().isValid() ? Database::describeError(q.lastError()) : Database::lastOpenError();
        return std::nullopt;
    }
    std::vector<MeasureRef> all;
    while (q.next())
        all.push_back({q.value(0).toLongLong(), q.value(1).toString()});
    return all;
}

QString measureList(const std::vector<MeasureRef>& measures)
{
    QStringList lines;
    for (const MeasureRef& m : measures)
        lines << QStringLiteral("%1 (ID %2)").arg(m.description).arg(m.id);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace quendra::personal
