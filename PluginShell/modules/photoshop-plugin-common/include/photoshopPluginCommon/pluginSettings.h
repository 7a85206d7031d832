#pragma once

// Settings of the host plug-ins, which run without Qt inside the image host:
// a value comes from the environment variable of its name, else from the
// product's settings file in the user's configuration folder
// ("<config>/Orvo Labs/Orvo Lumaro 2.conf", the program's own settings,
// section [General], lines "name=value").

#include <optional>
#include <string>

namespace PluginSettings {

// The folder of the plug-in library, with or without a trailing separator.
inline constexpr char kLibraryFolderName[] = "OrvoPSQtPlugInDllDir";
// "1" switches the plug-in log on.
inline constexpr char kLogSwitchName[] = "OrvoPSPlugInLogEnabled";

std::optional<std::string> value(const char* name);

// The user's configuration and documents folders, as the program finds them.
std::string configFolder();
std::string documentsFolder();

} // namespace PluginSettings
