#include "hiResProcessEngineTask.h"

#include "processEngine/processEngine.h"

CHiResProcessEngineTask::CHiResProcessEngineTask(CProcessEngine* engine, bool isInitial, const QRect& rect,
                                                 const QString& viewId)
    : CBaseProcessEngineTask(engine, scaleForZoom(engine->viewZoom()), rect),
      m_isInitial(isInitial)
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

Orvo::Dictionary CHiResProcessEngineTask::prepareDictionary()
{
    return engineParameters(m_isInitial);
}

Orvo::Target* CHiResProcessEngineTask::getTarget(const Orvo::Dictionary& effective)
{
    return cachedTarget(m_isInitial, effective);
}

void CHiResProcessEngineTask::sendResult(PixelDataPtr pixels, QSize size)
{
    updateCachedSize(m_isInitial, size);
    const QSize visible = m_rect.isNull() ? size : QRect(QPoint(0, 0), size).intersected(m_rect).size();
    invokeEngineSignal(m_isInitial ? "hiResInitialImageProcessed" : "hiResResultImageProcessed",
                       Q_ARG(PixelDataPtr, pixels), Q_ARG(QRect, m_rect), Q_ARG(QSize, visible));
}
