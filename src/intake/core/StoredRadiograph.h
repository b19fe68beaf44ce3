#pragma once
// Whether a patient's row holds a stored radiograph, read from the row itself (no window needed):
// a picture stored for him replaces it.
#include <QByteArray>
#include <QtGlobal>

namespace quendra::intake {

// True when the patient's row has radiograph bytes; false for none, no such patient, or a
// database that cannot be read.
bool radiographStoredFor(qint64 patient);
// The radiograph's bytes as the patient's row holds them; empty for none, no such patient, or a
// database that cannot be read.
QByteArray storedRadiographOf(qint64 patient);

}  // namespace quendra::intake
