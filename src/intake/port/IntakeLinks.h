/*
 * Declares one Link for each function of the intake port, typed with that function's exact
 * signature, so the forwarders in IntakePort.cpp and the composition root's wiring must agree on
 * every parameter and result.
 */
#pragma once
// The links behind IntakePort.h. Only the composition root fills them; everybody else calls the
// port's functions.
#include "common/Link.h"
#include "intake/port/IntakePort.h"

namespace quendra::intake::links {
// Patient IDs cross this boundary as text, the same for the landmark positioning below.
extern Link<bool(const QString&)> positionRadiographOn;
extern Link<void()> loadLandmarkRecord;
extern Link<bool(const QString&)> positionLandmarksOn;
extern Link<QString()> landmarkRecordError;
extern Link<void()> showLandmarkRecord;
extern Link<bool()> storeLandmarks;
extern Link<void(const QString&)> writeEta;
extern Link<void()> clearDiagnosisFlags;
// The list's order is the port's stored flag order; both links share it.
extern Link<QList<bool>()> diagnosisFlags;
extern Link<void(const QList<bool>&)> setDiagnosisFlags;
extern Link<bool()> radiographStored;
extern Link<bool()> radiographUnreadTold;
extern Link<bool()> radiographReadStopped;
extern Link<QString()> radiographUnreadCause;
// Both picture links return a QImage by value, which callers test for null.
extern Link<QImage()> radiograph;
extern Link<QImage()> restoreRadiograph;
extern Link<void()> deleteRadiograph;
extern Link<void()> showMethodology;
extern Link<void()> showMethodologyWithComparative;
extern Link<void()> closeDigitising;
extern Link<void()> unloadLandmarkCards;
extern Link<void()> parkRadiographOnReserved;
extern Link<void()> emptyPictures;
}  // namespace quendra::intake::links
