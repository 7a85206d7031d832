#include "saveProcessEngineTask.h"

#include "processEngine/processEngine.h"

#include "Orvo/ColorSpace.h"
#include "Orvo/Exif.h"
#include "Orvo/Image.h"
#include "Orvo/ImageIO.h"
#include "Orvo/PixelData.h"
#include "Orvo/Target.h"
#include "utilsDll/logging.h"
#include "utilsDll/sharedConstants.h"

CSaveProcessEngineTask::CSaveProcessEngineTask(CProcessEngine* engine, const QString& path, int quality,
                                               bool tiffCompression, bool eightBit, Orvo::FileFormat format)
    : CBaseProcessEngineTask(engine, 0, QRect()), m_toFile(true), m_path(path), m_quality(quality),
      m_eightBit(eightBit), m_tiffCompression(tiffCompression), m_format(format)
{
    m_id = QStringLiteral("SaveTaskId");
    if (m_format == Orvo::kFileFormatUnknown)
        m_format = Orvo::GetFileFormatFromPath(m_path.toUtf8().constData());
}

CSaveProcessEngineTask::CSaveProcessEngineTask(CProcessEngine* engine, bool eightBit)
    : CBaseProcessEngineTask(engine, 0, QRect()), m_toFile(false), m_eightBit(eightBit)
{
    m_id = QStringLiteral("SaveTaskId");
}

bool CSaveProcessEngineTask::needsWholePicture() const
{
    return true;
}

int CSaveProcessEngineTask::priority()
{
    return 100;
}

Orvo::Dictionary CSaveProcessEngineTask::prepareDictionary()
{
    resultState(&m_renderedParameters, &m_renderedPoints);
    Orvo::Dictionary parameters = m_renderedParameters;
    parameters.SetValueForKey("OutputICCProfile", "AsShot");
    return parameters;
}

Orvo::Target* CSaveProcessEngineTask::getTarget(const Orvo::Dictionary& effective)
{
    return addRenderTarget(Orvo::kCorrectionModeFinal, effective);
}

int CSaveProcessEngineTask::sampleType()
{
    // A JPEG file holds 8 bits per sample, whoever asks for the save.
    if (m_eightBit || (m_toFile && m_format == Orvo::kFileFormatJPEG))
        return Orvo::kSampleTypeUInt8;
    return m_toFile ? Orvo::kSampleTypeUInt16 : Orvo::kSampleTypeUInt16Host;
}

void CSaveProcessEngineTask::sendResult(PixelDataPtr pixels, QSize)
{
    bool saved = false;
    if (m_toFile)
        saved = saveToFile(pixels);
    else
        storeHostOutput(pixels);
    pixels.reset();
    invokeEngineSignal("fileSaveCompleated", Q_ARG(bool, saved));
}

bool CSaveProcessEngineTask::saveToFile(const PixelDataPtr& pixels)
{
    Orvo::Dictionary options;
    if (m_format == Orvo::kFileFormatJPEG) {
        options.SetValueForKey(Orvo::kImageSaveOptionJPEGQuality, m_quality);
    } else {
        ASSERT_X(m_format == Orvo::kFileFormatTIFF, "saving a format other than JPEG or TIFF");
        options.SetValueForKey(Orvo::kImageSaveOptionTIFFCompression, m_tiffCompression);
    }

    const Orvo::Image* opened = picture()->image();
    Orvo::Exif* metadata = new Orvo::Exif(*opened->GetExif());
    metadata->SetValue(Orvo::Exif::kMetaDataSoftwareKey, ORVO_lmrv2::kProductName);
    metadata->SetValue(Orvo::Exif::kMetaDataOrientationKey, 0);

    // The rendered block is saved where it lies: a copy would double the memory of the save.
    Orvo::Image* image = Orvo::CreateImageViewingPixelData(pixels.get());
    bool saved = false;
    if (image) {
        if (Orvo::ColorSpace* profile = opened->GetExif()->GetICCProfileCopy()) {
            image->SetColorSpace(profile);
            profile->Release();
        }
        image->SetExif(metadata);
        Orvo::StatusTemplate status;
        saved = image->Save(m_path.toUtf8().constData(), m_format, options, &status);
        image->Release();
    }
    metadata->Release();
    if (saved)
        markResultSaved(m_renderedParameters, m_renderedPoints);
    return saved;
}

void CSaveProcessEngineTask::afterRun()
{
    invokeEngineSignal("fileSaveCompleated", Q_ARG(bool, false));
}

void CSaveProcessEngineTask::dropped()
{
    emit engine()->fileSaveCompleated(false);
}
