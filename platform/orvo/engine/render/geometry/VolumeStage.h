#pragma once

#include "geometry/Point.h"

namespace Orvo::Render {

enum class VolumeProjection
{
    Cylindrical,
    Spherical,
};

// The volume (anamorphosis) step: re-projects the rectilinear picture toward a cylinder or a
// sphere seen from the lens centre, which gives back their shape to people and round objects
// at the edges of a wide-angle picture.
//
// The amounts run from 0 (rectilinear, no change) through 1 (the full target projection) to 2,
// along a family of projections f * tan(k * theta) / k (k = 1 rectilinear, 1/2 stereographic,
// 0 equidistant) continued by f * sin(|k| * theta) / |k| for negative k. Each member is
// monotonic in theta, so no amount folds the picture, unlike a straight blend of coordinates,
// which turns back beyond amount 1 on wide pictures.
//  - Cylindrical: x follows the family with k = 1 - horizontal (horizontal 1: x = f * theta,
//    the cylindrical projection); y is scaled by cos(theta_x)^vertical (vertical 1: the
//    cylindrical y = f * y / sqrt(x^2 + f^2)).
//  - Spherical: the radius follows the family with k = 1 - radial / 2 (radial 1: stereographic).
class VolumeStage
{
public:
    VolumeStage(Point centre, double focalPx, VolumeProjection projection, double horizontal, double vertical,
                double radial);

    bool toSource(Point corrected, Point* source) const;
    bool toCorrected(Point source, Point* corrected) const;

private:
    // Projected distance (in focal units) of a ray at angle theta, and its inverse.
    static double project(double k, double theta);
    static bool unproject(double k, double projected, double* theta);

    Point centre_;
    double focal_;
    VolumeProjection projection_;
    double horizontalK_;
    double vertical_;
    double radialK_;
};

} // namespace Orvo::Render
