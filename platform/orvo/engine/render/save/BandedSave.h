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

// Rows of tiles a save renders at a time: each band is one render on all the engine's threads,
// and so many rows keep the threads busy to the band's end.
inline constexpr int kSavedBandTileRows = 8;
// The band buffers of a save: the encoder reads two bands (on all its threads) while the
// renderer renders the third.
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
// band on the calling thread into a ring of `ringBands` band buffers, while the encoder, from a
// thread of its own, writes the bands already rendered, encoded on the engine's threads. A render
// that fails, or a progress that is cancelled (asked between bands), ends the save; whatever ends
// it leaves the target as it was. The progress (may be null) hears the fraction of bands rendered.
ORVO_ENGINE_API bool saveRenderedBands(int width, int height, int bandRows, int ringBands, int sampleType,
                                       const BandRenderer& renderBand,
                                       const BandedSaveFile& file, const SinkMaker& sinkFor, Progress* progress,
                                       StatusTemplate* status);

} // namespace Orvo
