#include "CalibratedLensGeometry.h"

#include "FocalInterpolation.h"

#include <algorithm>
#include <cmath>

namespace Orvo {
namespace Calibration {

namespace {

// Diagonal of the 36 x 24 mm frame, to which crop factors refer.
constexpr double kFullFrameDiagonalMm = 43.266615305567875;

double sampleRadius(const DistortionSample& sample, double r)
{
    const double* k = sample.coefficients;
    const double r2 = r * r;
    switch (sample.model) {
    case DistortionModelKind::Poly3:
        return r * (1.0 - k[0] + k[0] * r2);
    case DistortionModelKind::Poly5:
        return r * (1.0 + k[0] * r2 + k[1] * r2 * r2);
    case DistortionModelKind::PtLens:
        return r * (k[0] * r2 * r + k[1] * r2 + k[2] * r + 1.0 - k[0] - k[1] - k[2]);
    }
    return r;
}

} // namespace

bool CalibratedLensGeometry::prepare(const CafModuleData& module, double focalLength, double bodyCropFactor,
                                     int width, int height, std::string& reason)
{
    if (module.samples.empty()) {
        reason = "the module holds no distortion data";
        return false;
    }
    if (!(focalLength > 0.0) || !std::isfinite(focalLength)) {
        reason = "the picture has no focal length";
        return false;
    }
    if (width <= 0 || height <= 0 || !(bodyCropFactor > 0.0) || !(module.cropFactor > 0.0)) {
        reason = "the picture geometry is unknown";
        return false;
    }

    m_distortion = distortionAtFocalLength(module.samples, focalLength);
    m_projection = module.projection;

    // Pixels per millimetre of the picture's sensor, then the calibration
    // frame's half short side in those pixels. The calibrations measure a
    // picture from the centre of its first pixel to that of its last one.
    const double pictureDiagonal =
        std::hypot(std::max(width - 1, 1) * 1.0, std::max(height - 1, 1) * 1.0);
    const double pixelsPerMm = pictureDiagonal * bodyCropFactor / kFullFrameDiagonalMm;
    const double calibrationDiagonalMm = kFullFrameDiagonalMm / module.cropFactor;
    const double calibrationShortSideMm = calibrationDiagonalMm / std::hypot(1.0, module.aspectRatio);
    m_normalisingRadius = calibrationShortSideMm / 2.0 * pixelsPerMm;

    // The fisheye projection follows the real focal length where the data
    // give it, as a ratio to the nominal one (beyond the calibrated range the
    // nearest sample's ratio holds).
    const double realRatio = m_distortion.realFocalLength > 0.0
                                 ? m_distortion.realFocalLength / m_distortion.focalLength
                                 : 1.0;
    m_focalPixels = focalLength * realRatio * pixelsPerMm;
    return true;
}

double CalibratedLensGeometry::distortedRadius(double undistortedRadius) const
{
    return sampleRadius(m_distortion, undistortedRadius);
}

// The radius on the lens's own (fisheye) projection of a point that a
// rectilinear lens of the same focal length shows at `correctedRadius`.
double CalibratedLensGeometry::projectedRadius(double correctedRadius) const
{
    const double f = m_focalPixels;
    const double theta = std::atan(correctedRadius / f);
    switch (m_projection) {
    case LensProjection::Rectilinear:
        return correctedRadius;
    case LensProjection::FisheyeEquidistant:
        return f * theta;
    case LensProjection::FisheyeEquisolid:
        return 2.0 * f * std::sin(theta / 2.0);
    case LensProjection::FisheyeStereographic:
        return 2.0 * f * std::tan(theta / 2.0);
    case LensProjection::FisheyeOrthographic:
        return f * std::sin(theta);
    }
    return correctedRadius;
}

double CalibratedLensGeometry::sourceRadius(double correctedRadius) const
{
    const double n = m_normalisingRadius;
    return n * distortedRadius(projectedRadius(correctedRadius) / n);
}

} // namespace Calibration
} // namespace Orvo
