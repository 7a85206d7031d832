#pragma once

#include "Orvo/Dictionary.h"
#include "geometry/CorrectionPipeline.h"

#include <memory>
#include <string>

namespace Orvo {

class Histogram;
class Image;
class PixelData;
class Progress;
class Target;

// Decoders reduce a picture by at most 2^kMaximumDecodedLevel (JPEG's DCT scaling to 1/8).
inline constexpr int kMaximumDecodedLevel = 3;
// The power-of-two reduction at which the image's pixels were decoded from its file (0 for
// the whole picture, and for pixels reduced by other means).
int decodedLevelOf(const Image& image);
// The size of the picture the corrections apply to: the file's picture size for a reduced
// decode, so that its renders have the geometry of the whole picture.
Render::Size pictureSizeOf(const Image& image);

// The level a target renders at: requests coarser than the engine's coarsest preview level
// are served at that level.
int servedLevel(int level);

// The region (x, y, width, height) of the level-0 output in pixels of the output at the level
// served for `level`.
inline Render::PixelRect scaledRegion(int level, int x, int y, int width, int height)
{
    const int served = servedLevel(level);
    return {x >> served, y >> served, width >> served, height >> served};
}

// The geometry of the target's current parameters with the agent's calibration profile,
// built once and kept until either changes; null, with the reason, when the corrections
// cannot be applied.
std::shared_ptr<const Render::CorrectionPipeline> targetPipeline(Target& target, std::string* failure);

// The failure of a render that its progress cancelled.
inline constexpr const char* kCancelled = "cancelled";

// Renders `region` (pixels of the output at `level`) of the target into `block`, which has
// the region's size. A progress (may be null) hears how far the render is and may cancel it.
// False, with the reason, on any failure.
bool renderPixels(Target& target, int level, const Render::PixelRect& region, PixelData& block, Progress* progress,
                  std::string* failure);
// The rows of the agent's picture that renderPixels samples for `region` (pixels of the output at
// `level`): rows 0 .. the result - 1 (see Render::sampledSourceRows); negative, with the reason,
// when the target cannot render.
int sampledPictureRows(Target& target, int level, const Render::PixelRect& region, std::string* failure);
// The output parameters of a render at `level`, with the histogram when one is given.
void recordOutputParameters(Target& target, int level, const Histogram* histogram);
// renderPixels, then the output parameters of the render, with the histogram of `block` when
// the target's parameters ask for it.
bool renderTarget(Target& target, int level, const Render::PixelRect& region, PixelData& block, Progress* progress,
                  std::string* failure);

// "KeystoningUpdatedHomographyForward" and "…Backward" (keystoning input -> uncropped output
// and back, level-0 pixels, row by row; empty without a point homography) and "CropRectAuto".
void addPreparedParameters(const Render::CorrectionPipeline& pipeline, Dictionary* parameters);

} // namespace Orvo
