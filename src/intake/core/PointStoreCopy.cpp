#include "intake/core/PointStoreCopy.h"

#include "intake/core/Landmarks.h"

namespace quendra::intake {

int copyToPointStore(const RecordPunti& record, qint64 patientId, PointStoreRows& store)
{
    int added = 0;
    for (const PointCode& p : pointCodes()) {
        if (record.text(p.xSlot).isEmpty())
            continue;
        const qint64 key = pointStoreKey(patientId, p.code);
        if (store.contains(key))
            continue;
        store.add(key, record.text(p.xSlot), record.text(p.ySlot));
        ++added;
    }
    return added;
}

}  // namespace quendra::intake
