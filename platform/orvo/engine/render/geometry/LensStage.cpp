/*
 * Blends a radial distortion model with the identity about a centre and inverts it numerically.
 * The constructor samples the blended radius curve outward to find where it stops increasing, and
 * every mapping stays within that range, where the map is one-to-one.
 */
#include "geometry/LensStage.h"

#include <cmath>

namespace Orvo::Render {

namespace {
constexpr int kScanSteps = 4096;
}

LensStage::LensStage(Point centre, std::shared_ptr<const RadialModel> model, double intensity, double scanRadius)
    : centre_(centre), model_(std::move(model)), intensity_(intensity)
{
    // The limit is the last sample before the first one whose source radius does not grow: with
    // scanRadius 4096 each step is 1 pixel, and a fall at sample 3000 gives a limit of 2999. A NaN
    // from the model also ends the range.
    const double step = scanRadius / kScanSteps;
    double previous = 0.0;
    monotonicLimit_ = scanRadius;
    for (int i = 1; i <= kScanSteps; ++i) {
        const double r = step * i;
        const double source = blendedSourceRadius(r);
        if (!(source > previous)) {
            monotonicLimit_ = step * (i - 1);
            turnsBack_ = true;
            break;
        }
        previous = source;
    }
    sourceAtLimit_ = blendedSourceRadius(monotonicLimit_);
}

double LensStage::blendedSourceRadius(double r) const
{
    // Intensity 0 gives r itself and intensity 1 the model's radius: a model radius of 110 at r =
    // 100 with intensity 0.5 gives 105.
    return r + intensity_ * (model_->sourceRadius(r) - r);
}

bool LensStage::toSource(Point corrected, Point* source) const
{
    const Point d = corrected - centre_;
    const double r = length(d);
    if (r == 0.0) {
        *source = corrected;
        return true;
    }
    if (r > monotonicLimit_)
        return false;
    *source = centre_ + d * (blendedSourceRadius(r) / r);
    return true;
}

bool LensStage::toCorrected(Point source, Point* corrected) const
{
    const Point d = source - centre_;
    const double target = length(d);
    if (target == 0.0) {
        *corrected = source;
        return true;
    }
    if (target > sourceAtLimit_)
        return false;
    // Safeguarded Newton on the increasing blended model over [0, monotonicLimit_].
    double low = 0.0;
    double high = monotonicLimit_;
    // The bracket [low, high] holds the root because the curve increases there and target <=
    // sourceAtLimit_.
    double r = target < high ? target : high;
    for (int iteration = 0; iteration < 100; ++iteration) {
        const double value = blendedSourceRadius(r) - target;
        if (std::fabs(value) < 1e-10 * (1.0 + target))
            break;
        if (value > 0.0)
            high = r;
        else
            low = r;
        const double h = 1e-6 * (1.0 + r);
        const double slope = (blendedSourceRadius(r + h) - blendedSourceRadius(r - h)) / (2.0 * h);
        // A Newton step with no positive slope, or one that leaves the bracket, falls back to
        // bisection, so r never leaves the monotonic range.
        double next = slope > 0.0 ? r - value / slope : (low + high) / 2.0;
        if (!(next > low && next < high))
            next = (low + high) / 2.0;
        r = next;
    }
    *corrected = centre_ + d * (r / target);
    return true;
}

bool LensStage::toCorrectedWithinReach(Point source, Point* corrected) const
{
    if (toCorrected(source, corrected))
        return true;
    // Without a turn back, the curve was still rising at scanRadius, so there is no edge to clamp
    // to.
    if (!turnsBack_)
        return false;
    const Point d = source - centre_;
    *corrected = centre_ + d * (monotonicLimit_ / length(d));
    return true;
}

} // namespace Orvo::Render
