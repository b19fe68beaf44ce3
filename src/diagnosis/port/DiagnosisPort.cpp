#include "diagnosis/port/DiagnosisLinks.h"

namespace quendra::diagnosis {

namespace links {
Link<void()> hideDiagnosticReport{"diagnosis.hideDiagnosticReport"};
}  // namespace links

void hideDiagnosticReport()
{
    links::hideDiagnosticReport();
}

}  // namespace quendra::diagnosis
