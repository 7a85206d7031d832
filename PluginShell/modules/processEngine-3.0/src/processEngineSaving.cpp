// The corrected picture leaves the engine: as a saved file, or as pixels for
// the host application. Showing the picture mirrored and turned.

#include "processEngine/processEngine.h"

#include "peTaskManager.h"
#include "engineState.h"
#include "rotationGeometry.h"
#include "rotationProcessEngineTask.h"
#include "saveProcessEngineTask.h"

#include "Orvo/Agent.h"
#include "Orvo/Image.h"
#include "Orvo/ParameterKeys.h"
#include "Orvo/Target.h"
#include "utilsDll/logging.h"
#include "utilsDll/operationCompletionWaiter.h"

void CProcessEngine::saveOpenedFile(const QString& path, int quality, bool tiffCompression, bool eightBit,
                                    OrvoNS::FileFormat format)
{
    if (!isPictureLoaded()) {
        // Without a picture no save can start: the caller hears so at once.
        emit fileSaveCompleated(false);
        return;
    }
    queueTask(new CSaveProcessEngineTask(path, quality, tiffCompression, eightBit, format));
    processImage();
}

bool CProcessEngine::saveOpenedFileSync(const QString& path, int quality, bool tiffCompression, bool eightBit,
                                        OrvoNS::FileFormat format)
{
    // A save that already runs announces its own end: it ends first, so that
    // the end awaited below is this save's.
    m_taskManager->waitForRunningTasks();
    if (!isPictureLoaded()) {
        emit fileSaveCompleated(false);
        return false;
    }
    // Queued before the waiter listens: a pending save that this one
    // replaces reports its failure to its own caller, not to this one.
    queueTask(new CSaveProcessEngineTask(path, quality, tiffCompression, eightBit, format));
    ORVO_lmrv2::COperationCompletionWaiterWithResult waiter(this, SIGNAL(fileSaveCompleated(bool)));
    processImage();
    waiter.startWaiting();
    return waiter.isOperationSuccess();
}

SaveFailures::SaveFailure CProcessEngine::lastSaveFailure()
{
    return m_state->lastSaveFailure;
}

PixelDataPtr CProcessEngine::processOpenedImageForPS()
{
    // As for a waited save: the end of a save that runs now is not this one's.
    m_taskManager->waitForRunningTasks();
    const OrvoImagePtr opened = picture();
    if (!opened)
        return PixelDataPtr();
    const bool eightBit = opened->image()->Format().GetSampleSize() == 8;
    // A render that fails leaves no host output, not an earlier one.
    m_state->hostOutput.reset();
    queueTask(new CSaveProcessEngineTask(eightBit));
    ORVO_lmrv2::COperationCompletionWaiterWithResult waiter(this, SIGNAL(fileSaveCompleated(bool)));
    if (processImage())
        waiter.startWaiting();
    return m_state->hostOutput;
}

void CProcessEngine::rotateImageFromInitialState(RotationDirections::RotationDirectionsEnum rotation)
{
    orientImageFromInitialState(rotation, m_currentImageMirrored);
}

void CProcessEngine::orientImageFromInitialState(int rotation, bool mirrored)
{
    if ((rotation == m_currentImageRotation && mirrored == m_currentImageMirrored) || !isPictureLoaded())
        return;
    // Renders of the previous orientation are wanted no more, and none may
    // use the targets that go now.
    m_taskManager->clear();
    removeTargets();
    {
        EngineState& state = *m_state;
        state.keystoningPoints.clear();
        for (Orvo::Dictionary* parameters : {&state.resultParameters, &state.initialParameters}) {
            parameters->SetValueForKey(Orvo::Keys::kOutputRotation, rotation);
            if (mirrored)
                parameters->SetValueForKey(Orvo::Keys::kOutputMirror, true);
            else
                parameters->RemoveValueForKey(Orvo::Keys::kOutputMirror);
        }
    }
    const int turns = normalizedQuarterTurns(rotation - m_currentImageRotation);
    m_currentImageRotation = rotation;
    m_currentImageMirrored = mirrored;

    queueTask(new CRotationProcessEngineTask());
    calculateImageSize();
    emit rotationProcessed(static_cast<RotationDirections::RotationDirectionsEnum>(turns));

    queueLowResolutionRender(false, false);
    processImage();
    queueLowResolutionRender(true, false);
    processImage();
}

void CProcessEngine::rotateImageFromCurrentState(RotationDirections::RotationDirectionsEnum turns)
{
    const int rotation = normalizedQuarterTurns(static_cast<int>(turns) + m_currentImageRotation);
    rotateImageFromInitialState(static_cast<RotationDirections::RotationDirectionsEnum>(rotation));
}
