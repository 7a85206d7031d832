/*
 * Orders a full-size render of a rectangle of one side for the loupe and sends the pixels back
 * with that rectangle.
 */
#include "loupeProcessEngineTask.h"

namespace {

RenderJobOrder loupeOrder(bool isInitial, const QRect& rect)
{
    RenderJobOrder order;
    order.source = isInitial ? RenderJobOrder::Source::Initial : RenderJobOrder::Source::Result;
    order.region = rect;
    return order;
}

} // namespace

CLoupeProcessEngineTask::CLoupeProcessEngineTask(bool isInitial, const QRect& rect)
    : CBaseProcessEngineTask(loupeOrder(isInitial, rect)), m_isInitial(isInitial)
{
    m_notifyEngine = false;
    // One fixed id for both sides, unlike the preview and view tasks.
    m_id = QStringLiteral("LoupeTaskId");
}

bool CLoupeProcessEngineTask::cancelledWhenReplaced() const
{
    return true;
}

bool CLoupeProcessEngineTask::needsWholePicture() const
{
    return true;
}

int CLoupeProcessEngineTask::priority()
{
    return 600;
}

void CLoupeProcessEngineTask::sendResult(PixelDataPtr pixels, QSize)
{
    // The rendered size goes unused, and no cached size is updated here.
    send(&CRenderResults::loupeRendered, m_isInitial, pixels, job().region);
}
