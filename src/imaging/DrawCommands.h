#pragma once
// The Draw menu's commands that ask something (the flood fill's prompts, the colour, the
// textures) and the text dialog's opening. Reached from the image window through the imaging
// port; the menu itself and its modes (flood fill pending, picture overlay) belong to the image
// window.
#include "imaging/port/ImagingPort.h"

namespace quendra::imaging {

std::optional<FloodFillChoice> runAskFloodFill();
void runChooseDrawColour(ImagingDocument& doc);
void runSelectTextureFile(ImagingDocument& doc);
void runExampleTexture(ImagingDocument& doc, int k);
void runGradientTexture(ImagingDocument& doc, int direction);
void runOpenTextDialog(const TextDialogHost& host);

// Where the example textures are read: the Textures folder beside the program, else the one in
// the data folder.
QString exampleTexturePath(int k);
// The examples' message is shown once per program run; tests start again with this.
void resetExamplesMessage();

}  // namespace quendra::imaging
