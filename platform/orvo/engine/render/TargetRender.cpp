#include "Orvo/Target.h"

#include "render/NotRendered.h"

namespace Orvo {

bool Target::ComputeScaledOutputSize(int, int*, int*)
{
    return reportRenderingNotAvailable("Target::ComputeScaledOutputSize");
}

bool Target::ComputeScaledOutputImage(PixelData*, int, Progress*)
{
    return reportRenderingNotAvailable("Target::ComputeScaledOutputImage");
}

bool Target::ComputeScaledOutputSubImageBitShiftApprox(PixelData*, int, int, int, int, int, Progress*)
{
    return reportRenderingNotAvailable("Target::ComputeScaledOutputSubImageBitShiftApprox");
}

bool Target::ProjectPointCoordinates(int, const std::string&, const std::string&, float, float, float*, float*)
{
    return reportRenderingNotAvailable("Target::ProjectPointCoordinates");
}

Dictionary Target::GetOutputParams(int, bool)
{
    reportRenderingNotAvailable("Target::GetOutputParams");
    return Dictionary();
}

bool Target::CollectPreparedParameters(int, Dictionary*)
{
    return reportRenderingNotAvailable("Target::CollectPreparedParameters");
}

} // namespace Orvo
