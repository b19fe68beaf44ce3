#pragma once
// Single precision: where a computation holds its coordinates (or an intermediate) as
// single-precision numbers, the value is rounded to the nearest float through toSingle().
//
// The rounding goes through a volatile float on purpose. An optimiser may not drop a plain
// `double(float(v))`, but GCC 12 at -O2 does when two such round trips stand side by side (the x
// and y of a point): its vectoriser makes one vector conversion and its inverse of them and then
// folds the pair away, so the optimised program computed in double precision while the debug
// build computed in single. A volatile access is one no optimiser may remove, so the value is
// rounded in every build.
#include <QPointF>

namespace quendra {

// The nearest single-precision number.
inline float toSingle(double v)
{
    volatile float f = static_cast<float>(v);
    return f;
}

// A point with each coordinate rounded to single precision.
inline QPointF toSingle(QPointF p)
{
    return QPointF(toSingle(p.x()), toSingle(p.y()));
}

}  // namespace quendra
