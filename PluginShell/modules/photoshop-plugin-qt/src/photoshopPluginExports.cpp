// The plug-in library's exported functions: thin entries over the library
// state and the application object.

#include "photoshopPlugin/photoshopPluginExports.h"

#include "hostedQtApplication.h"
#include "photoshopPluginApplication.h"
#include "pluginLibraryState.h"
#include "utilsDll/logging.h"
#include "utilsDll/messageBox.h"
#include "utilsDll/sharedConstants.h"

#include <QObject>

namespace {

// Program name for the hosted Qt application that `showWarningMessageBox` sets up around its
// message box.
const char kWarningBoxProgramName[] = "str";

} // namespace

// Builds the one application object the library state keeps and returns it. It returns null when
// the picture is missing, when its size cannot be counted, or when construction throws; in each
// failing case the previous object is already gone.
CPhotoshopPluginApplication* createPhotoshopPluginApplication(int32_t width, int32_t height, int32_t depth,
                                                              const void* image, int32_t iccSize, const void* icc,
                                                              const std::string& xmp, const void* pluginData,
                                                              int32_t pluginDataSize, bool showUI,
                                                              const std::string& imageFileName,
                                                              const std::string& hostVersion)
{
    CPluginLibraryState& state = CPluginLibraryState::instance();
    // Drops the previous run's object first, so a failed creation leaves no stale application for
    // `getPhotoshopPluginApplication` to return.
    state.setApplication(nullptr);
    // `pictureByteCount` gives a negative count for a size the interface cannot carry, so such a
    // picture is refused before anything is built.
    if (!image || CPhotoshopPluginApplication::pictureByteCount(width, height, depth) < 0)
        return nullptr;
    try {
        // The recorded settings are handed over, not lent: the object releases them.
        char* recordedSettings = static_cast<char*>(const_cast<void*>(pluginData));
        state.setApplication(std::make_unique<CPhotoshopPluginApplication>(
            width, height, depth, image, iccSize, icc, xmp, recordedSettings, pluginDataSize, showUI, imageFileName,
            hostVersion));
    } catch (...) {
        // Any exception from construction, memory or otherwise, becomes a null result; the state
        // then holds no object.
        return nullptr;
    }
    // The returned pointer stays owned by the state and stays valid until
    // `deletePhotoshopPluginApplication` or the next creation.
    return state.application();
}

CPhotoshopPluginApplication* getPhotoshopPluginApplication()
{
    return CPluginLibraryState::instance().application();
}

void deletePhotoshopPluginApplication()
{
    CPluginLibraryState::instance().setApplication(nullptr);
}

int32_t doStart(CPhotoshopPluginApplication* application)
{
    // Without an object this yields -128, the same value `start` returns on cancellation.
    ASSERT_X_RETURN_VALUE(application, "no application object to start", -128);
    return application->start();
}

int32_t doAbout()
{
    return CPhotoshopPluginApplication::showAbout();
}

char* getImageData(CPhotoshopPluginApplication* application, int32_t* size)
{
    ASSERT_X_RETURN_VALUE(application && size, "no application object or size", nullptr);
    *size = application->imageByteCount();
    LOG_DEBUG("Image data size = " << *size);
    return application->imageData();
}

bool getSize(CPhotoshopPluginApplication* application, int32_t* width, int32_t* height)
{
    ASSERT_X_RETURN_VALUE(application && width && height, "no application object or size", false);
    *width = application->resultWidth();
    *height = application->resultHeight();
    // Reports whether the program changed the picture's size: a 100x50 source answered at 200x50
    // gives true, and an unchanged 100x50 gives false.
    return *width != application->sourceWidth() || *height != application->sourceHeight();
}

void getPluginData(CPhotoshopPluginApplication* application, char** data, int32_t* size)
{
    ASSERT_X_RETURN(application && data && size, "no application object or out-arguments");
    // Whatever `data` pointed at stays its owner's: it is replaced, not released.
    *data = application->pluginData();
    *size = application->pluginDataByteCount();
}

void deleteImageData(CPhotoshopPluginApplication* application)
{
    ASSERT_X_RETURN(application, "no application object");
    application->deleteImageData();
}

void deleteICCProfileData(CPhotoshopPluginApplication* application)
{
    ASSERT_X_RETURN(application, "no application object");
    application->deleteICCProfileData();
}

bool isAutomationStarted()
{
    return CPluginLibraryState::instance().automationStarted();
}

void setAutomationStarted(bool started)
{
    CPluginLibraryState::instance().setAutomationStarted(started);
}

bool canFilterStart()
{
    return CPluginLibraryState::instance().filterMayStart();
}

void setCanFilterStart(bool canStart)
{
    CPluginLibraryState::instance().setFilterMayStart(canStart);
}

void logDebugStr(const std::string& text)
{
    // Text is logged only while an application object exists; before creation or after deletion it
    // is dropped.
    if (CPluginLibraryState::instance().application())
        LOG_DEBUG(text);
}

void showWarningMessageBox()
{
    // This hosted application lives for the duration of this call, so it spans the whole time the
    // box is shown.
    const CHostedQtApplication application(kWarningBoxProgramName);
    ORVO_lmrv2::CMessageBox::information(nullptr, QString::fromUtf8(ORVO_lmrv2::kProductName),
                                         QObject::tr("Please launch the plug-in from\n\"File->Automate\" menu."),
                                         QMessageBox::Ok, QMessageBox::NoButton);
}
