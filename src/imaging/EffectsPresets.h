#pragma once
// The preset submenus of the Effects menu (Apply Palette, Dither, Perspective, Thumbnail) and the
// Transforms menu: each runs one operation of the image window's imaging object with fixed or
// asked values and shows its own messages. Reached from the image window through the imaging port.
#include "imaging/port/ImagingPort.h"

namespace quendra::imaging {

// submenu -1 is AutoDeskew, which heads the menu.
void runEffectsPreset(ImagingDocument& doc, int submenu, int item, bool ditherPalette, const ErrorSink& raise);
void runTransformsCommand(ImagingDocument& doc, int item);

}  // namespace quendra::imaging
