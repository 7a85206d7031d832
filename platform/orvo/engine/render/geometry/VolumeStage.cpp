/*
 * Maps points both ways between the rectilinear picture and a cylindrical or spherical volume
 * projection, in focal units about the centre. toCorrected takes a coordinate's ray angle as its
 * atan and gives it a new distance with `project`; toSource undoes this with `unproject`. False
 * marks a corrected point that has no source ray in front of the lens.
 */
#include "geometry/VolumeStage.h"

#include <algorithm>
#include <cmath>

namespace Orvo::Render {

namespace {
constexpr double kTiny = 1e-9;

double clampAmount(double amount)
{
    // The clamp keeps horizontalK_ within 1 to -1 and radialK_ within 1 to 0.
    return std::clamp(amount, 0.0, 2.0);
}
} // namespace

VolumeStage::VolumeStage(Point centre, double focalPx, VolumeProjection projection, double horizontal,
                         double vertical, double radial)
    : centre_(centre),
      focal_(focalPx),
      projection_(projection),
      horizontalK_(1.0 - clampAmount(horizontal)),
      vertical_(clampAmount(vertical)),
      radialK_(1.0 - clampAmount(radial) / 2.0)
{
}

double VolumeStage::project(double k, double theta)
{
    // Near k = 0 the equidistant limit is used instead of dividing by almost zero.
    if (std::fabs(k) < kTiny)
        return theta;
    if (k > 0.0)
        return std::tan(k * theta) / k;
    return std::sin(-k * theta) / -k;
}

bool VolumeStage::unproject(double k, double projected, double* theta)
{
    if (std::fabs(k) < kTiny) {
        *theta = projected;
    } else if (k > 0.0) {
        *theta = std::atan(k * projected) / k;
    } else {
        // For negative k the projection peaks at 1/|k|, and beyond it asin has no value. With k =
        // -1, a projected 1.2 has no source.
        const double s = -k * projected;
        if (std::fabs(s) > 1.0)
            return false;
        *theta = std::asin(s) / -k;
    }
    // Angles of 90 degrees or more are behind the lens, where tan fails. With k = 0, a projected 2
    // gives theta 2 > π/2 and fails.
    return std::fabs(*theta) < kHalfPi;
}

bool VolumeStage::toSource(Point corrected, Point* source) const
{
    const Point d = (corrected - centre_) * (1.0 / focal_);
    if (projection_ == VolumeProjection::Cylindrical) {
        double theta = 0.0;
        if (!unproject(horizontalK_, d.x, &theta))
            return false;
        // Without a vertical amount the power is 1 whatever the angle: the usual case costs no cosine.
        const double y = vertical_ == 0.0 ? d.y : d.y / std::pow(std::cos(theta), vertical_);
        *source = centre_ + Point{std::tan(theta), y} * focal_;
        return true;
    }
    const double r = length(d);
    // The centre maps to itself; the test also keeps r out of the divisions below.
    if (r == 0.0) {
        *source = corrected;
        return true;
    }
    double theta = 0.0;
    if (!unproject(radialK_, r, &theta))
        return false;
    *source = centre_ + d * (std::tan(theta) / r * focal_);
    return true;
}

bool VolumeStage::toCorrected(Point source, Point* corrected) const
{
    const Point d = (source - centre_) * (1.0 / focal_);
    if (projection_ == VolumeProjection::Cylindrical) {
        const double theta = std::atan(d.x);
        const double y = vertical_ == 0.0 ? d.y : d.y * std::pow(std::cos(theta), vertical_);
        *corrected = centre_ + Point{project(horizontalK_, theta), y} * focal_;
        return true;
    }
    const double r = length(d);
    if (r == 0.0) {
        *corrected = source;
        return true;
    }
    const double theta = std::atan(r);
    *corrected = centre_ + d * (project(radialK_, theta) / r * focal_);
    return true;
}

} // namespace Orvo::Render
