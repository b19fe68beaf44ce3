/*
 * Keeps the process-wide tracing surface: background picture, trace commands, colours, method
 * caption and patient. draw and setBackground both take the current fore colour as the drawn
 * colour and bump the revision. setMethod emits only on a real change.
 */
#include "tracing/core/TracingSurface.h"

namespace quendra::tracing {

void TracingSurface::setMethod(const QString& method)
{
    if (m_method == method)
        return;
    m_method = method;
    emit changed();
}

void TracingSurface::draw(const QImage& radiograph, std::vector<DrawCommand> trace,
                          const QString& method, qint64 patientId)
{
    m_background = radiograph;
    m_trace = std::move(trace);
    m_drawnColour = m_foreColour;
    m_method = method;
    m_patientId = patientId;
    ++m_revision;
    emit changed();
}

void TracingSurface::setBackground(const QImage& picture)
{
    m_background = picture;
    m_trace.clear();
    m_drawnColour = m_foreColour;
    ++m_revision;
    emit changed();
}

void TracingSurface::reset()
{
    m_background = QImage();
    m_trace.clear();
    // The design fore colour is restored before it is copied, so the drawn colour matches it after
    // a reset.
    m_foreColour = designForeColour();
    m_drawnColour = m_foreColour;
    m_method = QStringLiteral("Tipo metodica");
    m_patientId = 0;
    ++m_revision;
    emit changed();
}

TracingSurface& tracingSurface()
{
    static auto* surface = new TracingSurface;
    return *surface;
}

}  // namespace quendra::tracing
