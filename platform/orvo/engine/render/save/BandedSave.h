#pragma once

#include "Orvo/Dictionary.h"
#include "Orvo/Export.h"
#include "Orvo/FileFormat.h"
#include "Orvo/Status.h"
#include "framework/save/ImageSaving.h"
#include "geometry/Point.h"

#include <functional>
#include <string>

namespace Orvo {

class ColorSpace;
class Exif;
class PixelData;
class Progress;

// Rows of tiles a save renders at a time, and the band buffers the renderer may fill ahead of
// the encoder: the encoder always has the next band ready while the one after it is rendered.
inline constexpr int kSavedBandTileRows = 2;
inline constexpr int kSavedBandBuffers = 3;

// Renders one band of the picture (its rect) into a block of the band's size; false, with the
// reason, when it cannot.
using BandRenderer = std::function<bool(const Render::PixelRect& band, PixelData& block, std::string* failure)>;

// Where and how the rendered picture is saved.
struct BandedSaveFile {
    const Exif& exif;
    const ColorSpace* colorSpace;
    std::string path;
    FileFormat format;
    Dictionary options;
};

// Saves a width x height RGB picture of `sampleType` samples that `renderBand` renders band by
// band on the calling thread, while the encoder writes the bands already rendered on a thread of
// its own. A render that fails, or a progress that is cancelled (asked between bands), ends the
// save; whatever ends it leaves the target as it was. The progress (may be null) hears the
// fraction of bands rendered.
ORVO_ENGINE_API bool saveRenderedBands(int width, int height, int bandRows, int sampleType,
                                       const BandRenderer& renderBand,
                                       const BandedSaveFile& file, const SinkMaker& sinkFor, Progress* progress,
                                       StatusTemplate* status);

} // namespace Orvo
