/*
 * Tags ten parameter keys with volume and distortion flags and builds dictionaries by them: one
 * function strips the tagged keys, the other copies only those. Both walk the same table after
 * checking the requested flags.
 */
#include "parameterFlags.h"

#include "engineHelpers/CEutils.h"

#include "Orvo/ParameterKeys.h"
#include "utilsDll/logging.h"

namespace {

struct FlaggedParameter
{
    const char* key;
    int flags;
};

// Two keys carry both flags. A filter removes them only when both flags are asked for, but a
// selection copies them with either flag.
const FlaggedParameter kFlaggedParameters[] = {
    {Orvo::Keys::kDistortionIntensity, kDistortionParameter},
    {Orvo::Keys::kDistortionType, kDistortionParameter},
    {Orvo::Keys::kDistortionActive, kDistortionParameter},
    {Orvo::Keys::kDistortionAnamorphosisKeepEntireImage, kVolumeParameter | kDistortionParameter},
    {Orvo::Keys::kDistortionKeepRatio, kVolumeParameter | kDistortionParameter},
    {Orvo::Keys::kAnamorphosisRadial, kVolumeParameter},
    {Orvo::Keys::kAnamorphosisVertical, kVolumeParameter},
    {Orvo::Keys::kAnamorphosisHorizontal, kVolumeParameter},
    {Orvo::Keys::kAnamorphosisType, kVolumeParameter},
    {Orvo::Keys::kAnamorphosisActive, kVolumeParameter},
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
        // With kVolumeParameter alone, the five anamorphosis keys go while the two double-flagged
        // keys stay; flags 0 removes nothing.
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
        // With kDistortionParameter, five keys are copied: the three distortion keys and the two
        // double-flagged ones. Flags 0 gives an empty dictionary.
        if ((parameter.flags & flags) != 0)
            copyValueIfPresent(selected, dictionary, parameter.key);
    }
    return selected;
}
