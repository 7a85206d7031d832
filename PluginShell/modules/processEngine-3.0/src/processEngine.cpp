/*
 * Sets up the engine's shared state, render session, result receiver and task queue, and manages
 * the loaded picture's lifetime. It installs a picture with its agent, releases them together with
 * the targets that depend on them, and resets everything before another file opens. Teardown and
 * reset stop the queue before the picture is released, and holding renders goes through the
 * session.
 */
#include "processEngine/processEngine.h"

#include "caf/cafModulesManager.h"
#include "engineState.h"
#include "keystoningPointSets.h"
#include "keystoningProjection.h"
#include "openingDecode.h"
#include "performanceLogger/performanceLogger.h"
#include "peTaskManager.h"
#include "renderResults.h"
#include "renderSession.h"
#include "wholePictureDecode.h"

#include "Orvo/Agent.h"
#include "Orvo/Image.h"
#include "Orvo/Target.h"
#include "utilsDll/logging.h"

// The results receiver and the task queue are Qt children of the engine; the queue shares the
// session and sends its tasks' results to that receiver.
CProcessEngine::CProcessEngine()
    : QObject(nullptr), m_state(std::make_unique<EngineState>()), m_session(std::make_shared<RenderSession>()),
      m_results(new CRenderResults(this)), m_keystoningProjection(std::make_unique<KeystoningProjection>()),
      m_taskManager(new CPETaskManager(this, m_session, m_results))
{
    // Registered so these types can travel through queued signal connections between threads.
    qRegisterMetaType<PixelDataPtr>("PixelDataPtr");
    qRegisterMetaType<OrvoImagePtr>("OrvoImagePtr");
    qRegisterMetaType<OrvoNS::Dictionary>("OrvoNS::Dictionary");
    qRegisterMetaType<RotationDirections::RotationDirectionsEnum>("RotationDirections::RotationDirectionsEnum");

    receiveRenderResults();

    // Test scripts time their actions by the engine's processing.
    const QSharedPointer<ORVO_lmrv2::CPerformanceLogger> logger = ORVO_lmrv2::CPerformanceLogger::getInstance();
    connect(this, &CProcessEngine::processingStarted, logger.data(),
            &ORVO_lmrv2::CPerformanceLogger::onProcessingStarted);
    connect(this, &CProcessEngine::processingFinished, logger.data(),
            &ORVO_lmrv2::CPerformanceLogger::onProcessingFiniched);
}

CProcessEngine::~CProcessEngine()
{
    // No new render starts; a running one is waited for, and so is the
    // whole decode's thread.
    m_processingPosted = false;
    // clear cancels the running task, waits for it and drops the pending ones, so no task of the
    // queue runs when the picture is released below.
    m_taskManager->clear();
    m_wholePictureDecode.reset();
    releasePicture();
}

QString CProcessEngine::id()
{
    return QStringLiteral("ProcessEngine");
}

QObject* CProcessEngine::getQObject()
{
    return this;
}

bool CProcessEngine::isPredefinedKeystoningPattern(const QVector<QPointF>& points)
{
    return ::isPredefinedKeystoningPattern(points);
}

OrvoImagePtr CProcessEngine::picture() const
{
    return m_state->picture;
}

std::shared_ptr<Orvo::Agent> CProcessEngine::agent() const
{
    return m_state->agent;
}

Orvo::Dictionary CProcessEngine::parameters(bool initial) const
{
    return initial ? m_state->initialParameters : m_state->resultParameters;
}

QVector<QPointF> CProcessEngine::keystoningPoints() const
{
    return toQtPoints(m_state->keystoningPoints);
}

Orvo::Filter* CProcessEngine::filter() const
{
    return m_session->filter();
}

void CProcessEngine::resetBeforeOpen()
{
    TRACE_SCOPE;
    // Tasks and the whole decode stop before the state is cleared; rotation, mirror and camera
    // orientation go back to none, so the next picture starts unturned.
    m_taskManager->clear();
    dropWholePictureDecode();
    CAFModulesManager::instance()->reset();

    releasePicture();
    EngineState& state = *m_state;
    state.initialParameters.Clear();
    state.resultParameters.Clear();
    state.savedParameters.Clear();
    state.initialParametersBackup.reset();
    state.lastOutputParameters.Clear();
    state.snapshots.clear();
    state.keystoningPoints.clear();
    state.savedKeystoningPoints.clear();
    // Zero cached sizes until calculateImageSize runs for the next picture.
    state.initialSize = PixelSize();
    state.resultSize = PixelSize();
    m_currentImageRotation = 0;
    m_currentImageMirrored = false;
    m_initialCameraOrientation = 0;
}

Orvo::Target* CProcessEngine::upToDateTarget(TargetLease& target, int correctionMode,
                                             const Orvo::Dictionary& parameters)
{
    // The target is created on first use with the agent and the session's filter, and afterwards
    // only given new parameters. The returned target can be null, and callers check for that.
    if (!target)
        target = TargetLease(agent(), correctionMode, parameters, filter());
    else
        target.update(parameters);
    return target.get();
}

void CProcessEngine::removeTargets()
{
    // Only the GUI thread's own leases are reset here, together with the keystoning projection and
    // both preview targets.
    for (TargetLease* target : {&m_initialProjectionTarget, &m_resultProjectionTarget, &m_sizeTarget,
                                &m_histogramTarget})
        target->reset();
    m_keystoningProjection->reset();
    m_state->initialPreviewTarget.reset();
    m_state->resultPreviewTarget.reset();
}

void CProcessEngine::releasePicture()
{
    // The targets refer to the agent, the agent to the picture: they go first.
    removeTargets();
    m_state->agent.reset();
    m_state->picture.reset();
    m_state->hostOutput.reset();
    m_state->shownInitialPreview.reset();
    m_state->shownResultPreview.reset();
}

void CProcessEngine::installPicture(const OrvoImagePtr& picture, const std::shared_ptr<Orvo::Agent>& agent)
{
    // The previous agent and its targets go before the previous picture.
    dropWholePictureDecode();
    releasePicture();
    m_state->picture = picture;
    m_state->agent = agent;
    // Until the first result preview is shown, the queue's nextTaskIndex lets tasks that do not
    // output the picture start first.
    m_taskManager->setResultPreviewAwaited(true);
}

bool CProcessEngine::isPictureLoaded()
{
    return picture() != nullptr;
}

QSize CProcessEngine::getOriginalImageSize()
{
    const OrvoImagePtr opened = picture();
    if (!opened)
        return QSize();
    return QSize(opened->width(), opened->height());
}

void CProcessEngine::lockImageProcessing()
{
    m_session->holdRenders();
}

void CProcessEngine::unLockImageProcessing()
{
    m_session->letRendersGo();
}

void CProcessEngine::changeCalibration(const std::function<void()>& change)
{
    // The change runs through the session's withRendersHeld rather than between separate lock and
    // unlock calls.
    m_session->withRendersHeld(change);
}
