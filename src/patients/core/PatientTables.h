#pragma once
// The patients' tables: `Pazienti` (the card, the radiograph and its calibration, the landmark
// record, the clinical examination), the list view `IDFirst`, the settings record of
// `Impost-Taratura` (calibration and letterhead) and the reserved patient record.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/Database.h"
#include "platform/Schema.h"

namespace quendra::patients {

// The reserved patient record: never deleted, whichever window tries.
inline constexpr qint64 kReservedPatientId = 1;

// The fields of `Pazienti`, "ID" first.
const std::vector<schema::Field>& patientFields();

// Names of the text columns of the view `IDFirst`, after its "ID".
QStringList idFirstColumns();

// Creates the tables, the view and the two starting records.
bool createPatientTables(QSqlDatabase& db, QString& error);

// The step that creates them: the first of the file's history.
MigrationStep patientTablesStep();

// The step that gives the clinical record's left cuspid class a field of its own (`clcansx`;
// before it the left boxes of the dental class shared the right molar's field).
MigrationStep leftCuspidClassStep();

}  // namespace quendra::patients
