#pragma once
// Builds a sketch of a tracing element by element: an element that cannot be drawn (a landmark
// missing or not a number, or undefined geometry) leaves no command behind, and the drawing goes
// on with the next. Each landmark is looked up once.
#include <QPointF>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "common/DrawCommand.h"
#include "common/Geometry.h"
#include "common/LandmarkSet.h"

namespace quendra {

class SketchDrawing {
public:
    // Thrown inside an element that cannot be drawn.
    struct Undrawable {};

    SketchDrawing(const LandmarkSet& punti, std::vector<DrawCommand>& out) : m_punti(punti), m_out(out) {}

    // A landmark's point; throws Undrawable when it has none.
    QPointF pt(int xSlot) const
    {
        auto it = m_points.find(xSlot);
        if (it == m_points.end())
            it = m_points.emplace(xSlot, m_punti.point(xSlot)).first;
        if (!it->second)
            throw Undrawable{};
        return *it->second;
    }

    // Runs one element; what it added goes again when it cannot be drawn.
    template <class F>
    void element(F&& f)
    {
        const size_t mark = m_out.size();
        try {
            f();
        } catch (const Undrawable&) {
            m_out.resize(mark);
        } catch (const GeometryError&) {
            m_out.resize(mark);
        }
    }

    void push(DrawCommand c) { m_out.push_back(std::move(c)); }

private:
    const LandmarkSet& m_punti;
    std::vector<DrawCommand>& m_out;
    mutable std::map<int, std::optional<QPointF>> m_points;
};

}  // namespace quendra
