#pragma once
// The state of the comparative analysis and diagnosis that several windows share, one instance
// each for the program, each with the patient it belongs to:
//  - comparativeRowsModel(): the 45 comparative rows (captions and colours of the comparative
//    report), with the ID of the patient they were computed for; its writers are the results
//    driver, the analyses and the sketches, its readers the report, its printout and the diagnosis;
//  - diagnosisSentences(): the twelve sentences of the diagnostic report, written by the automatic
//    diagnosis whether or not the report is open, cleared only by the Diagnosis command;
//  - diagnosisFlags(): the eleven class flags the automatic diagnosis last gave a patient (stored
//    with that patient's landmark record).
// A window showing a patient shows only what belongs to that patient: anything else reads empty.
#include <QObject>

#include "diagnosis/core/AutomaticDiagnosis.h"
#include "diagnosis/core/ComparativeRowsModel.h"

namespace quendra::diagnosis {

class DiagnosisSentencesModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The patient the sentences were written for; 0 when none.
    qint64 patientId() const { return m_patientId; }
    const Sentences& sentences() const { return m_sentences; }
    const QString& text(Sentence s) const { return m_sentences[s]; }
    // The sentences of `patient`: none when they were written for another.
    Sentences sentencesOf(qint64 patient) const
    {
        return patient != 0 && patient == m_patientId ? m_sentences : Sentences{};
    }
    void setSentences(qint64 patient, const Sentences& sentences);
    // The Diagnosis command for `patient`: every sentence but Label18 becomes empty; sentences
    // of another patient all go.
    void clearForDiagnosis(qint64 patient);
    // All twelve empty, no patient (the report was unloaded).
    void reset() { setSentences(0, {}); }

signals:
    void changed();

private:
    qint64 m_patientId = 0;
    Sentences m_sentences;
};

class DiagnosisFlagsModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The patient the flags are; 0 when none.
    qint64 patientId() const { return m_patientId; }
    const ClassFlags& flags() const { return m_flags; }
    // The flags of `patient`: none ticked when they are another patient's.
    ClassFlags flagsOf(qint64 patient) const
    {
        return patient != 0 && patient == m_patientId ? m_flags : ClassFlags{};
    }
    void setFlags(qint64 patient, const ClassFlags& flags);
    void reset() { setFlags(0, {}); }

signals:
    void changed();

private:
    qint64 m_patientId = 0;
    ClassFlags m_flags;
};

ComparativeRowsModel& comparativeRowsModel();
DiagnosisSentencesModel& diagnosisSentences();
DiagnosisFlagsModel& diagnosisFlags();

}  // namespace quendra::diagnosis
