#pragma once
// Running a personal method on one patient, without any window: the method file gives the
// measures; every point a measure needs and the patient lacks is asked for through the
// PointAsker (the asking window, or a test's scripted clicks); constructed landmarks are built and
// stored first, wherever they stand in the method; then every measure is evaluated in method
// order. The run collects the report lines and the drawing; a measure that cannot be computed
// gives its message and the run goes on: no stored point is ever lost.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "personal/core/MeasureEvaluation.h"
#include "personal/core/PointStore.h"

namespace quendra::personal {

// A measure of the table Misure by its ID; no value when there is none (or the table cannot be
// read: see `error`).
std::optional<MeasureDefinition> readMeasure(qint64 id, QString* error = nullptr);

// Asks the user for the missing points of a measure (for a built-in formulation, the library
// points it reads that the patient lacks, handed over as the points of a measure of their own,
// up to four at a time). Each placed point is stored by the asker
// (PointStore, patient ID x 1000000 + code). Returns when the measure has all its points (true)
// or the user gave up (false: the run stops, keeping everything stored so far).
class PointAsker {
public:
    virtual ~PointAsker() = default;
    virtual bool askForPoints(const MeasureDefinition& measure, qint64 patientId) = 0;
};

struct MethodRunResult {
    enum class Status {
        Done,
        NoMethodFile,   // "No measures for:  name": nothing asked, nothing drawn
        Stopped,        // the user ended the asking or stopped the run
        Failed,         // the method file or the point store could not be read or written
    };
    Status status = Status::Done;
    std::vector<ReportLine> lines;     // one per printed measure, in method order
    std::vector<DrawCommand> drawing;  // constructed points first, then the measures
    QStringList messages;              // one per measure that could not be computed and per
                                       // line of the method file that names no measure
    QString error;
};

class MethodRun {
public:
    // `factor`: the working calibration factor; without one, every measure multiplied by it
    // gives its error message and no line.
    MethodRun(qint64 patientId, std::optional<double> factor, PointStore& store, PointAsker& asker)
        : patientId_(patientId), factor_(factor), store_(store), asker_(asker)
    {
    }

    // The measure IDs of a method file's entries: all the digits each entry ends with, read as
    // the method editor reads them; no value for an entry that ends in no digit.
    static std::vector<std::optional<qint64>> measureIds(const QStringList& entries);

    // Told as the run goes: the steps done of all its steps (four for each line of the method
    // file). A false answer stops the run, which then ends as Stopped, keeping what was stored.
    void setProgress(std::function<bool(qint64 done, qint64 total)> progress) { progress_ = std::move(progress); }

    MethodRunResult run(const QString& methodName);

private:
    MeasureInputs inputsFor(const MeasureDefinition& m);
    bool complete(const MeasureDefinition& m);
    bool askFormulationPoints(const MeasureDefinition& m);

    qint64 patientId_;
    std::optional<double> factor_;
    PointStore& store_;
    PointAsker& asker_;
    std::function<bool(qint64, qint64)> progress_;
};

// The message of a method without a file.
QString noMeasuresMessage(const QString& methodName);
// The message of a line of a method file that names no measure.
QString noMeasureIdMessage(const QString& entry);

}  // namespace quendra::personal
