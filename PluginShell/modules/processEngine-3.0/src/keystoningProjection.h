#pragma once

#include "engineState.h"
#include "processEngine/targetLease.h"

#include "Orvo/Dictionary.h"

#include <QSize>

#include <vector>

namespace Orvo {
class Filter;
} // namespace Orvo

// Turns stored parameters into the parameters a render hands the engine:
// the keystoning points, normalised to the picture as stored, go in as
// coordinates of the keystoning step's input, which the volume and
// distortion corrections before it have moved. Keeps the target it projects
// the points with; GUI thread.
class KeystoningProjection
{
public:
    // `parameters` with the points among them, or without points and mode
    // when the points carry no correction. `inputSize` (may be null)
    // receives the size of the keystoning step's input when there are points.
    Orvo::Dictionary prepare(Orvo::Dictionary parameters, const std::vector<NormalizedPoint>& points,
                             const EngineState& state, Orvo::Filter* filter, QSize* inputSize);
    // The target leaves its agent.
    void reset() { m_target.reset(); }

private:
    TargetLease m_target;
};
