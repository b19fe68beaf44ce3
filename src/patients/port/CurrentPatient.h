#pragma once
// The current patient: the record the patient card stands on. Other windows ask here instead of
// reaching into the card. The values come from the patients core's model
// (patients/core/PatientModels.h): the card keeps it equal to what its boxes show while it is
// loaded; without the card the model reads the patient's row through a cursor of its own, standing
// on the first record of the table as the card would when it is loaded. Reading never loads a
// window.
#include <QString>

namespace quendra {

namespace CurrentPatient {

// The ID as the card shows it (empty on a new record not yet edited).
QString idText();
// The ID as a number (64-bit); 0 when the ID box is empty or holds no number.
qint64 id();
QString surname();
QString firstName();
QString birthDate();  // as shown on the card (day/month/year)
QString xrayDate();
bool male();
bool female();
// The age as the card shows it: whole years and remaining months (empty until computed for
// this patient).
QString ageYears();
QString ageMonths();

// Makes the patient with this ID (as text or number) current: the card moves to it when it is
// loaded (saving what it holds first), else the model; the card loaded later stands on it. True
// when the patient was found.
bool makeCurrent(const QString& id);
bool makeCurrent(qint64 id);
// Saves the edits pending on the card (nothing when the card is not loaded).
void saveCardEdits();

}  // namespace CurrentPatient
}  // namespace quendra
