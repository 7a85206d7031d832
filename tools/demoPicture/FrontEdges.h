#pragma once

#include <cstddef>
#include <cstdint>

namespace DemoPicture {

// How straight the building front's two side edges are in a picture of the demo scene.
struct EdgeStraightness
{
    // The fewer rows over which one of the edges was followed.
    int rows = 0;
    // The largest distance in pixels of an edge point from the straight line fitted through its
    // edge; negative when an edge could not be followed over a quarter of the picture's height.
    double worstDeviation = -1.0;
};

// Follows the front's left and right edges against the sky, row by row, to a fraction of a
// pixel, in a picture of the scene (8-bit RGB rows `stride` bytes apart) as the camera took it or
// as a correction that keeps the sky beside them made it. A lens that bends straight lines bends
// these edges; after its exact correction they are straight.
EdgeStraightness frontEdgeStraightness(const std::uint8_t* rgb, int width, int height, std::ptrdiff_t stride);

} // namespace DemoPicture
