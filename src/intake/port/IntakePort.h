#pragma once
// What other subsystems may ask of the intake subsystem (the digitising form, the landmark record,
// the methodology dialog, the help cards). The image window has its own port, ImageWindowPort.h;
// the landmark record and the analysis choice are models in intake/core.
// Free functions with no widget types; the composition root connects them to the windows.
#include <QImage>
#include <QString>

namespace quendra::intake { class PointStoreRows; }

namespace quendra::intake {

// The digitising form (the stored radiograph) on the patient with this ID; true when found.
bool positionRadiographOn(const QString& id);
// The landmark record's window on the patient with this ID; true when found.
bool positionLandmarksOn(const QString& id);
// Stores the landmark record in the patient row now; false when it stands on no patient.
bool storeLandmarks();
// Writes the age (Eta) on the landmark record's window; it is stored with the record.
void writeEta(const QString& eta);
// Unticks the landmark record's eleven diagnosis flags (stored with the record).
void clearDiagnosisFlags();
// True when the digitising form holds the patient's radiograph.
bool radiographStored();
// The stored radiograph as the digitising form holds it (null when none).
QImage radiograph();
// The digitising form on the current patient with its radiograph put back clean (the stored
// bytes, or the blank light-box picture), stored; returns what it shows.
QImage restoreRadiograph();
// The digitising form on the current patient with its radiograph emptied, stored.
void deleteRadiograph();
// Shows the methodology dialog with no built-in analysis chosen.
void showMethodology();
// Shows the methodology dialog with the comparative analysis chosen.
void showMethodologyWithComparative();
// Unloads every help card of the landmarks.
void unloadLandmarkCards();
// The digitising form's data control parked on the reserved record ID 1.
void parkRadiographOnReserved();
// Empties the digitising form's pictures.
void emptyPictures();

}  // namespace quendra::intake
