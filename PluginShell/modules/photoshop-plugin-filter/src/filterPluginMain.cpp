// The filter plug-in's entry point: the host's selectors and what each does.

#include "filterPlugin.h"

#include "photoshopPlugin/photoshopPluginExports.h"

namespace {

const PluginLibraryLoaderTexts kFilterLoaderTexts{
    "Filter",
    "Photoshop filter plug-in started successfully.",
    "Error in Photoshop filter plug-in: ",
    "Couldn't load Orvo Lumaro 2 photoshop filter plug-in",
};

// Asks for the whole image and lets the host fill its buffers once before the library loads; if
// the library fails to load, the call ends without an error. The library's automation flag then
// chooses between copying the held picture back and a direct run.
imageHost::ErrorCode start(imageHost::FilterRecord& record)
{
    CHostSuites suites(record.basicSuite);
    // A null basic suite or advanceState is reported as bad parameters through HostCallFailure,
    // which PluginMain catches.
    if (!record.basicSuite)
        throw HostCallFailure{imageHost::kFilterBadParameters};
    requestWholeImage(record);
    if (!record.advanceState)
        throw HostCallFailure{imageHost::kFilterBadParameters};
    throwOnHostError(record.advanceState());

    if (!filterLibrary().load())
        return imageHost::kNoError;
    if (filterLibrary().function<IsAutomationStartedFunction>(kIsAutomationStarted)())
        return replayIntoDocument(record, suites);
    return runDirectly(record, suites);
}

} // namespace

CPluginLibraryLoader& filterLibrary()
{
    // The names must stay in the order of FilterLibraryFunction, whose values index them. The
    // static is built on first use and kept for the life of the process.
    static CPluginLibraryLoader library(
        kFilterLoaderTexts, {"createPhotoshopPluginApplication", "getPhotoshopPluginApplication", "deleteImageData",
                             "doAbout", "doStart", "getImageData", "showWarningMessageBox", "isAutomationStarted",
                             "canFilterStart", "logDebugStr"});
    return library;
}

// Selectors other than About, Start and Continue do nothing and report no error. Continue empties
// the request, so the host stops after the single whole-image pass.
extern "C" __attribute__((visibility("default"))) void PluginMain(int16_t selector, void* record, intptr_t*,
                                                                 int16_t* result)
{
    imageHost::ErrorCode code = imageHost::kNoError;
    try {
        switch (selector) {
        case imageHost::kFilterSelectorAbout:
            showAboutThroughLibrary(filterLibrary(), kDoAbout);
            break;
        case imageHost::kFilterSelectorStart:
            code = start(*static_cast<imageHost::FilterRecord*>(record));
            break;
        case imageHost::kFilterSelectorContinue:
            emptyRequest(*static_cast<imageHost::FilterRecord*>(record));
            break;
        default:
            break;
        }
    } catch (const HostCallFailure& failure) {
        code = failure.code;
        // Any failure unloads the library; exceptions that are not HostCallFailure are reported as
        // bad parameters.
        filterLibrary().unload();
    } catch (...) {
        code = imageHost::kFilterBadParameters;
        filterLibrary().unload();
    }
    // The host's result has 16 bits: a four-character code keeps its low half.
    *result = int16_t(uint16_t(uint32_t(code) & 0xFFFF));
}
