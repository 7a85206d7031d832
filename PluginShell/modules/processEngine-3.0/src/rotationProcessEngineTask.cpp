#include "rotationProcessEngineTask.h"

#include "loResProcessEngineTask.h"
#include "processEngine/processEngine.h"


CRotationProcessEngineTask::CRotationProcessEngineTask(CProcessEngine* engine)
    : CBaseProcessEngineTask(engine, 0, QRect()),
      m_initialPreview(std::make_unique<CLoResProcessEngineTask>(engine, true, false)),
      m_resultPreview(std::make_unique<CLoResProcessEngineTask>(engine, false, false))
{
    m_id = QStringLiteral("RotationTaskId");
    // The preview reports from the pool thread; this task lives on the GUI
    // thread, where the preview's closing blocking call lets the slot run.
    connect(m_resultPreview.get(), &CBaseProcessEngineTask::processed, this,
            &CRotationProcessEngineTask::onLoResProcessed);
}

CRotationProcessEngineTask::~CRotationProcessEngineTask() = default;

void CRotationProcessEngineTask::execute()
{
    m_initialPreview->execute();
    m_resultPreview->execute();
}

void CRotationProcessEngineTask::onLoResProcessed(bool)
{
    QMetaObject::invokeMethod(engine(), "rotationCompleated", Qt::DirectConnection, Q_ARG(bool, true));
}

int CRotationProcessEngineTask::priority()
{
    return 200;
}

void CRotationProcessEngineTask::sendResult(PixelDataPtr, QSize)
{
}

Orvo::Dictionary CRotationProcessEngineTask::prepareDictionary()
{
    return Orvo::Dictionary();
}

Orvo::Target* CRotationProcessEngineTask::getTarget(const Orvo::Dictionary&)
{
    return nullptr;
}
