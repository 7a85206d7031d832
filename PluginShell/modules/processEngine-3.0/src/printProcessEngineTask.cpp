#include "printProcessEngineTask.h"

#include "engineHelpers/CEutils.h"

#include "Orvo/Target.h"
#include "utilsDll/logging.h"

CPrintProcessEngineTask::CPrintProcessEngineTask(CProcessEngine* engine, qreal width, qreal height,
                                                 const QString& sizeUnit, int resolution)
    : CBaseProcessEngineTask(engine, 0, QRect())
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

Orvo::Dictionary CPrintProcessEngineTask::prepareDictionary()
{
    Orvo::Dictionary parameters = engineParameters(false);
    parameters.AddEntriesFromDictionary(m_printParameters);
    return parameters;
}

Orvo::Target* CPrintProcessEngineTask::getTarget(const Orvo::Dictionary& effective)
{
    return addRenderTarget(Orvo::kCorrectionModeFinal, effective);
}

void CPrintProcessEngineTask::sendResult(PixelDataPtr pixels, QSize)
{
    // Without the memory for the copy, the image is null: the printer gets nothing to print.
    const QImage image = pixelDataToQImage(pixels).copy();
    pixels.reset();
    invokeEngineSignal("printImageCreated", Q_ARG(QImage, image));
}
