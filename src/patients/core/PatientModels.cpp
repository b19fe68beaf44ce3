#include "patients/core/PatientModels.h"

#include "common/NumberText.h"
#include "platform/FieldCodec.h"
#include "platform/RecordCursor.h"

namespace quendra::patients {

qint64 CurrentPatientModel::id() const
{
    bool ok = false;
    const qint64 v = m_fields.idText.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

CurrentPatientModel::CurrentPatientModel(QObject* parent) : QObject(parent) {}

CurrentPatientModel::~CurrentPatientModel() = default;

void CurrentPatientModel::setFields(const Fields& fields)
{
    m_known = true;
    m_positionedKey.reset();
    if (fields == m_fields)
        return;
    m_fields = fields;
    emit changed();
}

void CurrentPatientModel::reset()
{
    m_known = false;
    m_positionedKey.reset();
    if (m_cursor)
        m_cursor->close();
    if (m_fields == Fields{})
        return;
    m_fields = {};
    emit changed();
}

bool CurrentPatientModel::readRow(RecordCursor& cursor)
{
    Fields fields;
    const bool found = cursor.hasCurrent();
    if (found) {
        auto shown = [&cursor](const char* field) {
            const QString canonical = cursor.resolveField(QString::fromLatin1(field));
            return fieldcodec::shown(cursor.fieldKind(canonical), cursor.value(canonical));
        };
        fields = {shown("ID").toString(),          shown("cognome").toString(), shown("Nome").toString(),
                  shown("Data di nascita").toString(), shown("Data RX").toString(), shown("Maschile").toBool(),
                  shown("Femminile").toBool()};
    }
    const std::optional<qint64> key = found ? std::optional(cursor.bookmark().toLongLong()) : std::nullopt;
    setFields(fields);
    m_positionedKey = key;
    return found;
}

bool CurrentPatientModel::positionOn(std::optional<qint64> key)
{
    if (!m_cursor)
        m_cursor = std::make_unique<RecordCursor>();
    if (!m_cursor->isOpen()) {
        m_cursor->setTable(QStringLiteral("Pazienti"));
        m_cursor->open();
    }
    if (m_cursor->isOpen() && m_cursor->seekKey(key ? key : std::optional<qint64>(-1)) == RecordCursor::Seek::Failed)
        m_cursor->moveNowhere(true);
    return readRow(*m_cursor);
}

void CurrentPatientModel::ensurePositioned()
{
    if (m_known)
        return;
    if (!m_cursor)
        m_cursor = std::make_unique<RecordCursor>();
    m_cursor->setTable(QStringLiteral("Pazienti"));
    m_cursor->open();  // stands on the first record
    readRow(*m_cursor);
}

void AgeModel::setAge(int years, int months)
{
    const qint64 patient = currentPatient().id();
    if (m_known && years == m_years && months == m_months && patient == m_patient)
        return;
    m_known = true;
    m_patient = patient;
    m_years = years;
    m_months = months;
    emit changed();
}

void AgeModel::reset()
{
    if (!m_known)
        return;
    m_known = false;
    m_patient = 0;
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
    // Never destroyed: its cursor must not outlive the database's own state at the program's end.
    static CurrentPatientModel* model = new CurrentPatientModel;
    return *model;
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
