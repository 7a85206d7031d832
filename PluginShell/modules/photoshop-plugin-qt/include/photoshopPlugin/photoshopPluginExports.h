#pragma once

// The functions the plug-in library exports under plain names, and their
// pointer types for the host plug-ins that look them up at run time. The
// plug-ins and the library are built with the same compiler and standard
// library, so std::string crosses the boundary as it is.
//
// Memory handed out by the library stays the library's: callers copy what
// they need and free it only through the deletion functions.

#include <cstdint>
#include <string>

class CPhotoshopPluginApplication;

#define PHOTOSHOP_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// Deletes the current application object, builds a new one from copies of the
// image and ICC bytes (taking over the recorded settings) and makes it
// current; null when none could be made.
PHOTOSHOP_PLUGIN_EXPORT CPhotoshopPluginApplication* createPhotoshopPluginApplication(
    int32_t width, int32_t height, int32_t depth, const void* image, int32_t iccSize, const void* icc,
    const std::string& xmp, const void* pluginData, int32_t pluginDataSize, bool showUI,
    const std::string& imageFileName, const std::string& hostVersion);
PHOTOSHOP_PLUGIN_EXPORT CPhotoshopPluginApplication* getPhotoshopPluginApplication();
PHOTOSHOP_PLUGIN_EXPORT void deletePhotoshopPluginApplication();
// 0, or -36, -17, -128 (see CPhotoshopPluginApplication::start).
PHOTOSHOP_PLUGIN_EXPORT int32_t doStart(CPhotoshopPluginApplication* application);
PHOTOSHOP_PLUGIN_EXPORT int32_t doAbout();
// The object's picture (null when it holds none) and its byte count.
PHOTOSHOP_PLUGIN_EXPORT char* getImageData(CPhotoshopPluginApplication* application, int32_t* size);
// The corrected size; true when it differs from the document's.
PHOTOSHOP_PLUGIN_EXPORT bool getSize(CPhotoshopPluginApplication* application, int32_t* width, int32_t* height);
// The object's recorded settings (not a copy) and their byte count.
PHOTOSHOP_PLUGIN_EXPORT void getPluginData(CPhotoshopPluginApplication* application, char** data, int32_t* size);
PHOTOSHOP_PLUGIN_EXPORT void deleteImageData(CPhotoshopPluginApplication* application);
PHOTOSHOP_PLUGIN_EXPORT void deleteICCProfileData(CPhotoshopPluginApplication* application);
PHOTOSHOP_PLUGIN_EXPORT bool isAutomationStarted();
PHOTOSHOP_PLUGIN_EXPORT void setAutomationStarted(bool started);
PHOTOSHOP_PLUGIN_EXPORT bool canFilterStart();
PHOTOSHOP_PLUGIN_EXPORT void setCanFilterStart(bool canStart);
PHOTOSHOP_PLUGIN_EXPORT void logDebugStr(const std::string& text);
PHOTOSHOP_PLUGIN_EXPORT void showWarningMessageBox();

using CreatePhotoshopPluginApplicationFunction = decltype(&createPhotoshopPluginApplication);
using GetPhotoshopPluginApplicationFunction = decltype(&getPhotoshopPluginApplication);
using DeletePhotoshopPluginApplicationFunction = decltype(&deletePhotoshopPluginApplication);
using DoStartFunction = decltype(&doStart);
using DoAboutFunction = decltype(&doAbout);
using GetImageDataFunction = decltype(&getImageData);
using GetSizeFunction = decltype(&getSize);
using GetPluginDataFunction = decltype(&getPluginData);
using DeleteImageDataFunction = decltype(&deleteImageData);
using DeleteICCProfileDataFunction = decltype(&deleteICCProfileData);
using IsAutomationStartedFunction = decltype(&isAutomationStarted);
using SetAutomationStartedFunction = decltype(&setAutomationStarted);
using CanFilterStartFunction = decltype(&canFilterStart);
using SetCanFilterStartFunction = decltype(&setCanFilterStart);
using LogDebugStrFunction = decltype(&logDebugStr);
using ShowWarningMessageBoxFunction = decltype(&showWarningMessageBox);

// File name of the plug-in library, and of the program it starts.
inline constexpr char kPhotoshopPluginLibraryFileName[] = "libPhotoshopPlugin-qtlmrv2.so";
inline constexpr char kPhotoshopPluginProgramFileName[] = "lmrv2";
