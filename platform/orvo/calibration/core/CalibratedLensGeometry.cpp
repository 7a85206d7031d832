#include "CalibratedLensGeometry.h"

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

double effectiveFocal(const DistortionSample& sample)
{
    return sample.realFocalLength > 0.0 ? sample.realFocalLength : sample.focalLength;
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

    // Samples bracketing the focal length; outside the measured range the
    // nearest one holds.
    const std::vector<DistortionSample>& samples = module.samples;
    size_t upper = 0;
    while (upper < samples.size() && samples[upper].focalLength < focalLength)
        ++upper;
    if (upper == 0 || upper == samples.size()) {
        m_lower = m_upper = samples[upper == 0 ? 0 : samples.size() - 1];
        m_weight = 0.0;
    } else {
        m_lower = samples[upper - 1];
        m_upper = samples[upper];
        m_weight = (focalLength - m_lower.focalLength) / (m_upper.focalLength - m_lower.focalLength);
    }
    m_projection = module.projection;

    // Pixels per millimetre of the picture's sensor, then the calibration
    // frame's half short side in those pixels.
    const double pictureDiagonal = std::hypot(static_cast<double>(width), static_cast<double>(height));
    const double pixelsPerMm = pictureDiagonal * bodyCropFactor / kFullFrameDiagonalMm;
    const double calibrationDiagonalMm = kFullFrameDiagonalMm / module.cropFactor;
    const double calibrationShortSideMm = calibrationDiagonalMm / std::hypot(1.0, module.aspectRatio);
    m_normalisingRadius = calibrationShortSideMm / 2.0 * pixelsPerMm;

    // The fisheye projection follows the real focal length where the data
    // give it, as a ratio to the nominal one.
    const double realRatio = (1.0 - m_weight) * effectiveFocal(m_lower) / m_lower.focalLength +
                             m_weight * effectiveFocal(m_upper) / m_upper.focalLength;
    m_focalPixels = focalLength * realRatio * pixelsPerMm;
    return true;
}

double CalibratedLensGeometry::distortedRadius(double undistortedRadius) const
{
    const double lower = sampleRadius(m_lower, undistortedRadius);
    if (m_weight == 0.0)
        return lower;
    return (1.0 - m_weight) * lower + m_weight * sampleRadius(m_upper, undistortedRadius);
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
