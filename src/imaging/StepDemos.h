#pragma once
// The five step-by-step demonstrations of the Demos menu: each explains a step in a message box,
// then does it, until the finished picture stands in the image window.
#include "imaging/port/ImagingPort.h"

namespace quendra::imaging {

void runStepDemo(ImagingDocument& doc, int which, const ErrorSink& raise);

// The sample picture of "Add Alpha to Girl.jpg": images/girl.jpg beside the program, else under
// the data folder.
QString demoGirlPath();

}  // namespace quendra::imaging
