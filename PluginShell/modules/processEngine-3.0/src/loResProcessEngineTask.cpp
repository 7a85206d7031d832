#include "loResProcessEngineTask.h"

#include "Orvo/Image.h"
#include "Orvo/ImageIO.h"
#include "utilsDll/logging.h"

CLoResProcessEngineTask::CLoResProcessEngineTask(CProcessEngine* engine, bool isInitial, bool urgent)
    : CBaseProcessEngineTask(engine, 0, QRect()), m_isInitial(isInitial), m_urgent(urgent)
{
    m_emitError = true;
    m_id = QString("LoResTaskId%1").arg(side());
}

bool CLoResProcessEngineTask::cancelledWhenReplaced() const
{
    return true;
}

bool CLoResProcessEngineTask::reusesOutputBlocks() const
{
    return true;
}

int CLoResProcessEngineTask::priority()
{
    return (m_urgent ? 400 : 600) + side();
}

Orvo::Dictionary CLoResProcessEngineTask::prepareDictionary()
{
    const OrvoImagePtr opened = picture();
    ASSERT_X(opened, "preview without a picture");
    if (opened)
        m_scale = Orvo::LowScaleForImage(opened->image());
    return engineParameters(m_isInitial);
}

Orvo::Target* CLoResProcessEngineTask::getTarget(const Orvo::Dictionary& effective)
{
    return cachedTarget(m_isInitial, effective);
}

void CLoResProcessEngineTask::sendResult(PixelDataPtr pixels, QSize size)
{
    updateCachedSize(m_isInitial, size);
    invokeEngineSignal(m_isInitial ? "loResInitialImageProcessed" : "loResResultImageProcessed",
                       Q_ARG(PixelDataPtr, pixels), Q_ARG(QSize, size));
    if (!m_isInitial)
        updateTransformOutParams();
    emit processed(true);
}

void CLoResProcessEngineTask::afterRun()
{
    emit processed(false);
}
