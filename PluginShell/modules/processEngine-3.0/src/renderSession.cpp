#include "renderSession.h"

#include "Orvo/Agent.h"
#include "Orvo/Filter.h"

RenderSession::RenderSession() : m_filter(new Orvo::Filter())
{
}

RenderSession::~RenderSession()
{
    // The targets, then the agent, then the picture the agent was built on;
    // the filter goes with the last target that holds it.
    m_state.initialPreviewTarget.reset();
    m_state.resultPreviewTarget.reset();
    m_state.agent.reset();
    m_state.picture.reset();
    m_filter->Release();
}

RenderSession::RenderScope::RenderScope(RenderSession& session) : m_session(session)
{
    std::unique_lock<std::mutex> lock(m_session.m_mutex);
    m_session.m_renderChange.wait(lock, [this] { return m_session.m_renderHolds == 0; });
    ++m_session.m_rendersUnderWay;
}

RenderSession::RenderScope::~RenderScope()
{
    {
        std::lock_guard<std::mutex> lock(m_session.m_mutex);
        --m_session.m_rendersUnderWay;
    }
    m_session.m_renderChange.notify_all();
}

void RenderSession::holdRenders()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_renderHolds;
    m_renderChange.wait(lock, [this] { return m_rendersUnderWay == 0; });
}

void RenderSession::letRendersGo()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_renderHolds;
    }
    m_renderChange.notify_all();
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
