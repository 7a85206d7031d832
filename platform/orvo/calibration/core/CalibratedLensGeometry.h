// The distortion of a calibrated lens in the pixels of one picture: the
// samples interpolated at the picture's focal length (FocalInterpolation.h), the calibration's
// normalised radius converted with the sensor sizes of the calibration and
// of the picture's body, and, for a fisheye lens, its projection turned into
// a rectilinear one.
#pragma once

#include "CafModuleFile.h"

#include <string>

namespace Orvo {
namespace Calibration {

class CalibratedLensGeometry
{
public:
    // False, with the reason, when the module cannot serve the picture.
    // The picture is assumed to show the whole sensor of its body.
    bool prepare(const CafModuleData& module, double focalLength, double bodyCropFactor, int width, int height,
                 std::string& reason);

    // Radius in the uncorrected picture of a point at `correctedRadius` in
    // the corrected one, both in pixels from the picture centre.
    double sourceRadius(double correctedRadius) const;

    // Radius in pixels that the calibration normalises to 1 (half the
    // shorter side of the calibration frame, seen on this picture).
    double normalisingRadius() const { return m_normalisingRadius; }

    // The lens's own distortion: undistorted to distorted radius, in the
    // calibration's normalised units.
    double distortedRadius(double undistortedRadius) const;

private:
    double projectedRadius(double correctedRadius) const;

    DistortionSample m_distortion; // at the picture's focal length
    LensProjection m_projection = LensProjection::Rectilinear;
    double m_normalisingRadius = 1.0;
    double m_focalPixels = 1.0;
};

} // namespace Calibration
} // namespace Orvo
