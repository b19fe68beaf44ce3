// The sketches on the plain background: the working and the frozen tracing, and "Only trace".
#include "tracing/frmTrace.h"

void frmTrace::Schizzo() {}

void frmTrace::SchizzoTer() {}

void frmTrace::OnlyTrace() {}
