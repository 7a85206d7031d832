/*
 * Builds the keystoning homography on the keystoning input frame, composing each step on the left
 * of the product so far: the point tool's solution, the slider tilt, the blend toward the
 * identity, the horizon turn and the stretch. Tilt, horizon and stretch are wrapped by asShown,
 * which conjugates them with the mirror and the quarter turns about the principal point so that
 * they act in screen directions. Any step that fails sets failure and yields none.
 */
#include "geometry/KeystoningTransform.h"

#include <algorithm>
#include <cmath>

namespace Orvo::Render {

namespace {

Homography sliderTilt(double upDown, double leftRight, const PinholeCamera& camera)
{
    // A slider at ±125 gives ±kMaxSliderTiltDegrees; for example upDown = 50 gives 50 / 125 * 25 =
    // 10 degrees.
    const double a = upDown / 125.0 * kMaxSliderTiltDegrees * kDegree;
    const double b = leftRight / 125.0 * kMaxSliderTiltDegrees * kDegree;
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    const double cb = std::cos(b);
    const double sb = std::sin(b);
    // R = Rx(a) * Ry(b)
    const Homography rx({1, 0, 0, 0, ca, -sa, 0, sa, ca});
    const Homography ry({cb, 0, sb, 0, 1, 0, -sb, 0, cb});
    // Conjugating the 3D rotation by the camera matrix gives the image homography of a camera
    // turned about its centre: pixels become rays, the rays turn, and they are projected again.
    return camera.matrix() * rx * ry * camera.inverseMatrix();
}

std::optional<Homography> blended(const Homography& h, double m, Size frame, std::string* failure)
{
    const std::array<Point, 4> corners{Point{0, 0}, Point{0, double(frame.height)},
                                       Point{double(frame.width), double(frame.height)}, Point{double(frame.width), 0}};
    std::array<Point, 4> moved{};
    for (int i = 0; i < 4; ++i) {
        Point mapped;
        if (!h.map(corners[i], &mapped)) {
            *failure = "a corner of the picture lies beyond the vanishing line";
            return std::nullopt;
        }
        // Each corner moves fraction m of its way: with m = 0.5, corner (0,0) mapped to (40,-20)
        // lands at (20,-10). fromQuad then fits the homography through the four moved corners.
        moved[i] = corners[i] + (mapped - corners[i]) * m;
    }
    auto result = Homography::fromQuad(corners, moved);
    if (!result)
        *failure = "the blended correction is degenerate";
    return result;
}

} // namespace

std::optional<KeystoningTransform> composeKeystoning(const KeystoningSettings& settings, Size frame,
                                                     const PinholeCamera& camera, int quarterTurns, bool mirrored,
                                                     std::string* failure)
{
    const Point centre = camera.principal;
    // A change made on the shown picture, brought back to the stored one: mirror and turn as
    // shown, change, turn and mirror back.
    const Homography mirror = Homography::scaling(mirrored ? -1.0 : 1.0, 1.0, centre);
    const Homography shown = Homography::rotation(quarterTurns * kDegree * 90.0, centre) * mirror;
    // stored undoes shown: the mirror is its own inverse, and the turn is undone by the opposite
    // angle.
    const Homography stored = mirror * Homography::rotation(-quarterTurns * kDegree * 90.0, centre);
    const auto asShown = [&](const Homography& change) { return stored * change * shown; };
    KeystoningTransform result;
    Homography h;
    if (settings.mode != KeystoningMode::None) {
        std::vector<Point> pixels;
        pixels.reserve(settings.points.size());
        for (const Point& p : settings.points)
            pixels.push_back({p.x * frame.width, p.y * frame.height});
        const auto points = solvePointHomography(settings.mode, pixels, camera, failure);
        if (!points)
            return std::nullopt;
        h = *points;
        result.pointHomographyInForce = true;
    }
    if (settings.upDown != 0.0 || settings.leftRight != 0.0) {
        const auto tilted = keepingCentre(asShown(sliderTilt(settings.upDown, settings.leftRight, camera)) * h, centre);
        if (!tilted) {
            *failure = "the tilted picture centre lies beyond the vanishing line";
            return std::nullopt;
        }
        h = *tilted;
    }
    const double m = std::clamp(settings.blendingIntensity / 100.0, 0.0, 1.0);
    if (m < 1.0) {
        const auto mixed = blended(h, m, frame, failure);
        if (!mixed)
            return std::nullopt;
        const auto kept = keepingCentre(*mixed, centre);
        if (!kept) {
            *failure = "the blended correction folds the picture";
            return std::nullopt;
        }
        h = *kept;
    }
    if (settings.horizonDegrees != 0.0)
        h = asShown(Homography::rotation(settings.horizonDegrees * kDegree, centre)) * h;

    if (!(settings.scale > 0.0)) {
        *failure = "the scale is not positive";
        return std::nullopt;
    }
    double l = 1.0 + std::fabs(settings.hvRatio) / 100.0;
    if (settings.hvRatio < 0.0)
        l = 1.0 / l;
    // m also weakens the stretch: at m = 0 both factors are 1 whatever the scale. With m = 1,
    // scale 50 and ratio 0, sx = sy = 2, so the picture is scaled by 1/2; ratio 100 then gives l =
    // 2 and sy = 1.
    const double sx = m * 100.0 / settings.scale + 1.0 - m;
    const double sy = m * 100.0 / (settings.scale * l) + 1.0 - m;
    if (sx != 1.0 || sy != 1.0)
        h = asShown(Homography::scaling(1.0 / sx, 1.0 / sy, centre)) * h;
    // Scaling so that the centre's weight is 1 leaves the mapping unchanged but fixes the weight's
    // sign, so map() accepts the side of the vanishing line that holds the centre.
    result.transform = h.normalisedAt(centre);
    return result;
}

} // namespace Orvo::Render
