#pragma once

// The automation plug-in's parts: its entry calls, the notifier that follows
// each direct filter run, and the replay of the corrected picture inside one
// suspended history step.

#include "imageHostApi/actionHost.h"
#include "photoshopPluginCommon/hostActions.h"
#include "photoshopPluginCommon/hostSuites.h"
#include "photoshopPluginCommon/pluginLibraryLoader.h"

// The library functions the automation plug-in binds, in the order they are looked up.
enum AutomationLibraryFunction : size_t {
    kDeleteICCProfileData,
    kDeleteImageData,
    kDoAbout,
    kGetApplication,
    kGetSize,
    kSetAutomationStarted,
    kSetCanFilterStart,
    kLogDebugStr,
};

// What the module keeps between the host's calls.
struct AutomationModuleState
{
    imageHost::BasicSuite* basicSuite = nullptr;
    imageHost::PluginReference self = nullptr;
    // The module's menu name, which names its history step.
    imageHost::HostString pluginName = nullptr;
    bool notifierRegistered = false;
    // Set while the notifier runs: the host may report the replayed filter
    // event again, and that replay is the notifier's own doing.
    bool notifierRunning = false;
};

AutomationModuleState& automationModule();
CPluginLibraryLoader& automationLibrary();

imageHost::ErrorCode registerNotifier(CHostSuites& suites);
imageHost::ErrorCode unregisterNotifier(CHostSuites& suites);
void filterEventNotifier(imageHost::TypeId event, imageHost::ActionDescriptor descriptor, int32_t dialogOption,
                         void* data);
imageHost::ErrorCode executeAutomationWithSuspendHistory(void* data);

// Plays an event with the plug-ins' dialog option and frees the host's result.
imageHost::ErrorCode playEvent(CHostSuites& suites, imageHost::TypeId event, imageHost::ActionDescriptor descriptor);
