#include "loResProcessEngineTask.h"

namespace {

RenderJobSpec previewSpec(bool isInitial)
{
    RenderJobSpec spec;
    spec.source = isInitial ? RenderJobSpec::Source::Initial : RenderJobSpec::Source::Result;
    spec.scaleRule = RenderJobSpec::Scale::Preview;
    spec.keptTargetSide = isInitial;
    return spec;
}

} // namespace

CLoResProcessEngineTask::CLoResProcessEngineTask(bool isInitial, bool urgent)
    : CBaseProcessEngineTask(previewSpec(isInitial)), m_isInitial(isInitial), m_urgent(urgent)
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
    return (m_urgent ? 400 : 600) + side();
}

void CLoResProcessEngineTask::sendResult(PixelDataPtr pixels, QSize size)
{
    updateCachedSize(m_isInitial, size);
    send(&CRenderResults::previewRendered, m_isInitial, pixels, size);
    if (!m_isInitial)
        updateTransformOutParams();
}
