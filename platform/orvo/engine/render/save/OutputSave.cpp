#include "Orvo/OutputSave.h"

#include "EngineLog.h"
#include "Histogram.h"
#include "Orvo/PixelData.h"
#include "Orvo/Target.h"
#include "ParameterReading.h"
#include "TargetRendering.h"
#include "framework/save/FileSink.h"
#include "raster/Renderer.h"
#include "save/BandedSave.h"

#include <memory>

namespace Orvo {

bool SaveTargetOutput(Target& target, int sampleType, const Exif& exif, const ColorSpace* colorSpace,
                      const std::string& path, FileFormat format, const Dictionary& options, StatusTemplate* status,
                      Progress* progress)
{
    int width = 0;
    int height = 0;
    if (!target.ComputeScaledOutputSize(0, &width, &height)) {
        SetStatus(status, kStatusRenderFailed, "the corrections cannot be applied");
        return false;
    }
    const bool counted = histogramRequested(target.GetParameters());
    Histogram histogram;
    const BandRenderer renderBand = [&](const Render::PixelRect& band, PixelData& block, std::string* failure) {
        if (!renderPixels(target, 0, band, block, nullptr, failure))
            return false;
        if (counted)
            histogram.count(block);
        return true;
    };
    const SinkMaker descriptorSink = [](int descriptor) { return std::make_unique<DescriptorSink>(descriptor); };
    StatusTemplate outcome;
    const bool saved = saveRenderedBands(width, height, kSavedBandTileRows * Render::kTileSize, kSavedBandBuffers,
                                         sampleType, renderBand, {exif, colorSpace, path, format, options},
                                         descriptorSink, progress, &outcome);
    if (saved)
        recordOutputParameters(target, 0, counted ? &histogram : nullptr);
    else
        engineLog(kLogLevelWarning, "SaveTargetOutput of target %s failed: %s", target.Name().c_str(),
                  outcome.GetMessage().c_str());
    SetStatus(status, outcome.GetCode(), outcome.GetMessage());
    return saved;
}

} // namespace Orvo
