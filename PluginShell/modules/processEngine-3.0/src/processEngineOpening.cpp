// Opening a picture file or a host picture, and thumbnails rendered on the
// caller's thread.

#include "processEngine/processEngine.h"

#include "caf/originalImageExif.h"
#include "caf/cafModulesManager.h"
#include "engineHelpers/CEutils.h"
#include "loResProcessEngineTask.h"
#include "openingDecode.h"
#include "peTaskManager.h"
#include "wholePictureDecode.h"

#include "baseStandaloneApplication/applicationInterface.h"

#include "Orvo/Agent.h"
#include "Orvo/CameraBody.h"
#include "Orvo/Exif.h"
#include "Orvo/Image.h"
#include "Orvo/ImageIO.h"
#include "Orvo/ParameterKeys.h"
#include "Orvo/PixelData.h"
#include "Orvo/Target.h"
#include "utilsDll/fileUtilities.h"
#include "utilsDll/logging.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

constexpr int kSmallestPictureSide = 32;

bool isLightroomLaunch()
{
    const IApplicationInterface* application = qobject_cast<IApplicationInterface*>(QCoreApplication::instance());
    return application && application->getAppMode() == Lightroom;
}

bool isLargeEnough(const COrvoImageProxy& picture)
{
    return picture.width() >= kSmallestPictureSide && picture.height() >= kSmallestPictureSide;
}

bool isReducedDecode(const COrvoImageProxy& picture)
{
    return picture.width() != int(picture.image()->Width()) || picture.height() != int(picture.image()->Height());
}

void logLoadFailure(const Orvo::StatusTemplate& status)
{
    if (status.GetCode() != Orvo::kStatusNone)
        LOG_DEBUG(QString("Error: processing failed: %1").arg(QString::fromStdString(status.GetMessage())));
    else
        LOG_DEBUG("Error not known to Orvo Framework");
}

} // namespace

void CProcessEngine::beginOpening(const QString& path)
{
    m_openingDecode = std::make_unique<COpeningDecode>(path);
}

OpeningPicture CProcessEngine::openingPicture(const QString& path)
{
    const std::unique_ptr<COpeningDecode> begun = std::move(m_openingDecode);
    if (begun && begun->path() == path)
        return begun->take();
    OpeningPicture opening = OpeningPicture::open(ORVO_lmrv2::nativePath(path).toStdString());
    opening.decode();
    return opening;
}

bool CProcessEngine::openFile(const QString& path)
{
    TRACE_SCOPE;
    m_taskManager->clear();
    // Every decode of the picture reads the one file opened here, whatever becomes of its path.
    OpeningPicture opening = openingPicture(path);
    LOG_DEBUG("Trying to open image with format: " << static_cast<int>(opening.format));
    // Released with the proxy unless the picture is installed.
    const OrvoImagePtr picture =
        opening.image ? std::make_shared<COrvoImageProxy>(opening.image, true, QString()) : OrvoImagePtr();
    bool opened = false;
    if (!picture) {
        ASSERT_X(false, "picture not loaded");
        logLoadFailure(opening.status);
    } else if (!isLargeEnough(*picture)) {
        LOG_DEBUG("Trying to open a file with the size less than 32 pixels");
    } else {
        installOpenedFile(picture, path, opening.format);
        opened = true;
    }
    emit fileOpenCompleated(opened);
    // The receivers of the announcement may have closed the picture or opened
    // another: the whole decode is for the picture still installed.
    if (opened && picture == this->picture() && isReducedDecode(*picture))
        startWholePictureDecode(opening.file, opening.format);
    return opened;
}

void CProcessEngine::installOpenedFile(const OrvoImagePtr& picture, const QString& path, Orvo::FileFormat format)
{
    Orvo::Image* image = picture->image();
    picture->setPicturePath(path);
    picture->setFormatName(fileFormatName(format));
    installPicture(picture, std::make_shared<Orvo::Agent>(image));
    m_initialCameraOrientation =
        static_cast<int>(image->GetExif()->GetValue(Orvo::Exif::kMetaDataOrientationKey).AsUnsignedInt());
    applyExifOrientation(image);
    if (isLightroomLaunch()
        && (!Orvo::CameraBody::IsOriginalFromCamera(picture->getExif()) || isProcessedByOrvoSoftware(picture)))
        loadOriginalImageExif(picture, path);
    LOG_DEBUG("Image loaded. Size: " << picture->width() << ", " << picture->height());
    announcePicture(picture);
}

void CProcessEngine::startWholePictureDecode(const Orvo::PictureFile& file, Orvo::FileFormat format)
{
    const unsigned decodeNumber = ++m_wholePictureDecodeNumber;
    m_wholePictureDecode = std::make_unique<CWholePictureDecode>(
        file, format, imageLoadOptions(), this, [this, decodeNumber] { onWholePictureDecoded(decodeNumber); });
}

void CProcessEngine::onWholePictureDecoded(unsigned decodeNumber)
{
    if (!m_wholePictureDecode || decodeNumber != m_wholePictureDecodeNumber)
        return;
    Orvo::StatusTemplate status;
    Orvo::Image* whole = m_wholePictureDecode->takeImage(&status);
    // The agent takes a reference of its own; the proxy takes over this one.
    if (whole && agent()->CompleteImage(whole) && picture()->completeImage(whole)) {
        LOG_DEBUG("Whole picture loaded");
        dropWholePictureDecode();
        // What was shown from the reduced decode is made again from the whole
        // picture; a preview under way ends on the reduced pixels and is shown
        // first (for a picture just opened it is the first sight of it).
        for (bool initial : {false, true})
            m_taskManager->addProcessEngineTask(new CLoResProcessEngineTask(initial, false), false);
        processImage();
        emit wholePictureLoaded(true);
        return;
    }
    ASSERT_X(false, "whole picture not loaded");
    if (whole) {
        whole->Release();
        LOG_DEBUG("Error: the whole picture does not match its reduced decode");
    } else {
        logLoadFailure(status);
    }
    // A picture without its whole pixels could never be saved: it is closed.
    resetBeforeOpen();
    emit wholePictureLoaded(false);
}

void CProcessEngine::dropWholePictureDecode()
{
    m_wholePictureDecode.reset();
    endQueueHold();
}

bool CProcessEngine::openImage(OrvoImagePtr picture)
{
    TRACE_SCOPE;
    Orvo::Image* image = picture ? picture->image() : nullptr;
    const bool acceptable = image && isLargeEnough(*picture);
    if (acceptable) {
        // A render of the previous picture must not see its agent go.
        m_taskManager->waitForRunningTasks();
        installPicture(picture, std::make_shared<Orvo::Agent>(image));
        LOG_DEBUG("Image opened. Resolution: " << image->Width() << ", " << image->Height());
        announcePicture(picture);
    }
    emit fileOpenCompleated(acceptable);
    return acceptable;
}

void CProcessEngine::announcePicture(const OrvoImagePtr& picture)
{
    const Orvo::Image* image = picture->image();
    ASSERT_X(image->Format().GetBufferChannelCount() == 1 || image->Format().GetBufferChannelCount() == 3,
             "picture with an unexpected channel count");
    LOG_DEBUG("Pixel size: 0x" << QString::number(image->Format().Size(), 16));
    LOG_DEBUG("Pixel type: " << image->Format().Type());
    CAFModulesManager::instance()->setImage(picture);
    // What is asked of the picture before its first preview (a tool placed
    // by a script, a print) finds its size.
    calculateImageSize();
}

PixelDataPtr CProcessEngine::processThumbnailImage(Orvo::Dictionary parameters, PixelDataPtr model)
{
    Orvo::Dictionary thumbnailParameters = parametersWithoutHistogram(parameters);
    thumbnailParameters.SetValueForKey(Orvo::Keys::kKeystoningKeepOriginalSize, false);
    const QSize pictureSize = getOriginalImageSize();
    const bool modelUsable = model && model->Width() > 0 && model->Height() > 0;

    const int blurRadius = thumbnailParameters.GetValueForKey(Orvo::Keys::kVignettedBlurRadius).AsInt();
    if (blurRadius >= 1 && modelUsable) {
        const double ratio = double(std::max(pictureSize.width(), pictureSize.height()))
                             / std::max(model->Width(), model->Height());
        if (ratio > 1)
            thumbnailParameters.SetValueForKey(Orvo::Keys::kVignettedBlurRadius, static_cast<int>(blurRadius / ratio));
    }
    LOG_DEBUG("Processing thumbnail using dictionary: " << thumbnailParameters.StringRepr());

    // The scheduler runs on this thread too: it starts no render meanwhile.
    if (hasTasksForProcessing() || !modelUsable)
        return PixelDataPtr();
    const TargetLease target(agent(), Orvo::kCorrectionModeInteractive, thumbnailParameters, filter());
    if (!target)
        return PixelDataPtr();

    const int factor = std::max(pictureSize.width() / model->Width(), pictureSize.height() / model->Height());
    int scale = 0;
    while ((1 << scale) < factor)
        ++scale;

    PixelDataPtr thumbnail;
    int width = 0;
    int height = 0;
    if (target->ComputeScaledOutputSize(scale, &width, &height)) {
        thumbnail = makePixelDataPtr(
            Orvo::PixelData::Create(Orvo::kSampleTypeUInt8, Orvo::kSampleLayoutRGBInterleaved, width, height));
        if (!thumbnail || thumbnail->IsInvalid() || !target->ComputeScaledOutputImage(thumbnail.get(), scale, nullptr))
            thumbnail.reset();
    }
    return thumbnail;
}
