/*
 * Implements the Target's rendering entry points on the helpers in TargetRendering. Each one first
 * gets the target's cached correction pipeline and logs any failure under its own name. Sizes and
 * renders use the served level, so a request coarser than the engine allows is answered at its
 * coarsest preview level. Whole and sub-image renders also store the output parameters that
 * GetOutputParams returns.
 */
#include "Orvo/Target.h"

#include "EngineLog.h"
#include "RenderState.h"
#include "Orvo/PixelData.h"
#include "TargetRendering.h"
#include "raster/Renderer.h"

#include <cmath>

namespace Orvo {

namespace {

void logFailure(const Target& target, const char* operation, const std::string& failure)
{
    // A cancelled render is no fault: whoever cancelled it wants it to end.
    if (failure == kCancelled)
        engineLog(kLogLevelDebug, "%s of target %s was cancelled", operation, target.Name().c_str());
    else
        engineLog(kLogLevelWarning, "%s of target %s failed: %s", operation, target.Name().c_str(), failure.c_str());
}

} // namespace

bool Target::ComputeScaledOutputSize(int level, int* width, int* height)
{
    std::string failure;
    const auto pipeline = targetPipeline(*this, &failure);
    if (!pipeline) {
        logFailure(*this, "ComputeScaledOutputSize", failure);
        return false;
    }
    // The size is the pipeline's output size reduced to the served level, not the requested one.
    const Render::Size size = Render::scaledSize(pipeline->outputSize(), servedLevel(level));
    *width = size.width;
    *height = size.height;
    return true;
}

bool Target::ComputeScaledOutputImage(PixelData* block, int level, Progress* progress)
{
    int width = 0;
    int height = 0;
    std::string failure = "no pixel block";
    // The rendered region is the whole output at the served level, so the block must have exactly
    // that size.
    const bool rendered = block && ComputeScaledOutputSize(level, &width, &height) &&
                          renderTarget(*this, level, {0, 0, width, height}, *block, progress, &failure);
    if (!rendered)
        logFailure(*this, "ComputeScaledOutputImage", failure);
    return rendered;
}

bool Target::ComputeScaledOutputSubImageBitShiftApprox(PixelData* block, int level, int x, int y, int width,
                                                       int height, Progress* progress)
{
    std::string failure = "no pixel block";
    // Level-0 coordinates are shifted down: at served level 2, (10, 20, 101, 55) becomes (2, 5,
    // 25, 13). A rect that the shift leaves empty fails without rendering.
    const Render::PixelRect region = scaledRegion(level, x, y, width, height);
    const bool rendered =
        block && !region.isEmpty() && renderTarget(*this, level, region, *block, progress, &failure);
    if (!rendered)
        logFailure(*this, "ComputeScaledOutputSubImageBitShiftApprox", failure);
    return rendered;
}

bool Target::ProjectPointCoordinates(int level, const std::string& fromSpace, const std::string& toSpace, float x,
                                     float y, float* outX, float* outY)
{
    std::string failure;
    const auto pipeline = targetPipeline(*this, &failure);
    if (!pipeline) {
        logFailure(*this, "ProjectPointCoordinates", failure);
        return false;
    }
    // The point is scaled to level-0 pixels for the projection: at level 2, (10, 5) becomes (40,
    // 20), and the result is divided by 4 again. The raw level is used here, not the served one.
    const double scale = std::ldexp(1.0, level);
    const Render::Point from{x * scale, y * scale};
    Render::Point to = from;
    bool projected = true;
    // A known space mapped to itself passes the point through. Any other pair fails and leaves the
    // outputs unwritten.
    if (fromSpace == kInputImageSpace && toSpace == kOutputImageSpace)
        projected = pipeline->inputToOutputImage(from, &to);
    else if (fromSpace == kOutputImageSpace && toSpace == kInputImageSpace)
        projected = pipeline->outputImageToInput(from, &to);
    else if (fromSpace != toSpace || (fromSpace != kInputImageSpace && fromSpace != kOutputImageSpace))
        projected = false;
    if (!projected)
        return false;
    *outX = float(to.x / scale);
    *outY = float(to.y / scale);
    return true;
}

Dictionary Target::GetOutputParams(int level, bool computeIfMissing)
{
    // Only renders store entries, and a pipeline rebuild clears them. Parameters computed here are
    // returned but not stored, and carry no histogram.
    const auto found = m_renderState->outputParameters.find(level);
    if (found != m_renderState->outputParameters.end())
        return found->second;
    Dictionary parameters;
    if (computeIfMissing)
        CollectPreparedParameters(level, &parameters);
    return parameters;
}

// The prepared parameters depend only on the pipeline, so the level is unused.
bool Target::CollectPreparedParameters(int, Dictionary* outputParameters)
{
    std::string failure;
    const auto pipeline = targetPipeline(*this, &failure);
    if (!pipeline || !outputParameters) {
        logFailure(*this, "CollectPreparedParameters", failure);
        return false;
    }
    addPreparedParameters(*pipeline, outputParameters);
    return true;
}

} // namespace Orvo
