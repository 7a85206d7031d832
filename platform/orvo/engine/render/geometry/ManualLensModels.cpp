/*
 * Two radial models that give, for a radius in the corrected picture, the radius to read in the
 * source. One is a polynomial in the radius normalised by the half diagonal, the other an
 * arctangent fisheye.
 */
#include "geometry/ManualLensModels.h"

#include <cmath>

namespace Orvo::Render {

PolynomialLensModel::PolynomialLensModel(double coefficient, double halfDiagonal)
    : coefficient_(coefficient), halfDiagonal_(halfDiagonal)
{
}

double PolynomialLensModel::sourceRadius(double correctedRadius) const
{
    const double r = correctedRadius / halfDiagonal_;
    // At the corner (r = 1) with coefficient 0.12, the source radius is 1.12 times the corrected
    // one.
    return correctedRadius * (1.0 + coefficient_ * r * r);
}

FisheyeLensModel::FisheyeLensModel(double focalPx) : focalPx_(focalPx) {}

double FisheyeLensModel::sourceRadius(double correctedRadius) const
{
    return focalPx_ * std::atan(correctedRadius / focalPx_);
}

} // namespace Orvo::Render
