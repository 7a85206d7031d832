#include "loupeProcessEngineTask.h"

#include "Orvo/Target.h"

CLoupeProcessEngineTask::CLoupeProcessEngineTask(CProcessEngine* engine, bool isInitial, const QRect& rect)
    : CBaseProcessEngineTask(engine, 0, rect), m_isInitial(isInitial)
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

Orvo::Dictionary CLoupeProcessEngineTask::prepareDictionary()
{
    return engineParameters(m_isInitial);
}

Orvo::Target* CLoupeProcessEngineTask::getTarget(const Orvo::Dictionary& effective)
{
    return addRenderTarget(Orvo::kCorrectionModeInteractive, effective);
}

void CLoupeProcessEngineTask::sendResult(PixelDataPtr pixels, QSize)
{
    invokeEngineSignal(m_isInitial ? "loupeInitialImageProcessed" : "loupeResultImageProcessed",
                       Q_ARG(PixelDataPtr, pixels), Q_ARG(QRect, m_rect));
}
