/*
 * Builds the curve tool's natural cubic spline. cubicSplineSegments sets up and solves a
 * tridiagonal system for the second derivatives at the inner control points, then turns them into
 * one cubic per segment. cubicSpline evaluates those cubics at evenly spaced parameter values,
 * handling x and y together.
 */
#include "imaging/core/CubicSpline.h"

#include <cmath>

namespace quendra::imaging {

namespace {
// Componentwise arithmetic, so each spline formula below works on x and y at once.
SplinePoint operator+(SplinePoint a, SplinePoint b) { return {a.x + b.x, a.y + b.y}; }
SplinePoint operator-(SplinePoint a, SplinePoint b) { return {a.x - b.x, a.y - b.y}; }
SplinePoint operator*(double k, SplinePoint a) { return {k * a.x, k * a.y}; }
SplinePoint operator/(SplinePoint a, double k) { return {a.x / k, a.y / k}; }
}  // namespace

void solveTridiagonal(const std::vector<double>& a, const std::vector<double>& b,
                      const std::vector<double>& c, const std::vector<SplinePoint>& d,
                      std::vector<SplinePoint>& x)
{
    const std::size_t k = d.size();
    if (k == 0 || b[0] == 0.0)
        return;
    std::vector<double> g(k, 0.0);
    double p = b[0];
    x[0] = d[0] / p;
    // Forward elimination: g keeps each row's scaled upper coefficient and x the partly reduced
    // right side, which the back substitution below finishes.
    for (std::size_t j = 1; j < k; ++j) {
        g[j] = c[j - 1] / p;
        p = b[j] - a[j] * g[j];
        if (p == 0.0)
            return;  // no back substitution: the rest stays as it was
        x[j] = (d[j] - a[j] * x[j - 1]) / p;
    }
    for (std::size_t j = k - 1; j-- > 0;)
        x[j] = x[j] - g[j + 1] * x[j + 1];
}

std::vector<SplineSegment> cubicSplineSegments(const std::vector<SplinePoint>& pi)
{
    const std::size_t n = pi.size();
    if (n < 2)
        return {};
    const double h = 1.0 / double(n - 1);
    // second derivatives at the control points; the ends stay zero (natural spline)
    std::vector<SplinePoint> m(n);
    // With two control points no system is solved, and the single segment is the straight line
    // between them.
    if (n >= 3) {
        const std::size_t k = n - 2;
        std::vector<double> a(k, 1.0), b(k, 4.0), c(k, 1.0);
        std::vector<SplinePoint> d(k), x(k);
        for (std::size_t j = 0; j < k; ++j)
            d[j] = 6.0 * (pi[j + 2] - 2.0 * pi[j + 1] + pi[j]) / h / h;
        solveTridiagonal(a, b, c, d, x);
        for (std::size_t j = 0; j < k; ++j)
            m[j + 1] = x[j];
    }
    std::vector<SplineSegment> segments(n - 1);
    for (std::size_t s = 0; s + 1 < n; ++s) {
        SplineSegment& seg = segments[s];
        // Continuing y = 0, 1, 0: segment 0 gets c3 = -4, c2 = 0, c1 = 3, c0 = 0, which at u = 0.5
        // gives 1, the middle control point.
        seg[3] = (m[s + 1] - m[s]) / 6.0 / h;
        seg[2] = m[s] / 2.0;
        seg[1] = (pi[s + 1] - pi[s]) / h - (h / 6.0) * (2.0 * m[s] + m[s + 1]);
        seg[0] = pi[s];
    }
    return segments;
}

std::vector<SplinePoint> cubicSpline(const std::vector<SplinePoint>& pi, int samples)
{
    if (pi.empty() || samples < 1)
        return {};
    std::vector<SplinePoint> pc(std::size_t(samples), pi.front());
    if (samples == 1 || pi.size() < 2)
        return pc;
    const int n = int(pi.size());
    const std::vector<SplineSegment> seg = cubicSplineSegments(pi);
    for (int i = 1; i <= samples - 2; ++i) {
        const double t = double(i) / double(samples - 1);
        // The clamp keeps an index of n-1 from rounding inside the last segment.
        int s = int(std::floor(t * double(n - 1)));  // zero-based segment
        if (s > n - 2)
            s = n - 2;
        const double u = t - double(s) / double(n - 1);
        const SplineSegment& c = seg[std::size_t(s)];
        pc[std::size_t(i)] = u * (u * (u * c[3] + c[2]) + c[1]) + c[0];
    }
    pc.back() = pi.back();
    return pc;
}

}  // namespace quendra::imaging
