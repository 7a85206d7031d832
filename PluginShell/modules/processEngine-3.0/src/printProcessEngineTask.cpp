#include "printProcessEngineTask.h"

#include "engineHelpers/CEutils.h"

#include "Orvo/ParameterKeys.h"
#include "Orvo/Target.h"

CPrintProcessEngineTask::CPrintProcessEngineTask(qreal width, qreal height, const QString& sizeUnit, int resolution)
    : CBaseProcessEngineTask(0, QRect())
{
    m_id = QStringLiteral("PrintTaskId");
    m_printParameters.SetValueForKey(Orvo::Keys::kCropActive, true);
    m_printParameters.SetValueForKey(Orvo::Keys::kOutputWidth, static_cast<double>(width));
    m_printParameters.SetValueForKey(Orvo::Keys::kOutputHeight, static_cast<double>(height));
    m_printParameters.SetValueForKey(Orvo::Keys::kOutputSizeUnit, sizeUnit.toLatin1().constData());
    m_printParameters.SetValueForKey(Orvo::Keys::kOutputResolution, resolution);
    m_printParameters.SetValueForKey(Orvo::Keys::kOutputResolutionUnit, Orvo::Keys::kOutputResolutionUnitDpi);
    m_printParameters.SetValueForKey(Orvo::Keys::kOutputInterpolation, Orvo::Keys::kOutputInterpolationBicubic);
}

bool CPrintProcessEngineTask::needsWholePicture() const
{
    return true;
}

int CPrintProcessEngineTask::priority()
{
    return 350;
}

Orvo::Dictionary CPrintProcessEngineTask::jobParameters(const RenderSession::State& state)
{
    return state.resultParameters;
}

Orvo::Dictionary CPrintProcessEngineTask::renderParameters(const Orvo::Dictionary& stored) const
{
    Orvo::Dictionary parameters = stored;
    parameters.AddEntriesFromDictionary(m_printParameters);
    return parameters;
}

int CPrintProcessEngineTask::correctionMode() const
{
    return Orvo::kCorrectionModeFinal;
}

void CPrintProcessEngineTask::sendResult(PixelDataPtr pixels, QSize)
{
    // Without the memory for the copy, the image is null: the printer gets nothing to print.
    const QImage image = pixelDataToQImage(pixels).copy();
    pixels.reset();
    send(&CRenderResults::printImageRendered, image);
}
