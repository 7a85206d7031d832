// Render requests, the processing timer and the start of one task at a time
// on Qt's global thread pool.

#include "processEngine/processEngine.h"

#include "hiResProcessEngineTask.h"
#include "loResProcessEngineTask.h"
#include "loupeProcessEngineTask.h"
#include "peTaskManager.h"
#include "printProcessEngineTask.h"
#include "snapshotProcessEngineTask.h"
#include "threadChecking.h"

#include "utilsDll/logging.h"

#include <QThreadPool>

#include <atomic>

namespace {

std::atomic<int> s_processingDelayMs{CProcessEngine::kDefaultProcessingDelayMs};

} // namespace

void CProcessEngine::setProcessingDelay(int milliseconds)
{
    s_processingDelayMs = milliseconds;
}

int CProcessEngine::processingDelay()
{
    return s_processingDelayMs;
}

bool CProcessEngine::processImage()
{
    applyRotationToParameters();
    if (!isPictureLoaded())
        return false;
    m_processingTimer.stop();
    m_processingTimer.start(m_firstRenderPending ? 0 : m_processingDelay);
    return true;
}

void CProcessEngine::doProcessImage()
{
    if (!isPictureLoaded())
        return;
    // Served in order of priority: nothing passes a render that waits for
    // the whole picture. Its arrival starts the queue again.
    if (waitsForWholePicture() && m_taskManager->firstTaskNeedsWholePicture()) {
        holdQueueForWholePicture();
        return;
    }
    endQueueHold();
    CCheckedMutexLocker schedulerLock(&m_schedulerMutex);
    if (QThreadPool::globalInstance()->activeThreadCount() != 0) {
        processImage();
        return;
    }
    ASSERT_X(!m_initialParams.HasKey("KeystoningPoints"), "keystoning points among the initial parameters");
    ASSERT_X(!m_resultParams.HasKey("KeystoningPoints"), "keystoning points among the result parameters");
    {
        CCheckedMutexLocker lock(&m_sharedStateMutex);
        m_resultParams.SetValueForKey("KeystoningKeepOriginalSize", false);
    }
    bool more = false;
    if (QRunnable* task = m_taskManager->getTaskToProcessAndRemoveIt(more)) {
        // What the task was given here is its own once it runs.
        threadCheckRelease(task);
        QThreadPool::globalInstance()->start(task, 0);
        m_firstRenderPending = false;
    }
    if (more)
        processImage();
}

void CProcessEngine::holdQueueForWholePicture()
{
    if (m_queueHeldForWholePicture)
        return;
    m_queueHeldForWholePicture = true;
    emit processingStarted();
}

void CProcessEngine::endQueueHold()
{
    if (!m_queueHeldForWholePicture)
        return;
    m_queueHeldForWholePicture = false;
    emit processingFinished();
}

void CProcessEngine::queueTask(CBaseProcessEngineTask* task)
{
    m_taskManager->addProcessEngineTask(task);
}

void CProcessEngine::queueLowResolutionRender(bool initial, bool urgent)
{
    queueTask(new CLoResProcessEngineTask(this, initial, urgent));
}

bool CProcessEngine::hasTasksForProcessing()
{
    // The end of a whole decode brings renders of its own.
    return QThreadPool::globalInstance()->activeThreadCount() > 0 || m_taskManager->pendingTaskCount() > 0
           || waitsForWholePicture();
}

bool CProcessEngine::isProcessingActive()
{
    return QThreadPool::globalInstance()->activeThreadCount() > 0;
}

void CProcessEngine::forceProcessImage()
{
    queueLowResolutionRender(false, false);
    processImage();
    queueLowResolutionRender(true, false);
    processImage();
    updateDependentParameters();
    if (isPictureLoaded())
        processImage();
}

void CProcessEngine::processLoResInitialImage()
{
    if (!isPictureLoaded())
        return;
    LOG_DEBUG("Processing LoResInitialImage");
    queueLowResolutionRender(true, false);
    processImage();
}

void CProcessEngine::processLoResResultImage()
{
    if (!isPictureLoaded())
        return;
    LOG_DEBUG("Processing LoResResultImage");
    queueLowResolutionRender(false, false);
    processImage();
}

void CProcessEngine::processHiResImage(bool isInitial, const QString& viewId, const QRect& rect)
{
    ASSERT_X(!rect.isEmpty(), "high-resolution render of an empty rectangle");
    if (!isPictureLoaded())
        return;
    queueTask(new CHiResProcessEngineTask(this, isInitial, rect, viewId));
    processImage();
}

void CProcessEngine::enableProcessingHiResRect(bool, const QString&, bool)
{
}

void CProcessEngine::setViewZoomSource(std::function<int()> zoom)
{
    m_viewZoom = std::move(zoom);
}

int CProcessEngine::viewZoom() const
{
    return m_viewZoom();
}

void CProcessEngine::processLoupeRect(bool isInitial, const QRect& rect)
{
    if (!isPictureLoaded() || rect.width() >= m_picture->width() || rect.height() >= m_picture->height())
        return;
    LOG_DEBUG("Processing processLoupeRect");
    queueTask(new CLoupeProcessEngineTask(this, isInitial, rect));
    processImage();
}

void CProcessEngine::processResultImageForPrinting(qreal width, qreal height, const QString& sizeUnit, int resolution)
{
    if (!isPictureLoaded())
        return;
    LOG_DEBUG("Processing result image for printing");
    queueTask(new CPrintProcessEngineTask(this, width, height, sizeUnit, resolution));
    processImage();
}

void CProcessEngine::createImageForSnapshot(const QString& name)
{
    if (!isPictureLoaded() || (!name.isEmpty() && !m_snapshots.contains(name)))
        return;
    LOG_DEBUG("Create image for snapshot");
    queueTask(new CSnapshotProcessEngineTask(this, name));
    processImage();
}
