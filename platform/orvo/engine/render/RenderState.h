#pragma once

#include "Orvo/Dictionary.h"
#include "color/OutputColourConversions.h"
#include "geometry/CorrectionPipeline.h"
#include "raster/SourcePyramid.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Orvo {

struct CalibrationProfile;

// What a calibration profile (or none) gives the geometry of a picture.
struct ProfileGeometry {
    std::shared_ptr<const CalibrationProfile> profile;
    Render::CameraGeometry camera;
    // The profile's distortion, one object for as long as the profile stays, so that pipelines
    // can tell that their lens steps are alike; null, with the reason, when it has none.
    std::shared_ptr<const Render::RadialModel> calibrated;
    std::string calibratedFailure;
};

// What the renderer keeps for one target between renders.
struct TargetRenderState {
    // Called when the target's parameters were replaced: what was derived from them goes. The
    // last pipeline stays as the one the next is built from, for the steps that did not change.
    void ParametersChanged()
    {
        pipelineBuilt = false;
        outputParameters.clear();
    }

    // The geometry of the current parameters with the calibration profile it was built with
    // (while pipelineBuilt; before, the geometry of the parameters before).
    bool pipelineBuilt = false;
    std::shared_ptr<const Render::CorrectionPipeline> pipeline;
    std::shared_ptr<const CalibrationProfile> pipelineProfile;
    std::string pipelineFailure;
    // What the agent's profile gives the geometry, kept until the profile changes.
    std::optional<ProfileGeometry> profileGeometry;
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
