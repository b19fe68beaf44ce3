#include "tracing/core/SuperimpositionColour.h"

namespace quendra::tracing {

std::optional<QColor> SuperimpositionColour::colour() const
{
    if (!m_colour.isValid() || (m_colour.rgb() & 0xFFFFFF) == 0)
        return std::nullopt;
    return m_colour;
}

void SuperimpositionColour::setColour(const QColor& colour)
{
    m_colour = colour;
    emit changed();
}

void SuperimpositionColour::reset()
{
    m_colour = QColor();
    emit changed();
}

SuperimpositionColour& superimpositionColour()
{
    static SuperimpositionColour model;
    return model;
}

}  // namespace quendra::tracing
