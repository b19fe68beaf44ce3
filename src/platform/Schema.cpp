/*
 * Maps field kinds to declared SQL column types and back. It also builds and runs the few
 * statements migration steps need: creating a table from a Table description, checking that a
 * table exists, inserting a row and running a plain statement. Failures come back as false, with
 * the driver's text in `error`.
 */
#include "platform/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace quendra::schema {

using K = FieldKind;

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
    // Reached only for a value outside the listed kinds.
    return QStringLiteral("TEXT");
}

FieldKind kindFromDeclaredType(const QString& declared)
{
    // Matching ignores surrounding spaces and case, so " datetext " reads as Date. A plain BLOB
    // column is read as Picture too, and any other type falls back to Text.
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

bool exec(QSqlDatabase& db, const QString& sql, QString& error)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        // The failing statement is added to the driver's message, so a failed migration step shows
        // which SQL broke.
        error = q.lastError().text() + QStringLiteral(" [") + sql + QStringLiteral("]");
        return false;
    }
    return true;
}

bool createTable(QSqlDatabase& db, const Table& t, QString& error)
{
    QStringList cols;
    for (const Field& f : t.fields) {
        const QString name = QString::fromUtf8(f.name);
        QString col = Database::quoted(name) + u' ' + declaredType(f.kind);
        // Only a field named exactly "ID" becomes the primary key, and COLLATE NOCASE can still
        // follow it. A yes/no field gets DEFAULT 0 unless it stays empty until answered.
        if (name == QLatin1String("ID"))
            col += t.autoIncrement ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT")
                                   : QStringLiteral(" PRIMARY KEY");
        else if (f.kind == K::YesNo && !f.emptyUntilAnswered)
            col += QStringLiteral(" DEFAULT 0");
        if (f.noCase)
            col += QStringLiteral(" COLLATE NOCASE");
        cols << col;
    }
    return exec(db, QStringLiteral("CREATE TABLE %1 (%2)")
                        .arg(Database::quoted(QString::fromUtf8(t.name)), cols.join(QStringLiteral(", "))),
                error);
}

bool tableExists(QSqlDatabase& db, const QString& table)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    q.addBindValue(table);
    // False both when the lookup fails and when no row comes back.
    return q.exec() && q.next();
}

bool insertRow(QSqlDatabase& db, const QString& table, const QStringList& fields,
               const QVariantList& values, QString& error)
{
    QStringList cols, marks;
    // Each field gets one "?" mark and values are bound by position, so the i-th value lands in
    // the i-th field.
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

}  // namespace quendra::schema
