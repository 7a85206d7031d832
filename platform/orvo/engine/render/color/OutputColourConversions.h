#pragma once

#include "raster/PixelTransform.h"
#include "raster/Raster.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace Orvo {

// The conversions of rendered pixels from the picture's colour profile to the profile that
// "OutputICCProfile" names: "sRGB", the path of an ICC file, or "AsShot" (or nothing) for no
// conversion. A picture without a profile counts as sRGB. Conversions are made once per
// picture, output profile and sample depth, and kept.
class OutputColourConversions
{
public:
    // Sets `conversion` to what to apply to rendered pixels, null when nothing needs doing;
    // false, with the reason, when the output profile cannot be used.
    bool conversionFor(const std::vector<unsigned char>& pictureProfile, int pictureChannels,
                       const std::string& outputProfile, Render::SampleDepth depth,
                       std::shared_ptr<const Render::PixelTransform>* conversion, std::string* failure);

private:
    using Key = std::tuple<std::vector<unsigned char>, int, std::string, Render::SampleDepth>;
    std::mutex mutex_;
    std::map<Key, std::shared_ptr<const Render::PixelTransform>> cache_;
};

} // namespace Orvo
