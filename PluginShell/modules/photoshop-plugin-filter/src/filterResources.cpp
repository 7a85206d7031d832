// What the filter module tells the host about itself: a filter named
// "Orvo Lumaro 2..." under "Orvo Labs", for RGB documents of 8 and 16 bits,
// whose event is recorded under the filter's terminology.

#include "imageHostApi/pluginResources.h"
#include "photoshopPluginCommon/pluginTerminology.h"
#include "photoshopPluginCommon/replayVocabulary.h"

namespace {

const imageHost::Terminology kFilterTerminology = PluginTerminology::forEvent(ReplayVocabulary::kFilterClass);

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
