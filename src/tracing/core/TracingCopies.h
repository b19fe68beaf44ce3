#pragma once
// The tracing's two copies of a landmark record: the working tracing (the copy registered on S,
// moved and turned, drawn on the plain background) and the frozen first tracing of a
// superimposition. A copy holds its points as numbers (a LandmarkSet); a record given to it is
// read once, and its texts are written only where the copy is shown. A copy exists once something
// loads it and is gone after unload(): a copy that is not loaded has no values, so "slot 0 has no
// value" means "no tracing here".
// Each copy knows whose tracing it holds. The tracing windows empty the working tracing whenever
// the current patient changes, so no tracing is ever taken for the next patient's.
#include <QLocale>
#include <QObject>

#include "common/LandmarkSet.h"
#include "common/RecordPunti.h"

namespace quendra::tracing {

class TracingCopy : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isLoaded() const { return m_loaded; }
    // The points; no values while not loaded.
    const LandmarkSet& points() const { return m_points; }
    // The points written as a record, in the general form (15 significant digits) of the default
    // locale; a slot without a value is empty. For showing the copy.
    const RecordPunti& record() const;
    // The patient whose tracing the copy holds; 0 when none.
    qint64 patientId() const { return m_patientId; }
    // Replaces all the points (loading the copy) with a tracing of `patient`.
    void setPoints(const LandmarkSet& points, qint64 patient);
    // The same from a record's texts, read once in `loc` (also with '.').
    void setRecord(const RecordPunti& record, qint64 patient, const QLocale& loc = QLocale());
    // Drops the copy: not loaded, no values.
    void unload();
    // True when slot 0 (x of N) has a value: the copy holds a tracing to draw or move.
    bool holdsTracing() const { return m_points.coordinate(RecordPunti::N).has_value(); }

signals:
    void changed();

private:
    LandmarkSet m_points;
    mutable RecordPunti m_shown;
    bool m_loaded = false;
    qint64 m_patientId = 0;
};

// The working tracing (the design's FrmPuntiBis).
TracingCopy& FrmPuntiBis();
// The frozen first tracing of a superimposition (the design's FrmPuntiTer).
TracingCopy& FrmPuntiTer();

}  // namespace quendra::tracing
