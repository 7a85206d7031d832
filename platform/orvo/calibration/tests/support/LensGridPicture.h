// Picture files of a straight grid shot through a real calibrated lens, with
// that camera's and lens's metadata, and the grid read back from rendered
// pixels.
#pragma once

#include "GridPicture.h"

#include <string>

namespace Orvo {

class PixelData;

namespace Calibration {

struct LensGridShot
{
    const char* make;
    const char* model;
    const char* lensModel;
    double focalLength;
    // The module file whose calibration draws the grid, and its id.
    std::string moduleFile;
    std::string moduleId;
    double bodyCropFactor = 1.0;
    int width = 900;
    int height = 600;
    double spacing = 30.0;
};

// Writes the grid as the lens draws it into an 8-bit RGB TIFF file with the
// shot's metadata; false, with the reason, when it cannot.
bool writeLensGridPicture(const std::string& path, const LensGridShot& shot, std::string& error);

// The darkness of the grid in an 8-bit RGB block of such a picture;
// negative where the block is darker than the grid's ink (the black that a
// render puts where the picture ends).
GreyPicture gridDarkness(const PixelData& block);

} // namespace Calibration
} // namespace Orvo
