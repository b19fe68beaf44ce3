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
// True when the digitising form holds the patient's radiograph.
bool radiographStored();
// The stored radiograph as the digitising form holds it (null when none).
QImage radiograph();
// Shows the methodology dialog with no built-in analysis chosen.
void showMethodology();
// Unloads every help card of the landmarks.
void unloadLandmarkCards();
// The digitising form's data control parked on the reserved record ID 1.
void parkRadiographOnReserved();
// Empties the digitising form's pictures.
void emptyPictures();

}  // namespace quendra::intake
