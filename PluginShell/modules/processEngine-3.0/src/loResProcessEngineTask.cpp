#include "loResProcessEngineTask.h"

#include "Orvo/ImageIO.h"
#include "utilsDll/logging.h"

CLoResProcessEngineTask::CLoResProcessEngineTask(bool isInitial, bool urgent)
    : CBaseProcessEngineTask(0, QRect()), m_isInitial(isInitial), m_urgent(urgent)
{
    m_emitError = true;
    m_id = QString("LoResTaskId%1").arg(side());
}

bool CLoResProcessEngineTask::reusesOutputBlocks() const
{
    return true;
}

int CLoResProcessEngineTask::priority()
{
    return (m_urgent ? 400 : 600) + side();
}

Orvo::Dictionary CLoResProcessEngineTask::jobParameters(const RenderSession::State& state)
{
    return m_isInitial ? state.initialParameters : state.resultParameters;
}

int CLoResProcessEngineTask::jobScale(const RenderSession::State& state) const
{
    ASSERT_X_RETURN_VALUE(state.picture, "preview without a picture", 0);
    return Orvo::LowScaleForImage(state.picture->image());
}

std::optional<bool> CLoResProcessEngineTask::keptTargetSide() const
{
    return m_isInitial;
}

void CLoResProcessEngineTask::sendResult(PixelDataPtr pixels, QSize size)
{
    updateCachedSize(m_isInitial, size);
    send(&CRenderResults::previewRendered, m_isInitial, pixels, size);
    if (!m_isInitial)
        updateTransformOutParams();
}
