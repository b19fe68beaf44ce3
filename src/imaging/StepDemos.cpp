#include "imaging/StepDemos.h"

namespace quendra::imaging {

void runStepDemo(ImagingDocument&, int, const ErrorSink&)
{
}

}  // namespace quendra::imaging
