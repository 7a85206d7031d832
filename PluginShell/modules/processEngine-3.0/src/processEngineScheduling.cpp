// Render requests, the processing timer and the start of one task at a time
// on Qt's global thread pool.

#include "processEngine/processEngine.h"

#include "hiResProcessEngineTask.h"
#include "loResProcessEngineTask.h"
#include "loupeProcessEngineTask.h"
#include "peTaskManager.h"
#include "printProcessEngineTask.h"
#include "renderResults.h"
#include "renderSession.h"
#include "saveProcessEngineTask.h"
#include "snapshotProcessEngineTask.h"
#include "threadChecking.h"

#include "engineHelpers/CEutils.h"

#include "Orvo/ParameterKeys.h"
#include "Orvo/Target.h"
#include "utilsDll/logging.h"

#include <QThreadPool>


bool CProcessEngine::processImage()
{
    applyRotationToParameters();
    if (!isPictureLoaded())
        return false;
    // A render starts as soon as the requests of this turn are in: the first
    // of them by priority, or, while one runs, the newest of its kind once it ended.
    if (!m_processingTimer.isActive())
        m_processingTimer.start(0);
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
    // The end of the running render starts the next one.
    if (m_taskManager->runningTaskCount() != 0)
        return;
    {
        RenderSession::Locked state = m_session->lock();
        ASSERT_X(!state->initialParameters.HasKey(Orvo::Keys::kKeystoningPoints),
                 "keystoning points among the initial parameters");
        ASSERT_X(!state->resultParameters.HasKey(Orvo::Keys::kKeystoningPoints),
                 "keystoning points among the result parameters");
        state->resultParameters.SetValueForKey(Orvo::Keys::kKeystoningKeepOriginalSize, false);
    }
    bool more = false;
    if (QRunnable* runnable = m_taskManager->getTaskToProcessAndRemoveIt(more)) {
        auto* task = static_cast<CBaseProcessEngineTask*>(runnable);
        task->prepare([this](CBaseProcessEngineTask& kind) { return makeJob(kind); }, m_session, m_results);
        if (task->notifiesEngine())
            emit processingStarted();
        // What the task was given here is its own once it runs.
        threadCheckRelease(runnable);
        QThreadPool::globalInstance()->start(runnable, 0);
    }
    if (more)
        processImage();
}

std::shared_ptr<const RenderJob> CProcessEngine::makeJob(CBaseProcessEngineTask& task)
{
    auto job = std::make_shared<RenderJob>();
    const std::optional<bool> side = task.keptTargetSide();
    {
        RenderSession::Locked state = m_session->lock();
        job->storedParameters = task.jobParameters(*state);
        job->keystoningPoints = state->keystoningPoints;
        job->scale = task.jobScale(*state);
        job->picture = state->picture;
        job->agent = state->agent;
        if (side)
            (*side ? state->initialRenderLevel : state->resultRenderLevel) = static_cast<unsigned>(job->scale);
    }
    job->region = task.region();
    job->correctionMode = task.correctionMode();
    QSize keystoningInputSize;
    const Orvo::Dictionary prepared =
        prepareDictionaryForProcessing(task.renderParameters(job->storedParameters), &keystoningInputSize);
    job->keystoningValid = isKeystoningConfigurationValid(prepared, keystoningInputSize);
    job->parameters = parametersWithoutHistogram(prepared);
    if (side) {
        RenderSession::Locked state = m_session->lock();
        std::shared_ptr<TargetLease>& kept = *side ? state->initialPreviewTarget : state->resultPreviewTarget;
        if (!kept && job->agent)
            kept = std::make_shared<TargetLease>(job->agent, Orvo::kCorrectionModeInteractive, job->parameters,
                                                 m_session->filter());
        job->keptTarget = kept;
    }
    return job;
}

void CProcessEngine::receiveRenderResults()
{
    // Each result arrives on the GUI thread in a call queued to the results'
    // object; what the render wrote before sending it is read there.
    const auto receive = [this](auto signal, auto handler) {
        connect(m_results, signal, m_results, handler, Qt::QueuedConnection);
    };
    receive(&CRenderResults::sizeChanged, [this](bool initial, QSize size) {
        if (initial)
            emit initialImageSizeChanged(size);
        else
            emit resultImageSizeChanged(size);
    });
    receive(&CRenderResults::previewRendered, [this](bool initial, PixelDataPtr pixels, QSize fullSize) {
        if (initial)
            emit loResInitialImageProcessed(pixels, fullSize);
        else
            emit loResResultImageProcessed(pixels, fullSize);
    });
    receive(&CRenderResults::regionRendered, [this](bool initial, PixelDataPtr pixels, QRect rect, QSize visible) {
        if (initial)
            emit hiResInitialImageProcessed(pixels, rect, visible);
        else
            emit hiResResultImageProcessed(pixels, rect, visible);
    });
    receive(&CRenderResults::loupeRendered, [this](bool initial, PixelDataPtr pixels, QRect rect) {
        if (initial)
            emit loupeInitialImageProcessed(pixels, rect);
        else
            emit loupeResultImageProcessed(pixels, rect);
    });
    receive(&CRenderResults::snapshotImageRendered,
            [this](QString name, QImage image) { emit imageForSnapshotCreated(name, image); });
    receive(&CRenderResults::printImageRendered, [this](QImage image) { emit printImageCreated(image); });
    receive(&CRenderResults::outputParametersChanged, [this] {
        emit transformOutParamsChanged();
        emit trasformOutParamsSignalWasSent();
        m_taskManager->setResultPreviewAwaited(false);
    });
    receive(&CRenderResults::saveEnded, [this](bool saved) { emit fileSaveCompleated(saved); });
    receive(&CRenderResults::rotationRendered, [this] { emit rotationCompleated(true); });
    receive(&CRenderResults::renderFailed, [this] { emit processingError(0); });
    receive(&CRenderResults::taskEnded, [this](CBaseProcessEngineTask* task) { onTaskEnded(task); });
}

void CProcessEngine::onTaskEnded(CBaseProcessEngineTask* task)
{
    const bool notify = task->notifiesEngine();
    m_taskManager->onTaskFinished(task);
    if (notify)
        emit processingFinished();
    if (m_taskManager->pendingTaskCount() > 0)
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
    // Every render request stamps the screen's colour profile on both parameter sets.
    const QString profile = CBaseProcessEngineTask::monitorProfile(m_previewScreen());
    const std::string profileText = profile.toUtf8().constData();
    {
        RenderSession::Locked state = m_session->lock();
        state->resultParameters.SetValueForKey(Orvo::Keys::kOutputICCProfile, profileText);
        state->initialParameters.SetValueForKey(Orvo::Keys::kOutputICCProfile, profileText);
    }
    if (auto* save = qobject_cast<CSaveProcessEngineTask*>(task))
        connect(save, &CSaveProcessEngineTask::droppedUnrun, this, [this] { emit fileSaveCompleated(false); });
    m_taskManager->addProcessEngineTask(task);
}

void CProcessEngine::queueLowResolutionRender(bool initial, bool urgent)
{
    queueTask(new CLoResProcessEngineTask(initial, urgent));
}

bool CProcessEngine::hasTasksForProcessing()
{
    // The end of a whole decode brings renders of its own.
    return isProcessingActive() || m_taskManager->pendingTaskCount() > 0 || waitsForWholePicture();
}

bool CProcessEngine::isProcessingActive()
{
    // A render counts until the GUI thread has heard that it ended.
    return m_taskManager->runningTaskCount() > 0 || QThreadPool::globalInstance()->activeThreadCount() > 0;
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
    queueTask(new CHiResProcessEngineTask(isInitial, rect, viewId, viewZoom()));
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

void CProcessEngine::setPreviewScreenSource(std::function<QScreen*()> screen)
{
    m_previewScreen = std::move(screen);
}

void CProcessEngine::processLoupeRect(bool isInitial, const QRect& rect)
{
    const OrvoImagePtr opened = picture();
    if (!opened || rect.width() >= opened->width() || rect.height() >= opened->height())
        return;
    LOG_DEBUG("Processing processLoupeRect");
    queueTask(new CLoupeProcessEngineTask(isInitial, rect));
    processImage();
}

void CProcessEngine::processResultImageForPrinting(qreal width, qreal height, const QString& sizeUnit, int resolution)
{
    if (!isPictureLoaded())
        return;
    LOG_DEBUG("Processing result image for printing");
    queueTask(new CPrintProcessEngineTask(width, height, sizeUnit, resolution));
    processImage();
}

void CProcessEngine::createImageForSnapshot(const QString& name)
{
    if (!isPictureLoaded() || (!name.isEmpty() && m_session->lock()->snapshots.count(name.toStdString()) == 0))
        return;
    LOG_DEBUG("Create image for snapshot");
    queueTask(new CSnapshotProcessEngineTask(name));
    processImage();
}
