/*
 * Gives the two patient-tagged models setters that signal only on a real change. It also hands out
 * one function-local static instance of each shared model, built on first use.
 */
#include "diagnosis/core/DiagnosisModels.h"

namespace quendra::diagnosis {

void DiagnosisSentencesModel::setSentences(qint64 patient, const Sentences& sentences)
{
    // When the patient and the values are both unchanged, the call returns without a signal, so
    // repeated writes do not wake listeners.
    if (m_patientId == patient && m_sentences == sentences)
        return;
    m_patientId = patient;
    m_sentences = sentences;
    emit changed();
}

void DiagnosisSentencesModel::clearForDiagnosis(qint64 patient)
{
    // sentencesOf yields an empty set for another patient, so the cleared result never keeps that
    // patient's sentences.
    Sentences s = sentencesOf(patient);
    s.clearForDiagnosis();
    setSentences(patient, s);
}

void DiagnosisFlagsModel::setFlags(qint64 patient, const ClassFlags& flags)
{
    if (m_patientId == patient && m_flags == flags)
        return;
    m_patientId = patient;
    m_flags = flags;
    emit changed();
}

ComparativeRowsModel& comparativeRowsModel()
{
    // Built on first call and shared by every caller for the rest of the run.
    static ComparativeRowsModel model;
    return model;
}

DiagnosisSentencesModel& diagnosisSentences()
{
    static DiagnosisSentencesModel model;
    return model;
}

DiagnosisFlagsModel& diagnosisFlags()
{
    static DiagnosisFlagsModel model;
    return model;
}

}  // namespace quendra::diagnosis
