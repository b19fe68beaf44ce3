#pragma once
// What other subsystems may ask of the intake subsystem (the digitising form, the landmark record,
// the methodology dialog, the help cards). The image window has its own port, ImageWindowPort.h;
// the landmark record and the analysis choice are models in intake/core.
// Free functions with no widget types; the composition root connects them to the windows.
#include <QImage>
#include <QList>
#include <QString>

namespace quendra::intake { class PointStoreRows; }

namespace quendra::intake {

// The digitising form (the stored radiograph) on the patient with this ID; true when found.
bool positionRadiographOn(const QString& id);
// Loads the landmark record's window (hidden) when it is not loaded yet; a window loaded now
// stands on the first patient of the table and its record (intake::landmarkRecord()) with it.
void loadLandmarkRecord();
// The landmark record's window on the patient with this ID; true when found.
bool positionLandmarksOn(const QString& id);
// Why the landmark record's last database operation failed (empty when it did not).
QString landmarkRecordError();
// Shows the landmark record's window positioned on the current patient.
void showLandmarkRecord();
// Stores the landmark record in the patient row now; false when it stands on no patient.
bool storeLandmarks();
// Writes the age (Eta) on the landmark record's window; it is stored with the record.
void writeEta(const QString& eta);
// Unticks the landmark record's eleven diagnosis flags (stored with the record).
void clearDiagnosisFlags();
// The eleven diagnosis flags in their stored order (prima, seconda, terza, ipomand, normomand,
// ipermand, Ipomax, Normomax, Ipermax, BL1_2, BL1_3), held by the landmark record (no window is
// loaded); set, they are stored with the record.
QList<bool> diagnosisFlags();
void setDiagnosisFlags(const QList<bool>& flags);
// True when the digitising form holds the patient's radiograph: stored bytes, shown or not (or
// the light box in its place).
bool radiographStored();
// True when the radiograph is stored but could not be read (a decoder that ended on it, a decode
// past its time, damaged bytes): the cause has then been told, in a box of its own. Such a
// radiograph is neither shown nor taken for none, and stays stored as it is.
bool radiographUnreadTold();
// True when the stored radiograph is unread because the user stopped its decode.
bool radiographReadStopped();
// Why the stored radiograph could not be read, in the words every road tells it (empty when it
// was read or none is stored).
QString radiographUnreadCause();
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
// Closes the digitising form when it is loaded (its magnifier and help cards close with it and
// the patient card is shown).
void closeDigitising();
// Unloads every help card of the landmarks.
void unloadLandmarkCards();
// The digitising form's data control parked on the reserved record ID 1.
void parkRadiographOnReserved();
// Empties the digitising form's pictures.
void emptyPictures();

}  // namespace quendra::intake
