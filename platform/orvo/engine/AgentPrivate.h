#pragma once

#include "Orvo/Agent.h"
#include "Orvo/Target.h"
#include "calibration/ProfileBinding.h"
#include "render/RenderState.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace Orvo {

struct Agent::Private {
    // The picture the agent was made with; it may be a reduced decode of its file.
    Image* image = nullptr;
    // The whole picture of a reduced `image`, once it is given (see CompleteImage); both are
    // kept until the agent goes, so that a render under way never loses its pixels.
    std::atomic<Image*> wholeImage{nullptr};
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
