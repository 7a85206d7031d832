/*
 * Orders a render of one view's part of the before or after picture at a scale fitting that view's
 * zoom, and sends the pixels back with the part the picture covers.
 */
#include "hiResProcessEngineTask.h"

namespace {

RenderJobOrder viewPartOrder(bool isInitial, const QRect& rect, int scale)
{
    RenderJobOrder order;
    order.source = isInitial ? RenderJobOrder::Source::Initial : RenderJobOrder::Source::Result;
    order.scale = scale;
    order.region = rect;
    order.keptTargetSide = isInitial;
    // In the screen's format: the views show it as it comes.
    order.sampleLayout = Orvo::kSampleLayoutRGB32;
    return order;
}

} // namespace

CHiResProcessEngineTask::CHiResProcessEngineTask(bool isInitial, const QRect& rect, const QString& viewId,
                                                 int zoomPercent)
    : CBaseProcessEngineTask(viewPartOrder(isInitial, rect, scaleForZoom(zoomPercent))), m_isInitial(isInitial)
{
    m_id = QString("HiResTaskId%1%2").arg(viewId).arg(isInitial ? 1 : 0);
}

int CHiResProcessEngineTask::scaleForZoom(int zoomPercent)
{
    // Divides by 100.0 so the thresholds see fractions: 24 % gives 2, 25 % and 74 % give 1, 75 %
    // and above give 0.
    const double zoom = zoomPercent / 100.0;
    if (zoom < 0.25)
        return 2;
    if (zoom < 0.75)
        return 1;
    return 0;
}

bool CHiResProcessEngineTask::cancelledWhenReplaced() const
{
    return true;
}

bool CHiResProcessEngineTask::reusesOutputBlocks() const
{
    return true;
}

int CHiResProcessEngineTask::priority()
{
    return 500;
}

bool CHiResProcessEngineTask::isStale(QSize fullSize)
{
    return fullSize != job().knownFullSize;
}

void CHiResProcessEngineTask::sendResult(PixelDataPtr pixels, QSize size)
{
    updateCachedSize(m_isInitial, size);
    const QRect& rect = job().region;
    // A null region means the whole rendered size; otherwise the region is clipped to it, so for
    // 4000x3000 and region (3800, 2800, 400, 400) the visible part is 200x200.
    const QSize visible = rect.isNull() ? size : QRect(QPoint(0, 0), size).intersected(rect).size();
    send(&CRenderResults::regionRendered, m_isInitial, pixels, rect, visible);
}
