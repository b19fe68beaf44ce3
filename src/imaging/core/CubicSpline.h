#pragma once
// The curve tool's smooth curve: a parametric natural cubic spline through the control points,
// sampled at a fixed number of curve points that the tool joins with straight lines.
//
// The control points sit at equally spaced parameter values (point i at t = i / (n-1)) whatever
// their distances; x(t) and y(t) are each a natural cubic spline (zero second derivative at both
// ends). Curve point i lies at t = i / (m-1); the first and the last curve points are exact
// copies of the first and the last control points.
#include <array>
#include <vector>

namespace quendra::imaging {

struct SplinePoint {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const SplinePoint&, const SplinePoint&) = default;
};

// One cubic per segment: c[0] + c[1]·u + c[2]·u² + c[3]·u³, u the parameter distance from the
// segment's start knot (0 <= u <= 1/(n-1), not rescaled).
using SplineSegment = std::array<SplinePoint, 4>;

// Solves A(j)·X(j-1) + B(j)·X(j) + C(j)·X(j+1) = D(j) for j = 0..k-1 (A[0] and C[k-1] play no
// part) by elimination without pivoting. A zero pivot stops the elimination at once and leaves
// the unsolved entries of `x` as they were (`x` must hold k entries).
void solveTridiagonal(const std::vector<double>& a, const std::vector<double>& b,
                      const std::vector<double>& c, const std::vector<SplinePoint>& d,
                      std::vector<SplinePoint>& x);

// The n-1 segment cubics for n >= 3 control points.
std::vector<SplineSegment> cubicSplineSegments(const std::vector<SplinePoint>& controls);

// The curve: `samples` (>= 2) curve points through `controls` (>= 3 points).
std::vector<SplinePoint> cubicSpline(const std::vector<SplinePoint>& controls, int samples);

}  // namespace quendra::imaging
