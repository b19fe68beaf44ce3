#pragma once
// The calibration factors as the database keeps them, and the working factor decided from them.
// No window is involved: the calibration form's hidden boxes only show what is stored here, and
// the working factor is the model `workingCalibration()`.
//  - this tracing's factor: `Pazienti.Taratura` of the patient;
//  - the usual factor for future tracings: `Taratura` of the settings record (the first record
//    of `Impost-Taratura`).
// Texts are as a bound box shows them (the locale's decimal sign); they are stored with '.'.
#include <QString>
#include <optional>

namespace quendra::patients {

struct StoredFactors {
    bool patientFound = false;  // the patient's row exists
    QString patient;            // this tracing's factor as shown ("" when none)
    QString usual;              // the usual factor as shown ("" when none)
};

// Reads both factors afresh.
StoredFactors readStoredFactors(std::optional<qint64> patientId);

// Decides the working factor for a patient: this tracing's factor, filled from the usual one
// when it has none (and then stored as the patient's own); with both empty the working factor
// keeps its value. False (with `error`) when the patient's factor could not be stored; the
// working factor is then set all the same, as the analysis is about to use it.
bool chooseWorkingFactor(std::optional<qint64> patientId, QString* error = nullptr);

// Stores a factor (as shown) as this tracing's factor of the patient (when there is one) and,
// with `future`, as the usual factor as well; the working factor becomes it. False (with
// `error`, the first failure) when the database refused a write; what was written stays.
bool storeFactor(std::optional<qint64> patientId, const QString& shown, bool future, QString* error = nullptr);

// The factor a computation for this patient multiplies its distances by: the working factor
// when it was chosen for this patient, else the factor stored with the patient; none (empty)
// when the patient has neither. Never another patient's working factor.
QString factorTextFor(qint64 patientId);
std::optional<double> factorFor(qint64 patientId);

}  // namespace quendra::patients
