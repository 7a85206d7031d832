#pragma once

// The action side of the host interface: descriptors and references that
// describe events, playing events, notifiers, suspended history, and the
// entry point of automation modules.

#include "imageHostApi/hostBasics.h"

namespace imageHost {

// A host-owned list of keyed values that describes one event.
struct ActionDescriptorData;
using ActionDescriptor = ActionDescriptorData*;

// A host-owned reference to an object of the document (a history state, the
// target document).
struct ActionReferenceData;
using ActionReference = ActionReferenceData*;

inline constexpr char kActionDescriptorSuiteName[] = "df135115-c769-11d0-8079-00c04fd7ec47";
inline constexpr int32_t kActionDescriptorSuiteVersion = 2;
struct ActionDescriptorSuite
{
    ErrorCode (*make)(ActionDescriptor* descriptor);
    ErrorCode (*free)(ActionDescriptor descriptor);
    // Reads a descriptor out of its stored form (a filter's parameters).
    ErrorCode (*handleToDescriptor)(HostHandle stored, ActionDescriptor* descriptor);
    ErrorCode (*hasKey)(ActionDescriptor descriptor, TypeId key, bool* has);
    ErrorCode (*getEnumerated)(ActionDescriptor descriptor, TypeId key, TypeId* type, TypeId* value);
    ErrorCode (*putUnitFloat)(ActionDescriptor descriptor, TypeId key, TypeId unit, double value);
    ErrorCode (*putBoolean)(ActionDescriptor descriptor, TypeId key, bool value);
    ErrorCode (*putEnumerated)(ActionDescriptor descriptor, TypeId key, TypeId type, TypeId value);
    ErrorCode (*putReference)(ActionDescriptor descriptor, TypeId key, ActionReference reference);
};

inline constexpr char kActionReferenceSuiteName[] = "df135117-c769-11d0-8079-00c04fd7ec47";
inline constexpr int32_t kActionReferenceSuiteVersion = 3;
struct ActionReferenceSuite
{
    ErrorCode (*make)(ActionReference* reference);
    ErrorCode (*free)(ActionReference reference);
    ErrorCode (*putEnumerated)(ActionReference reference, TypeId objectClass, TypeId type, TypeId value);
    ErrorCode (*putProperty)(ActionReference reference, TypeId objectClass, TypeId property);
};

// Called by the host after each event it was registered for.
using NotifierProc = void (*)(TypeId event, ActionDescriptor descriptor, int32_t dialogOption, void* data);
// Run by the host inside one suspended history step.
using SuspendedHistoryProc = ErrorCode (*)(void* data);

inline constexpr char kActionControlSuiteName[] = "bc1e4d70-f953-11d0-8d9f-00c04fd5f7ee";
inline constexpr int32_t kActionControlSuiteVersion = 3;
struct ActionControlSuite
{
    // Plays the event; `result` receives a descriptor the caller frees (or null).
    ErrorCode (*play)(ActionDescriptor* result, TypeId event, ActionDescriptor descriptor, int32_t dialogOption);
    ErrorCode (*stringIdToTypeId)(const char* stringId, TypeId* typeId);
    ErrorCode (*addNotifier)(PluginReference plugin, TypeId event, NotifierProc notifier, void* data);
    ErrorCode (*removeNotifier)(PluginReference plugin, TypeId event);
    // Runs `proc` with the document's history suspended, so that everything
    // it changes forms one history step named `stepName`.
    ErrorCode (*suspendHistory)(ActionReference document, SuspendedHistoryProc proc, void* data,
                                HostString stepName);
};

inline constexpr char kUiHooksSuiteName[] = "Photoshop UIHooks Suite for Plug-ins";
inline constexpr int32_t kUiHooksSuiteVersion = 1;
struct UiHooksSuite
{
    // The menu name of a loaded plug-in module, as a host string.
    ErrorCode (*getPluginName)(PluginReference plugin, HostString* name);
};

// What an automation module receives with every entry call.
struct AutomationMessage
{
    PluginReference self;
    BasicSuite* basicSuite;
};

// Callers and selectors of automation entry calls.
inline constexpr char kInterfaceCaller[] = "SP Interface";
inline constexpr char kHostCaller[] = "PS Photoshop";
inline constexpr char kStartupSelector[] = "Startup";
inline constexpr char kShutdownSelector[] = "Shutdown";
inline constexpr char kAboutSelector[] = "About";

using AutomationEntryPoint = ErrorCode (*)(const char* caller, const char* selector, void* message);

} // namespace imageHost
