/*
 * Finds, opens and binds the plug-in library with dlopen and dlsym. load() tries the settings
 * folder first, then the automation plug-in's folder and its parent; that folder is found by
 * walking the loaded objects with dl_iterate_phdr. It binds the listed functions once, and on any
 * failure it logs the reason and unloads. Each candidate is first probed with RTLD_NOLOAD, so a
 * copy already in the process is reused and only new attempts are logged.
 */
#include "photoshopPluginCommon/pluginLibraryLoader.h"

#include "photoshopPlugin/photoshopPluginExports.h"
#include "photoshopPluginCommon/pluginLog.h"
#include "photoshopPluginCommon/pluginSettings.h"

#include <dlfcn.h>
#include <link.h>

#include <optional>

namespace {

// Appends '/' unless one is already there, so "/a" and "/a/" both give "/a/".
std::string withTrailingSeparator(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// Callback of dl_iterate_phdr. It matches an object whose path ends in '/' followed by exactly the
// automation file name. Returning 1 stops the walk, so the first match wins. A path with no '/',
// such as the main program's empty name, is skipped.
int findAutomationPlugin(dl_phdr_info* info, size_t, void* found)
{
    const std::string path = info->dlpi_name ? info->dlpi_name : "";
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || path.compare(slash + 1, std::string::npos, kAutomationPluginFileName) != 0)
        return 0;
    *static_cast<std::string*>(found) = path;
    return 1;
}

// Folder of the loaded automation plug-in with a trailing separator; empty when it is not loaded.
std::string automationPluginFolder()
{
    std::string path;
    dl_iterate_phdr(findAutomationPlugin, &path);
    // Keeps everything up to and including the last '/', e.g. ".../plugins/<automation file>"
    // gives ".../plugins/".
    return path.empty() ? std::string() : path.substr(0, path.rfind('/') + 1);
}

} // namespace

CPluginLibraryLoader::CPluginLibraryLoader(const PluginLibraryLoaderTexts& texts,
                                           std::vector<const char*> functionNames)
    : m_texts(texts), m_functionNames(std::move(functionNames))
{
}

// A call after a success reuses the held library and functions and writes the success line again.
// A library that was found but lacks a function is closed again by unload().
bool CPluginLibraryLoader::load()
{
    if (!m_library)
        m_library = loadFromSettingsFolder();
    if (!m_library)
        m_library = loadBesideAutomationPlugin();

    if (m_functions.empty()) {
        // The reason is either the first missing function or notLoadedError, when neither search
        // found a library.
        const std::string error = m_library ? bindFunctions() : std::string(m_texts.notLoadedError);
        if (!error.empty()) {
            writeLog(m_texts.errorPrefix + error);
            unload();
            return false;
        }
    }
    writeLog(m_texts.successMessage);
    return true;
}

// Binds into a local vector, so a missing name leaves m_functions empty and isLoaded() false. The
// order follows the construction list, so function(index) lines up with it.
std::string CPluginLibraryLoader::bindFunctions()
{
    std::vector<void*> functions;
    for (const char* name : m_functionNames) {
        void* function = dlsym(m_library, name);
        if (!function)
            return std::string("Couldn't find function ") + name;
        functions.push_back(function);
    }
    m_functions = std::move(functions);
    return std::string();
}

void CPluginLibraryLoader::unload()
{
    // Each successful dlopen, the RTLD_NOLOAD probe included, adds a reference, and load() opens
    // at most once while m_library is set, so this drops exactly the one reference this loader
    // holds.
    if (m_library)
        dlclose(m_library);
    m_library = nullptr;
    m_functions.clear();
}

void* CPluginLibraryLoader::loadFromSettingsFolder()
{
    const std::optional<std::string> folder = PluginSettings::value(PluginSettings::kLibraryFolderName);
    // Only an absolute folder names a file; anything else would be looked up
    // relative to the host's working folder or along the library search path.
    if (!folder || folder->empty() || folder->front() != '/') {
        writeLog(std::string(PluginSettings::kLibraryFolderName) + " key not set in registry");
        return nullptr;
    }
    // E.g. a setting of "/usr/lib/orvo" gives "/usr/lib/orvo/" followed by the library file name.
    return loadCandidate(withTrailingSeparator(*folder) + kPhotoshopPluginLibraryFileName);
}

void* CPluginLibraryLoader::loadBesideAutomationPlugin()
{
    const std::string folder = automationPluginFolder();
    // Without the automation plug-in in the process, nothing is tried beside it.
    if (folder.empty())
        return nullptr;
    if (void* library = loadCandidate(folder + kPhotoshopPluginLibraryFileName))
        return library;
    // Tried only when the folder itself fails, e.g. "/a/b/" gives "/a/b/../" followed by the
    // library file name.
    return loadCandidate(folder + "../" + kPhotoshopPluginLibraryFileName);
}

void* CPluginLibraryLoader::loadCandidate(const std::string& path)
{
    // A library loaded already (by the other plug-in, or by an earlier call
    // of this one) is taken as it is; either way this module holds a reference.
    if (void* loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD))
        return loaded;
    writeLog("Try to load plug-in from " + path);
    // RTLD_NOW resolves every symbol at open, so unresolved dependencies fail here instead of at a
    // later call. RTLD_LOCAL keeps the library's symbols out of the global namespace.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void CPluginLibraryLoader::writeLog(const std::string& text) const
{
    // instance() reads the log switch again while it is off, so lines are dropped until the switch
    // is turned on.
    if (CPluginLog* log = CPluginLog::instance(m_texts.logName))
        log->writeLine(text);
}

// Nothing is shown when loading fails. Otherwise DoAbout runs and this module's reference is
// released again, even when the library had been loaded before.
void showAboutThroughLibrary(CPluginLibraryLoader& library, size_t doAboutIndex)
{
    if (!library.load())
        return;
    library.function<DoAboutFunction>(doAboutIndex)();
    library.unload();
}
