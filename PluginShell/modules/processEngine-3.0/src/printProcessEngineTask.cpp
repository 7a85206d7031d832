/*
 * Builds the print render: a final-mode render order with crop on, the requested output size and
 * unit, a dpi resolution and bicubic interpolation. The rendered pixels go to the results as a
 * QImage that owns its data.
 */
#include "printProcessEngineTask.h"

#include "engineHelpers/CEutils.h"

#include "Orvo/ParameterKeys.h"
#include "Orvo/Target.h"

namespace {

RenderJobOrder printOrder(qreal width, qreal height, const QString& sizeUnit, int resolution)
{
    RenderJobOrder order;
    order.correctionMode = Orvo::kCorrectionModeFinal;
    Orvo::Dictionary& keys = order.renderKeys;
    keys.SetValueForKey(Orvo::Keys::kCropActive, true);
    keys.SetValueForKey(Orvo::Keys::kOutputWidth, static_cast<double>(width));
    keys.SetValueForKey(Orvo::Keys::kOutputHeight, static_cast<double>(height));
    // The unit travels as a Latin-1 C string.
    keys.SetValueForKey(Orvo::Keys::kOutputSizeUnit, sizeUnit.toLatin1().constData());
    keys.SetValueForKey(Orvo::Keys::kOutputResolution, resolution);
    keys.SetValueForKey(Orvo::Keys::kOutputResolutionUnit, Orvo::Keys::kOutputResolutionUnitDpi);
    keys.SetValueForKey(Orvo::Keys::kOutputInterpolation, Orvo::Keys::kOutputInterpolationBicubic);
    return order;
}

} // namespace

CPrintProcessEngineTask::CPrintProcessEngineTask(qreal width, qreal height, const QString& sizeUnit, int resolution)
    : CBaseProcessEngineTask(printOrder(width, height, sizeUnit, resolution))
{
    // Every print task gets this same identifier.
    m_id = QStringLiteral("PrintTaskId");
}

bool CPrintProcessEngineTask::needsWholePicture() const
{
    // Reported through the queue's firstTaskNeedsWholePicture when this task would start next.
    return true;
}

int CPrintProcessEngineTask::priority()
{
    // The queue sorts ascending, so pending tasks of a smaller priority start before a print.
    return 350;
}

void CPrintProcessEngineTask::sendResult(PixelDataPtr pixels, QSize)
{
    // Without the memory for the copy, the image is null: the printer gets nothing to print.
    const QImage image = pixelDataToQImage(pixels).copy();
    // The copy owns its pixels, so the render's buffer can be let go before the image is sent.
    pixels.reset();
    send(&CRenderResults::printImageRendered, image);
}
