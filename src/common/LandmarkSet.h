#pragma once
// The landmarks of one record as numbers: every coordinate slot of a RecordPunti read once, in
// millimetres of the radiograph picture (y growing downward). A slot that is empty or holds no
// number has no value; the computations treat both alike (the point cannot be used). The texts
// stay in the record, as they are stored and shown; the computations take this set.
#include <QLocale>
#include <QPointF>
#include <array>
#include <optional>

#include "common/RecordPunti.h"

namespace quendra {

class LandmarkSet {
public:
    LandmarkSet() = default;
    // Reads every slot in `loc` (also with '.').
    explicit LandmarkSet(const RecordPunti& record, const QLocale& loc = QLocale());

    std::optional<double> coordinate(int slot) const { return m_values.at(size_t(slot)); }
    // The point whose x slot is given, when both its coordinates have a value.
    std::optional<QPointF> point(int xSlot) const;
    void setCoordinate(int slot, std::optional<double> value) { m_values.at(size_t(slot)) = value; }

    bool operator==(const LandmarkSet&) const = default;

private:
    std::array<std::optional<double>, RecordPunti::SlotCount> m_values{};
};

}  // namespace quendra
