/*
 * Reads and writes the calibration factor through record cursors opened afresh on each call, one
 * on the patient's row and one on the settings record, converting between a bound box's text and
 * the stored value; each chosen or stored factor is passed on to the shared working calibration.
 */
#include "patients/core/StoredCalibration.h"

#include "common/NumberText.h"
#include "patients/core/PatientModels.h"
#include "platform/FieldCodec.h"
#include "platform/RecordCursor.h"

namespace quendra::patients {

namespace {

const QString kFactor = QStringLiteral("Taratura");

// A cursor on the patient's row, or on the settings record (no patient: the table's first
// record, where the settings control always stands).
struct Row {
    RecordCursor cursor;
    QString error;

    Row(const QString& table, std::optional<qint64> key)
    {
        // Only the first error description is kept; it is what callers report.
        cursor.setErrorSink([this](int, const QString& description) {
            if (error.isEmpty())
                error = description;
        });
        cursor.setTable(table);
        // A failed open skips the seek; the error sink holds the reason.
        if (!cursor.open())
            return;
        if (key)
            cursor.seekKey(key);
    }

    bool found() const { return cursor.hasCurrent(); }

    QString shown() const
    {
        if (!found())
            return {};
        const QString canonical = cursor.resolveField(kFactor);
        return fieldcodec::shown(cursor.fieldKind(canonical), cursor.value(canonical)).toString();
    }

    bool store(const QString& shownText)
    {
        if (!found())
            return true;  // no record: nothing can be written, as a box bound to none
        const QString canonical = cursor.resolveField(kFactor);
        const QVariant stored = fieldcodec::stored(cursor.fieldKind(canonical), shownText);
        // An unchanged value is not written again.
        if (stored == cursor.value(canonical))
            return true;
        if (!cursor.write({canonical}, {stored}))
            return false;
        // Reread so later shown() calls on this Row see the stored value.
        cursor.reread();
        return true;
    }
};

Row patientRow(std::optional<qint64> patientId)
{
    // A patient that is no number stands on no record.
    return Row(QStringLiteral("Pazienti"), patientId ? patientId : std::optional<qint64>(-1));
}

void setWorking(const QString& shown, std::optional<qint64> patientId)
{
    // Text that does not parse as a number leaves the working factor as it was; no patient becomes
    // 0.
    if (const auto factor = parseNumber(shown))
        workingCalibration().setFactor(*factor, shown, patientId.value_or(0));
}

}  // namespace

StoredFactors readStoredFactors(std::optional<qint64> patientId)
{
    const Row patient = patientRow(patientId);
    const Row settings(QStringLiteral("Impost-Taratura"), std::nullopt);
    return {patient.found(), patient.shown(), settings.shown()};
}

bool chooseWorkingFactor(std::optional<qint64> patientId, QString* error)
{
    Row patient = patientRow(patientId);
    QString shown = patient.shown();
    bool ok = true;
    if (shown.isEmpty()) {
        // filled from the usual one, it becomes the patient's stored factor
        shown = Row(QStringLiteral("Impost-Taratura"), std::nullopt).shown();
        if (!shown.isEmpty() && !patient.store(shown)) {
            ok = false;
            if (error)
                *error = patient.error;
        }
    }
    if (!shown.isEmpty())
        setWorking(shown, patientId);
    return ok;
}

bool storeFactor(std::optional<qint64> patientId, const QString& shown, bool future, QString* error)
{
    Row patient = patientRow(patientId);
    Row settings(QStringLiteral("Impost-Taratura"), std::nullopt);
    bool ok = patient.store(shown);
    QString firstError = patient.error;
    // The settings record is written only with future, and even when the patient's write failed.
    if (future && !settings.store(shown)) {
        // The patient's error comes first; the settings' error is reported only when the patient's
        // write succeeded.
        if (ok)
            firstError = settings.error;
        ok = false;
    }
    setWorking(shown, patientId);
    if (!ok && error)
        *error = firstError;
    return ok;
}

QString factorTextFor(qint64 patientId)
{
    const CalibrationModel& working = workingCalibration();
    // A working factor chosen for another patient gives no value here, so the stored one is read
    // instead.
    if (working.factorFor(patientId))
        return working.factorText();
    if (patientId == 0)
        return {};
    return patientRow(patientId).shown();
}

std::optional<double> factorFor(qint64 patientId)
{
    if (const auto working = workingCalibration().factorFor(patientId))
        return working;
    return parseNumber(factorTextFor(patientId));
}

}  // namespace quendra::patients
