#pragma once
// The first version of the patient database's tables, fields and starting rows, as data.
// Later changes are migration steps (Database.h); this list stays as the file's first shape.
#include <QString>
#include <vector>

#include "platform/Database.h"

namespace quendra::schema {

struct Field {
    const char* name;
    FieldKind kind;
};

struct Table {
    const char* name;
    std::vector<Field> fields;  // the first is "ID"
    bool autoIncrement;         // IDs given by the database and never reused
};

// Every table of the first version, `Pazienti` first.
const std::vector<Table>& tables();

// The SQL column type that stands for a kind (the kind can be read back from it).
QString declaredType(FieldKind kind);

// The kind a declared column type stands for (Text for unknown types).
FieldKind kindFromDeclaredType(const QString& declared);

// Names of the text columns of the view `IDFirst`, after its "ID".
QStringList idFirstColumns();

// The reserved patient record.
inline constexpr qint64 kReservedPatientId = 1;

// Creates the first version of the schema with its starting rows (migration step 1).
bool createVersion1(QSqlDatabase& db, QString& error);

}  // namespace quendra::schema
