#include "processEngine/processEngine.h"

#include "caf/cafModulesManager.h"
#include "keystoningPointSets.h"
#include "performanceLogger/performanceLogger.h"
#include "peTaskManager.h"
#include "renderLock.h"
#include "threadChecking.h"
#include "wholePictureDecode.h"

#include "Orvo/Agent.h"
#include "Orvo/Filter.h"
#include "Orvo/Image.h"
#include "Orvo/Target.h"
#include "utilsDll/logging.h"

#include <QThread>

CProcessEngine::CProcessEngine()
    : QObject(nullptr), m_filter(new Orvo::Filter()), m_taskManager(new CPETaskManager(this)),
      m_processingDelay(processingDelay())
{
    qRegisterMetaType<PixelDataPtr>("PixelDataPtr");
    qRegisterMetaType<OrvoImagePtr>("OrvoImagePtr");
    qRegisterMetaType<OrvoNS::Dictionary>("OrvoNS::Dictionary");
    qRegisterMetaType<RotationDirections::RotationDirectionsEnum>("RotationDirections::RotationDirectionsEnum");

    m_processingTimer.setSingleShot(true);
    connect(&m_processingTimer, &QTimer::timeout, this, &CProcessEngine::doProcessImage);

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
    m_processingTimer.stop();
    m_taskManager->clear();
    m_wholePictureDecode.reset();
    // Targets use the filter: they go with the agent, before the filter and
    // before the picture the agent was built on.
    releaseAgent();
    m_filter->Release();
    m_picture.reset();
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

void CProcessEngine::resetBeforeOpen()
{
    TRACE_SCOPE;
    m_taskManager->clear();
    dropWholePictureDecode();
    CAFModulesManager::instance()->reset();

    // The agent and its targets refer to the picture: they go first, so that
    // nothing is left pointing at the released picture.
    releaseAgent();
    m_picture.reset();

    CCheckedMutexLocker lock(&m_sharedStateMutex);
    m_initialParams.Clear();
    m_resultParams.Clear();
    m_savedParams.Clear();
    m_initialParamsBackup.Clear();
    m_hasInitialParamsBackup = false;
    m_lastOutputParams.Clear();
    m_snapshots.clear();
    m_keystoningPoints.clear();
    m_savedKeystoningPoints.clear();
    m_currentImageRotation = 0;
    m_currentImageMirrored = false;
    m_initialCameraOrientation = 0;
    m_cachedInitialSize = QSize();
    m_cachedResultSize = QSize();
}

void CProcessEngine::forgetTargets()
{
    m_initialTarget = nullptr;
    m_resultTarget = nullptr;
    m_keystoningProjectionTarget = nullptr;
    m_sizeTarget = nullptr;
}

Orvo::Target* CProcessEngine::upToDateTarget(Orvo::Target*& target, int correctionMode,
                                             const Orvo::Dictionary& parameters)
{
    if (!target) {
        if (m_agent)
            target = m_agent->AddTarget(correctionMode, parameters, m_filter);
    } else if (target->GetParameters() != parameters) {
        target->SetParameters(parameters);
    }
    return target;
}

void CProcessEngine::removeTargets()
{
    CRenderLock lock(m_renderMutex, m_renderLockHolder);
    for (Orvo::Target* target : {m_initialTarget, m_resultTarget, m_keystoningProjectionTarget, m_sizeTarget}) {
        if (target && m_agent)
            m_agent->RemoveTarget(target->Name());
    }
    forgetTargets();
    removeHistogramTarget();
}

void CProcessEngine::releaseAgent()
{
    forgetTargets();
    m_histogramTargetAdded = false;
    m_agent.reset();
}

void CProcessEngine::installPicture(const OrvoImagePtr& picture, const std::shared_ptr<Orvo::Agent>& agent)
{
    // The previous agent and its targets go before the previous picture.
    dropWholePictureDecode();
    releaseAgent();
    m_picture = picture;
    m_agent = agent;
    m_firstRenderPending = true;
    m_taskManager->setResultPreviewAwaited(true);
}

bool CProcessEngine::isPictureLoaded()
{
    return m_picture != nullptr;
}

QSize CProcessEngine::getOriginalImageSize()
{
    if (!m_picture)
        return QSize();
    return QSize(m_picture->width(), m_picture->height());
}

void CProcessEngine::lockImageProcessing()
{
    m_renderMutex.lock();
    threadCheckAcquire(&m_renderMutex);
    m_renderLockHolder = QThread::currentThread();
}

void CProcessEngine::unLockImageProcessing()
{
    m_renderLockHolder = nullptr;
    threadCheckRelease(&m_renderMutex);
    m_renderMutex.unlock();
}
