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

CSaveProcessEngineTask::CSaveProcessEngineTask(const QString& path, int quality, bool tiffCompression, bool eightBit,
                                               Orvo::FileFormat format)
    : CBaseProcessEngineTask(0, QRect()), m_toFile(true), m_path(path), m_quality(quality), m_eightBit(eightBit),
      m_tiffCompression(tiffCompression), m_format(format)
{
    m_id = QStringLiteral("SaveTaskId");
    if (m_format == Orvo::kFileFormatUnknown)
        m_format = Orvo::GetFileFormatFromPath(ORVO_lmrv2::nativePath(m_path).toStdString());
}

CSaveProcessEngineTask::CSaveProcessEngineTask(bool eightBit)
    : CBaseProcessEngineTask(0, QRect()), m_toFile(false), m_eightBit(eightBit)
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

Orvo::Dictionary CSaveProcessEngineTask::jobParameters(const RenderSession::State& state)
{
    return state.resultParameters;
}

Orvo::Dictionary CSaveProcessEngineTask::renderParameters(const Orvo::Dictionary& stored) const
{
    Orvo::Dictionary parameters = stored;
    parameters.SetValueForKey(Orvo::Keys::kOutputICCProfile, Orvo::Keys::kOutputICCProfileAsShot);
    return parameters;
}

int CSaveProcessEngineTask::correctionMode() const
{
    return Orvo::kCorrectionModeFinal;
}

int CSaveProcessEngineTask::sampleType()
{
    // A JPEG file holds 8 bits per sample, whoever asks for the save.
    if (m_eightBit || (m_toFile && m_format == Orvo::kFileFormatJPEG))
        return Orvo::kSampleTypeUInt8;
    return m_toFile ? Orvo::kSampleTypeUInt16 : Orvo::kSampleTypeUInt16Host;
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
    session().lock()->lastSaveFailure = saveFailureOf(saved, code);
    // A render that gave no picture goes the way of every failed render; a picture that could
    // not be written is a result: the save says so.
    if (!saved && (code == Orvo::kStatusNone || code == Orvo::kStatusRenderFailed || code == Orvo::kStatusCancelled ||
                   code == Orvo::kStatusOutOfMemory))
        return false;
    send(&CRenderResults::saveEnded, saved);
    return true;
}

void CSaveProcessEngineTask::sendResult(PixelDataPtr pixels, QSize)
{
    session().lock()->hostOutput = pixels;
    pixels.reset();
    send(&CRenderResults::saveEnded, false);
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
        Orvo::SaveTargetOutput(*target, sampleType(), *metadata, nullptr, ORVO_lmrv2::nativePath(m_path).toStdString(),
                               m_format, saveOptions(), status, progress());
    metadata->Release();
    if (saved) {
        // The state the render was made of is what the file holds.
        RenderSession::Locked state = session().lock();
        state->savedParameters = job().storedParameters;
        state->savedKeystoningPoints = job().keystoningPoints;
    }
    return saved;
}

void CSaveProcessEngineTask::afterRun()
{
    if (m_toFile)
        session().lock()->lastSaveFailure = SaveFailures::NotWritten;
    send(&CRenderResults::saveEnded, false);
}

void CSaveProcessEngineTask::dropped()
{
    emit droppedUnrun();
}
