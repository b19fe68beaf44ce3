#pragma once
// The state of the current patient that many windows share. The patient card writes it, other
// windows read it or observe it: a writer includes this header, never a window's.
//  - CurrentPatientModel: the record the card stands on, as the card shows it.
//  - AgeModel: the age the card (or the methodology dialog) last computed; every report header
//    and tracing form shows it.
//  - CalibrationModel: the working calibration factor every analysis multiplies its distances by.
// Each has one instance for the program (currentPatient(), age(), workingCalibration()).
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace quendra {
class RecordCursor;
}

namespace quendra::patients {

class CurrentPatientModel : public QObject {
    Q_OBJECT
public:
    explicit CurrentPatientModel(QObject* parent = nullptr);
    ~CurrentPatientModel() override;

    // The fields as the card shows them (dates day first, as typed).
    struct Fields {
        QString idText;
        QString surname;
        QString firstName;
        QString birthDate;
        QString xrayDate;
        bool male = false;
        bool female = false;
        bool operator==(const Fields&) const = default;
    };

    const Fields& fields() const { return m_fields; }
    QString idText() const { return m_fields.idText; }
    // The ID as a number; 0 when it is empty or no number.
    qint64 id() const;
    QString surname() const { return m_fields.surname; }
    QString firstName() const { return m_fields.firstName; }
    QString birthDate() const { return m_fields.birthDate; }
    QString xrayDate() const { return m_fields.xrayDate; }
    bool male() const { return m_fields.male; }
    bool female() const { return m_fields.female; }

    // The card writes what its boxes show; the last writer wins.
    void setFields(const Fields& fields);
    // No patient (the card was unloaded).
    void reset();

    // Positions the model's own cursor on the patient with this key and takes the fields from
    // the stored row, as the card would show them; false (and no patient) when there is none.
    // The card, loaded later, stands on this patient.
    bool positionOn(std::optional<qint64> key);
    // Makes sure there is a patient to read: a model nobody has written or positioned stands on
    // the first record of the table, where the card stands when it is loaded.
    void ensurePositioned();
    // The patient the model's own cursor was positioned on (none once the card wrote or the
    // model was reset).
    std::optional<qint64> positionedKey() const { return m_positionedKey; }
    // Written or positioned since the last reset.
    bool isKnown() const { return m_known; }

signals:
    void changed();

private:
    bool readRow(RecordCursor& cursor);

    Fields m_fields;
    bool m_known = false;
    std::optional<qint64> m_positionedKey;
    std::unique_ptr<RecordCursor> m_cursor;
};

class AgeModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whole years and remaining months as shown ("12", "6"); empty until an age is computed.
    QString yearsText() const { return m_known ? QString::number(m_years) : QString(); }
    QString monthsText() const { return m_known ? QString::number(m_months) : QString(); }
    bool isKnown() const { return m_known; }
    // The age in fractional years (Eta): months / 12, uncapped.
    double eta() const { return m_known ? (12.0 * m_years + m_months) / 12.0 : 0.0; }
    // The patient whose age it is (the current patient when it was computed); 0 for none.
    qint64 patient() const { return m_known ? m_patient : 0; }
    // Known, and computed for this patient: a window shows the age only beside its own patient.
    bool isFor(qint64 patient) const { return m_known && patient != 0 && m_patient == patient; }

    // The age of the current patient; the last writer wins.
    void setAge(int years, int months);
    void reset();

signals:
    void changed();

private:
    bool m_known = false;
    qint64 m_patient = 0;
    int m_years = 0;
    int m_months = 0;
};

class CalibrationModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The working factor; none until one has been chosen.
    std::optional<double> factor() const { return m_factor; }
    // The factor as the calibration form shows it: the text it was read from (the digits it was
    // stored with, in the locale), or three decimals when it was set as a bare number; empty for
    // none.
    QString factorText() const;

    // The last writer wins.
    void setFactor(std::optional<double> factor, const QString& shownText = {});
    void reset() { setFactor(std::nullopt); }

signals:
    void changed();

private:
    std::optional<double> m_factor;
    QString m_shown;
};

CurrentPatientModel& currentPatient();
AgeModel& age();
CalibrationModel& workingCalibration();

}  // namespace quendra::patients
