#pragma once

#include "geometry/RadialModel.h"

namespace Orvo::Render {

// Strength of the manual barrel and pincushion corrections at intensity 1:
// the source radius at the corner differs from the corrected one by 12 %
// (r_src = r * (1 -/+ k * r^2) on the radius normalised by the half diagonal),
// enough to straighten the barrel of a strong wide-angle lens while the map stays monotonic.
constexpr double kMaxManualRadialCoefficient = 0.12;

// Barrel (sign -1) or pincushion (sign +1) correction: r_src = r * (1 + sign * k * (r / R)^2).
class PolynomialLensModel : public RadialModel
{
public:
    PolynomialLensModel(double coefficient, double halfDiagonal);
    double sourceRadius(double correctedRadius) const override;

private:
    double coefficient_;
    double halfDiagonal_;
};

// Equidistant fisheye (r = f * theta) taken toward the rectilinear projection (r = f * tan theta):
// r_src = f * atan(r / f). The blend with the intensity is the renderer's.
class FisheyeLensModel : public RadialModel
{
public:
    explicit FisheyeLensModel(double focalPx);
    double sourceRadius(double correctedRadius) const override;

private:
    double focalPx_;
};

} // namespace Orvo::Render
