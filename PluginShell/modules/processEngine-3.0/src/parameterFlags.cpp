#include "parameterFlags.h"

#include "engineHelpers/CEutils.h"
#include "utilsDll/logging.h"

namespace {

struct FlaggedParameter
{
    const char* key;
    int flags;
};

const FlaggedParameter kFlaggedParameters[] = {
    {"DistortionIntensity", kDistortionParameter},
    {"DistortionType", kDistortionParameter},
    {"DistortionActive", kDistortionParameter},
    {"DistortionAnamorphosisKeepEntireImage", kVolumeParameter | kDistortionParameter},
    {"DistortionKeepRatio", kVolumeParameter | kDistortionParameter},
    {"AnamorphosisRadial", kVolumeParameter},
    {"AnamorphosisVertical", kVolumeParameter},
    {"AnamorphosisHorizontal", kVolumeParameter},
    {"AnamorphosisType", kVolumeParameter},
    {"AnamorphosisActive", kVolumeParameter},
};

void checkFlags(int flags)
{
    ASSERT_X((flags & (4 | 8 | 16)) == 0, "unknown parameter flags");
}

} // namespace

Orvo::Dictionary filterParametersByFlags(Orvo::Dictionary dictionary, int flags)
{
    checkFlags(flags);
    for (const FlaggedParameter& parameter : kFlaggedParameters) {
        if ((parameter.flags & flags) == parameter.flags)
            dictionary.RemoveValueForKey(parameter.key);
    }
    return dictionary;
}

Orvo::Dictionary selectParametersByFlags(const Orvo::Dictionary& dictionary, int flags)
{
    checkFlags(flags);
    Orvo::Dictionary selected;
    for (const FlaggedParameter& parameter : kFlaggedParameters) {
        if ((parameter.flags & flags) != 0)
            copyValueIfPresent(selected, dictionary, parameter.key);
    }
    return selected;
}
