#pragma once

#include "Orvo/Dictionary.h"
#include "Orvo/Export.h"
#include "Orvo/FileFormat.h"
#include "Orvo/Status.h"

#include <string>

namespace Orvo {

class ColorSpace;
class Exif;
class Progress;
class Target;

// Renders the target's whole output at full size and saves it at `path`, as Image::Save saves
// an image of those pixels (`sampleType` 8 or 16 bits) with `exif` as its metadata and
// `colorSpace` (may be null) as its profile: the same file, all or nothing. The output is never
// held whole: the encoder takes its rows as the renderer finishes them, a few bands behind, so
// the render runs while the file is encoded. The progress (may be null) hears how far the render
// is and may cancel the save; a cancelled or failed save leaves the target as it was.
ORVO_ENGINE_API bool SaveTargetOutput(Target& target, int sampleType, const Exif& exif, const ColorSpace* colorSpace,
                                      const std::string& path, FileFormat format, const Dictionary& options,
                                      StatusTemplate* status, Progress* progress = nullptr);

} // namespace Orvo
