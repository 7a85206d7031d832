#pragma once

#include "geometry/CorrectionSettings.h"
#include "geometry/Homography.h"
#include "geometry/PointHomography.h"

#include <optional>
#include <string>

namespace Orvo::Render {

// Tilt of the virtual camera at a slider's end (|value| = 125), in degrees.
constexpr double kMaxSliderTiltDegrees = 25.0;

struct KeystoningTransform
{
    Homography transform;          // keystoning input pixels -> corrected pixels
    bool pointHomographyInForce = false;
};

// The whole keystoning step as one homography, in this order:
//  1. the point tool's homography (none without a mode), keeping the centre;
//  2. the sliders: the virtual camera turns about its horizontal axis by UpDown (positive
//     widens the top of the picture) and about its vertical axis by LeftRight (positive makes
//     the right side taller), 25 degrees at the slider's end;
//  3. the blending intensity moves each corner of the frame that fraction of its way;
//  4. the horizon turns the picture about the centre, positive clockwise on screen;
//  5. the H/V ratio and the scale stretch it about the centre by (1 / sx, 1 / sy) with
//     m = blending / 100, l = 1 + |ratio| / 100 (its inverse for a negative ratio),
//     sx = m * 100 / scale + 1 - m and sy = m * 100 / (scale * l) + 1 - m,
//     which is the inverse that the horizon tool applies to measure angles on the output.
// The sliders, the horizon and the stretch act on the picture as it is shown, mirrored when
// `mirrored` and then turned by `quarterTurns` clockwise quarter turns: "up", "right",
// "clockwise" and "horizontal" are those of the screen.
std::optional<KeystoningTransform> composeKeystoning(const KeystoningSettings& settings, Size frame,
                                                     const PinholeCamera& camera, int quarterTurns, bool mirrored,
                                                     std::string* failure);

} // namespace Orvo::Render
