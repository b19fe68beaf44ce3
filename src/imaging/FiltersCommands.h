#pragma once
// The Filters menu's commands, its preset submenus and the composite filters: each asks its values
// in the parameter dialog where it has one, reads them the way every editing command does and runs
// one filter on the image window's imaging object as one undo step. Reached from the image window
// through the imaging port.
#include "imaging/port/ImagingPort.h"

namespace quendra::imaging {

void runFiltersCommand(ImagingDocument& doc, int item, const ErrorSink& raise);
void runFilterPreset(ImagingDocument& doc, int item, int preset, const ErrorSink& raise);

// The image window's buttons: "Sharpen" (the 25% sharpen preset), "Draw profile" (edge detection
// of the given strength) and "3 D Image" (the Oil Painting filter). False with the document's last
// error set when the filter failed.
bool runSharpenButton(ImagingDocument& doc);
bool runEdgeProfile(ImagingDocument& doc, int strength);
bool runOilPainting(ImagingDocument& doc);
void runBrightContrast(ImagingDocument& doc, const ErrorSink& raise);

}  // namespace quendra::imaging
