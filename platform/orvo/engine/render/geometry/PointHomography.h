#pragma once

#include "geometry/CorrectionSettings.h"
#include "geometry/Homography.h"

#include <optional>
#include <string>
#include <vector>

namespace Orvo::Render {

// The lens seen as a pinhole: principal point and focal length in pixels.
struct PinholeCamera
{
    Point principal;
    double focalPx = 0.0;
    bool focalKnown = false;

    // K, from directions (z = 1 in front of the lens) to pixels, and its inverse.
    Homography matrix() const { return Homography({focalPx, 0, principal.x, 0, focalPx, principal.y, 0, 0, 1}); }
    Homography inverseMatrix() const
    {
        return Homography({1 / focalPx, 0, -principal.x / focalPx, 0, 1 / focalPx, -principal.y / focalPx, 0, 0, 1});
    }
};

// Homographies of the perspective tools, from points in pixels of the keystoning input:
//  - Parallel: points 0-1 and 2-3 are two lines; the virtual camera turns so that they become
//    parallel, vertical when they run more vertically than horizontally, horizontal otherwise.
//  - Rectangle: points LeftTop, LeftBottom, RightBottom, RightTop become a rectangle whose
//    aspect is that of the real rectangle when the focal length is known, else that of the
//    mean side lengths.
//  - FourLines: the lines left (0-1), right (2-3), bottom (4-5) and top (6-7) are intersected
//    into the four corners, then treated as Rectangle.
// The result keeps the principal point in place with its local area unchanged.
// None, with the reason, for point sets that cannot be corrected.
std::optional<Homography> solvePointHomography(KeystoningMode mode, const std::vector<Point>& points,
                                               const PinholeCamera& camera, std::string* failure);

// The geometric test of a point set alone (no picture needed): lines of non-zero length that
// do not cross each other, quadrilaterals that are convex and not mirrored.
bool isPointConfigurationValid(KeystoningMode mode, const std::vector<Point>& points);

// Moves and scales a homography so that `centre` stays in place with its local area unchanged;
// none when the centre is beyond the vanishing line or the transform mirrors there.
std::optional<Homography> keepingCentre(const Homography& h, Point centre);

} // namespace Orvo::Render
