#pragma once
// The demonstration patient of a new installation: ID 4, a complete card and a synthetic lateral
// radiograph, so that a first user can open the list, pick ID 4, choose an analysis and place the
// landmarks at once.
//
// It is a step of the patient database's migration list, numbered after the platform's own
// steps, and it only seeds a database that holds nothing but the reserved record: a database
// with patients of its own is left alone. The patient takes ID 4 and the table's counter moves
// past it, so the next new patient gets ID 5; IDs 2 and 3 are never given out.
#include <QSqlDatabase>
#include <QString>

#include "platform/Database.h"

namespace quendra::intake {

inline constexpr qint64 demoPatientId = 4;

// The step, numbered after the platform's own steps.
MigrationStep demoPatientStep();

// Adds the step to the database's migration list (once). The program's start-up registers it
// with every other step; a test that wants the patient calls this before the first open.
void registerDemoPatient();

// The step itself: inserts the patient when the table holds only the reserved record.
bool seedDemoPatient(QSqlDatabase& db, QString& error);

}  // namespace quendra::intake
