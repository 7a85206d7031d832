#include "loupeProcessEngineTask.h"

namespace {

RenderJobSpec loupeSpec(bool isInitial, const QRect& rect)
{
    RenderJobSpec spec;
    spec.source = isInitial ? RenderJobSpec::Source::Initial : RenderJobSpec::Source::Result;
    spec.region = rect;
    return spec;
}

} // namespace

CLoupeProcessEngineTask::CLoupeProcessEngineTask(bool isInitial, const QRect& rect)
    : CBaseProcessEngineTask(loupeSpec(isInitial, rect)), m_isInitial(isInitial)
{
    m_notifyEngine = false;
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
    send(&CRenderResults::loupeRendered, m_isInitial, pixels, job().region);
}
