#include "intake/core/PointStoreCopy.h"

#include "intake/core/Landmarks.h"

namespace quendra::intake {

int copyToPointStore(const RecordPunti& record, qint64 patientId, PointStoreRows& store)
{
    int added = 0;
    for (const PointCode& p : pointCodes()) {
        if (record.text(p.xSlot).isEmpty())
            continue;
        const auto found = pointStoreKey(patientId, p.code);
        if (!found)
            return added;  // a patient whose keys do not fit has no rows here
        const qint64 key = *found;
        if (store.contains(key))
            continue;
        store.add(key, record.text(p.xSlot), record.text(p.ySlot));
        ++added;
    }
    return added;
}

}  // namespace quendra::intake
