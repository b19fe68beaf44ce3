#pragma once
// What the landmark windows ask of the windows of other subsystems: the current patient, the
// patient card, the calibration form, the forms that show the age, the results hub, the
// magnifier and the personal analyses' forms. Kept in one place so each window's own code reads
// as its behaviour.
#include <QImage>
#include <QString>

namespace quendra {
class DataControl;
namespace intake {
class PointStoreRows;
}
}  // namespace quendra

namespace quendra::intake::neighbours {

// The current patient's ID as the patient card shows it.
QString currentPatientId();
// The current patient's birth and radiograph dates as the card shows them.
QString birthDateText();
QString xrayDateText();
// Index "PrimaryKey", seek "=" the current patient's ID.
bool positionOnCurrentPatient(DataControl& data);

void showPatientCard();
void hidePatientCard();
void showStartMenu();

// The working calibration factor for the current patient: this tracing's factor, filled from
// the usual one when it has none; both empty: the working factor stays.
void chooseWorkingCalibration();

// Writes the age (whole years, remaining months) into every form that shows it.
void writeAge(const QString& years, const QString& months);

// The results hub.
void showResultsHub();
void setHubThumbnail(const QImage& picture);

// The magnifier.
void showMagnifier();
void unloadMagnifier();

// The personal road after the methodology dialog: the radiograph to the personal digitising and
// tracing forms, the method list in run mode with every method name, the age on the personal
// tracing form.
void startPersonalRoad(const QImage& radiograph);

// The personal analyses' point store, as the copy of the landmarks uses it.
PointStoreRows& pointStore();

}  // namespace quendra::intake::neighbours
