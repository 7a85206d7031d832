// Render requests, the processing timer and the start of one task at a time
// on Qt's global thread pool.

#include "processEngine/processEngine.h"

#include "engineState.h"
#include "hiResProcessEngineTask.h"
#include "keystoningProjection.h"
#include "loResProcessEngineTask.h"
#include "loupeProcessEngineTask.h"
#include "peTaskManager.h"
#include "printProcessEngineTask.h"
#include "renderJob.h"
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

#include <utility>


bool CProcessEngine::processImage()
{
    applyRotationToParameters();
    if (!isPictureLoaded())
        return false;
    // A render starts as soon as the requests of this turn are in: the first
    // of them by priority, or, while one runs, the newest of its kind once it ended.
    // Posted to the queue at the normal priority, the start comes before the
    // repaint a change asks for (posted at a low one), so the two run side by side.
    if (!m_processingPosted) {
        m_processingPosted = true;
        QMetaObject::invokeMethod(
            m_taskManager,
            [this] {
                if (std::exchange(m_processingPosted, false))
                    doProcessImage();
            },
            Qt::QueuedConnection);
    }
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
    // The end of the running render starts the next one.
    if (m_taskManager->runningTaskCount() != 0)
        return;
    ASSERT_X(!m_state->initialParameters.HasKey(Orvo::Keys::kKeystoningPoints),
             "keystoning points among the initial parameters");
    ASSERT_X(!m_state->resultParameters.HasKey(Orvo::Keys::kKeystoningPoints),
             "keystoning points among the result parameters");
    m_state->resultParameters.SetValueForKey(Orvo::Keys::kKeystoningKeepOriginalSize, false);
    bool more = false;
    if (QRunnable* runnable = m_taskManager->getTaskToProcessAndRemoveIt(more)) {
        auto* task = static_cast<CBaseProcessEngineTask*>(runnable);
        task->prepare([this](const RenderJobOrder& order) { return makeJob(order); }, m_session, m_results);
        if (task->notifiesEngine())
            emit processingStarted();
        m_session->taskStarted();
        // What the task was given here is its own once it runs.
        threadCheckRelease(runnable);
        QThreadPool::globalInstance()->start(runnable, 0);
    }
    if (more)
        processImage();
}

std::shared_ptr<const RenderJob> CProcessEngine::makeJob(const RenderJobOrder& order)
{
    return makeRenderJob(order, *m_state, *m_keystoningProjection, filter());
}

void CProcessEngine::receiveRenderResults()
{
    // Each result arrives on the GUI thread in a call queued to the results'
    // object; what the render wrote before sending it is read there.
    const auto receive = [this](auto signal, auto handler) {
        connect(m_results, signal, m_results, handler, Qt::QueuedConnection);
    };
    receive(&CRenderResults::sizeChanged, [this](bool initial, QSize size) { onSizeRendered(initial, size); });
    receive(&CRenderResults::previewRendered, [this](bool initial, PixelDataPtr pixels, QSize fullSize) {
        if (initial) {
            m_state->shownInitialPreview = pixels;
            emit loResInitialImageProcessed(pixels, fullSize);
        } else {
            m_state->shownResultPreview = pixels;
            emit loResResultImageProcessed(pixels, fullSize);
        }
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
    receive(&CRenderResults::outputParametersChanged, [this](bool collected, OrvoNS::Dictionary parameters) {
        onOutputParameters(collected, parameters);
    });
    receive(&CRenderResults::saveEnded, [this](SaveOutcome outcome) { onSaveEnded(outcome); });
    receive(&CRenderResults::rotationRendered, [this] { emit rotationCompleated(true); });
    receive(&CRenderResults::renderFailed, [this] { emit processingError(0); });
    receive(&CRenderResults::taskEnded, [this](CBaseProcessEngineTask* task) { onTaskEnded(task); });
}

void CProcessEngine::onSizeRendered(bool initial, const QSize& size)
{
    PixelSize& kept = initial ? m_state->initialSize : m_state->resultSize;
    const PixelSize rendered{size.width(), size.height()};
    if (kept == rendered)
        return;
    kept = rendered;
    if (initial)
        emit initialImageSizeChanged(size);
    else
        emit resultImageSizeChanged(size);
}

void CProcessEngine::onOutputParameters(bool collected, const Orvo::Dictionary& parameters)
{
    if (collected)
        m_state->lastOutputParameters = parameters;
    emit transformOutParamsChanged();
    emit trasformOutParamsSignalWasSent();
    m_taskManager->setResultPreviewAwaited(false);
}

void CProcessEngine::onSaveEnded(const SaveOutcome& outcome)
{
    if (!outcome.toFile) {
        m_state->hostOutput = outcome.hostOutput;
    } else {
        m_state->lastSaveFailure = outcome.failure;
        if (outcome.saved) {
            m_state->savedParameters = outcome.parameters;
            m_state->savedKeystoningPoints = outcome.keystoningPoints;
        }
    }
    emit fileSaveCompleated(outcome.saved);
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
    m_state->resultParameters.SetValueForKey(Orvo::Keys::kOutputICCProfile, profileText);
    m_state->initialParameters.SetValueForKey(Orvo::Keys::kOutputICCProfile, profileText);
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
    // A render counts until the GUI thread has heard that it ended. The
    // global pool's other users are none of the engine's business.
    return m_taskManager->runningTaskCount() > 0;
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
    if (!isPictureLoaded() || (!name.isEmpty() && m_state->snapshots.count(name.toStdString()) == 0))
        return;
    LOG_DEBUG("Create image for snapshot");
    queueTask(new CSnapshotProcessEngineTask(name));
    processImage();
}
