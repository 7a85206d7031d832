#pragma once

#include "Orvo/Dictionary.h"
#include "color/OutputColourConversions.h"
#include "geometry/CorrectionPipeline.h"
#include "raster/SourcePyramid.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Orvo {

struct CalibrationProfile;

// What the renderer keeps for one target between renders.
struct TargetRenderState {
    // Called when the target's parameters were replaced: what was derived from them goes.
    void ParametersChanged()
    {
        pipeline.reset();
        pipelineProfile.reset();
        pipelineFailure.clear();
        pipelineBuilt = false;
        outputParameters.clear();
    }

    // The geometry of the current parameters with the calibration profile it was built with.
    bool pipelineBuilt = false;
    std::shared_ptr<const Render::CorrectionPipeline> pipeline;
    std::shared_ptr<const CalibrationProfile> pipelineProfile;
    std::string pipelineFailure;
    // Output parameters of the last render at each level.
    std::map<int, Dictionary> outputParameters;
};

// What the renderer keeps for one picture (shared by the agent's targets).
struct AgentRenderState {
    std::mutex mutex; // guards `pyramid` and the agent's `wholeImage`
    // Shared with the renders that sample it, so that a pyramid replaced meanwhile (the whole
    // picture arrived) stays until they end.
    std::shared_ptr<Render::SourcePyramid> pyramid;
    OutputColourConversions colours;
};

// What the renderer keeps in a Filter (shared by the targets it is given to): nothing yet,
// the caches live with the picture.
struct FilterState {
};

} // namespace Orvo
