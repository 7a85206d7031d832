// Finds the calibration modules of the list that fit a picture's camera body
// and lens.
#pragma once

#include <string>
#include <vector>

namespace Orvo {
namespace Calibration {

class ListDatabase;

// What a picture's metadata tells about its camera and lens.
struct PictureLens
{
    std::string make;
    std::string model;
    std::string lensMake;
    std::string lensModel;
    double focalLength = 0.0; // 0: unknown
    bool hasLensInfo = false;
    double lensInfo[4] = {0.0, 0.0, 0.0, 0.0}; // shortest, longest focal, aperture at each
};

// Matching ids ("<cid>@<body id>") of the rows that fit, in list order:
// - the body is found by its identifier (maker and model, normalised);
// - the focal length must be known and within the module's focal range;
// - a fixed-lens body takes every module of its own;
// - otherwise the lens name must give the row's lens key; when no row fits
//   by name, rows whose focal range and an aperture of the lens name agree
//   with the picture's lens information are taken.
// A picture without maker, model or focal length matches nothing.
std::vector<std::string> matchModules(const ListDatabase& list, const PictureLens& picture);

} // namespace Calibration
} // namespace Orvo
