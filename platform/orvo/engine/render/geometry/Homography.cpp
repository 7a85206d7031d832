/*
 * Implements the 3x3 projective transform: the identity and point-anchored translation, scaling
 * and rotation, composition, inversion by cofactors, and point mapping with a weight check.
 * fromQuad conditions both point sets, builds the eight-equation linear system with the
 * bottom-right entry fixed at 1, solves it with solve8 and then undoes the conditioning on both
 * sides. map refuses points whose weight is not positive, so a caller gets false instead of a
 * point folded through the vanishing line.
 */
#include "geometry/Homography.h"

#include <cmath>

namespace Orvo::Render {

namespace {

// Solves the 8 x 8 system A x = b by Gaussian elimination with partial pivoting.
bool solve8(std::array<std::array<double, 9>, 8>& a, std::array<double, 8>& x)
{
    for (int column = 0; column < 8; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 8; ++row)
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column]))
                pivot = row;
        // A pivot below 1e-12 after conditioning means the correspondences are degenerate, for
        // example three collinear points, so no solution is returned rather than dividing by
        // almost zero.
        if (std::fabs(a[pivot][column]) < 1e-12)
            return false;
        std::swap(a[pivot], a[column]);
        for (int row = column + 1; row < 8; ++row) {
            const double factor = a[row][column] / a[column][column];
            for (int k = column; k < 9; ++k)
                a[row][k] -= factor * a[column][k];
        }
    }
    // Back substitution on the upper-triangular result; column 8 holds the right-hand side, and
    // each x[k] it uses was solved in an earlier pass.
    for (int row = 7; row >= 0; --row) {
        double sum = a[row][8];
        for (int k = row + 1; k < 8; ++k)
            sum -= a[row][k] * x[k];
        x[row] = sum / a[row][row];
    }
    return true;
}

// Moves a point set so that its centroid is at the origin and its mean distance is sqrt(2),
// which keeps the linear system well conditioned whatever the pixel scale.
Homography conditioning(const std::array<Point, 4>& points)
{
    Point centroid;
    for (const Point& p : points)
        centroid = centroid + p * 0.25;
    double meanDistance = 0.0;
    for (const Point& p : points)
        meanDistance += length(p - centroid) / 4.0;
    // Four equal points have a mean distance of 0, so the scale stays 1 and only the translation
    // applies. Example: (0,0), (2,0), (2,2), (0,2) give centroid (1,1), mean distance sqrt(2), so
    // s = 1.
    const double s = meanDistance > 0.0 ? std::sqrt(2.0) / meanDistance : 1.0;
    return Homography({s, 0, -s * centroid.x, 0, s, -s * centroid.y, 0, 0, 1});
}

} // namespace

Homography::Homography() : m_{1, 0, 0, 0, 1, 0, 0, 0, 1} {}

Homography::Homography(const std::array<double, 9>& rowMajor) : m_(rowMajor) {}

Homography Homography::translation(double dx, double dy)
{
    return Homography({1, 0, dx, 0, 1, dy, 0, 0, 1});
}

Homography Homography::scaling(double sx, double sy, Point about)
{
    return Homography({sx, 0, about.x - sx * about.x, 0, sy, about.y - sy * about.y, 0, 0, 1});
}

Homography Homography::rotation(double radians, Point about)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return Homography({c, -s, about.x - c * about.x + s * about.y, s, c, about.y - s * about.x - c * about.y, 0, 0, 1});
}

std::optional<Homography> Homography::fromQuad(const std::array<Point, 4>& from, const std::array<Point, 4>& to)
{
    const Homography tFrom = conditioning(from);
    const Homography tTo = conditioning(to);
    std::array<std::array<double, 9>, 8> a{};
    for (int i = 0; i < 4; ++i) {
        Point p;
        Point q;
        tFrom.map(from[i], &p);
        tTo.map(to[i], &q);
        // Each correspondence gives two equations in h0..h7 with h8 = 1: q.x * (h6 p.x + h7 p.y +
        // 1) = h0 p.x + h1 p.y + h2, rearranged so that q.x is the right-hand side; y works the
        // same way.
        a[2 * i] = {p.x, p.y, 1, 0, 0, 0, -q.x * p.x, -q.x * p.y, q.x};
        a[2 * i + 1] = {0, 0, 0, p.x, p.y, 1, -q.y * p.x, -q.y * p.y, q.y};
    }
    std::array<double, 8> h{};
    if (!solve8(a, h))
        return std::nullopt;
    const Homography conditioned({h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], 1.0});
    const auto unconditionTo = tTo.inverse();
    if (!unconditionTo)
        return std::nullopt;
    // The solved matrix maps conditioned from-points to conditioned to-points, so the full map
    // conditions, maps, then unconditions.
    return *unconditionTo * conditioned * tFrom;
}

Homography Homography::operator*(const Homography& o) const
{
    std::array<double, 9> r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i * 3 + j] = m_[i * 3] * o.m_[j] + m_[i * 3 + 1] * o.m_[3 + j] + m_[i * 3 + 2] * o.m_[6 + j];
    return Homography(r);
}

std::optional<Homography> Homography::inverse() const
{
    const auto& m = m_;
    const double c00 = m[4] * m[8] - m[5] * m[7];
    const double c01 = m[5] * m[6] - m[3] * m[8];
    const double c02 = m[3] * m[7] - m[4] * m[6];
    const double det = m[0] * c00 + m[1] * c01 + m[2] * c02;
    double scale = 0.0;
    for (double v : m)
        scale = std::fmax(scale, std::fabs(v));
    // The singularity threshold grows with the cube of the largest entry, so the test ignores
    // overall scale: multiplying every entry by k also multiplies det by k^3.
    if (scale == 0.0 || std::fabs(det) < 1e-14 * scale * scale * scale)
        return std::nullopt;
    const double inv = 1.0 / det;
    return Homography({c00 * inv, (m[2] * m[7] - m[1] * m[8]) * inv, (m[1] * m[5] - m[2] * m[4]) * inv,
                       c01 * inv, (m[0] * m[8] - m[2] * m[6]) * inv, (m[2] * m[3] - m[0] * m[5]) * inv,
                       c02 * inv, (m[1] * m[6] - m[0] * m[7]) * inv, (m[0] * m[4] - m[1] * m[3]) * inv});
}

Homography Homography::normalisedAt(Point p) const
{
    const double w = weight(p);
    // Dividing every entry by w leaves the mapping unchanged but sets weight(p) to 1; when w is
    // negative every weight flips sign, so map() then accepts the side of the vanishing line that
    // holds p.
    if (w == 0.0)
        return *this;
    std::array<double, 9> r = m_;
    for (double& v : r)
        v /= w;
    return Homography(r);
}

bool Homography::map(Point p, Point* out) const
{
    const double w = weight(p);
    // Written as !(w > 0) so that a NaN weight also fails.
    if (!(w > 0.0))
        return false;
    out->x = (m_[0] * p.x + m_[1] * p.y + m_[2]) / w;
    out->y = (m_[3] * p.x + m_[4] * p.y + m_[5]) / w;
    return true;
}

double Homography::areaScale(Point p) const
{
    const double w = weight(p);
    const double x = (m_[0] * p.x + m_[1] * p.y + m_[2]) / w;
    const double y = (m_[3] * p.x + m_[4] * p.y + m_[5]) / w;
    const double dxdx = (m_[0] - x * m_[6]) / w;
    const double dxdy = (m_[1] - x * m_[7]) / w;
    const double dydx = (m_[3] - y * m_[6]) / w;
    const double dydy = (m_[4] - y * m_[7]) / w;
    return dxdx * dydy - dxdy * dydx;
}

} // namespace Orvo::Render
