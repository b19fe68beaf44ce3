#pragma once
// The current patient: the record the patient card's data control stands on. Other windows ask
// here instead of reaching into the card. The values come from the card's model
// (patients/core/PatientModels.h), which the card keeps equal to what its boxes show. Every call
// first makes sure the card is loaded (hidden), which puts it on the first record of the table,
// exactly as any reference to the card would.
#include <QString>

namespace quendra {

class DataControl;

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
// The age as the card shows it: whole years and remaining months (empty until computed).
QString ageYears();
QString ageMonths();

// The card's data control, the current-patient cursor (others seek it to make a patient current).
DataControl& cursor();

// Positions another data control on the current patient: index "PrimaryKey", seek "=" the ID.
// True when the patient was found.
bool positionOn(DataControl& data);

}  // namespace CurrentPatient
}  // namespace quendra
