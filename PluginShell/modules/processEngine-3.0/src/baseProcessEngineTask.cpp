#include "baseProcessEngineTask.h"

#include "peTaskManager.h"
#include "processEngine/processEngine.h"
#include "threadChecking.h"

#include "engineHelpers/CEutils.h"

#include "Orvo/Agent.h"
#include "Orvo/PixelData.h"
#include "Orvo/Target.h"
#include "utilsDll/logging.h"

#include <QMetaObject>

CBaseProcessEngineTask::CBaseProcessEngineTask(CProcessEngine* engine, int scale, const QRect& rect)
    : m_scale(scale), m_rect(rect), m_engine(engine)
{
    const QString profile = monitorProfile();
    LOG_DEBUG(profile);
    const std::string profileText = profile.toUtf8().constData();
    CCheckedMutexLocker lock(&m_engine->m_sharedStateMutex);
    m_engine->m_resultParams.SetValueForKey("OutputICCProfile", profileText);
    m_engine->m_initialParams.SetValueForKey("OutputICCProfile", profileText);
}

CBaseProcessEngineTask::~CBaseProcessEngineTask() = default;

void CBaseProcessEngineTask::run()
{
    threadCheckAcquire(static_cast<QRunnable*>(this));
    execute();
    // The last thing the task does with the engine: the queue counts it as
    // ended. Blocking, so that the queue never sees a task that is deleted.
    CPETaskManager* queue = m_engine->m_taskManager;
    callOnGuiThread([queue, this] { queue->onTaskFinished(this); });
}

void CBaseProcessEngineTask::callOnGuiThread(const std::function<void()>& call)
{
    // The task lives on the GUI thread: a blocking call of its own slot runs there.
    m_handedCall = &call;
    threadCheckRelease(this);
    const bool invoked = QMetaObject::invokeMethod(this, "runHandedCall", Qt::BlockingQueuedConnection);
    ASSERT_X(invoked, "call not handed to the GUI thread");
    threadCheckAcquire(this);
    m_handedCall = nullptr;
}

void CBaseProcessEngineTask::runHandedCall()
{
    threadCheckAcquire(this);
    (*m_handedCall)();
    threadCheckRelease(this);
}

void CBaseProcessEngineTask::execute()
{
    if (m_notifyEngine)
        invokeEngineSignal("processingStarted");

    const Orvo::Dictionary prepared = prepareDictionary();
    QSize keystoningInputSize;
    const Orvo::Dictionary effective = m_engine->prepareDictionaryForProcessing(prepared, &keystoningInputSize);
    ASSERT_X(m_engine->isPictureLoaded(), "render without a picture");

    if (isKeystoningConfigurationValid(effective, keystoningInputSize) && renderAndSend(effective)) {
        if (m_notifyEngine)
            invokeEngineSignal("processingFinished");
        return;
    }
    if (m_notifyEngine) {
        // A cancelled render was wanted no more: that is no error to show.
        if (m_emitError && !isCancelled())
            QMetaObject::invokeMethod(m_engine, "processingError", Qt::QueuedConnection, Q_ARG(int, 0));
        invokeEngineSignal("processingFinished");
    }
    afterRun();
}

bool CBaseProcessEngineTask::renderAndSend(const Orvo::Dictionary& parameters)
{
    int width = 0;
    int height = 0;
    const PixelDataPtr pixels = render(parameters, &width, &height);
    if (!pixels || pixels->IsInvalid())
        return false;
    sendResult(pixels, QSize(width, height));
    return true;
}

bool CBaseProcessEngineTask::isSameTask(CBaseProcessEngineTask* other)
{
    return other && other->id() == id();
}

QString CBaseProcessEngineTask::id()
{
    return m_id;
}

bool CBaseProcessEngineTask::cancelledWhenReplaced() const
{
    return false;
}

void CBaseProcessEngineTask::cancel()
{
    m_progress.Cancel();
}

bool CBaseProcessEngineTask::isCancelled() const
{
    return m_progress.IsCancelled();
}

bool CBaseProcessEngineTask::needsWholePicture() const
{
    return false;
}

bool CBaseProcessEngineTask::outputsThePicture() const
{
    return false;
}

void CBaseProcessEngineTask::afterRun()
{
}

int CBaseProcessEngineTask::sampleType()
{
    return Orvo::kSampleTypeUInt8;
}

bool CBaseProcessEngineTask::reusesOutputBlocks() const
{
    return false;
}

PixelDataPtr CBaseProcessEngineTask::outputBlock(int width, int height)
{
    if (reusesOutputBlocks())
        return m_engine->m_previewBlocks.Acquire(sampleType(), Orvo::kSampleLayoutRGBInterleaved, width, height);
    return makePixelDataPtr(Orvo::PixelData::Create(sampleType(), Orvo::kSampleLayoutRGBInterleaved, width, height));
}

void CBaseProcessEngineTask::dropped()
{
}

bool CBaseProcessEngineTask::isStale(QSize)
{
    return false;
}

bool CBaseProcessEngineTask::withTarget(const Orvo::Dictionary& parameters,
                                        const std::function<void(Orvo::Target*, const Orvo::Dictionary&)>& work)
{
    const Orvo::Dictionary effective = parametersWithoutHistogram(parameters);
    CCheckedMutexLocker renderLock(&m_engine->m_renderMutex);
    struct RenderTargetRemover
    {
        CBaseProcessEngineTask* task;
        ~RenderTargetRemover() { task->removeRenderTarget(); }
    } remover{this};

    Orvo::Target* target = getTarget(effective);
    ASSERT_X_RETURN_VALUE(target, "no target to render with", false);
    work(target, effective);
    return true;
}

PixelDataPtr CBaseProcessEngineTask::render(const Orvo::Dictionary& parameters, int* width, int* height)
{
    PixelDataPtr pixels;
    withTarget(parameters, [&](Orvo::Target* target, const Orvo::Dictionary& effective) {
        pixels = renderWith(target, effective, width, height);
    });
    return pixels;
}

PixelDataPtr CBaseProcessEngineTask::renderWith(Orvo::Target* target, const Orvo::Dictionary& effective, int* width,
                                                int* height)
{
    if (!target->ComputeScaledOutputSize(0, width, height))
        return PixelDataPtr();

    LOG_DEBUG("Processing image using dictionary: " << effective.StringRepr());
    LOG_DEBUG(QString("Processing image with scale: %1").arg(m_scale));
    if (m_rect.isNull() || !m_rect.isValid())
        return renderWhole(target, *width, *height);
    if (isStale(QSize(*width, *height))) {
        m_emitError = false;
        return PixelDataPtr();
    }
    return renderRegion(target, *width, *height);
}

PixelDataPtr CBaseProcessEngineTask::renderWhole(Orvo::Target* target, int width, int height)
{
    if (m_scale != 0 && !target->ComputeScaledOutputSize(m_scale, &width, &height))
        ASSERT_X(false, "scaled output size unknown");
    const PixelDataPtr block = outputBlock(width, height);
    if (block && !block->IsInvalid() && target->ComputeScaledOutputImage(block.get(), m_scale, &m_progress))
        return block;
    return PixelDataPtr();
}

PixelDataPtr CBaseProcessEngineTask::renderRegion(Orvo::Target* target, int width, int height)
{
    const QRect region = QRect(0, 0, width, height).intersected(m_rect);
    if (region.width() <= 0 || region.height() <= 0)
        return PixelDataPtr();

    QRect scaled = region;
    if (m_scale > 0) {
        int scaledWidth = 0;
        int scaledHeight = 0;
        if (!target->ComputeScaledOutputSize(m_scale, &scaledWidth, &scaledHeight))
            return PixelDataPtr();
        const double left = double(region.x()) / width;
        const double top = double(region.y()) / height;
        const double regionWidth = double(region.width()) / width;
        const double regionHeight = double(region.height()) / height;
        scaled = QRect(int(left * scaledWidth), int(top * scaledHeight), int(regionWidth * scaledWidth),
                       int(regionHeight * scaledHeight));
    }
    const PixelDataPtr block = outputBlock(scaled.width(), scaled.height());
    if (!block || block->IsInvalid())
        return PixelDataPtr();
    if (!target->ComputeScaledOutputSubImageBitShiftApprox(block.get(), m_scale, scaled.x() << m_scale,
                                                           scaled.y() << m_scale, scaled.width() << m_scale,
                                                           scaled.height() << m_scale, &m_progress))
        return PixelDataPtr();
    return block;
}

void CBaseProcessEngineTask::updateTransformOutParams()
{
    const Orvo::Dictionary effective =
        parametersWithoutHistogram(m_engine->prepareDictionaryForProcessing(prepareDictionary(), nullptr));
    {
        CCheckedMutexLocker renderLock(&m_engine->m_renderMutex);
        Orvo::Target* target = getTarget(effective);
        if (target) {
            Orvo::Dictionary outputParameters;
            target->CollectPreparedParameters(0, &outputParameters);
            storeOutputParameters(outputParameters);
        } else {
            // Without a target there is nothing to ask for output parameters:
            // the previous ones stay.
            ASSERT_X(false, "no target for the output parameters");
        }
    }
    invokeEngineSignal("transformOutParamsChanged");
    invokeEngineSignal("trasformOutParamsSignalWasSent");
    CPETaskManager* queue = m_engine->m_taskManager;
    callOnGuiThread([queue] { queue->setResultPreviewAwaited(false); });
}

OrvoImagePtr CBaseProcessEngineTask::picture() const
{
    return m_engine->m_picture;
}

Orvo::Dictionary CBaseProcessEngineTask::engineParameters(bool initial) const
{
    CCheckedMutexLocker lock(&m_engine->m_sharedStateMutex);
    return initial ? m_engine->m_initialParams : m_engine->m_resultParams;
}

bool CBaseProcessEngineTask::snapshotParameters(const QString& name, Orvo::Dictionary* parameters) const
{
    CCheckedMutexLocker lock(&m_engine->m_sharedStateMutex);
    const auto snapshot = m_engine->m_snapshots.constFind(name);
    if (snapshot == m_engine->m_snapshots.constEnd())
        return false;
    *parameters = snapshot.value();
    return true;
}

Orvo::Target* CBaseProcessEngineTask::cachedTarget(bool initial, const Orvo::Dictionary& effective)
{
    (initial ? m_engine->m_initialRenderLevel : m_engine->m_resultRenderLevel) = static_cast<unsigned>(m_scale);
    return m_engine->upToDateTarget(initial ? m_engine->m_initialTarget : m_engine->m_resultTarget,
                                    Orvo::kCorrectionModeInteractive, effective);
}

Orvo::Target* CBaseProcessEngineTask::addRenderTarget(int correctionMode, const Orvo::Dictionary& effective)
{
    removeRenderTarget();
    if (m_engine->m_agent)
        m_renderTarget = m_engine->m_agent->AddTarget(correctionMode, effective, m_engine->m_filter);
    return m_renderTarget;
}

void CBaseProcessEngineTask::removeRenderTarget()
{
    if (m_renderTarget && m_engine->m_agent)
        m_engine->m_agent->RemoveTarget(m_renderTarget->Name());
    m_renderTarget = nullptr;
}

void CBaseProcessEngineTask::updateCachedSize(bool initial, const QSize& size)
{
    {
        CCheckedMutexLocker lock(&m_engine->m_sharedStateMutex);
        QSize& cached = initial ? m_engine->m_cachedInitialSize : m_engine->m_cachedResultSize;
        if (cached == size)
            return;
        cached = size;
    }
    invokeEngineSignal(initial ? "initialImageSizeChanged" : "resultImageSizeChanged", Q_ARG(QSize, size));
}

QSize CBaseProcessEngineTask::cachedSize(bool initial) const
{
    CCheckedMutexLocker lock(&m_engine->m_sharedStateMutex);
    return initial ? m_engine->m_cachedInitialSize : m_engine->m_cachedResultSize;
}

void CBaseProcessEngineTask::storeOutputParameters(const Orvo::Dictionary& outputParameters)
{
    CCheckedMutexLocker lock(&m_engine->m_sharedStateMutex);
    m_engine->m_lastOutputParams = outputParameters;
}

void CBaseProcessEngineTask::resultState(Orvo::Dictionary* parameters, QVector<QPointF>* points) const
{
    CCheckedMutexLocker lock(&m_engine->m_sharedStateMutex);
    *parameters = m_engine->m_resultParams;
    *points = m_engine->m_keystoningPoints;
}

void CBaseProcessEngineTask::markResultSaved(const Orvo::Dictionary& parameters, const QVector<QPointF>& points)
{
    CCheckedMutexLocker lock(&m_engine->m_sharedStateMutex);
    m_engine->m_savedParams = parameters;
    m_engine->m_savedKeystoningPoints = points;
}

void CBaseProcessEngineTask::storeSaveFailure(SaveFailures::SaveFailure failure)
{
    CCheckedMutexLocker lock(&m_engine->m_sharedStateMutex);
    m_engine->m_lastSaveFailure = failure;
}

void CBaseProcessEngineTask::storeHostOutput(const PixelDataPtr& pixels)
{
    CCheckedMutexLocker lock(&m_engine->m_sharedStateMutex);
    m_engine->m_hostOutput = pixels;
}

void CBaseProcessEngineTask::invokeEngineSignal(const char* signal, QGenericArgument first, QGenericArgument second,
                                                QGenericArgument third)
{
    bool invoked = false;
    callOnGuiThread([&] {
        invoked = QMetaObject::invokeMethod(m_engine, signal, Qt::DirectConnection, first, second, third);
    });
    ASSERT_X(invoked, "engine signal not invoked");
}
