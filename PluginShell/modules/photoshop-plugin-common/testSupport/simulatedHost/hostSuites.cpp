// The suites of the simulated host: plain functions over the current host.

#include "hostObjects.h"

#include <cstring>

namespace simulatedHost {

// Gathers the suite functions as static members, so the suite tables below can hold them as plain
// function pointers while each one still acts on the current host.
struct SuiteCalls
{
    // Every call acts on the one live Host, so these functions work only while a Host object
    // exists.
    static Host& host() { return Host::current(); }

    // Basic suite
    static imageHost::ErrorCode acquireSuite(const char* name, int32_t version, const void** suite)
    {
        *suite = nullptr;
        // Names listed in the options' withheldSuites fail with kControlError before the table is
        // consulted, leaving *suite null.
        if (host().m_options.withheldSuites.count(name))
            return imageHost::kControlError;
        *suite = suiteNamed(name, version);
        if (!*suite)
            return imageHost::kControlError;
        // Counts each successful acquisition. releaseSuite decrements without checking the name,
        // so balanced acquire and release calls bring the count back to zero.
        ++host().m_outstandingSuites;
        return imageHost::kNoError;
    }
    static imageHost::ErrorCode releaseSuite(const char*, int32_t)
    {
        --host().m_outstandingSuites;
        return imageHost::kNoError;
    }
    static bool isEqual(const char* first, const char* second) { return std::strcmp(first, second) == 0; }

    // Handles
    static void disposeHandle(imageHost::HostHandle handle)
    {
        // Handles given out by getProperty are counted there and uncounted here.
        --host().m_outstandingHandles;
        delete handle;
    }
    static int32_t handleSize(imageHost::HostHandle handle) { return int32_t(handle->bytes.size()); }
    // Locking yields the start of the bytes and unlocking yields null. wasLocked reports the state
    // before the call.
    static void setLock(imageHost::HostHandle handle, bool lock, void** address, bool* wasLocked)
    {
        *wasLocked = handle->locked;
        handle->locked = lock;
        *address = lock ? handle->bytes.data() : nullptr;
    }

    // Properties and paths
    static imageHost::ErrorCode getProperty(imageHost::TypeId signature, imageHost::TypeId key, int32_t,
                                            intptr_t* simple, imageHost::HostHandle* complex)
    {
        // Only the signature "8BIM" is answered. "vers" returns the options' version as a simple
        // value. "xmpd" returns a new counted handle holding the document's XMP, which the caller
        // frees through disposeHandle. An empty XMP and any other key fail.
        if (signature != imageHost::fourCharCode("8BIM"))
            return imageHost::kControlError;
        if (key == imageHost::fourCharCode("vers")) {
            *simple = intptr_t(host().m_options.version);
            return imageHost::kNoError;
        }
        if (key == imageHost::fourCharCode("xmpd") && !host().m_document.xmp.empty()) {
            *complex = new imageHost::HostHandleData{
                std::vector<char>(host().m_document.xmp.begin(), host().m_document.xmp.end()), false, {}};
            ++host().m_outstandingHandles;
            return imageHost::kNoError;
        }
        return imageHost::kControlError;
    }
    static imageHost::ErrorCode getPathName(const imageHost::DocumentFileSpec* file, char* buffer, int32_t size)
    {
        if (!file || size <= 0)
            return imageHost::kControlError;
        // Copies at most size-1 characters and always terminates, so a long path is cut short:
        // size 4 with "/a/bc" gives "/a/".
        std::strncpy(buffer, file->path.c_str(), size_t(size) - 1);
        buffer[size - 1] = '\0';
        return imageHost::kNoError;
    }

    // Descriptors
    static imageHost::ErrorCode makeDescriptor(imageHost::ActionDescriptor* descriptor)
    {
        *descriptor = new imageHost::ActionDescriptorData;
        // Descriptors and references are counted when made and when freed, so a leak shows as a
        // non-zero count.
        ++host().m_outstandingDescriptors;
        return imageHost::kNoError;
    }
    static imageHost::ErrorCode freeDescriptor(imageHost::ActionDescriptor descriptor)
    {
        if (!descriptor)
            return imageHost::kControlError;
        --host().m_outstandingDescriptors;
        delete descriptor;
        return imageHost::kNoError;
    }
    // Rebuilds a descriptor from the contents the host placed in the handle. The new descriptor is
    // counted like any made one and is the caller's to free.
    static imageHost::ErrorCode handleToDescriptor(imageHost::HostHandle stored, imageHost::ActionDescriptor* descriptor)
    {
        if (!stored)
            return imageHost::kControlError;
        makeDescriptor(descriptor);
        (*descriptor)->contents = stored->storedDescriptor;
        return imageHost::kNoError;
    }
    static imageHost::ErrorCode hasKey(imageHost::ActionDescriptor descriptor, imageHost::TypeId key, bool* has)
    {
        *has = valueOf(descriptor->contents, key) != nullptr;
        return imageHost::kNoError;
    }
    static imageHost::ErrorCode getEnumerated(imageHost::ActionDescriptor descriptor, imageHost::TypeId key,
                                              imageHost::TypeId* type, imageHost::TypeId* value)
    {
        // std::get_if on a null pointer gives null, so a missing key and a value of another kind
        // both fail.
        const auto* enumerated = std::get_if<Enumerated>(valueOf(descriptor->contents, key));
        if (!enumerated)
            return imageHost::kControlError;
        *type = enumerated->type;
        *value = enumerated->value;
        return imageHost::kNoError;
    }
    static imageHost::ErrorCode put(imageHost::ActionDescriptor descriptor, imageHost::TypeId key,
                                    DescriptorValue value)
    {
        // Appends without replacing, so a key put twice keeps both entries and lookups see the
        // first.
        descriptor->contents.emplace_back(key, value);
        return imageHost::kNoError;
    }
    static imageHost::ErrorCode putUnitFloat(imageHost::ActionDescriptor descriptor, imageHost::TypeId key,
                                             imageHost::TypeId unit, double value)
    {
        return put(descriptor, key, UnitFloat{unit, value});
    }
    static imageHost::ErrorCode putBoolean(imageHost::ActionDescriptor descriptor, imageHost::TypeId key, bool value)
    {
        return put(descriptor, key, value);
    }
    static imageHost::ErrorCode putEnumerated(imageHost::ActionDescriptor descriptor, imageHost::TypeId key,
                                              imageHost::TypeId type, imageHost::TypeId value)
    {
        return put(descriptor, key, Enumerated{type, value});
    }
    static imageHost::ErrorCode putReference(imageHost::ActionDescriptor descriptor, imageHost::TypeId key,
                                             imageHost::ActionReference reference)
    {
        // Stores the reference's contents by value, so the reference can be freed after the put.
        return put(descriptor, key, reference->reference);
    }

    // References
    static imageHost::ErrorCode makeReference(imageHost::ActionReference* reference)
    {
        *reference = new imageHost::ActionReferenceData;
        ++host().m_outstandingReferences;
        return imageHost::kNoError;
    }
    static imageHost::ErrorCode freeReference(imageHost::ActionReference reference)
    {
        if (!reference)
            return imageHost::kControlError;
        --host().m_outstandingReferences;
        delete reference;
        return imageHost::kNoError;
    }
    static imageHost::ErrorCode referenceEnumerated(imageHost::ActionReference reference, imageHost::TypeId objectClass,
                                                    imageHost::TypeId type, imageHost::TypeId value)
    {
        // A reference holds one class plus an enumerated target or a property; each call
        // overwrites the class.
        reference->reference.objectClass = objectClass;
        reference->reference.enumerated = Enumerated{type, value};
        return imageHost::kNoError;
    }
    static imageHost::ErrorCode referenceProperty(imageHost::ActionReference reference, imageHost::TypeId objectClass,
                                                  imageHost::TypeId property)
    {
        reference->reference.objectClass = objectClass;
        reference->reference.property = property;
        return imageHost::kNoError;
    }

    // Playing events, notifiers and history
    static imageHost::ErrorCode play(imageHost::ActionDescriptor* result, imageHost::TypeId event,
                                     imageHost::ActionDescriptor descriptor, int32_t dialogOption)
    {
        // A null descriptor is played with empty contents.
        const DescriptorContents contents = descriptor ? descriptor->contents : DescriptorContents();
        // Recorded before it runs, so events played inside it come after it.
        const size_t index = host().m_played.size();
        host().m_played.push_back({event, contents, dialogOption, imageHost::kNoError});
        const imageHost::ErrorCode error = host().playEvent(event, contents);
        // The outcome is written back by index because playEvent may append entries, which would
        // invalidate a reference or back().
        host().m_played[index].result = error;
        // When asked for, a new empty descriptor is always handed out, even after a failed event,
        // and it counts as outstanding.
        if (result)
            makeDescriptor(result);
        return error;
    }
    static imageHost::ErrorCode stringIdToTypeId(const char* stringId, imageHost::TypeId* type)
    {
        *type = host().typeOf(stringId);
        return imageHost::kNoError;
    }
    static imageHost::ErrorCode addNotifier(imageHost::PluginReference plugin, imageHost::TypeId event,
                                            imageHost::NotifierProc proc, void* data)
    {
        // Duplicates are kept; removeNotifier drops every entry that matches both plug-in and
        // event.
        host().m_notifiers.push_back({plugin, event, proc, data});
        return imageHost::kNoError;
    }
    static imageHost::ErrorCode removeNotifier(imageHost::PluginReference plugin, imageHost::TypeId event)
    {
        auto& notifiers = host().m_notifiers;
        for (auto notifier = notifiers.begin(); notifier != notifiers.end();) {
            if (notifier->plugin == plugin && notifier->event == event)
                notifier = notifiers.erase(notifier);
            else
                ++notifier;
        }
        return imageHost::kNoError;
    }
    static imageHost::ErrorCode suspendHistory(imageHost::ActionReference document,
                                               imageHost::SuspendedHistoryProc proc, void* data,
                                               imageHost::HostString stepName)
    {
        const ObjectReference& target = document->reference;
        // Only the target document (class "Dcmn", enumerated "Trgt") with a step name is accepted.
        // The document is snapshotted, and proc runs with m_suspendDepth raised, so filter events
        // played inside it add no step of their own. On success one SuspendedHistory step holding
        // the resulting document is pushed; on failure the document returns to the snapshot.
        if (target.objectClass != imageHost::fourCharCode("Dcmn") ||
            target.enumerated.value != imageHost::fourCharCode("Trgt") || !stepName)
            return imageHost::kControlError;
        Host& self = host();
        const Document before = self.m_document;
        ++self.m_suspendDepth;
        const imageHost::ErrorCode result = proc(data);
        --self.m_suspendDepth;
        if (result == imageHost::kNoError)
            self.m_history.push_back({stepName->text, HistoryStep::SuspendedHistory, self.m_document});
        else
            self.m_document = before;
        return result;
    }

    // UI hooks
    static imageHost::ErrorCode getPluginName(imageHost::PluginReference plugin, imageHost::HostString* name)
    {
        // The name handed out points into the module, so it is valid only while that module stays
        // loaded.
        if (!plugin || !plugin->module)
            return imageHost::kControlError;
        *name = &plugin->module->name;
        return imageHost::kNoError;
    }
};

namespace {

const imageHost::HandleSuite kHandleSuite{SuiteCalls::disposeHandle, SuiteCalls::handleSize, SuiteCalls::setLock};
const imageHost::PropertySuite kPropertySuite{SuiteCalls::getProperty};
const imageHost::PathSuite kPathSuite{SuiteCalls::getPathName};
const imageHost::ActionDescriptorSuite kDescriptorSuite{
    SuiteCalls::makeDescriptor, SuiteCalls::freeDescriptor, SuiteCalls::handleToDescriptor,
    SuiteCalls::hasKey,         SuiteCalls::getEnumerated,  SuiteCalls::putUnitFloat,
    SuiteCalls::putBoolean,     SuiteCalls::putEnumerated,  SuiteCalls::putReference};
const imageHost::ActionReferenceSuite kReferenceSuite{SuiteCalls::makeReference, SuiteCalls::freeReference,
                                                      SuiteCalls::referenceEnumerated,
                                                      SuiteCalls::referenceProperty};
const imageHost::ActionControlSuite kControlSuite{SuiteCalls::play, SuiteCalls::stringIdToTypeId,
                                                  SuiteCalls::addNotifier, SuiteCalls::removeNotifier,
                                                  SuiteCalls::suspendHistory};
const imageHost::UiHooksSuite kUiHooksSuite{SuiteCalls::getPluginName};

} // namespace

// Unlike the tables above it has external linkage, so the host can put its address into entry
// messages and filter records.
imageHost::BasicSuite basicSuite{SuiteCalls::acquireSuite, SuiteCalls::releaseSuite, SuiteCalls::isEqual};

const void* suiteNamed(const std::string& name, int32_t version)
{
    // Each name and version pair maps to one table. A known name asked for at another version gets
    // null, which acquireSuite turns into kControlError.
    const std::pair<const char*, std::pair<int32_t, const void*>> suites[] = {
        {imageHost::kHandleSuiteName, {imageHost::kHandleSuiteVersion, &kHandleSuite}},
        {imageHost::kPropertySuiteName, {imageHost::kPropertySuiteVersion, &kPropertySuite}},
        {imageHost::kPathSuiteName, {imageHost::kPathSuiteVersion, &kPathSuite}},
        {imageHost::kActionDescriptorSuiteName, {imageHost::kActionDescriptorSuiteVersion, &kDescriptorSuite}},
        {imageHost::kActionReferenceSuiteName, {imageHost::kActionReferenceSuiteVersion, &kReferenceSuite}},
        {imageHost::kActionControlSuiteName, {imageHost::kActionControlSuiteVersion, &kControlSuite}},
        {imageHost::kUiHooksSuiteName, {imageHost::kUiHooksSuiteVersion, &kUiHooksSuite}},
    };
    for (const auto& suite : suites) {
        if (name == suite.first && version == suite.second.first)
            return suite.second.second;
    }
    return nullptr;
}

const DescriptorValue* valueOf(const DescriptorContents& contents, imageHost::TypeId key)
{
    // Linear search for the first entry with the key, so earlier puts shadow later ones.
    for (const auto& entry : contents) {
        if (entry.first == key)
            return &entry.second;
    }
    return nullptr;
}

} // namespace simulatedHost
