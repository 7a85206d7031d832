#include "hiResProcessEngineTask.h"

namespace {

RenderJobSpec viewPartSpec(bool isInitial, const QRect& rect, int scale)
{
    RenderJobSpec spec;
    spec.source = isInitial ? RenderJobSpec::Source::Initial : RenderJobSpec::Source::Result;
    spec.scale = scale;
    spec.region = rect;
    spec.keptTargetSide = isInitial;
    // In the screen's format: the views show it as it comes.
    spec.sampleLayout = Orvo::kSampleLayoutRGB32;
    return spec;
}

} // namespace

CHiResProcessEngineTask::CHiResProcessEngineTask(bool isInitial, const QRect& rect, const QString& viewId,
                                                 int zoomPercent)
    : CBaseProcessEngineTask(viewPartSpec(isInitial, rect, scaleForZoom(zoomPercent))), m_isInitial(isInitial)
{
    m_id = QString("HiResTaskId%1%2").arg(viewId).arg(isInitial ? 1 : 0);
}

int CHiResProcessEngineTask::scaleForZoom(int zoomPercent)
{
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
    const QSize visible = rect.isNull() ? size : QRect(QPoint(0, 0), size).intersected(rect).size();
    send(&CRenderResults::regionRendered, m_isInitial, pixels, rect, visible);
}
