#pragma once

#include "interfaces/processEngineTypes.h"
#include "processEngine/targetLease.h"

#include "Orvo/Dictionary.h"
#include "Orvo/PixelBlockPool.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class COrvoImageProxy;

namespace Orvo {
class Agent;
class Filter;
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

// Everything of one engine that the GUI thread and the render threads both
// reach: the picture and its agent, the previews' kept targets, the
// parameters and what the renders bring back. Whoever holds it through
// lock() holds it alone; the session is shared (by shared_ptr) between the
// engine and the renders it starts, so a render that ends after its engine
// still finds it.
class RenderSession
{
public:
    struct State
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
        // What the last after preview's render prepared (the automatic crop among them).
        Orvo::Dictionary lastOutputParameters;
        // Full sizes of the before and after pictures.
        PixelSize initialSize;
        PixelSize resultSize;
        // Levels of the last preview or view render of each side.
        unsigned initialRenderLevel = 0;
        unsigned resultRenderLevel = 0;
        // The after picture rendered for the host application.
        std::shared_ptr<Orvo::PixelData> hostOutput;
        // Why the last file save wrote nothing, set by the save task before it announces its end.
        SaveFailures::SaveFailure lastSaveFailure = SaveFailures::None;
        // The targets of the previews and view renders of each side, lent to
        // one render at a time; they leave the agent once no render holds them.
        std::shared_ptr<TargetLease> initialPreviewTarget;
        std::shared_ptr<TargetLease> resultPreviewTarget;
    };

    // The state, held alone until this goes.
    class Locked
    {
    public:
        Locked(std::mutex& mutex, State& state) : m_lock(mutex), m_state(&state) {}
        State* operator->() const { return m_state; }
        State& operator*() const { return *m_state; }

    private:
        std::unique_lock<std::mutex> m_lock;
        State* m_state;
    };

    // While it lives, one render may go on: made only while renders are not
    // held off, and awaited by whoever holds them off.
    class RenderScope
    {
    public:
        explicit RenderScope(RenderSession& session);
        ~RenderScope();
        RenderScope(const RenderScope&) = delete;
        RenderScope& operator=(const RenderScope&) = delete;

    private:
        RenderSession& m_session;
    };

    RenderSession();
    ~RenderSession();
    RenderSession(const RenderSession&) = delete;
    RenderSession& operator=(const RenderSession&) = delete;

    Locked lock() { return Locked(m_mutex, m_state); }

    // Holds renders off: a render not yet begun waits, and this returns once
    // the renders under way have ended. Pairs with letRendersGo.
    void holdRenders();
    void letRendersGo();
    // Runs `change` while no render goes on (the calibration a render uses
    // changes in one step for them).
    void withRendersHeld(const std::function<void()>& change);

    // Given to every target of the session's agents.
    Orvo::Filter* filter() const { return m_filter; }
    // Memory of the previews and view renders, reused by the next ones once
    // the views let them go: the two sides' previews, and the views' parts
    // with the one being rendered.
    Orvo::PixelBlockPool& previewBlocks() { return m_previewBlocks; }

private:
    std::mutex m_mutex;
    std::condition_variable m_renderChange;
    State m_state;
    int m_renderHolds = 0;
    int m_rendersUnderWay = 0;
    Orvo::Filter* m_filter;
    Orvo::PixelBlockPool m_previewBlocks{4};
};
