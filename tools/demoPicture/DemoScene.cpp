/*
 * Renders the synthetic scene by turning each sample position into a world ray. `undistorted` maps
 * a picture position to its ideal one, and `colourAlong` rotates that into a world ray and colours
 * it by the front, the ground or the sky. `project` goes the other way, from world points to
 * picture positions. There are two lens models: the barrel polynomial, normalised by the half
 * diagonal, or the camera's `lensRadius` in pixels. For the latter, the constructor inverts the
 * function into a table that `idealRadiusOfLens` interpolates.
 */
#include "DemoScene.h"

#include <algorithm>
#include <cmath>

namespace DemoPicture {

namespace {

// Multiplying by this turns degrees into radians.
constexpr double kDegree = 3.14159265358979323846 / 180.0;
// 3 x 3 = 9 samples per pixel, averaged in renderRows.
constexpr int kSamplesPerAxis = 3;
// Distorted radii between the entries of a lens's inverse table, in pixels: fine enough that
// interpolating between them is exact to far below a pixel.
constexpr double kLensTableStep = 0.25;

using Colour = std::array<double, 3>;

Colour mix(const Colour& a, const Colour& b, double t)
{
    // Linear blend: t = 0 gives a, t = 1 gives b.
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

double fractional(double v)
{
    // Stays in [0, 1) also for negatives: -0.25 gives 0.75.
    return v - std::floor(v);
}

// The building front at (x, y) on its plane.
Colour frontColour(double x, double y)
{
    const Colour stone{196, 176, 146};
    const Colour pilaster{178, 158, 130};
    const Colour frame{232, 228, 218};
    const Colour glass{58, 70, 88};
    const Colour cornice{150, 132, 108};
    // fromLeft runs from 0 at the front's left edge to 24 at its right; height runs from 0 at the
    // ground.
    const double fromLeft = x + DemoScene::kFrontHalfWidth;
    const double height = y - DemoScene::kGroundLevel;
    if (fromLeft < 0.25 || fromLeft > 2 * DemoScene::kFrontHalfWidth - 0.25)
        return cornice; // corner stones
    if (height > DemoScene::kFrontTop - DemoScene::kGroundLevel - 1.2)
        return cornice;
    if (height < 1.0)
        return cornice; // plinth
    const bool door = std::fabs(x) < 1.1 && height < 3.2;
    if (door)
        return height < 3.0 && std::fabs(x) < 0.95 ? Colour{92, 60, 40} : frame;
    // Bays of 3 m with a window each; floors of 3.4 m above a ground floor of 4 m.
    const double bay = fractional((fromLeft - 0.25) / 3.0) * 3.0;
    if (bay < 0.35 || bay > 2.65)
        return pilaster;
    if (height < 4.0)
        return stone;
    // Position within each 3.4 m floor above the 4 m ground floor; height 9.0 gives
    // fractional(1.47) * 3.4 = 1.6, inside the window band.
    const double level = fractional((height - 4.0) / 3.4) * 3.4;
    const bool windowBand = level > 0.7 && level < 2.9;
    const bool windowColumn = bay > 0.8 && bay < 2.2;
    if (!windowBand || !windowColumn)
        return level < 0.25 ? cornice : stone;
    // The last test draws a central mullion 0.1 m wide at the middle of the bay.
    const bool frameEdge = level < 0.82 || level > 2.78 || bay < 0.92 || bay > 2.08 || std::fabs(bay - 1.5) < 0.05;
    return frameEdge ? frame : glass;
}

Colour groundColour(double x, double z)
{
    const Colour paving{150, 148, 140};
    const Colour joint{108, 104, 98};
    const double u = fractional(x);
    const double v = fractional(z);
    const bool onJoint = u < 0.04 || v < 0.04;
    const Colour near = onJoint ? joint : paving;
    // Far away the joints blur into the paving.
    return mix(near, Colour{140, 137, 130}, std::min(1.0, z / 120.0));
}

Colour skyColour(double elevation)
{
    // Elevation is the ray's rise over its horizontal run; the colour stops changing once it
    // reaches 0.9.
    return mix(Colour{206, 222, 238}, Colour{96, 146, 214}, std::clamp(elevation / 0.9, 0.0, 1.0));
}

} // namespace

// Newton's method for s * (1 + barrel * s^2) = idealRadius, starting at s = idealRadius; for
// barrel 0.04 and radius 1 it goes 1, 0.9643, 0.9642. A zero radius skips the loop and returns 0.
double distortedRadius(double idealRadius, double barrel)
{
    double s = idealRadius;
    for (int i = 0; i < 50 && idealRadius > 0.0; ++i) {
        const double f = s * (1.0 + barrel * s * s) - idealRadius;
        s -= f / (1.0 + 3.0 * barrel * s * s);
    }
    return s;
}

DemoScene::DemoScene(const DemoCamera& camera)
    : camera_(camera),
      halfDiagonal_(std::hypot(camera.width, camera.height) / 2.0),
      cosTilt_(std::cos(camera.tiltDegrees * kDegree)),
      sinTilt_(std::sin(camera.tiltDegrees * kDegree)),
      cosRoll_(std::cos(camera.rollDegrees * kDegree)),
      sinRoll_(std::sin(camera.rollDegrees * kDegree))
{
    // The picture spans the full-frame sensor along its longer side (36 mm).
    focalPx_ = camera.focal35mm / 36.0 * std::max(camera.width, camera.height);
    if (!camera.lensRadius)
        return;
    // Each ideal radius found by bisection between the previous one and one far enough out.
    const auto& lens = camera.lensRadius;
    // Entry k holds the ideal radius whose distorted radius is k * kLensTableStep; entry 0 is the
    // centre.
    idealRadii_.push_back(0.0);
    // The table runs up to two steps past the half diagonal, so interpolation at the corner has an
    // entry on each side. For 2400 x 1600 the half diagonal is 1442.2 and the last entry, 5770,
    // sits at 1442.5. The first pass always runs, so the table has at least two entries.
    for (int entry = 1; (entry - 2) * kLensTableStep < halfDiagonal_; ++entry) {
        const double distorted = entry * kLensTableStep;
        // Because the lens rises with the radius, the answer lies beyond the previous ideal
        // radius; high doubles its distance from low until it brackets the answer, capped at 1000
        // half diagonals.
        double low = idealRadii_.back();
        double high = low + 1.0;
        while (lens(high) < distorted && high < 1e3 * halfDiagonal_)
            high = low + 2.0 * (high - low);
        // Sixty halvings shrink the bracket by 2^-60.
        for (int i = 0; i < 60; ++i) {
            const double middle = (low + high) / 2.0;
            if (lens(middle) < distorted)
                low = middle;
            else
                high = middle;
        }
        idealRadii_.push_back((low + high) / 2.0);
    }
}

double DemoScene::idealRadiusOfLens(double distortedRadius) const
{
    const double position = distortedRadius / kLensTableStep;
    // Clamping below to size - 2 keeps below + 1 in range; positions past the table extrapolate
    // from its last two entries. Radius 10.1 gives position 40.4: entry 40, fraction 0.4.
    const std::size_t below = std::min(std::size_t(position), idealRadii_.size() - 2);
    const double fraction = position - double(below);
    return idealRadii_[below] + (idealRadii_[below + 1] - idealRadii_[below]) * fraction;
}

PicturePoint DemoScene::undistorted(PicturePoint distorted) const
{
    const double cx = camera_.width / 2.0;
    const double cy = camera_.height / 2.0;
    if (camera_.lensRadius) {
        const double radius = std::hypot(distorted.x - cx, distorted.y - cy);
        // Scaling both offsets by one ratio keeps the direction from the centre; the centre maps
        // to itself.
        const double grow = radius > 0.0 ? idealRadiusOfLens(radius) / radius : 1.0;
        return {cx + (distorted.x - cx) * grow, cy + (distorted.y - cy) * grow};
    }
    const double dx = (distorted.x - cx) / halfDiagonal_;
    const double dy = (distorted.y - cy) / halfDiagonal_;
    // Barrel model, for example a corner (s = 1) with barrel 0.04 grows by 1.04.
    const double grow = 1.0 + camera_.barrel * (dx * dx + dy * dy);
    return {cx + dx * grow * halfDiagonal_, cy + dy * grow * halfDiagonal_};
}

bool DemoScene::project(double x, double y, double z, PicturePoint* point) const
{
    // World -> camera: the camera looks up by the tilt, then leans by the roll.
    const double forward = y * sinTilt_ + z * cosTilt_;
    const double up = y * cosTilt_ - z * sinTilt_;
    // Points on or behind the camera's plane have no picture position.
    if (forward <= 0.0)
        return false;
    const double right = x;
    // Rotation by the roll within the picture plane.
    const double leanRight = right * cosRoll_ + up * sinRoll_;
    const double leanUp = -right * sinRoll_ + up * cosRoll_;
    const double cx = camera_.width / 2.0;
    const double cy = camera_.height / 2.0;
    if (camera_.lensRadius) {
        // Ideal position in pixels from the centre, then where the lens shows it.
        const double ix = focalPx_ * leanRight / forward;
        // Picture rows grow downward, hence the minus.
        const double iy = -focalPx_ * leanUp / forward;
        const double ideal = std::hypot(ix, iy);
        const double scale = ideal > 0.0 ? camera_.lensRadius(ideal) / ideal : 1.0;
        *point = {cx + ix * scale, cy + iy * scale};
        return true;
    }
    // Ideal position, then the radius that the barrel brings it in to.
    const double ix = focalPx_ * leanRight / forward / halfDiagonal_;
    const double iy = -focalPx_ * leanUp / forward / halfDiagonal_;
    const double ideal = std::hypot(ix, iy);
    const double shrink = ideal > 0.0 ? distortedRadius(ideal, camera_.barrel) / ideal : 1.0;
    *point = {cx + ix * shrink * halfDiagonal_, cy + iy * shrink * halfDiagonal_};
    return true;
}

std::array<double, 3> DemoScene::colourAlong(PicturePoint distorted) const
{
    const PicturePoint ideal = undistorted(distorted);
    const double leanRight = (ideal.x - camera_.width / 2.0) / focalPx_;
    const double leanUp = -(ideal.y - camera_.height / 2.0) / focalPx_;
    // Undoes project's roll by rotating the other way.
    const double right = leanRight * cosRoll_ - leanUp * sinRoll_;
    const double up = leanRight * sinRoll_ + leanUp * cosRoll_;
    // Ray in world coordinates (forward component 1 in the camera).
    const double dx = right;
    // Undoes the tilt for a camera-space ray whose forward component is 1.
    const double dy = up * cosTilt_ + sinTilt_;
    const double dz = -up * sinTilt_ + cosTilt_;
    // The front rises from the ground, so a ray that meets it within its bounds has not met the
    // ground first; the front is therefore tested first.
    if (dz > 0.0) {
        const double t = kFrontDistance / dz;
        const double x = dx * t;
        const double y = dy * t;
        if (std::fabs(x) <= kFrontHalfWidth && y >= kGroundLevel && y <= kFrontTop)
            return frontColour(x, y);
    }
    if (dy < 0.0) {
        // Both kGroundLevel and dy are negative, so t is positive.
        const double t = kGroundLevel / dy;
        return groundColour(dx * t, dz * t);
    }
    return skyColour(dy / std::hypot(dx, dz));
}

void DemoScene::renderRows(int firstRow, int endRow, std::uint8_t* rgb, std::ptrdiff_t stride) const
{
    for (int row = firstRow; row < endRow; ++row) {
        // rgb points at row firstRow, so rows are offset from it.
        std::uint8_t* out = rgb + (row - firstRow) * stride;
        for (int column = 0; column < camera_.width; ++column) {
            Colour sum{0, 0, 0};
            for (int j = 0; j < kSamplesPerAxis; ++j)
                for (int i = 0; i < kSamplesPerAxis; ++i) {
                    // Sample offsets are 1/6, 1/2 and 5/6 of a pixel on each axis.
                    const Colour c = colourAlong({column + (i + 0.5) / kSamplesPerAxis, row + (j + 0.5) / kSamplesPerAxis});
                    for (int k = 0; k < 3; ++k)
                        sum[k] += c[k];
                }
            for (int k = 0; k < 3; ++k)
                out[3 * column + k] = std::uint8_t(std::lround(sum[k] / (kSamplesPerAxis * kSamplesPerAxis)));
        }
    }
}

} // namespace DemoPicture
