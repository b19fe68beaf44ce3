#include "patients/core/PatientModels.h"

#include "common/NumberText.h"

namespace quendra::patients {

qint64 CurrentPatientModel::id() const
{
    bool ok = false;
    const qint64 v = m_fields.idText.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

void CurrentPatientModel::setFields(const Fields& fields)
{
    if (fields == m_fields)
        return;
    m_fields = fields;
    emit changed();
}

void AgeModel::setAge(int years, int months)
{
    if (m_known && years == m_years && months == m_months)
        return;
    m_known = true;
    m_years = years;
    m_months = months;
    emit changed();
}

void AgeModel::reset()
{
    if (!m_known)
        return;
    m_known = false;
    m_years = m_months = 0;
    emit changed();
}

QString CalibrationModel::factorText() const
{
    if (!m_factor)
        return {};
    return m_shown.isEmpty() ? formatCalibration(*m_factor) : m_shown;
}

void CalibrationModel::setFactor(std::optional<double> factor, const QString& shownText)
{
    const QString shown = factor ? shownText : QString();
    if (factor == m_factor && shown == m_shown)
        return;
    m_factor = factor;
    m_shown = shown;
    emit changed();
}

CurrentPatientModel& currentPatient()
{
    static CurrentPatientModel model;
    return model;
}

AgeModel& age()
{
    static AgeModel model;
    return model;
}

CalibrationModel& workingCalibration()
{
    static CalibrationModel model;
    return model;
}

}  // namespace quendra::patients
