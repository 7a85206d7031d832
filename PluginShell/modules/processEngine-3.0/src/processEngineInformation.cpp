// Answers about the loaded picture: change state, sizes, histogram, format,
// camera and lens, and the parameters of the last render.

#include "processEngine/processEngine.h"

#include "engineHelpers/CEutils.h"
#include "keystoningPointSets.h"
#include "renderLock.h"
#include "rotationGeometry.h"
#include "threadChecking.h"

#include "Orvo/Agent.h"
#include "Orvo/Image.h"
#include "Orvo/Progress.h"
#include "Orvo/Target.h"
#include "Orvo/ThreadGraph.h"
#include "utilsDll/logging.h"

#include <algorithm>

namespace {

const char kHistogramTargetName[] = "TestHisto";

bool hasHistogram(const Orvo::Dictionary& outputParameters)
{
    bool isDictionary = false;
    const Orvo::Dictionary& histogram = outputParameters.GetValueForKey("HistogramData").AsDictionary(&isDictionary);
    return isDictionary && !histogram.IsEmpty();
}

} // namespace

bool CProcessEngine::isPictureChanged()
{
    if (!m_picture)
        return false;

    Orvo::Dictionary saved;
    QVector<QPointF> savedPoints;
    {
        CCheckedMutexLocker lock(&m_sharedStateMutex);
        saved = m_savedParams;
        savedPoints = m_savedKeystoningPoints;
    }
    if (!samePoints(m_keystoningPoints, savedPoints) && !::isPredefinedKeystoningPattern(m_keystoningPoints))
        return true;

    Orvo::Dictionary current = m_resultParams;
    if (m_ignoreCropRatio) {
        // Ignored on both sides: a ratio that differs from the saved one is no change.
        saved.RemoveValueForKey("CropRatio");
        current.RemoveValueForKey("CropRatio");
    }
    saved = removeDefaultPropertiesFromDictionary(saved);
    current = removeDefaultPropertiesFromDictionary(current);

    // A picture saved without its orientation and now shown as exactly its
    // own camera orientation asks is unchanged in that respect.
    if (!saved.HasKey(Orvo::kOutputRotationKey) && current.HasKey(Orvo::kOutputRotationKey)) {
        if (orientationQuarterTurns(m_initialCameraOrientation)
            != current.GetValueForKey(Orvo::kOutputRotationKey).AsInt())
            return true;
        current.RemoveValueForKey(Orvo::kOutputRotationKey);
    }
    if (!saved.HasKey(Orvo::kOutputMirrorKey) && current.HasKey(Orvo::kOutputMirrorKey)) {
        if (orientationMirrors(m_initialCameraOrientation) != current.GetValueForKey(Orvo::kOutputMirrorKey).AsBool())
            return true;
        current.RemoveValueForKey(Orvo::kOutputMirrorKey);
    }
    return saved != current;
}

bool CProcessEngine::isAnyCorrectionApplyed(bool ignoreRotation)
{
    Orvo::Dictionary current = removeDefaultPropertiesFromDictionary(m_resultParams);
    if (ignoreRotation && !current.IsEmpty()) {
        current.RemoveValueForKey(Orvo::kOutputRotationKey);
        current.RemoveValueForKey(Orvo::kOutputMirrorKey);
    }
    if (m_ignoreCropRatio)
        current.RemoveValueForKey("CropRatio");
    return !current.IsEmpty() || !m_keystoningPoints.isEmpty();
}

QSize CProcessEngine::processedSize(const Orvo::Dictionary& parameters)
{
    if (!m_agent)
        return QSize();
    const Orvo::Dictionary sizeParameters = parametersWithoutHistogram(parameters);
    CRenderLock lock(m_renderMutex, m_renderLockHolder);
    upToDateTarget(m_sizeTarget, Orvo::kCorrectionModeFinal, sizeParameters);

    int width = 0;
    int height = 0;
    if (!m_sizeTarget || !m_sizeTarget->ComputeScaledOutputSize(0, &width, &height)) {
        ASSERT_X(false, "processed size cannot be computed");
        return QSize();
    }
    return QSize(width, height);
}

QSize CProcessEngine::getSizeOfProcessedInitialImage()
{
    return processedSize(m_initialParams);
}

QSize CProcessEngine::getSizeOfProcessedResultImage()
{
    return processedSize(m_resultParams);
}

QSize CProcessEngine::getCashedSizeOfProcessedInitialImage()
{
    CCheckedMutexLocker lock(&m_sharedStateMutex);
    return m_cachedInitialSize;
}

QSize CProcessEngine::getCashedSizeOfProcessedResultImage()
{
    CCheckedMutexLocker lock(&m_sharedStateMutex);
    return m_cachedResultSize;
}

void CProcessEngine::calculateImageSize()
{
    const QSize initialSize = getSizeOfProcessedInitialImage();
    const QSize resultSize = getSizeOfProcessedResultImage();
    {
        CCheckedMutexLocker lock(&m_sharedStateMutex);
        m_cachedInitialSize = initialSize;
        m_cachedResultSize = resultSize;
    }
    emit initialImageSizeChanged(initialSize);
    emit resultImageSizeChanged(resultSize);
}

OrvoNS::Dictionary CProcessEngine::getHistogramData(bool initial)
{
    Orvo::Dictionary output;
    {
        CRenderLock lock(m_renderMutex, m_renderLockHolder);
        if (initial && m_initialTarget)
            output = m_initialTarget->GetOutputParams(static_cast<int>(m_initialRenderLevel), false);
        else if (m_resultTarget)
            output = m_resultTarget->GetOutputParams(static_cast<int>(m_resultRenderLevel), false);
    }
    if (hasHistogram(output) || !m_picture || !m_agent)
        return output;

    int level = 0;
    for (int side = std::min(m_picture->width(), m_picture->height()); side > 900; side /= 2)
        ++level;

    // The histogram is what this target is for: it is asked for, unlike in
    // the render dictionaries.
    Orvo::Dictionary histogramParameters = initial ? m_initialParams : m_resultParams;
    histogramParameters.SetValueForKey("HistogramActive", true);

    CRenderLock lock(m_renderMutex, m_renderLockHolder);
    if (!m_histogramTargetAdded) {
        m_histogramTargetAdded =
            m_agent->AddTarget(kHistogramTargetName, Orvo::kCorrectionModeInteractive, histogramParameters, m_filter)
            != nullptr;
    } else {
        m_agent->UpdateParameters(kHistogramTargetName, histogramParameters);
    }
    Orvo::ThreadGraph graph;
    Orvo::Progress progress;
    m_agent->ScheduleProcess(kHistogramTargetName, level, nullptr, std::string(), &graph, &progress);
    graph.Run(&progress, std::string());
    return m_agent->GetOutputParameters(kHistogramTargetName, level);
}

void CProcessEngine::removeHistogramTarget()
{
    if (!m_histogramTargetAdded)
        return;
    m_agent->RemoveTarget(kHistogramTargetName);
    m_histogramTargetAdded = false;
}

QString CProcessEngine::getExifFilePath()
{
    return m_picture ? m_picture->exifFilePath() : QString();
}

QString CProcessEngine::inputFormat()
{
    return m_picture ? m_picture->formatName() : QString();
}

QString CProcessEngine::inputMegapixels()
{
    return m_picture ? megapixelsString(m_picture->width(), m_picture->height()) : QString();
}

QString CProcessEngine::bodyMaker()
{
    return m_picture ? getExifMaker(m_picture->image()) : QString();
}

QString CProcessEngine::bodyModel()
{
    return m_picture ? getExifModel(m_picture->image()) : QString();
}

QString CProcessEngine::lens()
{
    return m_picture ? getExifLensDescription(m_picture->image()) : QString();
}

OrvoNS::Dictionary CProcessEngine::getLastTransformInParams()
{
    return m_resultParams;
}

OrvoNS::Dictionary CProcessEngine::getLastTransformOutParams()
{
    CCheckedMutexLocker lock(&m_sharedStateMutex);
    return m_lastOutputParams;
}

void CProcessEngine::removeCalibrationProfile()
{
    {
        // The calibration-module manager calls this holding the render lock.
        CRenderLock lock(m_renderMutex, m_renderLockHolder);
        if (!m_agent || !m_agent->GetProfile())
            return;
        m_agent->SetProfile(nullptr);
    }
    queueLowResolutionRender(false, false);
    processImage();
}
