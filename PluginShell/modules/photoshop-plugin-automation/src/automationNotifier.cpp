// The notifier after each filter event: the filter's own history step (which
// changed nothing) goes, and the corrected picture comes into the document
// inside one suspended history step named after this plug-in.

#include "automationPlugin.h"

#include "photoshopPluginCommon/replayVocabulary.h"

namespace {

using imageHost::fourCharCode;

const imageHost::TypeId kHistoryStateClass = fourCharCode("HstS");
const imageHost::TypeId kCurrentHistoryState = fourCharCode("CrnH");
const imageHost::TypeId kTargetKey = fourCharCode("null");
const imageHost::TypeId kDeleteEvent = fourCharCode("Dlt ");
const imageHost::TypeId kDocumentClass = fourCharCode("Dcmn");
const imageHost::TypeId kOrdinalType = fourCharCode("Ordn");
const imageHost::TypeId kTargetValue = fourCharCode("Trgt");

// Looks up the filter event's type id from its string id; both registering and unregistering need
// it.
imageHost::ErrorCode filterEventType(CHostSuites& suites, imageHost::TypeId& event)
{
    return actionControl(suites).stringIdToTypeId(ReplayVocabulary::kFilterEventId, &event);
}

// Builds a reference to the current history state and plays a delete event aimed at it. Any host
// error throws HostCallFailure, and the reference and descriptor are freed on every exit.
void deleteCurrentHistoryState(CHostSuites& suites, const imageHost::ActionReferenceSuite& references,
                               const imageHost::ActionDescriptorSuite& descriptors)
{
    const HostReference currentState(references);
    throwOnHostError(references.putProperty(currentState.get(), kHistoryStateClass, kCurrentHistoryState));
    const HostDescriptor deletion(descriptors);
    throwOnHostError(descriptors.putReference(deletion.get(), kTargetKey, currentState.get()));
    throwOnHostError(playEvent(suites, kDeleteEvent, deletion.get()));
}

void replayInSuspendedHistory(CHostSuites& suites, const imageHost::ActionReferenceSuite& references)
{
    const AutomationModuleState& module = automationModule();
    // Without a plug-in name the history step could not be named, so nothing is replayed.
    if (!module.pluginName)
        return;
    const HostReference document(references);
    throwOnHostError(references.putEnumerated(document.get(), kDocumentClass, kOrdinalType, kTargetValue));
    // The host runs executeAutomationWithSuspendHistory inside one history step, named after this
    // plug-in, on the document referenced above.
    actionControl(suites).suspendHistory(document.get(), executeAutomationWithSuspendHistory, nullptr,
                                         module.pluginName);
}

// Marks the notifier as running for as long as it runs.
class NotifierRun
{
public:
    NotifierRun() { automationModule().notifierRunning = true; }
    ~NotifierRun() { automationModule().notifierRunning = false; }
    NotifierRun(const NotifierRun&) = delete;
    NotifierRun& operator=(const NotifierRun&) = delete;
};

} // namespace

imageHost::ErrorCode registerNotifier(CHostSuites& suites)
{
    AutomationModuleState& module = automationModule();
    // Repeated start-ups register only once.
    if (module.notifierRegistered)
        return imageHost::kNoError;
    imageHost::TypeId event = 0;
    if (const imageHost::ErrorCode error = filterEventType(suites, event))
        return error;
    const auto& hooks =
        suites.require<imageHost::UiHooksSuite>(imageHost::kUiHooksSuiteName, imageHost::kUiHooksSuiteVersion);
    // The name is kept in module state for replayInSuspendedHistory.
    hooks.getPluginName(module.self, &module.pluginName);

    const imageHost::ActionControlSuite& control = actionControl(suites);
    // An earlier notifier for the event is removed first, so this module's notifier is not added
    // twice; the result of the removal is not used.
    control.removeNotifier(module.self, event);
    const imageHost::ErrorCode error = control.addNotifier(module.self, event, filterEventNotifier, nullptr);
    // The flag is set only on success, so a failed add is tried again at the next start-up.
    module.notifierRegistered = error == imageHost::kNoError;
    return error;
}

imageHost::ErrorCode unregisterNotifier(CHostSuites& suites)
{
    AutomationModuleState& module = automationModule();
    if (!module.notifierRegistered)
        return imageHost::kNoError;
    imageHost::TypeId event = 0;
    // If the event id cannot be had, the flag stays set and that error is returned; otherwise the
    // flag is cleared whatever removeNotifier returns.
    imageHost::ErrorCode error = filterEventType(suites, event);
    if (error == imageHost::kNoError) {
        error = actionControl(suites).removeNotifier(module.self, event);
        module.notifierRegistered = false;
    }
    return error;
}

void filterEventNotifier(imageHost::TypeId, imageHost::ActionDescriptor, int32_t, void*)
{
    // The replay below plays the filter event again, which calls this notifier again; that nested
    // call returns here.
    if (automationModule().notifierRunning)
        return;
    // Its destructor clears the flag on every exit, exceptions included.
    const NotifierRun run;
    try {
        CHostSuites suites(automationModule().basicSuite);
        const imageHost::ActionReferenceSuite& references = actionReferences(suites);
        const imageHost::ActionDescriptorSuite& descriptors = actionDescriptors(suites);
        try {
            deleteCurrentHistoryState(suites, references, descriptors);
        } catch (const HostCallFailure&) {
            // The filter's step may stay; the picture still comes in.
        }
        // Runs even when the deletion failed.
        replayInSuspendedHistory(suites, references);
    } catch (...) {
        // Nothing leaves the notifier towards the host.
    }
}
