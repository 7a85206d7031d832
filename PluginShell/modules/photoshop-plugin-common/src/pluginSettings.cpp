/*
 * Looks settings up by name without Qt. value() prefers the environment, then scans the [General]
 * section of the settings file line by line. configFolder() and documentsFolder() follow the XDG
 * variable and folder list and fall back to HOME. A missing file reads as no lines, so the value
 * comes back absent.
 */
#include "photoshopPluginCommon/pluginSettings.h"

#include <cstdlib>
#include <fstream>

namespace PluginSettings {

namespace {

const char kSettingsFile[] = "/Orvo Labs/Orvo Lumaro 2.conf";
const char kGeneralSection[] = "[General]";

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and an empty one both give an empty string here.
    return value ? std::string(value) : std::string();
}

std::string homeFolder()
{
    return environmentValue("HOME");
}

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    // E.g. "  a b \r" gives "a b", and a line of only blanks gives an empty string.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A settings value as the program's settings file holds it: quotes around
// values with leading or trailing blanks are removed.
std::string unquoted(const std::string& text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

// Section headers switch inGeneral, so lines before any header are ignored. Keys are compared
// after trimming, the first matching line wins, and lines without '=' are skipped.
std::optional<std::string> settingsFileValue(const char* name)
{
    std::ifstream file(configFolder() + kSettingsFile);
    bool inGeneral = false;
    for (std::string line; std::getline(file, line);) {
        line = trimmed(line);
        if (!line.empty() && line.front() == '[') {
            inGeneral = line == kGeneralSection;
            continue;
        }
        const size_t equals = line.find('=');
        if (inGeneral && equals != std::string::npos && trimmed(line.substr(0, equals)) == name)
            return unquoted(trimmed(line.substr(equals + 1)));
    }
    return std::nullopt;
}

// The documents folder named in the user's folder list, "$HOME/..." or absolute.
std::optional<std::string> listedDocumentsFolder()
{
    std::ifstream list(configFolder() + "/user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=";
    for (std::string line; std::getline(list, line);) {
        line = trimmed(line);
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string folder = unquoted(line.substr(key.size()));
        // E.g. "\"$HOME/Docs\"" with HOME=/home/u gives "/home/u/Docs". A result that is still
        // relative is skipped, and the search goes on.
        if (folder.compare(0, 5, "$HOME") == 0)
            folder = homeFolder() + folder.substr(5);
        if (!folder.empty() && folder.front() == '/')
            return folder;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> value(const char* name)
{
    // A variable that is set but empty still wins over the settings file and gives an empty value.
    if (const char* fromEnvironment = std::getenv(name))
        return std::string(fromEnvironment);
    return settingsFileValue(name);
}

std::string configFolder()
{
    const std::string configured = environmentValue("XDG_CONFIG_HOME");
    // A relative or unset XDG_CONFIG_HOME falls back to "$HOME/.config".
    if (!configured.empty() && configured.front() == '/')
        return configured;
    return homeFolder() + "/.config";
}

std::string documentsFolder()
{
    if (const std::optional<std::string> listed = listedDocumentsFolder())
        return *listed;
    return homeFolder() + "/Documents";
}

} // namespace PluginSettings
