/*
 * Holds the Agent methods that render. CompleteImage puts a full-resolution picture behind a
 * reduced one and drops the pyramid, so the next render rebuilds from it. ScheduleProcess queues a
 * ThreadGraph task that looks the target up again when it runs. The task renders the requested
 * area in strips that fit the working memory, only to count a histogram, and it records the output
 * parameters from that histogram. GetOutputParameters reads those parameters back.
 */
#include "Orvo/Agent.h"

#include "AgentPrivate.h"
#include "EngineLog.h"
#include "EngineMemory.h"
#include "Histogram.h"
#include "Orvo/Image.h"
#include "Orvo/PixelData.h"
#include "Orvo/ThreadGraph.h"
#include "TargetRendering.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace Orvo {

namespace {

// Renders `rect` (pixels of the output at `level`) in strips whose block stays within the
// working memory of a render, for the histogram of the whole; the pixels are dropped.
bool renderForHistogram(Target& target, int level, const Render::PixelRect& rect, Progress* progress,
                        Histogram* histogram, std::string* failure)
{
    // Three bytes per pixel for 8-bit interleaved RGB. The strip height is the working budget
    // divided by the row size, held between one row and the whole rect; for example, width 1000
    // and a 1,500,000-byte budget give 500 rows.
    const std::size_t rowBytes = std::size_t(rect.width) * 3;
    const int rowsPerStrip = int(std::clamp<std::size_t>(renderWorkingBytes() / rowBytes, 1, std::size_t(rect.height)));
    using Block = std::unique_ptr<PixelData, void (*)(PixelData*)>;
    Block block(PixelData::Create(kSampleTypeUInt8, kSampleLayoutRGBInterleaved, rect.width, rowsPerStrip),
                &PixelData::Destroy);
    for (int top = 0; top < rect.height; top += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, rect.height - top);
        // Only the last strip can be shorter, and its block is reallocated to the exact row count
        // so that no stale rows are counted.
        if (rows != block->Height())
            block.reset(PixelData::Create(kSampleTypeUInt8, kSampleLayoutRGBInterleaved, rect.width, rows));
        // Also catches a failed first allocation.
        if (!block || block->IsInvalid()) {
            *failure = "no memory for the rendered strip";
            return false;
        }
        // The strip's rect is offset by `top` inside the requested rect.
        if (!renderPixels(target, level, {rect.x, rect.y + top, rect.width, rows}, *block, progress, failure))
            return false;
        histogram->count(*block);
    }
    return true;
}

} // namespace

bool Agent::CompleteImage(Image* image)
{
    Private& agent = *m_private;
    const PixelData* pixels = image ? image->GetPixelData() : nullptr;
    // Only a reduced agent picture (decoded level above 0) can be completed, and only by a valid
    // image decoded at level 0.
    if (!agent.image || decodedLevelOf(*agent.image) == 0 || !pixels || pixels->IsInvalid() ||
        decodedLevelOf(*image) != 0) {
        engineLog(kLogLevelWarning, "the agent's picture cannot be completed with this image");
        return false;
    }
    const Render::Size size = pictureSizeOf(*agent.image);
    // The whole image must match the size recorded for the reduced picture.
    if (int(image->Width()) != size.width || int(image->Height()) != size.height) {
        engineLog(kLogLevelWarning, "the whole picture is %ux%u, not %dx%d", image->Width(), image->Height(),
                  size.width, size.height);
        return false;
    }
    // The check, the store and the pyramid reset happen as one step for anything else that holds
    // the render mutex.
    std::lock_guard<std::mutex> lock(agent.render.mutex);
    // An agent is completed at most once; a second image is refused and not retained.
    if (agent.wholeImage.load()) {
        engineLog(kLogLevelWarning, "the agent's picture is complete already");
        return false;
    }
    // Retained here and released by the agent's destructor.
    image->Retain();
    agent.wholeImage.store(image);
    // The next render builds its pyramid from the whole picture.
    agent.render.pyramid.reset();
    return true;
}

bool Agent::ScheduleProcess(const std::string& targetName, int level, const Region* region,
                            const std::string& outputName, ThreadGraph* graph, Progress*)
{
    // Checks only that the target exists now; the task looks it up again by name when it runs,
    // since the target may be removed in between.
    if (!graph || !GetTarget(targetName))
        return false;
    // The region is copied, so the task keeps no pointer to the caller's region.
    const std::optional<Region> area = region ? std::optional<Region>(*region) : std::nullopt;
    // Captures `this`, so the agent must outlive the graph's run.
    graph->AddTask([this, targetName, level, area, outputName](Progress* progress) {
        std::string failure = "the target is gone";
        Target* target = GetTarget(targetName);
        int width = 0;
        int height = 0;
        if (!target || !target->ComputeScaledOutputSize(level, &width, &height))
            return false;
        // A region is scaled to the level; without one, the whole output at that level is
        // rendered.
        const Render::PixelRect rect = area ? scaledRegion(level, area->x, area->y, area->width, area->height)
                                            : Render::PixelRect{0, 0, width, height};
        // The output parameters and the histogram are what is wanted.
        Histogram histogram;
        // An empty rect fails without rendering.
        const bool rendered = !rect.isEmpty() && renderForHistogram(*target, level, rect, progress, &histogram, &failure);
        if (rendered)
            recordOutputParameters(*target, level, &histogram);
        else
            engineLog(kLogLevelWarning, "process %s of target %s failed: %s", outputName.c_str(), targetName.c_str(),
                      failure.c_str());
        return rendered;
    });
    return true;
}

Dictionary Agent::GetOutputParameters(const std::string& targetName, int level)
{
    Target* target = GetTarget(targetName);
    // An unknown target gives an empty dictionary.
    return target ? target->GetOutputParams(level, false) : Dictionary();
}

} // namespace Orvo
