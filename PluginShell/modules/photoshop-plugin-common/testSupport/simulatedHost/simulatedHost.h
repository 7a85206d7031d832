#pragma once

// An image host of our own for tests: it loads plug-in modules from files,
// holds one document, plays the host's side of filter runs, automation
// start-up and shut-down, notifiers, suspended history and played events,
// and records what the plug-ins asked of it.

#include "imageHostApi/actionHost.h"
#include "imageHostApi/filterHost.h"
#include "imageHostApi/pluginResources.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace simulatedHost {

struct Document
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 8;
    // Interleaved RGB, rows with no gap.
    std::vector<uint8_t> pixels;
    std::string xmp;
    std::vector<uint8_t> iccProfile;
    std::string path;

    size_t rowBytes() const { return size_t(width) * 3 * size_t(depth / 8); }
};

struct HistoryStep
{
    enum Kind { Opened, FilterRun, SuspendedHistory };
    std::string name;
    Kind kind;
    Document after;
};

// One value of a descriptor: a unit float, a flag, an enumeration or an object reference.
struct UnitFloat
{
    imageHost::TypeId unit;
    double value;
};
struct Enumerated
{
    imageHost::TypeId type;
    imageHost::TypeId value;
};
// A reference to a property of a class, or to an enumerated object of a class.
struct ObjectReference
{
    imageHost::TypeId objectClass = 0;
    imageHost::TypeId property = 0;
    Enumerated enumerated{0, 0};
};
using DescriptorValue = std::variant<UnitFloat, bool, Enumerated, ObjectReference>;
using DescriptorContents = std::vector<std::pair<imageHost::TypeId, DescriptorValue>>;

struct PlayedEvent
{
    imageHost::TypeId event;
    DescriptorContents descriptor;
    int32_t dialogOption;
    imageHost::ErrorCode result;
};

struct Options
{
    // The host's version as the property 'vers' gives it: major, minor and fix in 16, 8 and 8 bits (13.0.1).
    uint32_t version = 0x000D0001;
    // Bytes after each row of the filter's input and output buffers.
    int32_t rowPadding = 0;
    bool offersWideCoordinates = true;
    // Whether events played inside a suspended history step reach the notifiers too.
    bool notifiesPlayedEvents = false;
    // Whether the filter module is unloaded after each run.
    bool unloadsFilterAfterRun = false;
    // Whether resizing the document runs the document's filters again.
    bool resizeRunsFilter = false;
    // Suites the host does not give out.
    std::set<std::string> withheldSuites;
};

class Host
{
public:
    explicit Host(Options options = Options());
    ~Host();

    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Loads a module and reads its properties; an automation module is started up.
    bool loadFilter(const std::string& path);
    bool loadAutomation(const std::string& path);
    const imageHost::PluginProperties* filterProperties() const;

    void openDocument(Document document);
    const Document& document() const { return m_document; }

    // What a user does: run the filter from its menu, ask for an About box.
    int16_t runFilter();
    int16_t aboutFilter();
    imageHost::ErrorCode callAutomation(const char* caller, const char* selector);
    // Plays the filter's event with the marker value, as a recorded action would.
    int16_t playFilterWithMarker(imageHost::TypeId type, imageHost::TypeId value);

    const std::vector<HistoryStep>& history() const { return m_history; }
    const std::vector<PlayedEvent>& playedEvents() const { return m_played; }
    size_t notifierCount() const { return m_notifiers.size(); }
    // The type the host gives a string identifier.
    imageHost::TypeId typeOf(const std::string& stringId);
    // Suites, descriptors and references the plug-ins still hold.
    int outstandingSuites() const { return m_outstandingSuites; }
    int outstandingDescriptors() const { return m_outstandingDescriptors; }
    int outstandingReferences() const { return m_outstandingReferences; }
    int outstandingHandles() const { return m_outstandingHandles; }
    // Filter runs and their results, in order.
    const std::vector<int16_t>& filterResults() const { return m_filterResults; }
    // Whether the last filter run left the document's ICC profile locked.
    bool profileLeftLocked() const { return m_profileLeftLocked; }

    // The host of the current call (the suites are plain functions).
    static Host& current();

    // Suite implementations reach the host's state through these.
    struct Module;
    struct Notifier
    {
        imageHost::PluginReference plugin;
        imageHost::TypeId event;
        imageHost::NotifierProc proc;
        void* data;
    };

private:
    friend struct SuiteCalls;

    bool loadModule(const std::string& path, std::unique_ptr<Module>& module);
    void unloadModule(std::unique_ptr<Module>& module);
    // One run of the filter's selectors; the document keeps the output only on success.
    int16_t runFilterModule(imageHost::HostHandle descriptor);
    // A filter event done: its history step (outside suspended history) and the notifiers.
    void filterEventDone(bool played);
    imageHost::ErrorCode advanceState();
    imageHost::Rect32 requested(bool input) const;
    bool contains(const imageHost::Rect32& rect) const;
    void writeBackOutput();
    imageHost::ErrorCode playEvent(imageHost::TypeId event, const DescriptorContents& descriptor);
    imageHost::ErrorCode deleteCurrentHistoryState();
    imageHost::ErrorCode resizeDocument(int32_t width, int32_t height);
    void notify(imageHost::TypeId event);

    Options m_options;
    Document m_document;
    std::vector<HistoryStep> m_history;
    std::vector<PlayedEvent> m_played;
    std::vector<Notifier> m_notifiers;
    std::map<std::string, imageHost::TypeId> m_stringIds;
    std::vector<int16_t> m_filterResults;
    std::string m_filterPath;
    std::string m_filterName;
    std::string m_filterEventId;
    std::unique_ptr<Module> m_filter;
    std::unique_ptr<Module> m_automation;
    int m_suspendDepth = 0;
    bool m_profileLeftLocked = false;
    int m_outstandingSuites = 0;
    int m_outstandingDescriptors = 0;
    int m_outstandingReferences = 0;
    int m_outstandingHandles = 0;

    // The filter run under way: its record and the buffers it was given.
    imageHost::FilterRecord* m_record = nullptr;
    std::vector<uint8_t> m_inBuffer;
    std::vector<uint8_t> m_outBuffer;
};

} // namespace simulatedHost
