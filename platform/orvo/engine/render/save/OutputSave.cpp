/*
 * Saves a target's rendered output band by band through saveRenderedBands, either from the
 * finished picture or while that picture is still decoding. Each band's render first waits for the
 * decoded rows it samples, then renders into the band's block. When the parameters request it, the
 * block is also added to a histogram, which is recorded with the output parameters after a
 * successful save.
 */
#include "Orvo/OutputSave.h"

#include "EngineLog.h"
#include "Histogram.h"
#include "Orvo/Agent.h"
#include "Orvo/DecodingSave.h"
#include "Orvo/Image.h"
#include "Orvo/PictureDecode.h"
#include "Orvo/PixelData.h"
#include "Orvo/Target.h"
#include "ParameterReading.h"
#include "TargetRendering.h"
#include "framework/save/FileSink.h"
#include "raster/Renderer.h"
#include "save/BandedSave.h"

#include <memory>

namespace Orvo {

namespace {

// Waits until the decode has the rows of the picture that the band samples. The last band waits
// for the whole decode: a picture the decode finds damaged in the end is saved nowhere.
bool waitForSampledRows(Target& target, PictureDecode& decode, const Render::PixelRect& band, int outputHeight,
                        std::string* failure)
{
    // The last band waits for the picture's full height. Other bands ask how many picture rows the
    // band samples; a negative count means the band cannot be rendered.
    const int rows = band.bottom() == outputHeight ? int(decode.GetImage()->Height())
                                                   : sampledPictureRows(target, 0, band, failure);
    if (rows < 0)
        return false;
    StatusTemplate waited;
    if (decode.WaitForRows(rows, &waited))
        return true;
    *failure = waited.GetMessage();
    return false;
}

// Both saves: `decode` (may be null) is the decode of the target's picture, still under way.
bool saveOutput(Target& target, PictureDecode* decode, int sampleType, const Exif& exif, const ColorSpace* colorSpace,
                const std::string& path, FileFormat format, const Dictionary& options, StatusTemplate* status,
                Progress* progress)
{
    int width = 0;
    int height = 0;
    // The output size at level 0, from which the bands are cut; when it cannot be had, no band can
    // be rendered.
    if (!target.ComputeScaledOutputSize(0, &width, &height)) {
        SetStatus(status, kStatusRenderFailed, "the corrections cannot be applied");
        return false;
    }
    // The histogram is counted band by band on the calling thread, since renderBands calls the
    // renderer there, so no lock guards it.
    const bool counted = histogramRequested(target.GetParameters());
    Histogram histogram;
    const BandRenderer renderBand = [&](const Render::PixelRect& band, PixelData& block, std::string* failure) {
        if (decode && !waitForSampledRows(target, *decode, band, height, failure))
            return false;
        if (!renderPixels(target, 0, band, block, nullptr, failure))
            return false;
        if (counted)
            histogram.count(block);
        return true;
    };
    const SinkMaker descriptorSink = [](int descriptor) { return std::make_unique<DescriptorSink>(descriptor); };
    StatusTemplate outcome;
    // Bands are kSavedBandTileRows rows of tiles tall, in a ring of kSavedBandBuffers buffers.
    const bool saved = saveRenderedBands(width, height, kSavedBandTileRows * Render::kTileSize, kSavedBandBuffers,
                                         sampleType, renderBand, {exif, colorSpace, path, format, options},
                                         descriptorSink, progress, &outcome);
    if (saved)
        recordOutputParameters(target, 0, counted ? &histogram : nullptr);
    else
        engineLog(kLogLevelWarning, "SaveTargetOutput of target %s failed: %s", target.Name().c_str(),
                  outcome.GetMessage().c_str());
    // The outcome's status is passed on after both success and failure.
    SetStatus(status, outcome.GetCode(), outcome.GetMessage());
    return saved;
}

} // namespace

bool SaveTargetOutput(Target& target, int sampleType, const Exif& exif, const ColorSpace* colorSpace,
                      const std::string& path, FileFormat format, const Dictionary& options, StatusTemplate* status,
                      Progress* progress)
{
    return saveOutput(target, nullptr, sampleType, exif, colorSpace, path, format, options, status, progress);
}

bool SaveTargetOutputWhileDecoding(Target& target, PictureDecode& decode, int sampleType, const Exif& exif,
                                   const ColorSpace* colorSpace, const std::string& path, FileFormat format,
                                   const Dictionary& options, StatusTemplate* status, Progress* progress)
{
    // The band waits are derived from the target's geometry, so the decode must be of the picture
    // the target renders.
    if (target.GetAgent()->GetImage() != decode.GetImage()) {
        SetStatus(status, kStatusInvalidArgument, "the target does not render the decoded picture");
        return false;
    }
    return saveOutput(target, &decode, sampleType, exif, colorSpace, path, format, options, status, progress);
}

} // namespace Orvo
