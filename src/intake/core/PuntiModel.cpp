#include "intake/core/PuntiModel.h"

namespace quendra::intake {

PuntiModel::PuntiModel(QObject* parent) : QObject(parent) {}

void PuntiModel::setText(int slot, const QString& text)
{
    if (m_record.text(slot) == text)
        return;
    m_record.setText(slot, text);
    emit slotChanged(slot, text);
}

void PuntiModel::setRecord(const RecordPunti& record)
{
    for (int i = 0; i < RecordPunti::SlotCount; ++i)
        setText(i, record.text(i));
}

void PuntiModel::clearLandmarks()
{
    RecordPunti cleared = m_record;
    cleared.clearLandmarks();
    setRecord(cleared);
}

void PuntiModel::reset()
{
    setRecord(RecordPunti());
    setMarkedSlot(-1);
}

void PuntiModel::setMarkedSlot(int xSlot)
{
    if (m_marked == xSlot)
        return;
    m_marked = xSlot;
    emit markChanged(xSlot);
}

PuntiModel& landmarkRecord()
{
    static PuntiModel patient;
    return patient;
}

}  // namespace quendra::intake
