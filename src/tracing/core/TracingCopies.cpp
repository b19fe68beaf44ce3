#include "tracing/core/TracingCopies.h"

namespace quendra::tracing {

RecordPunti& TracingCopy::load()
{
    m_loaded = true;
    return m_record;
}

void TracingCopy::setRecord(const RecordPunti& record, qint64 patient)
{
    m_loaded = true;
    m_record = record;
    m_patientId = patient;
    emit changed();
}

void TracingCopy::unload()
{
    m_loaded = false;
    m_record = RecordPunti();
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
