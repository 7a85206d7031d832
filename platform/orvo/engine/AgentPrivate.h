#pragma once

#include "Orvo/Agent.h"
#include "Orvo/Target.h"
#include "calibration/ProfileBinding.h"
#include "render/RenderState.h"

#include <map>
#include <mutex>
#include <string>

namespace Orvo {

struct Agent::Private {
    Image* image = nullptr;
    // Guards `targets` and `nextTargetNumber`.
    mutable std::mutex mutex;
    std::map<std::string, Target*> targets;
    unsigned long nextTargetNumber = 1;
    // The calibration profile and how it is applied.
    ProfileBinding profile;
    // What the renderer keeps per picture.
    AgentRenderState render;
};

} // namespace Orvo
