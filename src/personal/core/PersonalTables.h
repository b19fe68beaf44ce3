#pragma once
// The personal tracing's tables: the landmark library `Metodiche`, the measures `Misure`, the
// authors `Autori` and the point store `TuttiPunti`, with the library's and the measures'
// starting rows.
#include <QSqlDatabase>
#include <QString>

#include "platform/Database.h"

namespace quendra::personal {

// Creates each of the four tables that is missing, with its starting rows. A file made by the
// first build already has them all (its one step made them with the patients' tables): it is
// left as it is.
bool createPersonalTables(QSqlDatabase& db, QString& error);

MigrationStep personalTablesStep();

}  // namespace quendra::personal
