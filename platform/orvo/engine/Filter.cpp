/*
 * Each filter owns a fresh render state, made with it and freed with it.
 */
#include "Orvo/Filter.h"

#include "render/RenderState.h"

namespace Orvo {

Filter::Filter() : m_state(new FilterState) {}

Filter::~Filter() = default;

} // namespace Orvo
