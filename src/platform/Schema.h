#pragma once
// How a table of the patient database is described and created, for the migration steps the
// subsystems bring (each its own tables; src/startup registers them). The platform itself owns
// no table: it only knows how a field's kind is declared in the file.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

#include "platform/Database.h"

namespace quendra::schema {

struct Field {
    const char* name;
    FieldKind kind;
    bool noCase = false;  // compared without regard to case (names searched and found that way)
    // A yes/no field that stays empty until it is answered (otherwise a new row holds "no").
    bool emptyUntilAnswered = false;
};

struct Table {
    const char* name;
    std::vector<Field> fields;  // the first is "ID"
    bool autoIncrement;         // IDs given by the database and never reused
};

// The SQL column type that stands for a kind (the kind can be read back from it).
QString declaredType(FieldKind kind);

// The kind a declared column type stands for (Text for unknown types).
FieldKind kindFromDeclaredType(const QString& declared);

// CREATE TABLE with every field under its declared type: "ID" the primary key (AUTOINCREMENT
// when the table says so), yes/no fields 0 by default.
bool createTable(QSqlDatabase& db, const Table& table, QString& error);

// True when the file has a table of that name.
bool tableExists(QSqlDatabase& db, const QString& table);

// One row, every value a bound parameter.
bool insertRow(QSqlDatabase& db, const QString& table, const QStringList& fields,
               const QVariantList& values, QString& error);

// Runs a statement of the step; a failure fills `error` with the driver's text and the statement.
bool exec(QSqlDatabase& db, const QString& sql, QString& error);

}  // namespace quendra::schema
