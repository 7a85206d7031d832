#pragma once

// The words the automation plug-in and the filter plug-in share to replay a
// finished filter run into the document.

#include "imageHostApi/hostBasics.h"

namespace ReplayVocabulary {

// String identifier of the filter's event; the host turns it into the event's type at run time.
inline constexpr char kFilterEventId[] = "com.orvo-labs.lmrv2.standalone.filter.ps";
// The replay descriptor's only key, its enumeration type, and the value that
// asks the filter to copy the held picture into the document.
constexpr imageHost::TypeId kMarkerKey = imageHost::fourCharCode("OrvK");
constexpr imageHost::TypeId kMarkerType = imageHost::fourCharCode("OrAF");
constexpr imageHost::TypeId kSetImage = imageHost::fourCharCode("SetI");
// Dialog option of every event the plug-ins play.
constexpr int32_t kPlayDialogOption = 2;

// The filter's own terminology: class and event code (the marker's type too).
constexpr imageHost::TypeId kFilterClass = kMarkerType;
// The automation plug-in's own terminology.
inline constexpr char kAutomationEventId[] = "com.orvo-labs.lmrv2.standaloneautomation..ps";
constexpr imageHost::TypeId kAutomationClass = imageHost::fourCharCode("OrAA");

// Menu name of both plug-ins, and the name of the automation's history step.
inline constexpr char kPluginMenuName[] = "Orvo Lumaro 2...";

} // namespace ReplayVocabulary
