// The distortion of a zoom lens at a focal length between two calibrated
// ones.
//
// The coefficients are interpolated as the lens data's own reference does it,
// so that a picture taken between calibrations is corrected the way the data
// were meant to be read: each coefficient is weighted by the focal length it
// was measured at, the bracketing samples are joined by a cubic Hermite curve
// whose tangents come from the next samples out (a straight chord where there
// is none), and the result is divided by the focal length asked for. At a
// calibrated focal length the sample itself is used, and beyond the
// calibrated range the nearest sample holds. Samples of another model than
// the first one are not mixed in.
#pragma once

#include "CafModuleFile.h"

#include <vector>

namespace Orvo {
namespace Calibration {

// `samples` rising in focal length and not empty. The real focal length of
// the result is interpolated the same way, unweighted; 0 in a sample stands
// for its nominal focal length.
DistortionSample distortionAtFocalLength(const std::vector<DistortionSample>& samples, double focalLength);

} // namespace Calibration
} // namespace Orvo
