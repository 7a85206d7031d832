/*
 * Interpolates lens distortion between calibrated focal lengths. distortionAtFocalLength keeps the
 * samples of the first sample's model and finds the pair that brackets the asked focal length. It
 * then runs each value through hermite, which reads the values of the up to four surrounding
 * samples via the helper value functions. Coefficients are interpolated weighted by focal length
 * and divided back afterwards.
 */
#include "FocalInterpolation.h"

#include <optional>

namespace Orvo {
namespace Calibration {

namespace {

// Cubic Hermite from y1 (t = 0) to y2 (t = 1). The tangents are measured in
// steps of t, whatever the spacing of the outer samples.
double hermite(std::optional<double> before, double y1, double y2, std::optional<double> after, double t)
{
    const double chord = y2 - y1;
    // Without an outer sample the tangent falls back to the chord, which is the tangent of a
    // straight line from y1 to y2.
    const double tangent1 = before ? (y2 - *before) / 2.0 : chord;
    const double tangent2 = after ? (*after - y1) / 2.0 : chord;
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (2.0 * t3 - 3.0 * t2 + 1.0) * y1 + (t3 - 2.0 * t2 + t) * tangent1 + (-2.0 * t3 + 3.0 * t2) * y2 +
           (t3 - t2) * tangent2;
}

double focalWeightedCoefficient(const DistortionSample& sample, int index)
{
    return sample.coefficients[index] * sample.focalLength;
}

double realFocalOf(const DistortionSample& sample, int)
{
    return sample.realFocalLength > 0.0 ? sample.realFocalLength : sample.focalLength;
}

} // namespace

DistortionSample distortionAtFocalLength(const std::vector<DistortionSample>& samples, double focalLength)
{
    // Pointers into `samples`, so the vector must outlive `usable`. front() relies on `samples`
    // not being empty.
    std::vector<const DistortionSample*> usable;
    for (const DistortionSample& sample : samples)
        if (sample.model == samples.front().model)
            usable.push_back(&sample);

    // `upper` stops at the first usable sample at or above the asked length. For samples at 14, 25
    // and 45 and a focal length of 20, upper is 1, low is 14, high is 25 and t = 6/11.
    size_t upper = 0;
    while (upper < usable.size() && usable[upper]->focalLength < focalLength)
        ++upper;
    if (upper < usable.size() && usable[upper]->focalLength == focalLength)
        return *usable[upper];
    if (upper == 0)
        return *usable.front();
    if (upper == usable.size())
        return *usable.back();

    const DistortionSample* outerLow = upper >= 2 ? usable[upper - 2] : nullptr;
    const DistortionSample& low = *usable[upper - 1];
    const DistortionSample& high = *usable[upper];
    const DistortionSample* outerHigh = upper + 1 < usable.size() ? usable[upper + 1] : nullptr;
    const double t = (focalLength - low.focalLength) / (high.focalLength - low.focalLength);

    // One value of the four samples along the curve; an outer sample that does not exist has none.
    const auto along = [&](double (*value)(const DistortionSample&, int), int index) {
        const auto outer = [&](const DistortionSample* sample) {
            return sample ? std::optional<double>(value(*sample, index)) : std::nullopt;
        };
        return hermite(outer(outerLow), value(low, index), value(high, index), outer(outerHigh), t);
    };
    DistortionSample result;
    result.focalLength = focalLength;
    result.model = low.model;
    for (int i = 0; i < 3; ++i)
        result.coefficients[i] = along(focalWeightedCoefficient, i) / focalLength;
    result.realFocalLength = along(realFocalOf, 0);
    return result;
}

} // namespace Calibration
} // namespace Orvo
