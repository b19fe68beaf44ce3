#pragma once
// The automatic diagnosis: eleven fixed rules, run in order, that turn the comparative rows into
// the eleven class flags stored with the patient and the twelve sentences of the diagnostic
// report. A later write overwrites an earlier one.
//
// The rules only tick flags, never clear them, and write sentences over what is there: a flag or
// a sentence left by an earlier run is seen by this one (the Diagnosis command clears both before
// its runs; the results driver clears the flags). Running twice over unchanged rows gives the same
// flags and sentences as running once.
//
// Reading: every result and norm a rule compares is read from its caption in the locale that wrote
// it (the locale's decimal sign or '.'), so "135,5" is 135.5 under a comma locale, never 135. The
// comparisons are made on the shown values in thousandths, so a value on a limit is on it, never
// a binary hair beside it.
//
// Our own rules where the rows cannot be judged: a run over rows that are not filled (a result or
// norm a rule reads is empty or not a number), or that were computed for another patient than the
// current one, changes nothing (no flag, no sentence).
#include <QLocale>
#include <QString>
#include <array>
#include <optional>

#include "common/ReportCells.h"

namespace quendra::diagnosis {

// The eleven class flags, in the order of the landmark record's check boxes (fields prima ..
// BL1_3).
enum class ClassFlag {
    Prima,      // skeletal First class
    Seconda,    // skeletal Second class
    Terza,      // skeletal Third class
    Ipomand,    // short mandible, chin back
    Normomand,  // regular mandible
    Ipermand,   // long mandible, chin advanced
    Ipomax,     // short maxilla, A point back
    Normomax,   // regular maxilla
    Ipermax,    // long maxilla, A point advanced
    Bdl12,      // borderline First-Second
    Bdl13,      // borderline First-Third
};
constexpr int ClassFlagCount = 11;

class ClassFlags {
public:
    bool operator[](ClassFlag f) const { return m_on[index(f)]; }
    void tick(ClassFlag f) { m_on[index(f)] = true; }
    void set(ClassFlag f, bool on) { m_on[index(f)] = on; }
    void clear() { m_on.fill(false); }
    bool any() const
    {
        for (bool b : m_on)
            if (b)
                return true;
        return false;
    }
    bool operator==(const ClassFlags&) const = default;

private:
    static size_t index(ClassFlag f) { return static_cast<size_t>(f); }
    std::array<bool, ClassFlagCount> m_on{};
};

// The twelve sentences of the diagnostic report, by the label that shows each.
enum class Sentence {
    Label1,   // maxilla
    Label2,   // mandible
    Label3,   // skeletal class or jaw ratio
    Label4,   // cause or form of the class
    Label5,   // borderline, confidence or spurious class
    Label6,   // skeletal vertical dimension
    Label18,  // row 14's judgement on the vertical plane
    Label7,   // profile aesthetics
    Label8,   // direction of growth
    Label9,   // inclination of the incisors
    Label10,  // upper first molar
    Label19,  // lower incisor
};
constexpr int SentenceCount = 12;

// The label's name on the report ("Label18").
QString sentenceLabel(Sentence s);

class Sentences {
public:
    const QString& operator[](Sentence s) const { return m_text[index(s)]; }
    QString& operator[](Sentence s) { return m_text[index(s)]; }
    // What the Diagnosis command clears: every sentence but Label18 (its rule rewrites it on
    // every run).
    void clearForDiagnosis();
    bool operator==(const Sentences&) const = default;

private:
    static size_t index(Sentence s) { return static_cast<size_t>(s); }
    std::array<QString, SentenceCount> m_text;
};

// Flags and sentences together: what a run reads and what it leaves.
struct DiagnosisState {
    ClassFlags flags;
    Sentences sentences;
    bool operator==(const DiagnosisState&) const = default;
};

// The values the rules read, taken from the comparative rows' captions.
struct DiagnosisInputs {
    // Results by row (element i is row i; rows not read stay 0).
    std::array<double, 46> r{};
    // Norms by row (rows 5, 6, 7, 8, 9, 10, 13, 16, 21, 31).
    std::array<double, 46> n{};
    QString row14Judgement;  // Label112
    QString row30Judgement;  // Label1
};

// Reads the captions the rules need from the comparative rows. No value when a result or norm
// that a rule compares is empty or not a number (the rows are not filled).
std::optional<DiagnosisInputs> readDiagnosisInputs(const ReportCells& rows,
                                                   const QLocale& loc = QLocale());

// The eleven rules over `inputs`, starting from `before` (the flags and sentences in place).
DiagnosisState applyDiagnosisRules(const DiagnosisInputs& inputs, const DiagnosisState& before);

// One run: the rows read and the rules applied. No value (nothing to change) when the rows were
// computed for another patient than `currentPatientId`, or for none, or are not filled.
std::optional<DiagnosisState> diagnosiAutomatica(const ReportCells& rows, qint64 currentPatientId,
                                                 const DiagnosisState& before,
                                                 const QLocale& loc = QLocale());

}  // namespace quendra::diagnosis
