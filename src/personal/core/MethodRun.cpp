/*
 * Carries a personal method through one patient: the method file's entries become measure IDs,
 * each ID is read from the table Misure into a MeasureDefinition, and run walks the measures in
 * passes over the shared PointStore. Points a measure lacks are asked for through the PointAsker
 * before it is evaluated. Constructed landmarks are evaluated and stored before any other measure
 * is evaluated, so later measures can read them. The progress callback is stepped once while
 * reading and once per pass for each measure, and a false answer ends the run as Stopped.
 */
#include "personal/core/MethodRun.h"

#include <QFile>
#include <algorithm>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "common/CodedItems.h"
#include "common/NumberText.h"
#include "common/PointStoreKey.h"
#include "common/SinglePrecision.h"
#include "personal/PersonalTexts.h"
#include "personal/core/LandmarkLibrary.h"
#include "personal/core/MeasureRules.h"
#include "personal/core/MethodFiles.h"
#include "personal/core/PersonalData.h"
#include "platform/Database.h"

namespace quendra::personal {

// Reads each column of the row with `id` by its stored name, and a Yes/No column is true for any
// nonzero value. A failed query sets `error`, but a missing row returns no value and leaves
// `error` untouched, which is how run tells an unreadable table from a deleted measure.
std::optional<MeasureDefinition> readMeasure(qint64 id, QString* error)
{
    QSqlQuery q(Database::open());
    q.prepare(QStringLiteral("SELECT * FROM Misure WHERE ID = ?"));
    q.addBindValue(id);
    if (!q.exec()) {
        if (error)
            *error = Database::describeError(q.lastError());
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    const QSqlRecord r = q.record();
    auto text = [&](const char* f) { return r.value(QString::fromUtf8(f)).toString(); };
    auto flag = [&](const char* f) { return r.value(QString::fromUtf8(f)).toInt() != 0; };
    MeasureDefinition m;
    m.id = r.value(QStringLiteral("ID")).toLongLong();
    m.description = text("Dicitura");
    m.kind = text("Function");
    m.points = {text("Punto1"), text("Punto2"), text("Punto3"), text("Punto4")};
    m.constructed = text("PuntoCostruito");
    m.construction = text("Spessore");
    m.formulation = text("ImpostTessaro");
    m.colour = text("Colore");
    m.norm = text("Valore normale");
    m.deviation = text("Scarto");
    m.normalText = text("Nella norma");
    m.overText = text("Sopra la norma");
    m.underText = text("Sotto la norma");
    m.multiply = flag("Moltiplicare");
    m.divide = flag("Dividere");
    m.add = flag("Aggiungere");
    m.subtract = flag("Sottrarre");
    m.operand = text("Valore da");
    m.noDrawing = flag("Non tracciare");
    m.noLabel = {flag("NTET1"), flag("NTET2"), flag("NTET3"), flag("NTET4")};
    m.noFirstSide = flag("NTprimolato");
    m.noSecondSide = flag("NTsecondolato");
    return m;
}

QString noMeasuresMessage(const QString& methodName)
{
    return QStringLiteral("No measures for:  ") + methodName;
}

QString noMeasureIdMessage(const QString& entry)
{
    // The entry is quoted after two blanks so the user sees the line as it stands, blanks
    // included.
    return texts::methods::NoMeasureId + QStringLiteral("  \"") + entry + QLatin1Char('"');
}

// Keeps one slot per entry, in order, even when an entry gives no ID, so index i of the result
// matches entry i of the file.
std::vector<std::optional<qint64>> MethodRun::measureIds(const QStringList& entries)
{
    std::vector<std::optional<qint64>> ids;
    for (const QString& e : entries)
        ids.push_back(measureIdFromEntry(e));
    return ids;
}

// Gathers what evaluateMeasure needs: the measure's point slots as stored for this patient, the
// calibration factor, and a lookup for any other point by code. The lookup reads the store only
// when called, and it gives no value when the code makes no key, the point is not stored, or
// either stored coordinate does not parse.
MeasureInputs MethodRun::inputsFor(const MeasureDefinition& m)
{
    MeasureInputs in;
    in.pointSlots = store_.loadMeasurePoints(patientId_, {m.points, m.constructed});
    in.factor = factor_;
    in.fixedPoint = [this](qint64 code) -> std::optional<QPointF> {
        const auto key = pointStoreKey(patientId_, code);
        const auto row = key ? store_.find(*key) : std::nullopt;
        if (!row)
            return std::nullopt;
        const auto x = fromStoredNumber(row->x);
        const auto y = fromStoredNumber(row->y);
        if (!x || !y)
            return std::nullopt;
        return QPointF(*x, *y);
    };
    return in;
}

// Loads the slots afresh on each call, so a check made right after asking sees the points the
// asker has just stored.
bool MethodRun::complete(const MeasureDefinition& m)
{
    for (const PointSlot& s : store_.loadMeasurePoints(patientId_, {m.points, m.constructed}))
        if (s.state == PointState::Missing)
            return false;
    return true;
}

bool MethodRun::askFormulationPoints(const MeasureDefinition& m)
{
    // nothing places the library points a built-in formulation reads but this asking (the
    // built-in landmarks among them are copied into the store only once placed)
    std::vector<qint64> missing;
    // Collects, once each, the codes that form a key but have no stored row; a code that forms no
    // key is not asked for here.
    for (const qint64 code : formulationPointCodes(m)) {
        const auto key = pointStoreKey(patientId_, code);
        if (key && !store_.find(*key) && std::find(missing.begin(), missing.end(), code) == missing.end())
            missing.push_back(code);
    }
    // Asks in rounds of at most four, each handed over as a copy of the measure with the missing
    // points in its slots and no constructed point. Six missing codes, for example, give a round
    // of four and then a round of two; no missing code gives no round and true.
    for (size_t from = 0; from < missing.size(); from += 4) {
        const size_t count = std::min<size_t>(4, missing.size() - from);
        MeasureDefinition asking = m;
        asking.constructed.clear();
        for (size_t i = 0; i < count; ++i) {
            const qint64 code = missing[from + i];
            const auto landmark = findLandmark(code);
            asking.points[i] = landmarkEntry(landmark ? landmark->name : QString(), code);
        }
        // one or two points: the second slot names the first again, the others are left out
        for (size_t i = count; i < 4; ++i)
            asking.points[i] = i < 2 ? asking.points[0] : kExcludedPoint;
        // Stops at the first round the user gives up on, or after which a slot is still missing.
        if (!asker_.askForPoints(asking, patientId_) || !complete(asking))
            return false;
    }
    return true;
}

MethodRunResult MethodRun::run(const QString& methodName)
{
    MethodRunResult result;
    // A patient whose ID cannot form store keys fails before anything is read or asked.
    if (!pointStorePatientFits(patientId_)) {
        result.status = MethodRunResult::Status::Failed;
        result.error = pointStorePatientRefused(patientId_);
        return result;
    }
    // Checked before reading because readMethodFile reports a missing file as an ok empty list,
    // which would otherwise pass as a method with no lines.
    if (!QFile::exists(methodFilePath(methodName))) {
        result.status = MethodRunResult::Status::NoMethodFile;
        result.error = noMeasuresMessage(methodName);
        return result;
    }
    QString error;
    const auto entries = readMethodFile(methodName, &error);
    if (!entries) {
        result.status = MethodRunResult::Status::Failed;
        result.error = error;
        return result;
    }
    std::vector<MeasureDefinition> measures;
    const auto ids = measureIds(*entries);
    // Four steps per line: one while reading, and one in each of the three passes over the
    // measures. Lines that give no measure are credited their three at once below. With five
    // lines, one without an ID: total 20 = 5 reading + 3 credited + 4 in each pass.
    const qint64 total = qint64(ids.size()) * 4;
    qint64 done = 0;
    // one step further; false when the user stopped the run
    auto step = [&] { return !progress_ || progress_(++done, total); };
    auto stopped = [&] {
        result.status = MethodRunResult::Status::Stopped;
        return result;
    };
    for (size_t i = 0; i < ids.size(); ++i) {
        if (!step())
            return stopped();
        if (!ids[i]) {
            // a line typed by hand without the measure's number: told, never passed over in silence
            result.messages << noMeasureIdMessage(entries->at(qsizetype(i)));
            continue;
        }
        auto m = readMeasure(*ids[i], &error);
        if (m)
            measures.push_back(std::move(*m));
        else if (!error.isEmpty()) {
            result.status = MethodRunResult::Status::Failed;
            result.error = error;
            return result;
        }
        // a measure no longer in the table is passed over
    }

    // False when the user gave up or points are still missing after asking; a measure's own points
    // are asked for only when some are missing, and completeness is checked again afterwards.
    auto ask = [&](const MeasureDefinition& m) {
        // a value formulation's own four points are unused: it reads library points of its own
        if (m.kind != kKindFormulation && !complete(m) && !(asker_.askForPoints(m, patientId_) && complete(m)))
            return false;
        return askFormulationPoints(m);
    };

    // Lines that named no measure count as done.
    done += qint64(ids.size() - measures.size()) * 3;

    // Constructed landmarks first, so that every measure finds them.
    for (const MeasureDefinition& m : measures) {
        if (!step())
            return stopped();
        if (m.kind != kKindConstructed)
            continue;
        if (!ask(m)) {
            result.status = MethodRunResult::Status::Stopped;
            return result;
        }
        // A failed construction adds its message and stores nothing, and the pass goes on to the
        // next measure.
        const MeasureOutcome out = evaluateMeasure(m, inputsFor(m));
        if (out.status != MeasureStatus::Done) {
            result.messages << out.message;
            continue;
        }
        result.drawing.insert(result.drawing.end(), out.drawing.begin(), out.drawing.end());
        // A point computed anew (after one of its sources was placed again) replaces the old one.
        if (out.constructedPoint && out.constructedCode > 0) {
            // A key that cannot be formed, or a failed write, ends the run as Failed: the error
            // names the refused code when there was no key, and is the store's own error
            // otherwise.
            const auto key = pointStoreKey(patientId_, out.constructedCode);
            if (!key || !store_.put(*key, toStoredNumber(toSingle(out.constructedPoint->x())),
                                    toStoredNumber(toSingle(out.constructedPoint->y())))) {
                result.status = MethodRunResult::Status::Failed;
                result.error = key ? store_.lastError() : pointCodeRefused(out.constructedCode);
                return result;
            }
        }
    }

    // The remaining points (titles have none).
    for (const MeasureDefinition& m : measures) {
        if (!step())
            return stopped();
        if (m.kind == kKindTitle)
            continue;
        if (!ask(m)) {
            result.status = MethodRunResult::Status::Stopped;
            return result;
        }
    }

    // Constructed landmarks were evaluated in the first pass and are skipped here, so report lines
    // and drawing of the other measures follow method order after the constructed points.
    for (const MeasureDefinition& m : measures) {
        if (!step())
            return stopped();
        if (m.kind != kKindConstructed) {
            const MeasureOutcome out = evaluateMeasure(m, inputsFor(m));
            if (out.status != MeasureStatus::Done) {
                result.messages << out.message;
                continue;
            }
            result.drawing.insert(result.drawing.end(), out.drawing.begin(), out.drawing.end());
            if (out.reportLine)
                result.lines.push_back(*out.reportLine);
        }
        // A constructed point stored at x 0 was never really built: it goes, to be built again.
        const qint64 code = pointCodeOf(m.constructed);
        // pointCodeOf gives 0 for an excluded, empty or numberless field, so only a measure naming
        // a constructed point reaches the store here, whatever its kind.
        if (const auto key = code > 0 ? pointStoreKey(patientId_, code) : std::nullopt) {
            const auto row = store_.find(*key);
            if (row && fromStoredNumber(row->x) == 0.0)
                store_.remove(*key);
        }
    }
    return result;
}

}  // namespace quendra::personal
