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
    // The lens as the picture names it, from every source that does, in the
    // order they are trusted: the standard lens tag, XMP, the maker note.
    std::vector<std::string> lensNames;
    double focalLength = 0.0; // 0: unknown
    bool hasLensInfo = false;
    double lensInfo[4] = {0.0, 0.0, 0.0, 0.0}; // shortest, longest focal, aperture at each
};

// Matching ids ("<cid>@<body id>") of the rows that fit, in list order:
// - the body is found by its identifier (maker and model, normalised);
// - the focal length must be known and within the module's focal range;
// - a fixed-lens body takes every module of its own;
// - otherwise the rows whose lens one of the picture's lens names names
//   (LensNameMatch.h) and fits best; several rows remain where the names
//   cannot tell the lenses apart. When no name fits, rows whose focal range
//   and an aperture of the lens name agree with the picture's lens
//   information are taken.
// A picture without maker, model or focal length matches nothing.
std::vector<std::string> matchModules(const ListDatabase& list, const PictureLens& picture);

} // namespace Calibration
} // namespace Orvo
