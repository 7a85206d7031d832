/*
 * Orders a whole-picture preview of one side and, when it returns, stores its size, shows it
 * unless it repeats the preview already shown, and for the after picture updates the transform's
 * output parameters.
 */
#include "loResProcessEngineTask.h"

#include <cstring>

namespace {

bool sameShownPixels(const PixelDataPtr& rendered, const PixelDataPtr& shown)
{
    if (!shown || rendered->Width() != shown->Width() || rendered->Height() != shown->Height()
        || rendered->SampleType() != shown->SampleType() || rendered->SampleLayout() != shown->SampleLayout())
        return false;
    // Only width times bytes per pixel is compared, so padding at a row's end never counts: 800
    // pixels of 4 bytes compare 3200 bytes a row.
    const std::size_t rowBytes = std::size_t(rendered->Width()) * rendered->BytesPerPixel();
    for (int y = 0; y < rendered->Height(); ++y) {
        if (std::memcmp(rendered->Row(y), shown->Row(y), rowBytes) != 0)
            return false;
    }
    return true;
}

RenderJobOrder previewOrder(bool isInitial, CLoResProcessEngineTask::Reason reason)
{
    RenderJobOrder order;
    // Only a preview asked for by a change is compared with the one shown.
    order.comparedWithShownPreview = reason == CLoResProcessEngineTask::OfAChange;
    order.source = isInitial ? RenderJobOrder::Source::Initial : RenderJobOrder::Source::Result;
    order.scaleRule = RenderJobOrder::Scale::Preview;
    order.keptTargetSide = isInitial;
    // In the screen's format: the views show it as it comes.
    order.sampleLayout = Orvo::kSampleLayoutRGB32;
    return order;
}

} // namespace

CLoResProcessEngineTask::CLoResProcessEngineTask(bool isInitial, bool urgent, Reason reason)
    : CBaseProcessEngineTask(previewOrder(isInitial, reason)), m_isInitial(isInitial), m_urgent(urgent)
{
    m_emitError = true;
    m_id = QString("LoResTaskId%1").arg(side());
}

bool CLoResProcessEngineTask::reusesOutputBlocks() const
{
    return true;
}

int CLoResProcessEngineTask::priority()
{
    // The side adds one, so the four cases differ: urgent gives 400 for after and 401 for before,
    // otherwise 600 and 601.
    return (m_urgent ? 400 : 600) + side();
}

void CLoResProcessEngineTask::sendResult(PixelDataPtr pixels, QSize size)
{
    updateCachedSize(m_isInitial, size);
    // The preview of a change that alters nothing on the picture, the same
    // pixels as the one shown, is not shown again.
    if (!sameShownPixels(pixels, job().shownPreview))
        send(&CRenderResults::previewRendered, m_isInitial, pixels, size);
    if (!m_isInitial)
        updateTransformOutParams();
}
