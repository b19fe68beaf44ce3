#pragma once
// The Channels menu's commands: alpha from a mask, by colour, constant, inverted, flattened,
// blurred or cleared; channel swaps; the RGB/HSL adjustment and channel-shift dialogs. Each asks
// what it needs through the dialog service and runs one step on the image window's imaging
// object. Reached from the image window through the imaging port.
#include "imaging/port/ChannelsPort.h"

namespace quendra::imaging {

void runChannelsCommand(ImagingDocument& doc, int command, const ErrorSink& raise);
void runAddAlphaMask(ImagingDocument& doc, const QString& path, const ErrorSink& raise);
// Connects the Channels links of the port to these commands (called by wirePort()).
void wireChannelsPort();

}  // namespace quendra::imaging
