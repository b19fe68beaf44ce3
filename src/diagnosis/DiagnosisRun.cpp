#include "diagnosis/DiagnosisRun.h"

#include "diagnosis/DiagnosisNeighbours.h"
#include "diagnosis/core/DiagnosisModels.h"

namespace quendra::diagnosis {

bool runAutomaticDiagnosis()
{
    const auto patient = neighbours::currentPatient();
    const ComparativeRowsModel& rows = comparativeRowsModel();
    if (patient.idNumber == 0 || rows.patientId() != patient.idNumber)
        return false;
    if (!neighbours::positionLandmarks())
        return false;
    const DiagnosisState before{neighbours::classFlags(), diagnosisSentences().sentences()};
    const auto after = diagnosiAutomatica(rows, patient.idNumber, before);
    if (!after)
        return false;
    diagnosisSentences().setSentences(after->sentences);
    if (after->flags != before.flags) {
        neighbours::setClassFlags(after->flags);
        neighbours::storeLandmarks();
    }
    return true;
}

}  // namespace quendra::diagnosis
