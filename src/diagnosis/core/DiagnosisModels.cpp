#include "diagnosis/core/DiagnosisModels.h"

namespace quendra::diagnosis {

void DiagnosisSentencesModel::setSentences(const Sentences& sentences)
{
    if (m_sentences == sentences)
        return;
    m_sentences = sentences;
    emit changed();
}

void DiagnosisSentencesModel::clearForDiagnosis()
{
    Sentences s = m_sentences;
    s.clearForDiagnosis();
    setSentences(s);
}

ComparativeRowsModel& comparativeRowsModel()
{
    static ComparativeRowsModel model;
    return model;
}

DiagnosisSentencesModel& diagnosisSentences()
{
    static DiagnosisSentencesModel model;
    return model;
}

}  // namespace quendra::diagnosis
