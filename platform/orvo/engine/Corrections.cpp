/*
 * Creates a new heap-allocated distortion correction for the caller.
 */
#include "Orvo/Corrections.h"

namespace Orvo {

Correction* DistortionCorrection::CreateV2()
{
    return new DistortionCorrection;
}

} // namespace Orvo
