/*
 * Wraps each routine of common/Geometry.h so that a GeometryError becomes a GeometryResult with
 * defined false, letting callers test the result instead of catching.
 */
#include "personal/core/PersonalGeometry.h"

#include "common/Geometry.h"

namespace quendra::personal {

namespace {

// Runs one routine of the family; its GeometryError becomes an undefined result.
template <class T, class F>
GeometryResult<T> attempt(F&& f)
{
    try {
        return GeometryResult<T>{f(), true};
    } catch (const GeometryError&) {
        return GeometryResult<T>{};
    }
}

}  // namespace

GeometryNumber angleAt(QPointF vertex, QPointF p2, QPointF p3)
{
    return attempt<double>([&] { return AngoloVertice(vertex, p2, p3); });
}

GeometryNumber distance(QPointF p1, QPointF p2)
{
    return attempt<double>([&] { return Distanza(p1, p2); });
}

GeometryPoint midpoint(QPointF p1, QPointF p2)
{
    return attempt<QPointF>([&] { return PuntoMedio(p1, p2); });
}

GeometryPoint projection(QPointF p1, QPointF p2, QPointF p3)
{
    return attempt<QPointF>([&] { return Proiezione(p1, p2, p3); });
}

GeometryPoint intersection(QPointF p1, QPointF p2, QPointF p3, QPointF p4)
{
    return attempt<QPointF>([&] { return Intersezione(p1, p2, p3, p4); });
}

GeometryNumber distanceFromLine(QPointF p1, QPointF p2, QPointF p3)
{
    // Projection and distance run inside one attempt, so coincident p1 and p2 give an undefined
    // result instead of an exception.
    return attempt<double>([&] { return Distanza(Proiezione(p1, p2, p3), p3); });
}

}  // namespace quendra::personal
