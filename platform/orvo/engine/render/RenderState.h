#pragma once

namespace Orvo {

// What the renderer keeps for one target between renders.
struct TargetRenderState {
    // Called when the target's parameters were replaced.
    void ParametersChanged() {}
};

// What the renderer keeps for one picture (shared by the agent's targets).
struct AgentRenderState {
};

// What the renderer keeps in a Filter (shared by the targets it is given to).
struct FilterState {
};

} // namespace Orvo
