/*
 * Turns a record's coordinate texts into numbers once, then pairs an x slot with its y slot into a
 * point; either half lacking a value gives no point.
 */
#include "common/LandmarkSet.h"

#include "common/NumberText.h"

namespace quendra {

LandmarkSet::LandmarkSet(const RecordPunti& record, const QLocale& loc)
{
    for (int slot = 0; slot < RecordPunti::SlotCount; ++slot)
        if (!record.text(slot).isEmpty())
            m_values[size_t(slot)] = parseNumber(record.text(slot), loc);
}

std::optional<QPointF> LandmarkSet::point(int xSlot) const
{
    // A negative y slot means the given slot has no y partner.
    const int ySlot = RecordPunti::yOf(xSlot);
    if (ySlot < 0)
        return std::nullopt;
    const auto x = coordinate(xSlot);
    const auto y = coordinate(ySlot);
    if (!x || !y)
        return std::nullopt;
    return QPointF(*x, *y);
}

}  // namespace quendra
