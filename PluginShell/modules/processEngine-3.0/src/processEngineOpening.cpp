// Opening a picture file or a host picture, and thumbnails rendered on the
// caller's thread.

#include "processEngine/processEngine.h"

#include "caf/originalImageExif.h"
#include "caf/cafModulesManager.h"
#include "engineHelpers/CEutils.h"
#include "peTaskManager.h"
#include "renderLock.h"
#include "threadChecking.h"

#include "baseStandaloneApplication/applicationInterface.h"

#include "Orvo/Agent.h"
#include "Orvo/CameraBody.h"
#include "Orvo/Exif.h"
#include "Orvo/Image.h"
#include "Orvo/ImageIO.h"
#include "Orvo/PixelData.h"
#include "Orvo/Target.h"
#include "utilsDll/logging.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

constexpr unsigned int kSmallestPictureSide = 32;

bool isLightroomLaunch()
{
    const IApplicationInterface* application = qobject_cast<IApplicationInterface*>(QCoreApplication::instance());
    return application && application->getAppMode() == Lightroom;
}

} // namespace

bool CProcessEngine::openFile(const QString& path)
{
    TRACE_SCOPE;
    m_taskManager->clear();
    const std::string filePath = path.toUtf8().constData();
    const Orvo::FileFormat format = Orvo::GetFileFormat(filePath);
    LOG_DEBUG("Trying to open image with format: " << static_cast<int>(format));

    Orvo::StatusTemplate status;
    Orvo::Image* image = Orvo::LoadFullImage(filePath, format, imageLoadOptions(), &status);
    bool opened = false;
    if (!image) {
        ASSERT_X(false, "picture not loaded");
        if (status.GetCode() != Orvo::kStatusNone)
            LOG_DEBUG(QString("Error: processing failed: %1").arg(QString::fromStdString(status.GetMessage())));
        else
            LOG_DEBUG("Error not known to Orvo Framework");
    } else if (image->Width() < kSmallestPictureSide || image->Height() < kSmallestPictureSide) {
        image->Release();
        LOG_DEBUG("Trying to open a file with the size less than 32 pixels");
    } else {
        const OrvoImagePtr picture = std::make_shared<COrvoImageProxy>(image, true, QString());
        picture->setPicturePath(path);
        picture->setFormatName(fileFormatName(format));
        installPicture(picture, std::make_shared<Orvo::Agent>(image));
        ASSERT_X(image->Format().GetBufferChannelCount() == 1 || image->Format().GetBufferChannelCount() == 3,
                 "picture with an unexpected channel count");
        m_initialCameraOrientation =
            static_cast<int>(image->GetExif()->GetValue(Orvo::Exif::kMetaDataOrientationKey).AsUnsignedInt());
        applyExifOrientation(image);
        if (isLightroomLaunch()
            && (!Orvo::CameraBody::IsOriginalFromCamera(picture->getExif()) || isProcessedByOrvoSoftware(picture)))
            loadOriginalImageExif(picture, path);
        CAFModulesManager::instance()->setImage(picture);
        LOG_DEBUG("Image loaded. Size: " << image->Width() << ", " << image->Height());
        logPictureFormat(image);
        opened = true;
    }
    emit fileOpenCompleated(opened);
    return opened;
}

bool CProcessEngine::openImage(OrvoImagePtr picture)
{
    TRACE_SCOPE;
    Orvo::Image* image = picture ? picture->image() : nullptr;
    const bool acceptable =
        image && image->Width() >= kSmallestPictureSide && image->Height() >= kSmallestPictureSide;
    if (acceptable) {
        // A render of the previous picture must not see its agent go.
        m_taskManager->waitForRunningTasks();
        installPicture(picture, std::make_shared<Orvo::Agent>(image));
        CAFModulesManager::instance()->setImage(picture);
        LOG_DEBUG("Image opened. Resolution: " << image->Width() << ", " << image->Height());
        logPictureFormat(image);
        ASSERT_X(image->Format().GetBufferChannelCount() == 1 || image->Format().GetBufferChannelCount() == 3,
                 "picture with an unexpected channel count");
    }
    emit fileOpenCompleated(acceptable);
    return acceptable;
}

void CProcessEngine::logPictureFormat(Orvo::Image* image)
{
    LOG_DEBUG("Pixel size: 0x" << QString::number(image->Format().Size(), 16));
    LOG_DEBUG("Pixel type: " << image->Format().Type());
}

PixelDataPtr CProcessEngine::processThumbnailImage(Orvo::Dictionary parameters, PixelDataPtr model)
{
    Orvo::Dictionary thumbnailParameters = parametersWithoutHistogram(parameters);
    thumbnailParameters.SetValueForKey("KeystoningKeepOriginalSize", false);
    const QSize pictureSize = getOriginalImageSize();
    const bool modelUsable = model && model->Width() > 0 && model->Height() > 0;

    const int blurRadius = thumbnailParameters.GetValueForKey("VignettedBlurRadius").AsInt();
    if (blurRadius >= 1 && modelUsable) {
        const double ratio = double(std::max(pictureSize.width(), pictureSize.height()))
                             / std::max(model->Width(), model->Height());
        if (ratio > 1)
            thumbnailParameters.SetValueForKey("VignettedBlurRadius", static_cast<int>(blurRadius / ratio));
    }
    LOG_DEBUG("Processing thumbnail using dictionary: " << thumbnailParameters.StringRepr());

    CCheckedMutexLocker schedulerLock(&m_schedulerMutex);
    if (hasTasksForProcessing() || !m_agent || !modelUsable)
        return PixelDataPtr();
    CRenderLock renderLock(m_renderMutex, m_renderLockHolder);
    Orvo::Target* target = m_agent->AddTarget(Orvo::kCorrectionModeInteractive, thumbnailParameters, m_filter);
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
    m_agent->RemoveTarget(target->Name());
    return thumbnail;
}
