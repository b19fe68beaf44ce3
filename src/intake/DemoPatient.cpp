#include "intake/DemoPatient.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "intake/core/DemoRadiograph.h"
#include "platform/Database.h"

namespace quendra::intake {

namespace {

const QString kStepName = QStringLiteral("demonstration patient");

bool exec(QSqlQuery& q, QString& error)
{
    if (q.exec())
        return true;
    error = q.lastError().text();
    return false;
}

}  // namespace

bool seedDemoPatient(QSqlDatabase& db, QString& error)
{
    QSqlQuery count(db);
    count.prepare(QStringLiteral("SELECT COUNT(*) FROM \"Pazienti\" WHERE \"ID\" <> 1"));
    if (!exec(count, error) || !count.next())
        return false;
    if (count.value(0).toLongLong() != 0)
        return true;  // a database with patients of its own

    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO \"Pazienti\" (\"ID\", \"cognome\", \"Nome\", \"Maschile\", \"Femminile\", "
        "\"Data di nascita\", \"Data RX\", \"Operatore\", \"TeleRX\", \"FileName\", \"Taratura\") "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(demoPatientId);
    q.addBindValue(QStringLiteral("Demo"));
    q.addBindValue(QStringLiteral("Patient"));
    q.addBindValue(0);
    q.addBindValue(1);
    q.addBindValue(QStringLiteral("2010-03-15"));
    q.addBindValue(QStringLiteral("2022-09-20"));
    q.addBindValue(QStringLiteral("Demonstration"));
    q.addBindValue(demoRadiographPng());
    q.addBindValue(QStringLiteral("Demonstration radiograph"));
    q.addBindValue(QString::fromLatin1(demoCalibrationText));
    // The explicit ID moves the AUTOINCREMENT counter to 4: the next new patient gets 5.
    return exec(q, error);
}

MigrationStep demoPatientStep()
{
    // A file recognises its steps by name: the number only orders them.
    return MigrationStep{2, kStepName, &seedDemoPatient};
}

void registerDemoPatient()
{
    Database::addMigrationStep(demoPatientStep());
}

}  // namespace quendra::intake
