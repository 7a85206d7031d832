// The automation plug-in's entry point: start-up and shut-down of the
// notifier, the About box, and the host's own calls.

#include "automationPlugin.h"

#include "photoshopPlugin/photoshopPluginExports.h"

namespace {

const PluginLibraryLoaderTexts kAutomationLoaderTexts{
    "Automation",
    "Photoshop automation plug-in started successfully.",
    "Error in Photoshop automation plug-in: ",
    "Couldn't load Orvo Lumaro 2 photoshop automation plug-in",
};

// Startup and shutdown register and unregister the notifier. About shows the library's box and,
// like any other selector, returns kNoError.
imageHost::ErrorCode interfaceCall(const char* selector, CHostSuites& suites)
{
    imageHost::BasicSuite& basic = *suites.basicSuite();
    if (basic.isEqual(selector, imageHost::kStartupSelector))
        return registerNotifier(suites);
    if (basic.isEqual(selector, imageHost::kShutdownSelector))
        return unregisterNotifier(suites);
    if (basic.isEqual(selector, imageHost::kAboutSelector))
        showAboutThroughLibrary(automationLibrary(), kDoAbout);
    return imageHost::kNoError;
}

} // namespace

// One state per loaded module, kept across the host's calls for the life of the process.
AutomationModuleState& automationModule()
{
    static AutomationModuleState state;
    return state;
}

CPluginLibraryLoader& automationLibrary()
{
    // The names must stay in the order of AutomationLibraryFunction, whose values index them:
    // kLogDebugStr is the eighth, "logDebugStr".
    static CPluginLibraryLoader library(
        kAutomationLoaderTexts, {"deleteICCProfileData", "deleteImageData", "doAbout", "getPhotoshopPluginApplication",
                                 "getSize", "setAutomationStarted", "setCanFilterStart", "logDebugStr"});
    return library;
}

extern "C" __attribute__((visibility("default"))) imageHost::ErrorCode AutoPluginMain(const char* caller,
                                                                                     const char* selector,
                                                                                     void* message)
{
    try {
        const auto* entry = static_cast<const imageHost::AutomationMessage*>(message);
        AutomationModuleState& module = automationModule();
        // Refreshed on every entry call, so the notifier and the suspended-history callback use
        // the suite and reference from the latest call.
        module.basicSuite = entry->basicSuite;
        module.self = entry->self;
        CHostSuites suites(entry->basicSuite);

        if (entry->basicSuite->isEqual(caller, imageHost::kInterfaceCaller))
            return interfaceCall(selector, suites);
        if (entry->basicSuite->isEqual(caller, imageHost::kHostCaller) && automationLibrary().load())
            automationLibrary().function<LogDebugStrFunction>(kLogDebugStr)(
                "sSPBasic->IsEqual(caller, kPSPhotoshopCaller)");
        return imageHost::kNoError;
    } catch (...) {
        // No exception crosses into the host; any failure becomes kParameterError.
        return imageHost::kParameterError;
    }
}
