#include "diagnosis/DiagnosisRun.h"

#include "diagnosis/core/DiagnosisModels.h"
#include "intake/port/IntakePort.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"

namespace quendra::diagnosis {

bool positionLandmarksOnPatient(QString* error)
{
    const bool found = intake::positionLandmarksOn(CurrentPatient::idText());
    if (!found && error)
        *error = intake::landmarkRecordError();
    return found;
}

ClassFlags landmarkClassFlags()
{
    ClassFlags f;
    const QList<bool> flags = intake::diagnosisFlags();
    for (int i = 0; i < ClassFlagCount && i < flags.size(); ++i)
        f.set(static_cast<ClassFlag>(i), flags[i]);
    return f;
}

void setLandmarkClassFlags(const ClassFlags& flags)
{
    QList<bool> ticked;
    for (int i = 0; i < ClassFlagCount; ++i)
        ticked << flags[static_cast<ClassFlag>(i)];
    intake::setDiagnosisFlags(ticked);
}

bool storeLandmarkRecord(QString* error)
{
    // False without a message when the record stands on no patient.
    if (intake::storeLandmarks())
        return true;
    if (error)
        *error = intake::landmarkRecordError();
    return false;
}

bool showCaseHistory()
{
    if (!patients::positionClinicalRecord())
        return false;
    patients::showClinicalRecord();
    return true;
}

bool runAutomaticDiagnosis()
{
    const qint64 patient = CurrentPatient::id();
    const ComparativeRowsModel& rows = comparativeRowsModel();
    if (patient == 0 || rows.patientId() != patient)
        return false;
    if (!positionLandmarksOnPatient())
        return false;
    // The flags stored with the patient and the sentences written for the patient: nothing left
    // from another patient starts this run.
    auto& flags = diagnosisFlags();
    flags.setFlags(patient, landmarkClassFlags());
    const DiagnosisState before{flags.flags(), diagnosisSentences().sentencesOf(patient)};
    const auto after = diagnosiAutomatica(rows, patient, before);
    if (!after)
        return false;
    diagnosisSentences().setSentences(patient, after->sentences);
    if (after->flags != before.flags)
        storeClassFlags(patient, after->flags);
    return true;
}

bool storeClassFlags(qint64 patient, const ClassFlags& flags, QString* error)
{
    diagnosisFlags().setFlags(patient, flags);
    // The landmark record holds the stored flags: it is on the patient, or nothing is written.
    if (CurrentPatient::id() != patient || !positionLandmarksOnPatient(error))
        return false;
    setLandmarkClassFlags(flags);
    return storeLandmarkRecord(error);
}

}  // namespace quendra::diagnosis
