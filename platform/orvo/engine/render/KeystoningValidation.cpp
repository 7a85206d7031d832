/*
 * Validates keystoning control points given as a flat x,y list. An odd count is refused; otherwise
 * the pairs go to the geometry check for the tool's mode, and any tool other than parallel or
 * four-lines is checked as rectangle.
 */
#include "Orvo/Corrections.h"

#include "geometry/PointHomography.h"

namespace Orvo {

bool Keystoning::IsPointsConfigurationValid(int tool, const std::vector<double>& points)
{
    if (points.size() % 2 != 0)
        return false;
    std::vector<Render::Point> pixels;
    for (size_t i = 0; i < points.size(); i += 2)
        pixels.push_back({points[i], points[i + 1]});
    const Render::KeystoningMode mode = tool == kToolParallel    ? Render::KeystoningMode::Parallel
                                        : tool == kToolFourLines ? Render::KeystoningMode::FourLines
                                                                 : Render::KeystoningMode::Rectangle;
    return Render::isPointConfigurationValid(mode, pixels);
}

} // namespace Orvo
