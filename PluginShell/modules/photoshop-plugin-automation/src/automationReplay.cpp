// Inside the suspended history step: the document takes the corrected size
// and the filter is replayed with the marker value, on which it copies the
// corrected picture that the plug-in library holds.

#include "automationPlugin.h"

#include "photoshopPlugin/photoshopPluginExports.h"
#include "photoshopPluginCommon/replayVocabulary.h"

namespace {

using imageHost::fourCharCode;

const imageHost::TypeId kImageSizeEvent = fourCharCode("ImgS");
const imageHost::TypeId kWidthKey = fourCharCode("Wdth");
const imageHost::TypeId kHeightKey = fourCharCode("Hght");
const imageHost::TypeId kPixelsUnit = fourCharCode("#Pxl");
const char kScaleStylesId[] = "scaleStyles";
const imageHost::TypeId kConstrainProportionsKey = fourCharCode("CnsP");
const imageHost::TypeId kInterpolationKey = fourCharCode("Intr");
const imageHost::TypeId kInterpolationType = fourCharCode("Intp");
const imageHost::TypeId kBilinear = fourCharCode("Blnr");

// Plays the host's image-size event with pixel width and height, scaled styles, unconstrained
// proportions so that both sizes apply as given, and bilinear interpolation. Host failures return
// their code instead of throwing.
imageHost::ErrorCode resizeDocument(CHostSuites& suites, int32_t width, int32_t height)
{
    try {
        const imageHost::ActionDescriptorSuite& descriptors = actionDescriptors(suites);
        const HostDescriptor size(descriptors);
        throwOnHostError(descriptors.putUnitFloat(size.get(), kWidthKey, kPixelsUnit, width));
        throwOnHostError(descriptors.putUnitFloat(size.get(), kHeightKey, kPixelsUnit, height));
        imageHost::TypeId scaleStyles = 0;
        // scaleStyles is looked up by its string id, not by a four-character code.
        throwOnHostError(actionControl(suites).stringIdToTypeId(kScaleStylesId, &scaleStyles));
        throwOnHostError(descriptors.putBoolean(size.get(), scaleStyles, true));
        throwOnHostError(descriptors.putBoolean(size.get(), kConstrainProportionsKey, false));
        throwOnHostError(descriptors.putEnumerated(size.get(), kInterpolationKey, kInterpolationType, kBilinear));
        return playEvent(suites, kImageSizeEvent, size.get());
    } catch (const HostCallFailure& failure) {
        return failure.code;
    }
}

// Plays the filter event with the given marker value in its descriptor; with kSetImage the filter
// copies the picture the library holds.
imageHost::ErrorCode replayFilter(CHostSuites& suites, imageHost::TypeId value)
{
    try {
        const imageHost::ActionDescriptorSuite& descriptors = actionDescriptors(suites);
        const HostDescriptor marker(descriptors);
        throwOnHostError(descriptors.putEnumerated(marker.get(), ReplayVocabulary::kMarkerKey,
                                                   ReplayVocabulary::kMarkerType, value));
        imageHost::TypeId filterEvent = 0;
        throwOnHostError(actionControl(suites).stringIdToTypeId(ReplayVocabulary::kFilterEventId, &filterEvent));
        return playEvent(suites, filterEvent, marker.get());
    } catch (const HostCallFailure& failure) {
        return failure.code;
    }
}

// Brings the held picture into the document; the library is loaded.
imageHost::ErrorCode replayHeldPicture(CHostSuites& suites)
{
    const CPluginLibraryLoader& library = automationLibrary();
    const auto setCanFilterStart = library.function<SetCanFilterStartFunction>(kSetCanFilterStart);
    const auto logDebug = library.function<LogDebugStrFunction>(kLogDebugStr);

    CPhotoshopPluginApplication* application =
        library.function<GetPhotoshopPluginApplicationFunction>(kGetApplication)();
    // With no application there is no held picture: nothing is replayed and nothing is freed.
    if (!application)
        return imageHost::kFilterBadParameters;
    logDebug("CPhotoshopPluginApplication created in executeAutomationWithSuspendHistory()");

    int32_t width = 0;
    int32_t height = 0;
    // The document is resized only when the library reports a size.
    if (library.function<GetSizeFunction>(kGetSize)(application, &width, &height)) {
        // The resize runs the filter as well; that run must copy nothing.
        setCanFilterStart(false);
        resizeDocument(suites, width, height);
        setCanFilterStart(true);
    }
    logDebug("Play Filter plug in for setting image data in executeAutomationWithSuspendHistory()");
    const imageHost::ErrorCode result = replayFilter(suites, ReplayVocabulary::kSetImage);

    // The held picture's profile and image data are freed after the replay, whether it succeeded
    // or not.
    library.function<DeleteICCProfileDataFunction>(kDeleteICCProfileData)(application);
    library.function<DeleteImageDataFunction>(kDeleteImageData)(application);
    return result;
}

} // namespace

// A result descriptor is freed whenever the host returned one, whatever the error code, so none is
// left behind.
imageHost::ErrorCode playEvent(CHostSuites& suites, imageHost::TypeId event, imageHost::ActionDescriptor descriptor)
{
    imageHost::ActionDescriptor result = nullptr;
    const imageHost::ErrorCode error =
        actionControl(suites).play(&result, event, descriptor, ReplayVocabulary::kPlayDialogOption);
    if (result)
        actionDescriptors(suites).free(result);
    return error;
}

// Runs inside the suspended history step; the library is loaded for this step only and unloaded
// before returning.
imageHost::ErrorCode executeAutomationWithSuspendHistory(void*)
{
    CPluginLibraryLoader& library = automationLibrary();
    if (!library.load())
        return imageHost::kFilterBadParameters;
    const auto setAutomationStarted = library.function<SetAutomationStartedFunction>(kSetAutomationStarted);
    const auto setCanFilterStart = library.function<SetCanFilterStartFunction>(kSetCanFilterStart);

    // Automation counts as started and the filter may start for the whole step; replayHeldPicture
    // lowers the second flag only around the resize.
    setAutomationStarted(true);
    setCanFilterStart(true);
    // Stays kFilterBadParameters when something other than HostCallFailure is thrown.
    imageHost::ErrorCode result = imageHost::kFilterBadParameters;
    try {
        CHostSuites suites(automationModule().basicSuite);
        result = replayHeldPicture(suites);
    } catch (const HostCallFailure& failure) {
        result = failure.code;
    } catch (...) {
    }
    // Both flags are down after every automation step, however it ended.
    setCanFilterStart(false);
    setAutomationStarted(false);
    library.unload();
    return result;
}
