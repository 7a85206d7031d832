// Requests that need the render tasks, the opening of files and the saving
// of results. Until those are part of the engine, each request is refused
// and says so: nothing is queued, opened, saved or turned.

#include "processEngine/processEngine.h"

#include "utilsDll/logging.h"

#include <QThreadPool>

namespace {

// Only logs. Callers get no other sign unless the request itself emits or returns a failure.
void reportNotBuilt(const char* request)
{
    LOG_ERROR("Process engine cannot serve this request yet: " << request);
}

} // namespace

void CProcessEngine::queueLowResolutionRender(bool, bool)
{
    reportNotBuilt("low-resolution preview");
}

void CProcessEngine::doProcessImage()
{
    reportNotBuilt("render start");
}

// Counts the active threads of Qt's global pool, so any work there, not just the engine's, counts
// as pending.
bool CProcessEngine::hasTasksForProcessing()
{
    return QThreadPool::globalInstance()->activeThreadCount() > 0;
}

// Queues and processes both sides, refreshes the dependent parameters, then processes once more
// only when a picture is loaded.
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
    reportNotBuilt("low-resolution preview");
}

void CProcessEngine::processLoResResultImage()
{
    reportNotBuilt("low-resolution preview");
}

void CProcessEngine::processHiResImage(bool, const QString&, const QRect&)
{
    reportNotBuilt("high-resolution view");
}

// Does nothing and logs nothing, unlike the other requests.
void CProcessEngine::enableProcessingHiResRect(bool, const QString&, bool)
{
}

void CProcessEngine::processLoupeRect(bool, const QRect&)
{
    reportNotBuilt("loupe");
}

void CProcessEngine::processResultImageForPrinting(qreal, qreal, const QString&, int)
{
    reportNotBuilt("print");
}

void CProcessEngine::createImageForSnapshot(const QString&)
{
    reportNotBuilt("snapshot image");
}

bool CProcessEngine::openFile(const QString& path)
{
    reportNotBuilt("open file");
    Q_UNUSED(path);
    // The failure is signalled as well as returned, so listeners waiting for the signal learn that
    // the open has ended.
    emit fileOpenCompleated(false);
    return false;
}

bool CProcessEngine::openImage(OrvoImagePtr)
{
    reportNotBuilt("open host picture");
    emit fileOpenCompleated(false);
    return false;
}

// A null result means no thumbnail was made.
PixelDataPtr CProcessEngine::processThumbnailImage(Orvo::Dictionary, PixelDataPtr)
{
    reportNotBuilt("thumbnail");
    return PixelDataPtr();
}

// The asynchronous save reports failure through fileSaveCompleated, while the synchronous one
// below only returns false.
void CProcessEngine::saveOpenedFile(const QString&, int, bool, bool, OrvoNS::FileFormat)
{
    reportNotBuilt("save");
    emit fileSaveCompleated(false);
}

bool CProcessEngine::saveOpenedFileSync(const QString&, int, bool, bool, OrvoNS::FileFormat)
{
    reportNotBuilt("save");
    return false;
}

PixelDataPtr CProcessEngine::processOpenedImageForPS()
{
    reportNotBuilt("host output");
    return PixelDataPtr();
}

// Rotation requests only log, so the rotation and mirror state are left as they are.
void CProcessEngine::rotateImageFromInitialState(RotationDirections::RotationDirectionsEnum)
{
    reportNotBuilt("rotation");
}

void CProcessEngine::rotateImageFromCurrentState(RotationDirections::RotationDirectionsEnum)
{
    reportNotBuilt("rotation");
}
