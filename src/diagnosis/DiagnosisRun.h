#pragma once
// The automatic diagnosis as the windows run it: on every deactivation of the comparative report
// and every activation of the diagnostic report, each calling it explicitly. With it, what the two
// report windows do with the current patient's landmark record and clinical record.
#include <QString>

#include "diagnosis/core/AutomaticDiagnosis.h"

namespace quendra::diagnosis {

// Reads the class flags from the current patient's landmark record and the sentences written for
// that patient, runs the rules on the comparative rows and writes back what they give: the flags
// into the record (stored at once) and the sentences. Does nothing when the rows were computed for
// another patient or are not filled, or the patient has no landmark record. True when the rules
// ran.
bool runAutomaticDiagnosis();

// The patient's class flags into the flags model and into the patient's landmark record, stored
// at once. Only the current patient's record is written: false (nothing stored) for any other
// patient, for a patient without a record, or when the store fails (`error` then says why).
bool storeClassFlags(qint64 patient, const ClassFlags& flags, QString* error = nullptr);

// The landmark record positioned on the current patient. False when the patient has no record or
// the record could not be left (a database failure; `error` then says why).
bool positionLandmarksOnPatient(QString* error = nullptr);
// The eleven class flags as the landmark record holds them, and their writing.
ClassFlags landmarkClassFlags();
void setLandmarkClassFlags(const ClassFlags& flags);
// Stores the landmark record (its flags among them); false with the reason on a failure.
bool storeLandmarkRecord(QString* error = nullptr);

// The clinical record positioned on the current patient and shown; false (and nothing shown)
// when it cannot be found.
bool showCaseHistory();

}  // namespace quendra::diagnosis
