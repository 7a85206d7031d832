// What the automation module tells the host about itself: a hidden,
// persistent module that takes the host's messages, with a terminology of
// its own.

#include "imageHostApi/pluginResources.h"
#include "photoshopPluginCommon/pluginTerminology.h"
#include "photoshopPluginCommon/replayVocabulary.h"

namespace {

const imageHost::Terminology kAutomationTerminology = PluginTerminology::forEvent(ReplayVocabulary::kAutomationClass);

} // namespace

extern "C" __attribute__((visibility("default"))) const imageHost::PluginProperties imageHostPluginProperties{
    16000,
    imageHost::kAutomationKind,
    ReplayVocabulary::kPluginMenuName,
    "**Hidden**",
    1,
    0,
    "AutoPluginMain",
    "in (PSHOP_ImageMode, RGBMode, RGB48Mode) && in (PSHOP_ImageDepth, 8, 16)",
    {0x50, 0x00},
    0,
    {0, 0},
    true,
    true,
    {0, ReplayVocabulary::kAutomationClass, ReplayVocabulary::kAutomationClass, 16000,
     ReplayVocabulary::kAutomationEventId},
    &kAutomationTerminology,
};
