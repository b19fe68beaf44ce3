/*
 * Fills the diagnosis port's two links: one hides the diagnostic report only when it is loaded,
 * the other shows the comparative report positioned on the current patient.
 */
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
        zav.Data1->seekKey(CurrentPatient::idText());
        Forms::show(zav);
    };
}

}  // namespace quendra::diagnosis
