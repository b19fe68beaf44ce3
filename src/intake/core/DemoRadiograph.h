#pragma once
// The demonstration radiograph: a synthetic lateral cephalogram (skull profile, jaws, teeth, soft
// tissue, grey on dark) drawn by our own code from the schematic skull, so a new installation has
// a patient that can be traced at once.
#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QString>

namespace quendra::intake {

// Pixel size of the demonstration radiograph (it fits the digitising surface).
constexpr int demoRadiographPixels = 520;

// Picture millimetres (96 DPI logical) per model millimetre: the radiograph shows the head at this
// size, so its calibration factor is the inverse, written with three decimals.
constexpr double demoRadiographScale = 0.844;
inline const char* demoCalibrationText = "1.185";

// Where a landmark lies on the demonstration radiograph, in millimetres of the picture from its
// top-left corner (the unit of the landmark record).
QPointF demoLandmarkMm(const QString& landmark);

// The radiograph as an 8-bit grey image, the same on every run.
QImage drawDemoRadiograph();

// The radiograph as PNG bytes, as it is stored in the patient record.
QByteArray demoRadiographPng();

}  // namespace quendra::intake
