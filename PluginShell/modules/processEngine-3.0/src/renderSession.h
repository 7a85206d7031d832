#pragma once

#include "Orvo/PixelBlockPool.h"

#include <condition_variable>
#include <functional>
#include <mutex>

namespace Orvo {
class Filter;
} // namespace Orvo

// What an engine and the renders it starts share, each part safe on any
// thread: the gate that holds renders off while the calibration changes,
// the count of tasks under way that the GUI thread waits on, the filter
// every target is given and the memory of the previews. The picture and
// its parameters are not here: the GUI thread keeps them (EngineState), a
// render is handed what it draws in its job and hands back what it made in
// its results. Shared (by shared_ptr) between the engine and its renders,
// so a render that ends after its engine still finds it.
class RenderSession
{
public:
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

    // Holds renders off: a render not yet begun waits, and this returns once
    // the renders under way have ended. Pairs with letRendersGo.
    void holdRenders();
    void letRendersGo();
    // Runs `change` while no render goes on (the calibration a render uses
    // changes in one step for them).
    void withRendersHeld(const std::function<void()>& change);

    // A task is handed to a pool thread: it counts until it has sent its last result.
    void taskStarted();
    // Pool thread, after the task's last result: it counts no more.
    void taskEnded();
    // Blocks the calling thread, serving none of its events, until no task
    // counts; their results are then all on their way.
    void waitForTasks();

    // Given to every target of the session's agents.
    Orvo::Filter* filter() const { return m_filter; }
    // Memory of the previews and view renders, reused by the next ones once
    // the views let them go. The views show the pixels themselves, so each
    // picture on screen holds its memory: the two sides' previews and parts,
    // the ones they replace until they are gone, and the one being rendered.
    Orvo::PixelBlockPool& previewBlocks() { return m_previewBlocks; }

private:
    std::mutex m_mutex;
    std::condition_variable m_change;
    int m_renderHolds = 0;
    int m_rendersUnderWay = 0;
    int m_tasksUnderWay = 0;
    Orvo::Filter* m_filter;
    Orvo::PixelBlockPool m_previewBlocks{7};
};
