#include "loupeProcessEngineTask.h"

CLoupeProcessEngineTask::CLoupeProcessEngineTask(bool isInitial, const QRect& rect)
    : CBaseProcessEngineTask(0, rect), m_isInitial(isInitial)
{
    m_notifyEngine = false;
    m_id = QStringLiteral("LoupeTaskId");
}

bool CLoupeProcessEngineTask::cancelledWhenReplaced() const
{
    return true;
}

bool CLoupeProcessEngineTask::needsWholePicture() const
{
    return true;
}

int CLoupeProcessEngineTask::priority()
{
    return 600;
}

Orvo::Dictionary CLoupeProcessEngineTask::jobParameters(const RenderSession::State& state)
{
    return m_isInitial ? state.initialParameters : state.resultParameters;
}

void CLoupeProcessEngineTask::sendResult(PixelDataPtr pixels, QSize)
{
    send(&CRenderResults::loupeRendered, m_isInitial, pixels, m_rect);
}
