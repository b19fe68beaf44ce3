#pragma once
// The Demos menu's commands: colour grid, GUID, encryption, alternating-line flips, random icons,
// transparent balls, random palette and the histogram window. The animations are in
// AnimatedOverlays.h. Reached from the image window through the imaging port.
#include "imaging/port/ImagingPort.h"

namespace quendra::imaging {

void runDemoCommand(ImagingDocument& doc, DemoCommand command, const DemoHost& host, const ErrorSink& raise);
void runShowHistogram(bool visible, const ImagingDocument& doc);
QImage loadDemoPicture(DemoPicture which);

// The random icons' window, while it is open (tests close it).
class DemoStage;
DemoStage* randomIconsStage();
void closeRandomIcons();

}  // namespace quendra::imaging
