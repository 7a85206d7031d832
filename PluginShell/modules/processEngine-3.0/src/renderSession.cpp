/*
 * Coordinates renders, calibration changes and pool tasks through one mutex and one condition
 * variable that every wait shares. A RenderScope waits until no hold is in place, then counts
 * itself as under way. holdRenders raises the hold count before it waits, so new scopes block
 * while it waits for the renders already under way to end. Task counting is separate, but its
 * waiter uses the same condition variable, so each release notifies all waiters.
 */
#include "renderSession.h"

#include "Orvo/Filter.h"

RenderSession::RenderSession() : m_filter(new Orvo::Filter())
{
}

RenderSession::~RenderSession()
{
    // The filter goes with the last target that holds it.
    m_filter->Release();
}

RenderSession::RenderScope::RenderScope(RenderSession& session) : m_session(session)
{
    std::unique_lock<std::mutex> lock(m_session.m_mutex);
    m_session.m_change.wait(lock, [this] { return m_session.m_renderHolds == 0; });
    ++m_session.m_rendersUnderWay;
}

RenderSession::RenderScope::~RenderScope()
{
    {
        std::lock_guard<std::mutex> lock(m_session.m_mutex);
        --m_session.m_rendersUnderWay;
    }
    m_session.m_change.notify_all();
}

void RenderSession::holdRenders()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_renderHolds;
    m_change.wait(lock, [this] { return m_rendersUnderWay == 0; });
}

void RenderSession::letRendersGo()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_renderHolds;
    }
    m_change.notify_all();
}

void RenderSession::withRendersHeld(const std::function<void()>& change)
{
    holdRenders();
    struct Release
    {
        RenderSession* session;
        ~Release() { session->letRendersGo(); }
    } release{this};
    change();
}

void RenderSession::taskStarted()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_tasksUnderWay;
}

void RenderSession::taskEnded()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_tasksUnderWay;
    }
    m_change.notify_all();
}

void RenderSession::waitForTasks()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_change.wait(lock, [this] { return m_tasksUnderWay == 0; });
}
