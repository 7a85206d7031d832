#pragma once

#include "geometry/Point.h"

#include <array>
#include <optional>

namespace Orvo::Render {

// A plane projective transform p' = H * (x, y, 1)^T, stored row by row.
class Homography
{
public:
    Homography(); // identity
    explicit Homography(const std::array<double, 9>& rowMajor);

    static Homography translation(double dx, double dy);
    static Homography scaling(double sx, double sy, Point about);
    // Turns by `radians` about `about`; positive turns clockwise on screen (y grows downwards).
    static Homography rotation(double radians, Point about);
    // The transform that takes the four `from` points to the four `to` points;
    // none when three of either set are collinear.
    static std::optional<Homography> fromQuad(const std::array<Point, 4>& from, const std::array<Point, 4>& to);

    const std::array<double, 9>& rowMajor() const { return m_; }
    double operator()(int row, int column) const { return m_[row * 3 + column]; }

    // this after other: (A * B)(p) = A(B(p)).
    Homography operator*(const Homography& other) const;
    std::optional<Homography> inverse() const;
    // The same transform scaled so that the weight at `p` is 1; unchanged when that weight is 0.
    Homography normalisedAt(Point p) const;

    // The homogeneous weight of a point; the plane folds where it changes sign.
    double weight(Point p) const { return m_[6] * p.x + m_[7] * p.y + m_[8]; }
    // False for a point on or beyond the vanishing line (weight <= 0).
    bool map(Point p, Point* out) const;
    // Determinant of the Jacobian at a point: the local change of area.
    double areaScale(Point p) const;

private:
    std::array<double, 9> m_;
};

} // namespace Orvo::Render
