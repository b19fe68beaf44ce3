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
    // The flags stored with the patient and the sentences written for the patient: nothing left
    // from another patient starts this run.
    auto& flags = diagnosisFlags();
    flags.setFlags(patient.idNumber, neighbours::classFlags());
    const DiagnosisState before{flags.flags(),
                                diagnosisSentences().sentencesOf(patient.idNumber)};
    const auto after = diagnosiAutomatica(rows, patient.idNumber, before);
    if (!after)
        return false;
    diagnosisSentences().setSentences(patient.idNumber, after->sentences);
    if (after->flags != before.flags)
        storeClassFlags(patient.idNumber, after->flags);
    return true;
}

bool storeClassFlags(qint64 patient, const ClassFlags& flags, QString* error)
{
    diagnosisFlags().setFlags(patient, flags);
    // The landmark record holds the stored flags: it is on the patient, or nothing is written.
    if (neighbours::currentPatient().idNumber != patient || !neighbours::positionLandmarks(error))
        return false;
    neighbours::setClassFlags(flags);
    return neighbours::storeLandmarks(error);
}

}  // namespace quendra::diagnosis
