#pragma once
// The links behind PatientsPort.h. Only the composition root fills them (through
// patients::wirePort()); everybody else calls the port's functions.
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>

#include "common/Link.h"
#include "patients/port/StoredDrawingView.h"

namespace quendra::patients::links {
extern Link<bool(qint64)> makeCurrent;
extern Link<void()> saveCardEdits;
extern Link<void()> showCard;
extern Link<QIcon()> cardIcon;
extern Link<void()> hideCard;
extern Link<void()> showStartMenu;
extern Link<void()> showPatientList;
extern Link<void()> showSearch;
extern Link<bool()> positionClinicalRecord;
extern Link<void()> showClinicalRecord;
extern Link<QImage()> storedDrawing;
extern Link<StoredDrawingView()> storedDrawingView;
extern Link<bool()> clinicalRecordHoldsPicture;
extern Link<bool()> mayStoreDrawing;
extern Link<bool(const QByteArray&)> storeDrawing;
extern Link<void()> chooseWorkingCalibration;
extern Link<QString()> workingFactorText;
extern Link<void()> showMagnifier;
extern Link<void()> unloadMagnifier;
extern Link<void()> parkAndEmptyPictureHolders;
extern Link<void()> showTracingSearch;
extern Link<void()> openCalibration;
extern Link<void()> openSuperimposition;
extern Link<bool(const QImage&, const QString&, const QString&)> openDrawingEditor;
// The drawing editor's "VTO": the simulation opened on the drawing (the tracing subsystem's), of
// this patient (0: nobody's drawing).
extern Link<void(const QImage&, qint64)> openSimulation;
extern Link<bool(const QImage&)> openDrawingEditorFromImageWindow;
// Unloads every window (the program's end).
extern Link<void()> unloadAllWindows;
// Tells the user that the program does not end: a store he chose at its end failed.
extern Link<void()> tellNotEnded;
}  // namespace quendra::patients::links
