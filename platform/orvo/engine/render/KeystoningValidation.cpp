#include "Orvo/Corrections.h"

#include "render/NotRendered.h"

namespace Orvo {

bool Keystoning::IsPointsConfigurationValid(int, const std::vector<double>&)
{
    return reportRenderingNotAvailable("Keystoning::IsPointsConfigurationValid");
}

} // namespace Orvo
