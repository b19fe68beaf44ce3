#pragma once
// The links behind DiagnosisPort.h. Only the composition root fills them; everybody else calls
// the port's functions.
#include "common/Link.h"
#include "diagnosis/port/DiagnosisPort.h"

namespace quendra::diagnosis::links {
extern Link<void()> hideDiagnosticReport;
extern Link<void()> showComparativeReport;
}  // namespace quendra::diagnosis::links
