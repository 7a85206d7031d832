// What the filter module tells the host about itself: a filter named
// "Orvo Lumaro 2..." under "Orvo Labs", for RGB documents of 8 and 16 bits,
// whose event is recorded under the filter's terminology.

#include "imageHostApi/pluginResources.h"
#include "photoshopPluginCommon/replayVocabulary.h"

namespace {

using imageHost::fourCharCode;

const imageHost::TerminologyParameter kFilterParameters[] = {
    {"Parameters", fourCharCode("0001"), fourCharCode("TEXT"), "filter entire params", 0},
};

const imageHost::Terminology kFilterTerminology{
    1, 0, 0, 0,
    "Orvo Labs", "", ReplayVocabulary::kFilterClass, 1, 1,
    "Orvo Lumaro 2", "Orvo Lumaro 2", ReplayVocabulary::kFilterClass, ReplayVocabulary::kFilterClass,
    fourCharCode("null"), "", 0,
    fourCharCode("#ImR"), "", 0x00B0,
    kFilterParameters, 1,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const imageHost::PluginProperties imageHostPluginProperties{
    16000,
    imageHost::kFilterKind,
    ReplayVocabulary::kPluginMenuName,
    "Orvo Labs",
    4,
    0,
    "PluginMain",
    "in (PSHOP_ImageMode, RGBMode, RGB48Mode) && in (PSHOP_ImageDepth, 8, 16)",
    {0x50, 0x00},
    0x80,
    {30000, 30000},
    false,
    false,
    {0, ReplayVocabulary::kFilterClass, ReplayVocabulary::kFilterClass, 16000, ReplayVocabulary::kFilterEventId},
    &kFilterTerminology,
};
