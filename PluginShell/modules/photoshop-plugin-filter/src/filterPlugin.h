#pragma once

// The filter plug-in's parts: the selectors of its entry point, the direct
// run that hands the document to the plug-in library, and the replay that
// copies the corrected picture back.

#include "imageHostApi/filterHost.h"
#include "photoshopPluginCommon/hostSuites.h"
#include "photoshopPluginCommon/pluginLibraryLoader.h"

// The library functions the filter binds, in the order they are looked up.
enum FilterLibraryFunction : size_t {
    kCreateApplication,
    kGetApplication,
    kDeleteImageData,
    kDoAbout,
    kDoStart,
    kGetImageData,
    kShowWarningMessageBox,
    kIsAutomationStarted,
    kCanFilterStart,
    kLogDebugStr,
};

CPluginLibraryLoader& filterLibrary();

// Asks for the whole image, all three colour channels, in one request.
void requestWholeImage(imageHost::FilterRecord& record);
// Empties the request, which ends the host's filter loop.
void emptyRequest(imageHost::FilterRecord& record);

imageHost::ErrorCode runDirectly(imageHost::FilterRecord& record, CHostSuites& suites);
imageHost::ErrorCode replayIntoDocument(imageHost::FilterRecord& record, CHostSuites& suites);
