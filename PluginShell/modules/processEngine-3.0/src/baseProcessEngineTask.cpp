/*
 * Runs one render of the engine on a pool thread and carries its outcome back to the GUI thread.
 * On the GUI thread, prepare turns the task's order into its job and records the session and
 * results object; run, on the pool thread, needs both. execute renders through withTarget, using
 * either the job's kept target or a lease made for this one render. It then either hands on the
 * pixels or sends a failure, and always ends with taskEnded. Region renders at a reduced scale map
 * their rectangle onto the scaled picture before rendering.
 */
#include "baseProcessEngineTask.h"

#include "threadChecking.h"

#include "Orvo/PixelData.h"
#include "Orvo/Target.h"
#include "utilsDll/logging.h"

CBaseProcessEngineTask::CBaseProcessEngineTask(RenderJobOrder order) : m_order(std::move(order))
{
    // The queue owns the task until the GUI thread has heard that it ended.
    setAutoDelete(false);
}

CBaseProcessEngineTask::~CBaseProcessEngineTask() = default;

// job() dereferences m_job, so this must run before run(); setDestination alone leaves the task
// without a job.
void CBaseProcessEngineTask::prepare(const RenderJobMaker& makeJob, std::shared_ptr<RenderSession> session,
                                     CRenderResults* results)
{
    m_job = makeJob(m_order);
    setDestination(std::move(session), results);
}

void CBaseProcessEngineTask::setDestination(std::shared_ptr<RenderSession> session, CRenderResults* results)
{
    m_session = std::move(session);
    m_results = results;
}

void CBaseProcessEngineTask::run()
{
    threadCheckAcquire(static_cast<QRunnable*>(this));
    execute();
    // The last word: from here on the GUI thread may delete the task.
    const std::shared_ptr<RenderSession> counted = m_session;
    send(&CRenderResults::taskEnded, this);
    counted->taskEnded();
}

void CBaseProcessEngineTask::execute()
{
    ASSERT_X(job().picture, "render without a picture");
    // An invalid keystoning skips the render and goes straight to the failure path.
    if (job().keystoningValid && renderAndSend())
        return;
    // A cancelled render was wanted no more: that is no error to show.
    if (m_notifyEngine && m_emitError && !isCancelled())
        send(&CRenderResults::renderFailed);
    // Reached only when no result was handed on, whether the render failed, was cancelled or was
    // skipped.
    afterRun();
}

bool CBaseProcessEngineTask::renderAndSend()
{
    int width = 0;
    int height = 0;
    const PixelDataPtr pixels = render(&width, &height);
    // A null or invalid block counts as nothing rendered, so execute takes the failure path.
    if (!pixels || pixels->IsInvalid())
        return false;
    sendResult(pixels, QSize(width, height));
    return true;
}

bool CBaseProcessEngineTask::isSameTask(CBaseProcessEngineTask* other)
{
    // Tasks are the same when their identifiers match; a null task never matches.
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

bool CBaseProcessEngineTask::reusesOutputBlocks() const
{
    return false;
}

PixelDataPtr CBaseProcessEngineTask::outputBlock(int width, int height)
{
    // Preview renders draw from the session's pool of earlier blocks; all other renders get a
    // fresh block.
    if (reusesOutputBlocks())
        return session().previewBlocks().Acquire(job().sampleType, job().sampleLayout, width, height);
    return makePixelDataPtr(Orvo::PixelData::Create(job().sampleType, job().sampleLayout, width, height));
}

void CBaseProcessEngineTask::dropped()
{
}

bool CBaseProcessEngineTask::isStale(QSize)
{
    return false;
}

bool CBaseProcessEngineTask::withTarget(const std::function<void(Orvo::Target*)>& work)
{
    // The scope spans the whole of `work`, so the target is used only while renders are not held
    // off.
    const RenderSession::RenderScope scope(session());
    // A kept target belongs to the GUI thread's lease and outlives this render; here it is only
    // brought to the job's parameters.
    if (job().keptTarget) {
        ASSERT_X_RETURN_VALUE(*job().keptTarget, "no target to render with", false);
        job().keptTarget->update(job().parameters);
        work(job().keptTarget->get());
        return true;
    }
    const TargetLease target(job().agent, job().correctionMode, job().parameters, session().filter());
    ASSERT_X_RETURN_VALUE(target, "no target to render with", false);
    work(target.get());
    return true;
}

PixelDataPtr CBaseProcessEngineTask::render(int* width, int* height)
{
    PixelDataPtr pixels;
    withTarget([&](Orvo::Target* target) { pixels = renderWith(target, width, height); });
    return pixels;
}

PixelDataPtr CBaseProcessEngineTask::renderWith(Orvo::Target* target, int* width, int* height)
{
    // Scale 0 yields the full-size output dimensions, which the caller receives through width and
    // height.
    if (!target->ComputeScaledOutputSize(0, width, height))
        return PixelDataPtr();

    const QRect& region = job().region;
    // A null or invalid region means the whole picture.
    if (region.isNull() || !region.isValid())
        return renderWhole(target, *width, *height);
    if (isStale(QSize(*width, *height))) {
        // A stale region was wanted no more, so the failure is not reported.
        m_emitError = false;
        return PixelDataPtr();
    }
    return renderRegion(target, *width, *height);
}

PixelDataPtr CBaseProcessEngineTask::renderWhole(Orvo::Target* target, int width, int height)
{
    // Logged for whole pictures only: the views' regions come many at a time while the user scrolls.
    LOG_DEBUG("Processing image using dictionary: " << job().parameters.StringRepr());
    LOG_DEBUG(QString("Processing image with scale: %1").arg(job().scale));
    const int scale = job().scale;
    // A non-zero scale replaces the full size with the scaled one; if that fails, only an
    // assertion fires and the full size stays.
    if (scale != 0 && !target->ComputeScaledOutputSize(scale, &width, &height))
        ASSERT_X(false, "scaled output size unknown");
    const PixelDataPtr block = outputBlock(width, height);
    if (block && !block->IsInvalid() && target->ComputeScaledOutputImage(block.get(), scale, &m_progress))
        return block;
    return PixelDataPtr();
}

PixelDataPtr CBaseProcessEngineTask::renderRegion(Orvo::Target* target, int width, int height)
{
    const int scale = job().scale;
    // The region is clipped to the output: for a 4000x3000 output, (3900,2900,200,200) becomes
    // (3900,2900,100,100).
    const QRect region = QRect(0, 0, width, height).intersected(job().region);
    if (region.width() <= 0 || region.height() <= 0)
        return PixelDataPtr();

    QRect scaled = region;
    // Fractions of the full size are carried over to the scaled size: 4000x3000 at scale 2 gives
    // 1000x750, and region (1000,600,400,300) becomes (250,150,100,75).
    if (scale > 0) {
        int scaledWidth = 0;
        int scaledHeight = 0;
        if (!target->ComputeScaledOutputSize(scale, &scaledWidth, &scaledHeight))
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
    // The scaled rectangle goes back shifted left by the scale, so (250,150,100,75) at scale 2 is
    // passed as 1000, 600, 400, 300.
    if (!target->ComputeScaledOutputSubImageBitShiftApprox(block.get(), scale, scaled.x() << scale,
                                                           scaled.y() << scale, scaled.width() << scale,
                                                           scaled.height() << scale, &m_progress))
        return PixelDataPtr();
    return block;
}

void CBaseProcessEngineTask::updateTransformOutParams()
{
    Orvo::Dictionary outputParameters;
    const bool collected = withTarget([&](Orvo::Target* target) {
        target->CollectPreparedParameters(0, &outputParameters);
    });
    // Without a target there is nothing to ask for output parameters: the previous ones stay.
    send(&CRenderResults::outputParametersChanged, collected, outputParameters);
}

void CBaseProcessEngineTask::updateCachedSize(bool initial, const QSize& size)
{
    // A size equal to the one the engine already knew is not sent.
    if (size != job().knownFullSize)
        send(&CRenderResults::sizeChanged, initial, size);
}
