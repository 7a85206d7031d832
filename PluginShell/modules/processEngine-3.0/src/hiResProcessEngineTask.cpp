#include "hiResProcessEngineTask.h"

CHiResProcessEngineTask::CHiResProcessEngineTask(bool isInitial, const QRect& rect, const QString& viewId,
                                                 int zoomPercent)
    : CBaseProcessEngineTask(scaleForZoom(zoomPercent), rect), m_isInitial(isInitial)
{
    m_id = QString("HiResTaskId%1%2").arg(viewId).arg(isInitial ? 1 : 0);
}

int CHiResProcessEngineTask::scaleForZoom(int zoomPercent)
{
    const double zoom = zoomPercent / 100.0;
    if (zoom < 0.25)
        return 2;
    if (zoom < 0.75)
        return 1;
    return 0;
}

bool CHiResProcessEngineTask::cancelledWhenReplaced() const
{
    return true;
}

bool CHiResProcessEngineTask::reusesOutputBlocks() const
{
    return true;
}

int CHiResProcessEngineTask::priority()
{
    return 500;
}

bool CHiResProcessEngineTask::isStale(QSize fullSize)
{
    return fullSize != cachedSize(m_isInitial);
}

Orvo::Dictionary CHiResProcessEngineTask::jobParameters(const RenderSession::State& state)
{
    return m_isInitial ? state.initialParameters : state.resultParameters;
}

std::optional<bool> CHiResProcessEngineTask::keptTargetSide() const
{
    return m_isInitial;
}

void CHiResProcessEngineTask::sendResult(PixelDataPtr pixels, QSize size)
{
    updateCachedSize(m_isInitial, size);
    const QSize visible = m_rect.isNull() ? size : QRect(QPoint(0, 0), size).intersected(m_rect).size();
    send(&CRenderResults::regionRendered, m_isInitial, pixels, m_rect, visible);
}
