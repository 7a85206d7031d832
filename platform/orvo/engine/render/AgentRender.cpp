#include "Orvo/Agent.h"

#include "render/NotRendered.h"

namespace Orvo {

bool Agent::ScheduleProcess(const std::string&, int, const Region*, const std::string&, ThreadGraph*, Progress*)
{
    return reportRenderingNotAvailable("Agent::ScheduleProcess");
}

Dictionary Agent::GetOutputParameters(const std::string&, int)
{
    reportRenderingNotAvailable("Agent::GetOutputParameters");
    return Dictionary();
}

} // namespace Orvo
