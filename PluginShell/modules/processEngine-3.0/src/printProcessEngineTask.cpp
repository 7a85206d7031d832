#include "printProcessEngineTask.h"

#include "engineHelpers/CEutils.h"

#include "Orvo/Target.h"

CPrintProcessEngineTask::CPrintProcessEngineTask(qreal width, qreal height, const QString& sizeUnit, int resolution)
    : CBaseProcessEngineTask(0, QRect())
{
    m_id = QStringLiteral("PrintTaskId");
    m_printParameters.SetValueForKey("CropActive", true);
    m_printParameters.SetValueForKey("OutputWidth", static_cast<double>(width));
    m_printParameters.SetValueForKey("OutputHeight", static_cast<double>(height));
    m_printParameters.SetValueForKey("OutputSizeUnit", sizeUnit.toLatin1().constData());
    m_printParameters.SetValueForKey("OutputResolution", resolution);
    m_printParameters.SetValueForKey("OutputResolutionUnit", "dpi");
    m_printParameters.SetValueForKey("OutputInterpolation", "Bicubic");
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
