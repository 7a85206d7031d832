#pragma once

// Loads the plug-in library for a host plug-in and binds the functions the
// plug-in needs. Where the library is looked for, in order:
//   1. the folder of the setting "OrvoPSQtPlugInDllDir" (an absolute path);
//   2. the folder of the loaded automation plug-in, then its parent.
// Every step is written to the plug-in's log. Each load holds one reference
// to the library until unload() releases it; a reference the module still
// holds when the host unloads it stays, so that the application object of a
// finished filter run outlives the filter module.

#include <string>
#include <vector>

struct PluginLibraryLoaderTexts
{
    // Name of the plug-in's log: "Filter" or "Automation".
    const char* logName;
    const char* successMessage;
    // Put before the reason of a failure.
    const char* errorPrefix;
    // The reason when no library could be loaded.
    const char* notLoadedError;
};

class CPluginLibraryLoader
{
public:
    CPluginLibraryLoader(const PluginLibraryLoaderTexts& texts, std::vector<const char*> functionNames);

    CPluginLibraryLoader(const CPluginLibraryLoader&) = delete;
    CPluginLibraryLoader& operator=(const CPluginLibraryLoader&) = delete;

    // True when the library is loaded and every function bound.
    bool load();
    // Releases this module's reference and forgets the functions.
    void unload();
    bool isLoaded() const { return !m_functions.empty(); }

    // The function at `index` of the list given at construction, once loaded.
    template <class Function>
    Function function(size_t index) const
    {
        return reinterpret_cast<Function>(m_functions.at(index));
    }

private:
    void* loadFromSettingsFolder();
    void* loadBesideAutomationPlugin();
    void* loadCandidate(const std::string& path);
    // Binds every function of the list; the reason when one is missing, else empty.
    std::string bindFunctions();
    void writeLog(const std::string& text) const;

    PluginLibraryLoaderTexts m_texts;
    std::vector<const char*> m_functionNames;
    void* m_library = nullptr;
    std::vector<void*> m_functions;
};

// Either plug-in's About request: the library shows the box, and this
// module's hold on the library ends again.
void showAboutThroughLibrary(CPluginLibraryLoader& library, size_t doAboutIndex);

// File name of the automation plug-in, beside which the library is looked for.
inline constexpr char kAutomationPluginFileName[] = "PhotoshopPlugin-automationlmrv2.8li";
