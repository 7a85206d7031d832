// Answers about the loaded picture: change state, sizes, histogram, format,
// camera and lens, and the parameters of the last render.

#include "processEngine/processEngine.h"

#include "engineHelpers/CEutils.h"
#include "keystoningPointSets.h"
#include "engineState.h"
#include "rotationGeometry.h"

#include "Orvo/Agent.h"
#include "Orvo/Image.h"
#include "Orvo/ParameterKeys.h"
#include "Orvo/Progress.h"
#include "Orvo/Target.h"
#include "Orvo/ThreadGraph.h"
#include "utilsDll/logging.h"

#include <algorithm>

namespace {

// One name serves to create the histogram target, schedule its process and read its output.
const char kHistogramTargetName[] = "TestHisto";

} // namespace

bool CProcessEngine::isPictureChanged()
{
    // Copies are taken inside the block, and the comparisons below work on them, not on the state.
    Orvo::Dictionary saved;
    QVector<QPointF> savedPoints;
    QVector<QPointF> points;
    Orvo::Dictionary current;
    {
        EngineState& state = *m_state;
        if (!state.picture)
            return false;
        saved = state.savedParameters;
        savedPoints = toQtPoints(state.savedKeystoningPoints);
        points = toQtPoints(state.keystoningPoints);
        current = state.resultParameters;
    }
    // Moved keystoning points count as a change unless they form a predefined pattern.
    if (!samePoints(points, savedPoints) && !::isPredefinedKeystoningPattern(points))
        return true;

    if (m_ignoreCropRatio) {
        // Ignored on both sides: a ratio that differs from the saved one is no change.
        saved.RemoveValueForKey(Orvo::Keys::kCropRatio);
        current.RemoveValueForKey(Orvo::Keys::kCropRatio);
    }
    saved = removeDefaultPropertiesFromDictionary(saved);
    current = removeDefaultPropertiesFromDictionary(current);

    // A picture saved without its orientation and now shown as exactly its
    // own camera orientation asks is unchanged in that respect.
    if (!saved.HasKey(Orvo::Keys::kOutputRotation) && current.HasKey(Orvo::Keys::kOutputRotation)) {
        // Example: the saved dictionary has no rotation, the current rotation is 1, and the camera
        // orientation gives 1 quarter turn. The key is dropped and the comparison goes on; had the
        // camera orientation given 0, the picture would count as changed.
        if (orientationQuarterTurns(m_initialCameraOrientation)
            != current.GetValueForKey(Orvo::Keys::kOutputRotation).AsInt())
            return true;
        current.RemoveValueForKey(Orvo::Keys::kOutputRotation);
    }
    if (!saved.HasKey(Orvo::Keys::kOutputMirror) && current.HasKey(Orvo::Keys::kOutputMirror)) {
        if (orientationMirrors(m_initialCameraOrientation)
            != current.GetValueForKey(Orvo::Keys::kOutputMirror).AsBool())
            return true;
        current.RemoveValueForKey(Orvo::Keys::kOutputMirror);
    }
    // Anything else that differs makes the picture changed, including a saved orientation key that
    // is now gone.
    return saved != current;
}

bool CProcessEngine::isAnyCorrectionApplyed(bool ignoreRotation)
{
    Orvo::Dictionary current = removeDefaultPropertiesFromDictionary(resultParameters());
    // Rotation and mirror are left out on request; keystoning points alone also count as a
    // correction.
    if (ignoreRotation && !current.IsEmpty()) {
        current.RemoveValueForKey(Orvo::Keys::kOutputRotation);
        current.RemoveValueForKey(Orvo::Keys::kOutputMirror);
    }
    if (m_ignoreCropRatio)
        current.RemoveValueForKey(Orvo::Keys::kCropRatio);
    return !current.IsEmpty() || !m_state->keystoningPoints.empty();
}

QSize CProcessEngine::processedSize(const Orvo::Dictionary& parameters)
{
    // Without an agent there is no size, only an invalid QSize.
    if (!agent())
        return QSize();
    // The histogram is stripped before the final-mode size target is updated, and the size is then
    // computed at level 0.
    const Orvo::Dictionary sizeParameters = parametersWithoutHistogram(parameters);
    upToDateTarget(m_sizeTarget, Orvo::kCorrectionModeFinal, sizeParameters);

    int width = 0;
    int height = 0;
    // A missing target or a failed computation asserts and yields an invalid QSize.
    if (!m_sizeTarget || !m_sizeTarget->ComputeScaledOutputSize(0, &width, &height)) {
        ASSERT_X(false, "processed size cannot be computed");
        return QSize();
    }
    return QSize(width, height);
}

QSize CProcessEngine::getSizeOfProcessedInitialImage()
{
    return processedSize(initialParameters());
}

QSize CProcessEngine::getSizeOfProcessedResultImage()
{
    return processedSize(resultParameters());
}

QSize CProcessEngine::getCashedSizeOfProcessedInitialImage()
{
    // Cached by calculateImageSize; zero after resetBeforeOpen until it runs again.
    const PixelSize size = m_state->initialSize;
    return QSize(size.width, size.height);
}

QSize CProcessEngine::getCashedSizeOfProcessedResultImage()
{
    const PixelSize size = m_state->resultSize;
    return QSize(size.width, size.height);
}

void CProcessEngine::calculateImageSize()
{
    // Both sizes are computed before either one is stored or announced.
    const QSize initialSize = getSizeOfProcessedInitialImage();
    const QSize resultSize = getSizeOfProcessedResultImage();
    {
        EngineState& state = *m_state;
        state.initialSize = PixelSize{initialSize.width(), initialSize.height()};
        state.resultSize = PixelSize{resultSize.width(), resultSize.height()};
    }
    emit initialImageSizeChanged(initialSize);
    emit resultImageSizeChanged(resultSize);
}

OrvoNS::Dictionary CProcessEngine::getHistogramData(bool initial)
{
    const OrvoImagePtr opened = picture();
    // No picture or no agent yields an empty dictionary.
    if (!opened || !agent())
        return Orvo::Dictionary();

    int level = 0;
    // Halves the shorter side while it exceeds 900: a 4000×3000 picture goes 3000, 1500, 750,
    // giving level 2.
    for (int side = std::min(opened->width(), opened->height()); side > 900; side /= 2)
        ++level;

    // The histogram is what this target is for: it is asked for, unlike in
    // the render dictionaries, whose targets therefore never hold one.
    Orvo::Dictionary histogramParameters = parameters(initial);
    histogramParameters.SetValueForKey(Orvo::Keys::kHistogramActive, true);
    if (!m_histogramTarget)
        m_histogramTarget = TargetLease(agent(), Orvo::kCorrectionModeInteractive, histogramParameters,
                                        filter(), kHistogramTargetName);
    else
        m_histogramTarget.update(histogramParameters);
    // Creating the target can fail; in that case an empty dictionary is returned.
    if (!m_histogramTarget)
        return Orvo::Dictionary();
    Orvo::Agent* histogramAgent = m_histogramTarget->GetAgent();
    Orvo::ThreadGraph graph;
    Orvo::Progress progress;
    // The process is scheduled on a local graph and run to its end on the calling thread; the
    // output is then read at the same level.
    histogramAgent->ScheduleProcess(kHistogramTargetName, level, nullptr, std::string(), &graph, &progress);
    graph.Run(&progress, std::string());
    return histogramAgent->GetOutputParameters(kHistogramTargetName, level);
}

QString CProcessEngine::getExifFilePath()
{
    const OrvoImagePtr opened = picture();
    // Each picture query here and below answers an empty string when no picture is loaded.
    return opened ? opened->exifFilePath() : QString();
}

QString CProcessEngine::inputFormat()
{
    const OrvoImagePtr opened = picture();
    return opened ? opened->formatName() : QString();
}

QString CProcessEngine::inputMegapixels()
{
    const OrvoImagePtr opened = picture();
    return opened ? megapixelsString(opened->width(), opened->height()) : QString();
}

QString CProcessEngine::bodyMaker()
{
    const OrvoImagePtr opened = picture();
    return opened ? getExifMaker(opened->image()) : QString();
}

QString CProcessEngine::bodyModel()
{
    const OrvoImagePtr opened = picture();
    return opened ? getExifModel(opened->image()) : QString();
}

QString CProcessEngine::lens()
{
    const OrvoImagePtr opened = picture();
    return opened ? getExifLensDescription(opened->image()) : QString();
}

OrvoNS::Dictionary CProcessEngine::getLastTransformInParams()
{
    // The input of the last transform is taken to be the current result parameters.
    return resultParameters();
}

OrvoNS::Dictionary CProcessEngine::getLastTransformOutParams()
{
    // Output parameters of the last render, such as the automatic crop rectangle that
    // getAutoCropRect reads.
    return m_state->lastOutputParameters;
}

void CProcessEngine::removeCalibrationProfile()
{
    const std::shared_ptr<Orvo::Agent> pictureAgent = agent();
    // Without an agent or a profile, nothing changes and nothing is rendered.
    if (!pictureAgent || !pictureAgent->GetProfile())
        return;
    // A render under way keeps the profile it began with.
    pictureAgent->SetProfile(nullptr);
    // Once the profile is cleared, a low-resolution render is queued and processing is started.
    queueLowResolutionRender(false, false);
    processImage();
}
