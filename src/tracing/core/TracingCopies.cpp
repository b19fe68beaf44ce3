/*
 * Holds two process-wide landmark copies: setPoints or setRecord loads one, unload empties it, and
 * each emits changed. record() rewrites a mutable member on every call, so the reference it
 * returns shows the texts of the latest call.
 */
#include "tracing/core/TracingCopies.h"

#include "common/NumberText.h"

namespace quendra::tracing {

const RecordPunti& TracingCopy::record() const
{
    // written afresh each time, so it follows the default locale as it stands
    const QLocale loc;
    for (int slot = 0; slot < RecordPunti::SlotCount; ++slot) {
        const auto v = m_points.coordinate(slot);
        m_shown.setText(slot, v ? formatGeneral(*v, loc) : QString());
    }
    return m_shown;
}

void TracingCopy::setPoints(const LandmarkSet& points, qint64 patient)
{
    m_loaded = true;
    m_points = points;
    m_patientId = patient;
    emit changed();
}

void TracingCopy::setRecord(const RecordPunti& record, qint64 patient, const QLocale& loc)
{
    // The texts are parsed once here, then loaded through setPoints, so the loaded flag, patient
    // and signal follow that same path.
    setPoints(LandmarkSet(record, loc), patient);
}

void TracingCopy::unload()
{
    m_loaded = false;
    m_points = LandmarkSet();
    m_patientId = 0;
    emit changed();
}

TracingCopy& FrmPuntiBis()
{
    static TracingCopy copy;
    return copy;
}

TracingCopy& FrmPuntiTer()
{
    static TracingCopy copy;
    return copy;
}

}  // namespace quendra::tracing
