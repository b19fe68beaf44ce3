#pragma once
// The state of the comparative analysis and diagnosis that several windows share, one instance
// each for the program:
//  - comparativeRowsModel(): the 45 comparative rows (captions and colours of the comparative
//    report), with the ID of the patient they were computed for; its writers are the results
//    driver, the analyses and the sketches, its readers the report, its printout and the diagnosis;
//  - diagnosisSentences(): the twelve sentences of the diagnostic report, written by the automatic
//    diagnosis whether or not the report is open, cleared only by the Diagnosis command.
#include <QObject>

#include "diagnosis/core/AutomaticDiagnosis.h"
#include "diagnosis/core/ComparativeRowsModel.h"

namespace quendra::diagnosis {

class DiagnosisSentencesModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const Sentences& sentences() const { return m_sentences; }
    const QString& text(Sentence s) const { return m_sentences[s]; }
    void setSentences(const Sentences& sentences);
    // Every sentence but Label18 becomes empty (the Diagnosis command).
    void clearForDiagnosis();
    // All twelve empty (the report was unloaded).
    void reset() { setSentences({}); }

signals:
    void changed();

private:
    Sentences m_sentences;
};

ComparativeRowsModel& comparativeRowsModel();
DiagnosisSentencesModel& diagnosisSentences();

}  // namespace quendra::diagnosis
