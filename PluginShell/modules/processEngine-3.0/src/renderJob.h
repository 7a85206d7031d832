#pragma once

#include "renderSession.h"
#include "processEngine/targetLease.h"

#include "Orvo/Dictionary.h"
#include "standalone/orvoImageProxy.h"

#include <QRect>

#include <memory>
#include <vector>

namespace Orvo {
class Agent;
} // namespace Orvo

// What one render draws, made on the GUI thread just before the render
// starts and never changed afterwards: a change made while it renders is
// the next render's.
struct RenderJob
{
    // The parameters and keystoning points as the engine keeps them (a
    // written file makes them the saved state).
    Orvo::Dictionary storedParameters;
    std::vector<NormalizedPoint> keystoningPoints;
    // The parameters the render hands the engine: ready for processing, the
    // keystoning points among them, without the histogram.
    Orvo::Dictionary parameters;
    // False when the keystoning points make no valid correction: nothing is rendered.
    bool keystoningValid = true;
    // Power-of-two reduction and region of the full-size output (the whole
    // output when null or invalid).
    int scale = 0;
    QRect region;
    // The kept target of a preview side, lent to this render; null for the
    // renders that make a target of their own, in `correctionMode`.
    std::shared_ptr<TargetLease> keptTarget;
    int correctionMode = 0;
    // The picture and the agent when the render was asked for.
    OrvoImagePtr picture;
    std::shared_ptr<Orvo::Agent> agent;
};
