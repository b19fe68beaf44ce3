#pragma once
// What the image window asks of the Channels menu's commands. Free functions with no widget
// types; the composition root connects them to the commands.
#include <QString>

#include "imaging/core/ImagingDocument.h"
#include "imaging/port/ImagingPort.h"

namespace quendra::imaging {

// Command `command` of the Channels menu (imaging/core/ChannelsMenu.h) on `doc`: the prompts and
// dialogs it asks, then one step. Cancel or an empty answer change nothing; a failure goes to
// `raise`, a stopped operation ends silently.
void channelsCommand(ImagingDocument& doc, int command, const ErrorSink& raise);
// "Add Alpha Mask" with the mask picture at `path` (a submenu item or the file chosen by "From
// File"): asks the merge type (32-bit pictures) and whether to size the mask to fit, then sets the
// alpha. A mask that cannot be read goes to `raise` and changes nothing.
void addAlphaMask(ImagingDocument& doc, const QString& path, const ErrorSink& raise);

}  // namespace quendra::imaging
