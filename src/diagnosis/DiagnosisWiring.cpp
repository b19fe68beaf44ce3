#include "diagnosis/DiagnosisWiring.h"

#include "diagnosis/frmDiagnosi.h"
#include "diagnosis/frmZav.h"
#include "diagnosis/port/DiagnosisLinks.h"
#include "patients/port/CurrentPatient.h"
#include "platform/Forms.h"

namespace quendra::diagnosis {

void wirePort()
{
    links::hideDiagnosticReport = [] { Forms::hide(Forms::ifLoaded<frmDiagnosi>()); };
    links::showComparativeReport = [] {
        auto& zav = Forms::get<frmZav>();
        CurrentPatient::positionOn(*zav.Data1);
        Forms::show(zav);
    };
}

}  // namespace quendra::diagnosis
