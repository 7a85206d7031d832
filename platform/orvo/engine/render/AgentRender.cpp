#include "Orvo/Agent.h"

#include "AgentPrivate.h"
#include "EngineLog.h"
#include "Orvo/PixelData.h"
#include "Orvo/ThreadGraph.h"
#include "TargetRendering.h"

#include <memory>
#include <optional>

namespace Orvo {

bool Agent::ScheduleProcess(const std::string& targetName, int level, const Region* region,
                            const std::string& outputName, ThreadGraph* graph, Progress*)
{
    if (!graph || !GetTarget(targetName))
        return false;
    const std::optional<Region> area = region ? std::optional<Region>(*region) : std::nullopt;
    graph->AddTask([this, targetName, level, area, outputName](Progress*) {
        std::string failure = "the target is gone";
        Target* target = GetTarget(targetName);
        int width = 0;
        int height = 0;
        if (!target || !target->ComputeScaledOutputSize(level, &width, &height))
            return false;
        const Render::PixelRect rect = area ? scaledRegion(level, area->x, area->y, area->width, area->height)
                                            : Render::PixelRect{0, 0, width, height};
        // The output parameters and the histogram are what is wanted; the pixels are dropped.
        std::unique_ptr<PixelData, void (*)(PixelData*)> block(
            PixelData::Create(kSampleTypeUInt8, kSampleLayoutRGBInterleaved, rect.width, rect.height), &PixelData::Destroy);
        const bool rendered = block && renderTarget(*target, level, rect, *block, true, &failure);
        if (!rendered)
            engineLog(kLogLevelWarning, "process %s of target %s failed: %s", outputName.c_str(), targetName.c_str(),
                      failure.c_str());
        return rendered;
    });
    return true;
}

Dictionary Agent::GetOutputParameters(const std::string& targetName, int level)
{
    Target* target = GetTarget(targetName);
    return target ? target->GetOutputParams(level, false) : Dictionary();
}

} // namespace Orvo
