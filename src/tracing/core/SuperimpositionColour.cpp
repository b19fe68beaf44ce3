/*
 * Holds one process-wide optional colour, emitting changed only when the new choice differs from
 * the current one.
 */
#include "tracing/core/SuperimpositionColour.h"

namespace quendra::tracing {

void SuperimpositionColour::choose(std::optional<QColor> colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    emit changed();
}

SuperimpositionColour& superimpositionColour()
{
    static SuperimpositionColour colour;
    return colour;
}

}  // namespace quendra::tracing
