#pragma once

namespace Orvo::Render {

// A rotationally symmetric lens correction about the picture centre.
//
// This is also the hook for calibrated corrections: a calibration profile supplies its own
// model (coefficients interpolated at the picture's focal length and already converted to the
// picture's pixel geometry), and the renderer composes it into its single inverse map.
// The strength slider ("DistortionIntensity") is applied by the renderer on top of it:
// the radius used is r + t * (sourceRadius(r) - r).
class RadialModel
{
public:
    virtual ~RadialModel() = default;

    // Radius in the uncorrected source picture of a point at `correctedRadius` in the
    // corrected picture. Both are level-0 pixels measured from the picture centre.
    // Must be 0 at 0 and increasing from there; where it turns back, the correction reaches no
    // farther, and what lies beyond in the source picture is not shown.
    virtual double sourceRadius(double correctedRadius) const = 0;
};

} // namespace Orvo::Render
