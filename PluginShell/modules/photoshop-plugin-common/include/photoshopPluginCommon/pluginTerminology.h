#pragma once

// The terminology both plug-ins carry: one suite "Orvo Labs" with one event
// "Orvo Lumaro 2" on an image, under the plug-in's own class and event code.

#include "imageHostApi/pluginResources.h"

namespace PluginTerminology {

inline constexpr imageHost::TerminologyParameter kParameters[] = {
    {"Parameters", imageHost::fourCharCode("0001"), imageHost::fourCharCode("TEXT"), "filter entire params", 0},
};

constexpr imageHost::Terminology forEvent(imageHost::TypeId classAndEvent)
{
    return imageHost::Terminology{
        1, 0, 0, 0,
        "Orvo Labs", "", classAndEvent, 1, 1,
        "Orvo Lumaro 2", "Orvo Lumaro 2", classAndEvent, classAndEvent,
        imageHost::fourCharCode("null"), "", 0,
        imageHost::fourCharCode("#ImR"), "", 0x00B0,
        kParameters, 1,
    };
}

} // namespace PluginTerminology
