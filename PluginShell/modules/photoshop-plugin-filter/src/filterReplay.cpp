// The replay: the automation plug-in plays the filter's event with the
// marker value, and the filter copies the corrected picture that the plug-in
// library holds into the host's output.

#include "filterPlugin.h"

#include "photoshopPluginCommon/hostActions.h"
#include "photoshopPlugin/photoshopPluginExports.h"
#include "photoshopPluginCommon/replayVocabulary.h"

#include <cstring>

namespace {

// Copies the held picture into the output, row by row along the host's row
// stride; the output must have exactly the held picture's size.
void copyIntoOutput(const imageHost::FilterRecord& record, const char* picture, int32_t byteCount)
{
    int64_t width = record.outRect.right - record.outRect.left;
    int64_t height = record.outRect.bottom - record.outRect.top;
    if (const imageHost::WideCoordinates* wide = record.wideCoordinates) {
        width = int64_t(wide->outRect.right) - wide->outRect.left;
        height = int64_t(wide->outRect.bottom) - wide->outRect.top;
    }
    const int64_t rowBytes = width * 3 * (record.depth / 8);
    if (!record.outData || width <= 0 || height <= 0 || rowBytes * height != byteCount ||
        record.outRowBytes < rowBytes)
        throw HostCallFailure{imageHost::kFilterBadParameters};

    char* output = static_cast<char*>(record.outData);
    if (record.outRowBytes == rowBytes) {
        std::memcpy(output, picture, size_t(byteCount));
        return;
    }
    for (int64_t y = 0; y < height; ++y)
        std::memcpy(output + y * record.outRowBytes, picture + y * rowBytes, size_t(rowBytes));
}

} // namespace

imageHost::ErrorCode replayIntoDocument(imageHost::FilterRecord& record, CHostSuites& suites)
{
    CPluginLibraryLoader& library = filterLibrary();
    // A filter run that the automation's resize of the document triggers.
    if (!library.function<CanFilterStartFunction>(kCanFilterStart)())
        return imageHost::kNoError;

    const imageHost::ActionDescriptorSuite& descriptors = actionDescriptors(suites);
    const HostDescriptor descriptor(descriptors,
                                    record.descriptorParameters ? record.descriptorParameters->descriptor : nullptr);
    bool hasMarker = false;
    throwOnHostError(descriptors.hasKey(descriptor.get(), ReplayVocabulary::kMarkerKey, &hasMarker));
    if (!hasMarker)
        throw HostCallFailure{imageHost::kFilterBadParameters};
    imageHost::TypeId type = 0;
    imageHost::TypeId value = 0;
    throwOnHostError(descriptors.getEnumerated(descriptor.get(), ReplayVocabulary::kMarkerKey, &type, &value));
    if (type != ReplayVocabulary::kMarkerType)
        return imageHost::kNoError;
    if (value != ReplayVocabulary::kSetImage)
        throw HostCallFailure{imageHost::kFilterBadParameters};

    CPhotoshopPluginApplication* application =
        library.function<GetPhotoshopPluginApplicationFunction>(kGetApplication)();
    if (!application)
        throw HostCallFailure{imageHost::kFilterBadParameters};
    const auto logDebug = library.function<LogDebugStrFunction>(kLogDebugStr);
    logDebug("CPhotoshopPluginApplication created in filter plug-in for setting image data to PS");

    int32_t byteCount = 0;
    const char* picture = library.function<GetImageDataFunction>(kGetImageData)(application, &byteCount);
    if (!picture || byteCount <= 0)
        throw HostCallFailure{imageHost::kFilterBadParameters};
    copyIntoOutput(record, picture, byteCount);

    logDebug("Image data set to PS in Filter plug-in");
    library.function<DeleteImageDataFunction>(kDeleteImageData)(application);
    library.unload();
    return imageHost::kNoError;
}
