#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace DemoPicture {

// How the demo camera takes the scene: picture size, lens, and the faults of a hand-held
// wide-angle shot that the corrections remove.
struct DemoCamera
{
    int width = 2400;
    int height = 1600;
    double focal35mm = 24.0;     // focal length on a full-frame (36 x 24 mm) sensor
    double tiltDegrees = 12.0;   // the camera looks up: verticals converge toward the top
    double rollDegrees = 2.5;    // the camera leans: the horizon turns clockwise on screen
    double barrel = 0.04;        // barrel distortion, see DemoScene
    // A lens of its own in place of the barrel when set: the radius, in pixels from the picture
    // centre, at which the lens shows what an ideal lens shows at `idealRadius` pixels. It must
    // rise with the radius over the picture.
    std::function<double(double idealRadius)> lensRadius;
};

struct PicturePoint
{
    double x = 0.0;
    double y = 0.0;
};

// The radius at which the demo lens shows what an ideal lens shows at `idealRadius`: the
// inverse of s -> s * (1 + barrel * s^2), both normalised by the half diagonal.
double distortedRadius(double idealRadius, double barrel);

// A synthetic architectural scene: a building front with rows of windows, a paved square
// before it and the sky, seen by DemoCamera. World coordinates are metres: x to the right,
// y up, z forward from the lens; the ground lies 1.6 m below the lens, the front is the plane
// z = 25 m from x = -12 to 12 and from the ground to y = 17.
//
// The lens has barrel distortion about the picture centre: a point at distorted radius s
// (normalised by the half diagonal) shows what an ideal lens shows at s * (1 + barrel * s^2);
// or the camera's own lens radius, when it has one.
class DemoScene
{
public:
    static constexpr double kFrontDistance = 25.0;
    static constexpr double kFrontHalfWidth = 12.0;
    static constexpr double kGroundLevel = -1.6;
    static constexpr double kFrontTop = 17.0;

    explicit DemoScene(const DemoCamera& camera);

    const DemoCamera& camera() const { return camera_; }
    double focalPx() const { return focalPx_; }

    // Where a world point appears in the picture (pixel k covers [k, k + 1)); false behind
    // the camera.
    bool project(double x, double y, double z, PicturePoint* point) const;
    // The ideal (undistorted) position of a distorted picture position.
    PicturePoint undistorted(PicturePoint distorted) const;

    // Renders rows [firstRow, endRow) of the picture as 8-bit RGB, smoothed by 3 x 3 samples
    // per pixel, into rows `stride` bytes apart starting at `rgb` (row firstRow).
    void renderRows(int firstRow, int endRow, std::uint8_t* rgb, std::ptrdiff_t stride) const;

private:
    std::array<double, 3> colourAlong(PicturePoint distorted) const;
    // The ideal radius of a distorted one, in pixels, through the camera's own lens.
    double idealRadiusOfLens(double distortedRadius) const;

    DemoCamera camera_;
    double focalPx_;
    double halfDiagonal_;
    double cosTilt_, sinTilt_, cosRoll_, sinRoll_;
    // With the camera's own lens: the ideal radius at every kLensTableStep pixels of distorted
    // radius out to the picture's corners.
    std::vector<double> idealRadii_;
};

} // namespace DemoPicture
