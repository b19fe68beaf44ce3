#pragma once
// The patient point store of the personal analyses: table TuttiPunti, one row per patient and
// point, keyed by patient ID x 1000000 + point code (common/PointStoreKey.h), x and y in
// millimetres of the radiograph picture (y growing downward), kept as stored numbers ('.'
// decimals). Every value reaches SQL as a bound parameter.
//
// Reads give the stored texts as they are; writes take stored texts (see toStoredNumber and
// storedFromDisplay in common/NumberText.h). A failed statement is told by the return value and
// lastError(); nothing is half done (each write is one statement).
#include <QPointF>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "personal/core/PersonalData.h"

namespace quendra::personal {

// One stored point.
struct StoredPoint {
    QString x;  // stored form
    QString y;
};

// The state of one point slot of a measure, for one patient.
enum class PointState {
    Placed,    // the patient has a row for the point
    Missing,   // no row: the point has to be asked for
    Excluded,  // the measure does not use this point (third and fourth point only)
};

// The text both coordinates of an excluded slot show in the measure editor's hidden boxes.
inline const QString kExcludedMarker = QStringLiteral("\\\\\\\\\\\\\\");

struct PointSlot {
    PointState state = PointState::Missing;
    qint64 code = 0;  // the point code the slot was looked up under (0 when excluded)
    QString x;        // stored texts when placed, empty otherwise
    QString y;

    // The coordinates of a placed point whose texts are numbers.
    std::optional<QPointF> point() const;
    // The texts as the measure editor's hidden boxes show them: the stored texts, empty texts,
    // or the excluded marker in both.
    QString xText() const { return state == PointState::Excluded ? kExcludedMarker : x; }
    QString yText() const { return state == PointState::Excluded ? kExcludedMarker : y; }
};

// The point fields of one measure (Punto1 .. Punto4 and PuntoCostruito), each a landmark entry
// (name, nine blanks, code) or "EXCLUDED".
struct MeasurePointFields {
    std::array<QString, 4> points;
    QString constructed;
};

class PointStore {
public:
    // The row of `key`; no value when there is none (or the read failed: see lastError()).
    std::optional<StoredPoint> find(qint64 key);
    bool contains(qint64 key) { return find(key).has_value(); }

    // Adds the row when the store has none for the key; an existing row keeps its values.
    // True when the row is there afterwards; `added` tells whether this call wrote it.
    bool insertIfAbsent(qint64 key, const QString& x, const QString& y, bool* added = nullptr);
    // Writes the row: updates it when it exists, adds it otherwise.
    bool put(qint64 key, const QString& x, const QString& y);
    // Changes an existing row; false (and nothing written) when there is none.
    bool update(qint64 key, const QString& x, const QString& y);
    // Removes the row when there is one. True also when there was none.
    bool remove(qint64 key);

    // Loads the four point slots of a measure for a patient: a third or fourth point whose field
    // says "EXCLUDED" is Excluded; every other point (the first and second always) is looked up
    // under its code ("EXCLUDED" there reads as code 0) and is Placed or Missing.
    std::array<PointSlot, 4> loadMeasurePoints(qint64 patientId, const MeasurePointFields& measure);

    // Removes the patient's rows of the points a measure names: the four points (the third and
    // fourth not when excluded) and the constructed point.
    bool deleteMeasurePoints(qint64 patientId, const MeasurePointFields& measure);

    // Removes every row of the patient, whatever its code (the whole key range); rows of other
    // patients stay. Returns the number of rows removed, or -1 on failure.
    qint64 deleteAllOfPatient(qint64 patientId);

    // Every row of the patient, in key order (code, stored point).
    std::vector<std::pair<qint64, StoredPoint>> rowsOfPatient(qint64 patientId);

    QString lastError() const { return m_error; }

private:
    bool fail(const QString& error);
    QString m_error;
};

}  // namespace quendra::personal
