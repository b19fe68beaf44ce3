#pragma once
// The tracing's two copies of a landmark record: the working tracing (the copy registered on S,
// moved and turned, drawn on the plain background) and the frozen first tracing of a
// superimposition. A copy exists once something loads it and is gone after unload(): a copy that
// is not loaded reads as a record of empty slots, so "slot 0 is empty" means "no tracing here".
// Each copy knows whose tracing it holds. The tracing windows empty the working tracing whenever
// the current patient changes, so no tracing is ever taken for the next patient's.
#include <QObject>

#include "common/RecordPunti.h"

namespace quendra::tracing {

class TracingCopy : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isLoaded() const { return m_loaded; }
    // The record; empty slots while not loaded.
    const RecordPunti& record() const { return m_record; }
    // Loads the copy if needed and gives the record to write into.
    RecordPunti& load();
    // The patient whose tracing the copy holds; 0 when none.
    qint64 patientId() const { return m_patientId; }
    // Replaces the whole record (loading the copy) with a tracing of `patient`.
    void setRecord(const RecordPunti& record, qint64 patient);
    // Drops the copy: not loaded, every slot empty.
    void unload();
    // True when slot 0 (x of N) holds a text: the copy holds a tracing to draw or move.
    bool holdsTracing() const { return !m_record.text(RecordPunti::N).isEmpty(); }

signals:
    void changed();

private:
    RecordPunti m_record;
    bool m_loaded = false;
    qint64 m_patientId = 0;
};

// The working tracing (the design's FrmPuntiBis).
TracingCopy& FrmPuntiBis();
// The frozen first tracing of a superimposition (the design's FrmPuntiTer).
TracingCopy& FrmPuntiTer();

}  // namespace quendra::tracing
