#pragma once
// The patient database's tables, fields and starting rows, and the list of its migration steps.
// The table list is the file's first shape; later changes are further steps (builtInSteps).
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

// The platform's part of the schema's history, oldest first: step 1 creates the first version. To
// change the schema or add seed data, append a step with the next free version number to this
// list (Schema.cpp) and never edit a step that has shipped: files already at that version would
// not see the change. The program registers these steps at start-up with those of the layers
// above (src/startup).
std::vector<MigrationStep> builtInSteps();

}  // namespace quendra::schema
