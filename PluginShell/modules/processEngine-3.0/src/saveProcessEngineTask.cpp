#include "saveProcessEngineTask.h"

#include "Orvo/Exif.h"
#include "Orvo/Image.h"
#include "Orvo/ImageIO.h"
#include "Orvo/OutputSave.h"
#include "Orvo/ParameterKeys.h"
#include "Orvo/PixelData.h"
#include "Orvo/Target.h"
#include "utilsDll/fileUtilities.h"
#include "utilsDll/logging.h"
#include "utilsDll/sharedConstants.h"

namespace {

Orvo::FileFormat formatOfSave(const QString& path, Orvo::FileFormat format)
{
    if (format != Orvo::kFileFormatUnknown)
        return format;
    return Orvo::GetFileFormatFromPath(ORVO_lmrv2::nativePath(path).toStdString());
}

// The whole after picture at full size, in the picture's own colours.
RenderJobOrder saveOrder(int sampleType)
{
    RenderJobOrder order;
    order.renderKeys.SetValueForKey(Orvo::Keys::kOutputICCProfile, Orvo::Keys::kOutputICCProfileAsShot);
    order.correctionMode = Orvo::kCorrectionModeFinal;
    order.sampleType = sampleType;
    return order;
}

// A JPEG file holds 8 bits per sample, whoever asks for the save.
int fileSampleType(bool eightBit, Orvo::FileFormat format)
{
    return eightBit || format == Orvo::kFileFormatJPEG ? Orvo::kSampleTypeUInt8 : Orvo::kSampleTypeUInt16;
}

int hostSampleType(bool eightBit)
{
    return eightBit ? Orvo::kSampleTypeUInt8 : Orvo::kSampleTypeUInt16Host;
}

} // namespace

CSaveProcessEngineTask::CSaveProcessEngineTask(const QString& path, int quality, bool tiffCompression, bool eightBit,
                                               Orvo::FileFormat format)
    : CBaseProcessEngineTask(saveOrder(fileSampleType(eightBit, formatOfSave(path, format)))), m_toFile(true),
      m_path(path), m_quality(quality), m_tiffCompression(tiffCompression), m_format(formatOfSave(path, format))
{
    m_id = QStringLiteral("SaveTaskId");
}

CSaveProcessEngineTask::CSaveProcessEngineTask(bool eightBit)
    : CBaseProcessEngineTask(saveOrder(hostSampleType(eightBit))), m_toFile(false)
{
    m_id = QStringLiteral("SaveTaskId");
}

bool CSaveProcessEngineTask::needsWholePicture() const
{
    return true;
}

bool CSaveProcessEngineTask::outputsThePicture() const
{
    return true;
}

int CSaveProcessEngineTask::priority()
{
    return 100;
}

bool CSaveProcessEngineTask::renderAndSend()
{
    if (!m_toFile)
        return CBaseProcessEngineTask::renderAndSend();
    bool saved = false;
    Orvo::StatusTemplate status;
    withTarget([&](Orvo::Target* target) {
        LOG_DEBUG("Saving image using dictionary: " << job().parameters.StringRepr());
        saved = saveToFile(target, &status);
    });
    const int code = status.GetCode();
    // A render that gave no picture goes the way of every failed render; a picture that could
    // not be written is a result: the save says so.
    if (!saved && (code == Orvo::kStatusNone || code == Orvo::kStatusRenderFailed || code == Orvo::kStatusCancelled ||
                   code == Orvo::kStatusOutOfMemory))
        return false;
    send(&CRenderResults::saveEnded, fileOutcome(saved, saveFailureOf(saved, code)));
    return true;
}

SaveOutcome CSaveProcessEngineTask::fileOutcome(bool saved, SaveFailures::SaveFailure failure) const
{
    SaveOutcome outcome;
    outcome.saved = saved;
    outcome.failure = failure;
    if (saved) {
        // The state the render was made of is what the file holds.
        outcome.parameters = job().storedParameters;
        outcome.keystoningPoints = job().keystoningPoints;
    }
    return outcome;
}

void CSaveProcessEngineTask::sendResult(PixelDataPtr pixels, QSize)
{
    SaveOutcome outcome;
    outcome.toFile = false;
    outcome.hostOutput = std::move(pixels);
    send(&CRenderResults::saveEnded, outcome);
}

SaveFailures::SaveFailure CSaveProcessEngineTask::saveFailureOf(bool saved, int statusCode) const
{
    if (saved)
        return SaveFailures::None;
    if (statusCode == Orvo::kStatusImageTooLarge && m_format == Orvo::kFileFormatJPEG)
        return SaveFailures::PictureTooLargeForJpeg;
    if (statusCode == Orvo::kStatusProfileTooLarge)
        return SaveFailures::ProfileTooLargeForJpeg;
    return SaveFailures::NotWritten;
}

Orvo::Dictionary CSaveProcessEngineTask::saveOptions() const
{
    Orvo::Dictionary options;
    if (m_format == Orvo::kFileFormatJPEG) {
        options.SetValueForKey(Orvo::kImageSaveOptionJPEGQuality, m_quality);
    } else {
        ASSERT_X(m_format == Orvo::kFileFormatTIFF, "saving a format other than JPEG or TIFF");
        options.SetValueForKey(Orvo::kImageSaveOptionTIFFCompression, m_tiffCompression);
    }
    return options;
}

bool CSaveProcessEngineTask::saveToFile(Orvo::Target* target, Orvo::StatusTemplate* status)
{
    const Orvo::Image* opened = job().picture->image();
    Orvo::Exif* metadata = new Orvo::Exif(*opened->GetExif());
    metadata->SetValue(Orvo::Exif::kMetaDataSoftwareKey, ORVO_lmrv2::kProductName);
    metadata->SetValue(Orvo::Exif::kMetaDataOrientationKey, 0);
    // The rows go to the encoder as they are rendered: the output is never held whole. The
    // picture's profile goes with the copy of its metadata; a second copy of it as a colour
    // space would only cost memory, tens of megabytes for some profiles.
    const bool saved =
        Orvo::SaveTargetOutput(*target, job().sampleType, *metadata, nullptr, ORVO_lmrv2::nativePath(m_path).toStdString(),
                               m_format, saveOptions(), status, progress());
    metadata->Release();
    return saved;
}

void CSaveProcessEngineTask::afterRun()
{
    SaveOutcome outcome;
    outcome.toFile = m_toFile;
    if (m_toFile)
        outcome.failure = SaveFailures::NotWritten;
    send(&CRenderResults::saveEnded, outcome);
}

void CSaveProcessEngineTask::dropped()
{
    emit droppedUnrun();
}
