/*
 * Simulates the image host for tests. It loads filter and automation modules with dlopen and
 * drives filter runs through the prepare, start, continue and finish selectors, copying areas
 * between the document and the filter's buffers. It also plays a small set of events: history
 * delete, image resize and the filter's own event. Only one Host may exist at a time, and the
 * suites reach it through Host::current(). Played events, filter results, history steps and
 * notifiers are recorded on the host, and a failed filter run restores the document it started
 * from.
 */
#include "hostObjects.h"

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>

namespace simulatedHost {

namespace {

Host* s_currentHost = nullptr;

using imageHost::fourCharCode;

// First type given to a string identifier; four-character codes stay below it.
const imageHost::TypeId kFirstRuntimeType = 0x10000;
// Returned for events the host does not handle and for a filter that cannot be loaded;
// runFilterModule narrows it to int16_t.
const imageHost::ErrorCode kEventNotHandled = -1708;

bool isEmpty(const imageHost::Rect32& rect)
{
    // Empty when either extent is zero or negative; runFilterModule stops calling continue once
    // the requested output area is empty.
    return rect.bottom <= rect.top || rect.right <= rect.left;
}

} // namespace

Host::Host(Options options) : m_options(std::move(options))
{
    // A second live host would leave the suites unsure which host is current, so construction
    // throws instead.
    if (s_currentHost)
        throw std::logic_error("one simulated host at a time");
    s_currentHost = this;
}

Host::~Host()
{
    // The automation module gets its shutdown call before it is closed; the filter is closed
    // without one.
    if (m_automation) {
        callAutomation(imageHost::kInterfaceCaller, imageHost::kShutdownSelector);
        unloadModule(m_automation);
    }
    unloadModule(m_filter);
    s_currentHost = nullptr;
}

Host& Host::current()
{
    return *s_currentHost;
}

imageHost::TypeId Host::typeOf(const std::string& stringId)
{
    const auto found = m_stringIds.find(stringId);
    if (found != m_stringIds.end())
        return found->second;
    // Each new string gets the next type in order of first use: the first is 0x10000, the second
    // 0x10001. Asking again returns the same type.
    const imageHost::TypeId type = kFirstRuntimeType + imageHost::TypeId(m_stringIds.size());
    m_stringIds.emplace(stringId, type);
    return type;
}

bool Host::loadModule(const std::string& path, std::unique_ptr<Module>& module)
{
    auto loaded = std::make_unique<Module>();
    loaded->path = path;
    loaded->library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!loaded->library)
        return false;
    loaded->properties =
        static_cast<const imageHost::PluginProperties*>(dlsym(loaded->library, imageHost::kPluginPropertiesSymbol));
    // A module needs both the properties symbol and the entry point it names. Otherwise the
    // library is closed again and `module` is left as it was.
    loaded->entryPoint = loaded->properties ? dlsym(loaded->library, loaded->properties->entryPoint) : nullptr;
    if (!loaded->entryPoint) {
        dlclose(loaded->library);
        return false;
    }
    // The Module stays at the same address after the move below, because only ownership moves, so
    // this back pointer stays valid.
    loaded->reference.module = loaded.get();
    loaded->name.text = loaded->properties->name;
    // Registers the module's event string, so its type exists from load time on.
    typeOf(loaded->properties->terminologyLink.uniqueString);
    module = std::move(loaded);
    return true;
}

void Host::unloadModule(std::unique_ptr<Module>& module)
{
    if (module)
        dlclose(module->library);
    module.reset();
}

bool Host::loadFilter(const std::string& path)
{
    // The path is kept even when loading fails, so runFilterModule can load it again after the
    // filter was unloaded.
    m_filterPath = path;
    if (!loadModule(path, m_filter) || m_filter->properties->kind != imageHost::kFilterKind)
        return false;
    m_filterName = m_filter->properties->name;
    m_filterEventId = m_filter->properties->terminologyLink.uniqueString;
    return true;
}

bool Host::loadAutomation(const std::string& path)
{
    if (!loadModule(path, m_automation) || m_automation->properties->kind != imageHost::kAutomationKind)
        return false;
    // Loading counts as done only when the startup call returns kNoError.
    return callAutomation(imageHost::kInterfaceCaller, imageHost::kStartupSelector) == imageHost::kNoError;
}

const imageHost::PluginProperties* Host::filterProperties() const
{
    return m_filter ? m_filter->properties : nullptr;
}

void Host::openDocument(Document document)
{
    m_document = std::move(document);
    // Opening resets history to a single Opened step holding the document;
    // deleteCurrentHistoryState never removes that step.
    m_history.assign(1, {"Open", HistoryStep::Opened, m_document});
}

imageHost::ErrorCode Host::callAutomation(const char* caller, const char* selector)
{
    imageHost::AutomationMessage message{&m_automation->reference, &basicSuite};
    const auto entry = reinterpret_cast<imageHost::AutomationEntryPoint>(m_automation->entryPoint);
    return entry(caller, selector, &message);
}

int16_t Host::aboutFilter()
{
    imageHost::AboutRecord about{&basicSuite};
    int16_t result = 0;
    intptr_t data = 0;
    reinterpret_cast<imageHost::FilterEntryPoint>(m_filter->entryPoint)(imageHost::kFilterSelectorAbout, &about,
                                                                       &data, &result);
    return result;
}

int16_t Host::runFilter()
{
    const int16_t result = runFilterModule(nullptr);
    // A direct run adds a FilterRun step and notifies only when the filter returns 0.
    if (result == 0)
        filterEventDone(false);
    return result;
}

// Plays the filter's event with a one-key marker descriptor. It is recorded like a play() call but
// with dialog option 0, and playEvent takes it through filterEventDone(true).
int16_t Host::playFilterWithMarker(imageHost::TypeId type, imageHost::TypeId value)
{
    const DescriptorContents marker{{fourCharCode("OrvK"), Enumerated{type, value}}};
    m_played.push_back({typeOf(m_filterEventId), marker, 0, imageHost::kNoError});
    const imageHost::ErrorCode result = playEvent(typeOf(m_filterEventId), marker);
    m_played.back().result = result;
    return int16_t(result);
}

void Host::filterEventDone(bool played)
{
    // `played` is false for direct runs and true for played events. A played run inside a
    // suspended history adds no step, and it notifies only when notifiesPlayedEvents is set. A
    // direct run always adds a step and notifies.
    if (!played || m_suspendDepth == 0)
        m_history.push_back({m_filterName, HistoryStep::FilterRun, m_document});
    if (!played || m_suspendDepth == 0 || m_options.notifiesPlayedEvents)
        notify(typeOf(m_filterEventId));
}

void Host::notify(imageHost::TypeId event)
{
    // Iterates over a copy, so a notifier that adds or removes notifiers does not disturb the
    // loop.
    const std::vector<Notifier> notifiers = m_notifiers;
    for (const Notifier& notifier : notifiers) {
        if (notifier.event == event)
            notifier.proc(event, nullptr, 0, notifier.data);
    }
}

int16_t Host::runFilterModule(imageHost::HostHandle descriptor)
{
    // A filter unloaded after an earlier run is loaded again from its saved path.
    if (!m_filter && !loadFilter(m_filterPath))
        return int16_t(kEventNotHandled);
    const auto entry = reinterpret_cast<imageHost::FilterEntryPoint>(m_filter->entryPoint);

    // The profile, file spec, parameters and wide coordinates live in this stack frame, so the
    // record's pointers to them are valid only during this run.
    imageHost::HostHandleData profile{
        std::vector<char>(m_document.iccProfile.begin(), m_document.iccProfile.end()), false, {}};
    imageHost::DocumentFileSpec file{m_document.path};
    imageHost::DescriptorParameters parameters{descriptor};
    imageHost::WideCoordinates wide{};
    imageHost::FilterRecord record{};
    record.basicSuite = &basicSuite;
    // Given as height then width, both narrowed to int16_t.
    record.imageSize = {int16_t(m_document.height), int16_t(m_document.width)};
    record.depth = m_document.depth;
    record.iccProfile = m_document.iccProfile.empty() ? nullptr : &profile;
    // A captureless lambda converts to a plain function pointer, so it reaches the host through
    // Host::current().
    record.advanceState = [] { return Host::current().advanceState(); };
    record.descriptorParameters = &parameters;
    record.documentFile = &file;
    record.wideCoordinates = m_options.offersWideCoordinates ? &wide : nullptr;

    // A filter run can start another one (the resize of a replay runs the
    // document's filters again): the outer run's buffers wait meanwhile.
    imageHost::FilterRecord* outerRecord = m_record;
    std::vector<uint8_t> outerIn;
    std::vector<uint8_t> outerOut;
    outerIn.swap(m_inBuffer);
    outerOut.swap(m_outBuffer);
    m_record = &record;
    const Document before = m_document;

    int16_t result = 0;
    intptr_t data = 0;
    entry(imageHost::kFilterSelectorPrepare, &record, &data, &result);
    if (result == 0)
        entry(imageHost::kFilterSelectorStart, &record, &data, &result);
    // Runs while the filter requests a non-empty output area. advanceState fills the buffers only
    // when none are held. Each pass then writes the output buffer back to the requested output
    // area and calls continue. Any nonzero result ends the loop and skips finish.
    while (result == 0 && !isEmpty(requested(false))) {
        if (m_outBuffer.empty())
            result = int16_t(advanceState());
        if (result != 0)
            break;
        writeBackOutput();
        entry(imageHost::kFilterSelectorContinue, &record, &data, &result);
    }
    if (result == 0)
        entry(imageHost::kFilterSelectorFinish, &record, &data, &result);
    // Records whether the filter left the profile handle locked after its last selector.
    m_profileLeftLocked = profile.locked;

    m_record = outerRecord;
    m_inBuffer.swap(outerIn);
    m_outBuffer.swap(outerOut);
    // A nonzero result restores the document from before this run, including output already
    // written back during it.
    if (result != 0)
        m_document = before;
    m_filterResults.push_back(result);
    if (m_options.unloadsFilterAfterRun)
        unloadModule(m_filter);
    return result;
}

imageHost::Rect32 Host::requested(bool input) const
{
    const imageHost::FilterRecord& record = *m_record;
    // Wide coordinates are used only when the host offers them and the filter set
    // usesWideCoordinates; otherwise the 16-bit rectangle is widened.
    if (record.wideCoordinates && record.wideCoordinates->usesWideCoordinates)
        return input ? record.wideCoordinates->inRect : record.wideCoordinates->outRect;
    const imageHost::Rect16& rect = input ? record.inRect : record.outRect;
    return imageHost::Rect32{rect.top, rect.left, rect.bottom, rect.right};
}

imageHost::ErrorCode Host::advanceState()
{
    // Any pending output is written back before the buffers are refilled.
    if (!m_outBuffer.empty())
        writeBackOutput();
    const auto fill = [this](const imageHost::Rect32& rect, std::vector<uint8_t>& buffer, int32_t& rowBytes) {
        // Pixels are three channels of depth/8 bytes each, so 3 bytes at 8 bits and 6 at 16. E.g.
        // a 4-pixel-wide 8-bit area packs rows of 12 bytes, and with rowPadding 4 its rowBytes is
        // 16.
        const size_t pixelBytes = 3 * size_t(m_document.depth / 8);
        const size_t packedRow = size_t(rect.right - rect.left) * pixelBytes;
        rowBytes = int32_t(packedRow) + m_options.rowPadding;
        buffer.assign(size_t(rowBytes) * size_t(rect.bottom - rect.top), 0xEE);
        for (int32_t y = rect.top; y < rect.bottom; ++y)
            std::memcpy(buffer.data() + size_t(y - rect.top) * size_t(rowBytes),
                        m_document.pixels.data() + size_t(y) * m_document.rowBytes() + size_t(rect.left) * pixelBytes,
                        packedRow);
    };
    const imageHost::Rect32 in = requested(true);
    const imageHost::Rect32 out = requested(false);
    // An area that is empty or outside the document fails with kControlError before either buffer
    // is refilled.
    if (!contains(in) || !contains(out))
        return imageHost::kControlError;
    fill(in, m_inBuffer, m_record->inRowBytes);
    fill(out, m_outBuffer, m_record->outRowBytes);
    // These pointers into the vectors stay valid until the buffers are next assigned or swapped.
    m_record->inData = m_inBuffer.data();
    m_record->outData = m_outBuffer.data();
    return imageHost::kNoError;
}

bool Host::contains(const imageHost::Rect32& rect) const
{
    return rect.top >= 0 && rect.left >= 0 && rect.bottom <= m_document.height && rect.right <= m_document.width &&
           rect.top < rect.bottom && rect.left < rect.right;
}

void Host::writeBackOutput()
{
    const imageHost::Rect32 out = requested(false);
    // Skipped without error when the output area lies outside the document. Rows are read at the
    // filter's outRowBytes stride and written packed at the document's stride.
    if (!contains(out))
        return;
    const size_t pixelBytes = 3 * size_t(m_document.depth / 8);
    const size_t packedRow = size_t(out.right - out.left) * pixelBytes;
    for (int32_t y = out.top; y < out.bottom; ++y)
        std::memcpy(m_document.pixels.data() + size_t(y) * m_document.rowBytes() + size_t(out.left) * pixelBytes,
                    m_outBuffer.data() + size_t(y - out.top) * size_t(m_record->outRowBytes), packedRow);
}

imageHost::ErrorCode Host::playEvent(imageHost::TypeId event, const DescriptorContents& descriptor)
{
    if (event == fourCharCode("Dlt ")) {
        const auto* target = std::get_if<ObjectReference>(valueOf(descriptor, fourCharCode("null")));
        // Only deleting the current history state ("HstS" with property "CrnH") is handled.
        if (!target || target->objectClass != fourCharCode("HstS") || target->property != fourCharCode("CrnH"))
            return kEventNotHandled;
        return deleteCurrentHistoryState();
    }
    if (event == fourCharCode("ImgS")) {
        const auto* width = std::get_if<UnitFloat>(valueOf(descriptor, fourCharCode("Wdth")));
        const auto* height = std::get_if<UnitFloat>(valueOf(descriptor, fourCharCode("Hght")));
        // Only pixel units are accepted, and the values are truncated to int32_t.
        if (!width || !height || width->unit != fourCharCode("#Pxl") || height->unit != fourCharCode("#Pxl"))
            return kEventNotHandled;
        return resizeDocument(int32_t(width->value), int32_t(height->value));
    }
    if (!m_filterEventId.empty() && event == typeOf(m_filterEventId)) {
        // The descriptor travels in the handle's stored form, which handleToDescriptor turns back
        // into a descriptor.
        imageHost::HostHandleData stored{{}, false, descriptor};
        const int16_t result = runFilterModule(&stored);
        if (result == 0)
            filterEventDone(true);
        return result;
    }
    return kEventNotHandled;
}

imageHost::ErrorCode Host::deleteCurrentHistoryState()
{
    // The Opened step always stays, so with only one step left the delete is not handled.
    if (m_history.size() < 2)
        return kEventNotHandled;
    m_history.pop_back();
    // The document becomes the one saved with the step that is now last.
    m_document = m_history.back().after;
    return imageHost::kNoError;
}

imageHost::ErrorCode Host::resizeDocument(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return kEventNotHandled;
    Document resized = m_document;
    resized.width = width;
    resized.height = height;
    resized.pixels.assign(resized.rowBytes() * size_t(height), 0);
    const size_t pixelBytes = 3 * size_t(m_document.depth / 8);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Nearest-neighbour sampling, rounded down: shrinking from 4 to 2 pixels wide takes
            // source columns 0 and 2.
            const size_t fromX = size_t(x) * size_t(m_document.width) / size_t(width);
            const size_t fromY = size_t(y) * size_t(m_document.height) / size_t(height);
            std::memcpy(resized.pixels.data() + size_t(y) * resized.rowBytes() + size_t(x) * pixelBytes,
                        m_document.pixels.data() + fromY * m_document.rowBytes() + fromX * pixelBytes, pixelBytes);
        }
    }
    m_document = std::move(resized);
    // The rerun's result is ignored, and it adds no history step of its own.
    if (m_options.resizeRunsFilter)
        runFilterModule(nullptr);
    return imageHost::kNoError;
}

} // namespace simulatedHost
