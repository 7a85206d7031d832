// Test pictures of a straight grid as a calibrated lens shows it, and a
// measure of how straight the grid's lines are in a picture.
#pragma once

#include <cstddef>
#include <vector>

namespace Orvo {
namespace Calibration {

class CalibratedLensGeometry;

// Darkness per pixel, 0 (paper) to 1 (ink), row by row; negative where the
// picture shows nothing (outside the corrected picture).
struct GreyPicture
{
    int width = 0;
    int height = 0;
    std::vector<float> darkness;

    float at(int x, int y) const { return darkness[static_cast<std::size_t>(y) * width + x]; }
    // Bilinear, pixel centres at half-integers; 0 outside.
    float sample(double x, double y) const;
};

// A grid of thin dark lines `spacing` pixels apart through the picture
// centre, as the lens draws it: each pixel shows the point of the straight
// grid whose corrected radius the lens moves to that pixel's radius.
GreyPicture drawDistortedGrid(const CalibratedLensGeometry& lens, int width, int height, double spacing);

// The picture corrected through the lens's source radii, sampled bilinearly
// (what the automatic distortion stage computes, same frame as the input).
GreyPicture correctThroughLens(const GreyPicture& distorted, const CalibratedLensGeometry& lens);

struct Straightness
{
    int lines = 0;                // lines followed over enough of the picture
    double worstDeviation = 0.0;  // pixels from the best straight line
};

// Follows every grid line from the picture's middle row and column and fits
// a straight line to its centres.
Straightness measureGridStraightness(const GreyPicture& picture, double spacing);

} // namespace Calibration
} // namespace Orvo
