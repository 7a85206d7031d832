/*
 * Runs two preview tasks as one. Both are prepared with the same job maker, session and results,
 * then executed in turn on the calling thread, the before picture first. rotationRendered goes out
 * only after both have run. The task's own sendResult is empty because it renders no pixels
 * itself.
 */
#include "rotationProcessEngineTask.h"

#include "loResProcessEngineTask.h"

CRotationProcessEngineTask::CRotationProcessEngineTask()
    : CBaseProcessEngineTask(RenderJobOrder()), m_initialPreview(std::make_unique<CLoResProcessEngineTask>(true, false)),
      m_resultPreview(std::make_unique<CLoResProcessEngineTask>(false, false))
{
    m_id = QStringLiteral("RotationTaskId");
}

CRotationProcessEngineTask::~CRotationProcessEngineTask() = default;

void CRotationProcessEngineTask::prepare(const RenderJobMaker& makeJob, std::shared_ptr<RenderSession> session,
                                         CRenderResults* results)
{
    // Gives this task the session and results that its own send goes to.
    setDestination(session, results);
    m_initialPreview->prepare(makeJob, session, results);
    m_resultPreview->prepare(makeJob, session, results);
}

void CRotationProcessEngineTask::execute()
{
    m_initialPreview->execute();
    m_resultPreview->execute();
    send(&CRenderResults::rotationRendered);
}

int CRotationProcessEngineTask::priority()
{
    return 200;
}

void CRotationProcessEngineTask::sendResult(PixelDataPtr, QSize)
{
}
