#pragma once

#include "interfaces/processEngineTypes.h"
#include "processEngine/targetLease.h"

#include "Orvo/Dictionary.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class COrvoImageProxy;

namespace Orvo {
class Agent;
class PixelData;
} // namespace Orvo

// A point normalised to the picture as stored.
struct NormalizedPoint
{
    double x = 0;
    double y = 0;
};

// A size in pixels; invalid (negative) until known.
struct PixelSize
{
    int width = -1;
    int height = -1;
    bool operator==(const PixelSize& other) const { return width == other.width && height == other.height; }
    bool operator!=(const PixelSize& other) const { return !(*this == other); }
};

// What an engine keeps of its picture. The GUI thread alone reads and
// writes it: a render is handed what it draws in its job, and what it makes
// comes back in its results, which the GUI thread stores here as they
// arrive.
struct EngineState
{
    std::shared_ptr<COrvoImageProxy> picture;
    std::shared_ptr<Orvo::Agent> agent;
    // The before and after pictures' parameters.
    Orvo::Dictionary initialParameters;
    Orvo::Dictionary resultParameters;
    std::vector<NormalizedPoint> keystoningPoints;
    // What the last save wrote.
    Orvo::Dictionary savedParameters;
    std::vector<NormalizedPoint> savedKeystoningPoints;
    std::map<std::string, Orvo::Dictionary> snapshots;
    // The before picture's own parameters while a snapshot is shown in their place.
    std::optional<Orvo::Dictionary> initialParametersBackup;
    // The targets of the previews and view renders of each side, lent to
    // one render at a time; they leave the agent once no render holds them.
    // Declared after the agent, so they go before it.
    std::shared_ptr<TargetLease> initialPreviewTarget;
    std::shared_ptr<TargetLease> resultPreviewTarget;

    // From the renders' results.
    // The previews of each side the views were given last.
    std::shared_ptr<Orvo::PixelData> shownInitialPreview;
    std::shared_ptr<Orvo::PixelData> shownResultPreview;
    // What the last after preview's render prepared (the automatic crop among them).
    Orvo::Dictionary lastOutputParameters;
    // Full sizes of the before and after pictures.
    PixelSize initialSize;
    PixelSize resultSize;
    // The after picture rendered for the host application.
    std::shared_ptr<Orvo::PixelData> hostOutput;
    // Why the last file save wrote nothing.
    SaveFailures::SaveFailure lastSaveFailure = SaveFailures::None;
};
