// Camera metadata written into a picture file the way cameras and editors
// write it, maker notes included, through the metadata library itself.
#pragma once

#include <string>
#include <vector>

namespace Orvo {
namespace Calibration {

struct CameraTag
{
    std::string key;   // "Exif.CanonCs.LensType", "Xmp.aux.Lens", ...
    std::string type;  // "text", or for numbers "byte", "short" or "long"
    std::string value; // numbers separated by blanks
};

// Adds the tags to the picture file's metadata; false, with the reason, when
// it cannot.
bool writeCameraTags(const std::string& path, const std::vector<CameraTag>& tags, std::string& error);

// The tags of a camera body and a focal length.
std::vector<CameraTag> bodyTags(const std::string& make, const std::string& model, double focalLength);

} // namespace Calibration
} // namespace Orvo
