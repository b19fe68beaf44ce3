#pragma once
// The Effects menu's dialog commands and the Crop submenu: each builds its parameter dialog,
// reads the rows the way every editing command reads them and calls one operation of the image
// window's imaging object. Reached from the image window through the imaging port.
#include "imaging/port/ImagingPort.h"

class frmDialog;

namespace quendra::imaging {

void runEffectsCommand(ImagingDocument& doc, int item, const ErrorSink& raise);
void runCropCommand(ImagingDocument& doc, int item);

// The dialog of the command being run (null between commands); its ControlChanged reaches the
// live update of the Resize dialog.
frmDialog* currentEffectsDialog();

// The live update of the Resize dialog: with "Keep Aspect Ratio:" checked, a typed width sets
// the height in the picture's proportion and the other way round.
void resizeDialogChanged(frmDialog& dlg, int row, int width, int height, const ErrorSink& raise);

}  // namespace quendra::imaging
