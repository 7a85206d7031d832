#pragma once

#include "Orvo/Dictionary.h"

// Parameters that belong to the volume and the distortion corrections: a
// flag list of (key, flags) pairs. Points are projected through these two
// corrections alone, and mappings can leave them out.
enum ParameterFlag
{
    kVolumeParameter = 1,
    kDistortionParameter = 2
};

// A copy without every listed key whose flags are all contained in `flags`.
Orvo::Dictionary filterParametersByFlags(Orvo::Dictionary dictionary, int flags);
// A new dictionary with the listed keys whose flags share a bit with `flags`,
// copied when the source holds them.
Orvo::Dictionary selectParametersByFlags(const Orvo::Dictionary& dictionary, int flags);
