/*
 * Defines the intake links, each named "intake." followed by its port function's name, and the
 * port functions, each of which hands its arguments to the matching link and returns the link's
 * result unchanged. Nothing here checks or converts values: an ID or age string, a flag list or an
 * image goes through as the caller or the linked code gave it. What a call actually does, and what
 * happens while a window is not loaded, depends only on the function the composition root
 * connected.
 */
#include "intake/port/IntakeLinks.h"

namespace quendra::intake {

namespace links {
// Each name string mirrors the port function's name, keeping links identifiable by name.
Link<bool(const QString&)> positionRadiographOn{"intake.positionRadiographOn"};
Link<void()> loadLandmarkRecord{"intake.loadLandmarkRecord"};
Link<bool(const QString&)> positionLandmarksOn{"intake.positionLandmarksOn"};
Link<QString()> landmarkRecordError{"intake.landmarkRecordError"};
Link<void()> showLandmarkRecord{"intake.showLandmarkRecord"};
Link<bool()> storeLandmarks{"intake.storeLandmarks"};
Link<void(const QString&)> writeEta{"intake.writeEta"};
Link<void()> clearDiagnosisFlags{"intake.clearDiagnosisFlags"};
Link<QList<bool>()> diagnosisFlags{"intake.diagnosisFlags"};
Link<void(const QList<bool>&)> setDiagnosisFlags{"intake.setDiagnosisFlags"};
Link<bool()> radiographStored{"intake.radiographStored"};
Link<bool()> radiographUnreadTold{"intake.radiographUnreadTold"};
Link<bool()> radiographReadStopped{"intake.radiographReadStopped"};
Link<QString()> radiographUnreadCause{"intake.radiographUnreadCause"};
Link<QImage()> radiograph{"intake.radiograph"};
Link<QImage()> restoreRadiograph{"intake.restoreRadiograph"};
Link<void()> deleteRadiograph{"intake.deleteRadiograph"};
Link<void()> showMethodology{"intake.showMethodology"};
Link<void()> showMethodologyWithComparative{"intake.showMethodologyWithComparative"};
Link<void()> closeDigitising{"intake.closeDigitising"};
Link<void()> unloadLandmarkCards{"intake.unloadLandmarkCards"};
Link<void()> parkRadiographOnReserved{"intake.parkRadiographOnReserved"};
Link<void()> emptyPictures{"intake.emptyPictures"};
}  // namespace links

// The ID stays a string here; nothing here parses or validates it.
bool positionRadiographOn(const QString& id)
{
    return links::positionRadiographOn(id);
}

void loadLandmarkRecord()
{
    links::loadLandmarkRecord();
}

bool positionLandmarksOn(const QString& id)
{
    return links::positionLandmarksOn(id);
}

// An empty string from the link means the last operation did not fail, as the port states.
QString landmarkRecordError()
{
    return links::landmarkRecordError();
}

void showLandmarkRecord()
{
    links::showLandmarkRecord();
}

bool storeLandmarks()
{
    return links::storeLandmarks();
}

// The age goes through as text, with no numeric check at this layer.
void writeEta(const QString& eta)
{
    return links::writeEta(eta);
}

void clearDiagnosisFlags()
{
    return links::clearDiagnosisFlags();
}

// The list is returned as the link built it; its length and order of eleven flags rest on the
// linked code.
QList<bool> diagnosisFlags()
{
    return links::diagnosisFlags();
}

// The list is passed by const reference, so the forwarder neither copies nor alters the caller's
// flags.
void setDiagnosisFlags(const QList<bool>& flags)
{
    links::setDiagnosisFlags(flags);
}

bool radiographStored()
{
    return links::radiographStored();
}

bool radiographUnreadTold()
{
    return links::radiographUnreadTold();
}

bool radiographReadStopped()
{
    return links::radiographReadStopped();
}

QString radiographUnreadCause()
{
    return links::radiographUnreadCause();
}

QImage radiograph()
{
    return links::radiograph();
}

// The image returned is what the linked code reports showing after the restore, passed back
// unchanged.
QImage restoreRadiograph()
{
    return links::restoreRadiograph();
}

void deleteRadiograph()
{
    return links::deleteRadiograph();
}

void showMethodology()
{
    return links::showMethodology();
}

void showMethodologyWithComparative()
{
    return links::showMethodologyWithComparative();
}

void closeDigitising()
{
    return links::closeDigitising();
}

void unloadLandmarkCards()
{
    return links::unloadLandmarkCards();
}

// A void forwarder with no arguments; the reserved record it parks on is chosen by the linked
// code, not here.
void parkRadiographOnReserved()
{
    return links::parkRadiographOnReserved();
}

void emptyPictures()
{
    return links::emptyPictures();
}

}  // namespace quendra::intake
