#include "diagnosis/DiagnosisWiring.h"

#include "diagnosis/frmDiagnosi.h"
#include "diagnosis/port/DiagnosisLinks.h"
#include "platform/Forms.h"

namespace quendra::diagnosis {

void wirePort()
{
    links::hideDiagnosticReport = [] { Forms::hide(Forms::ifLoaded<frmDiagnosi>()); };
}

}  // namespace quendra::diagnosis
