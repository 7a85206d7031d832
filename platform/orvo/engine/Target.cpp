/*
 * A target keeps its name, correction mode, parameters, its own render state and an optional
 * filter, which it retains from construction to destruction.
 */
#include "Orvo/Target.h"

#include "Orvo/Filter.h"
#include "render/RenderState.h"

namespace Orvo {

Target::Target(Agent* agent, const std::string& name, int correctionMode, const Dictionary& parameters,
               Filter* filter)
    : m_agent(agent),
      m_name(name),
      m_correctionMode(correctionMode),
      m_parameters(parameters),
      m_filter(filter),
      m_renderState(new TargetRenderState)
{
    if (m_filter)
        m_filter->Retain();
}

Target::~Target()
{
    // The render state is freed before the filter is released.
    m_renderState.reset();
    if (m_filter)
        m_filter->Release();
}

bool Target::SetParameters(const Dictionary& parameters)
{
    // An unchanged dictionary leaves the render state alone, while any change notifies it. The
    // result is true in both cases.
    if (parameters == m_parameters)
        return true;
    m_parameters = parameters;
    m_renderState->ParametersChanged();
    return true;
}

} // namespace Orvo
