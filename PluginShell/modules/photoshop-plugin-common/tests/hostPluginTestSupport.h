#pragma once

// What the tests of the host plug-ins share: an installation of the plug-ins
// in a folder of their own, the program they start, the user in front of the
// plug-in library's windows, and documents.

#include "simulatedHost/simulatedHost.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

// The plug-ins as a user installs them, in a private folder of this process:
//   <root>/plugins/libPhotoshopPlugin-qtlmrv2.so, PhotoshopPlugin-filterlmrv2.8bf,
//   <root>/plugins/PhotoshopPlugin-automationlmrv2.8li (links to the built files),
//   <root>/lmrv2 or <root>/plugins/lmrv2: the program, a stand-in that answers
//   as its plan says.
class PluginInstallation
{
public:
    enum ProgramPlace { ProgramInParentFolder, ProgramBesideLibrary, NoProgram };

    static PluginInstallation& instance();

    std::string root() const { return m_root; }
    std::string pluginFolder() const { return m_root + "/plugins"; }
    std::string libraryPath() const;
    std::string filterPath() const;
    std::string automationPath() const;

    // Puts the stand-in program in one place (and nowhere else); with
    // `writableByOthers` as a copy that any user may change.
    void placeProgram(ProgramPlace place, bool writableByOthers = false);
    // Puts a shell script, readable and runnable by all but writable by the
    // user only, where the library looks first for the program.
    void placeProgramScript(const std::string& text);

    // Loads the automation module and the filter into the host, as it does
    // when it starts, and opens the document there.
    bool startHostWith(simulatedHost::Host& host, const simulatedHost::Document& document) const;

    // Whether the plug-in library is loaded in this process now.
    bool libraryLoaded() const;

private:
    PluginInstallation();
    std::string m_root;
};

// The plug-in library's exports, reached the way the plug-ins reach them.
class LoadedLibraryExports
{
public:
    LoadedLibraryExports();
    ~LoadedLibraryExports();
    LoadedLibraryExports(const LoadedLibraryExports&) = delete;
    LoadedLibraryExports& operator=(const LoadedLibraryExports&) = delete;

    template <class Function>
    Function get(const char* name) const
    {
        return reinterpret_cast<Function>(function(name));
    }

private:
    void* function(const char* name) const;
    void* m_library;
};

// One window the plug-in library showed, and what it said.
struct SeenWindow
{
    std::string objectName;
    std::string text;
};

// The user in front of the plug-in library's windows: every Qt application
// the library makes is watched; about boxes and message boxes are read and
// closed as soon as they show.
class HostUser : public QObject
{
public:
    using WindowAction = std::function<void(QWidget& window)>;

    static HostUser& instance();
    std::vector<SeenWindow> takeSeenWindows();
    // Acts once on the next window with that object name, from the event loop
    // that shows it, when the window system has it on the screen.
    void whenShown(const std::string& objectName, WindowAction action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HostUser() = default;
    static void watchApplication();
    std::vector<SeenWindow> m_seen;
    std::string m_awaitedName;
    WindowAction m_awaitedAction;
};

// Sets an environment variable for the life of the object.
class EnvironmentSetting
{
public:
    EnvironmentSetting(const char* name, const std::string& value);
    ~EnvironmentSetting();
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

private:
    std::string m_name;
};

// A document whose bytes differ from row to row.
simulatedHost::Document patternDocument(int32_t width, int32_t height, int32_t depth = 8);
// The picture the stand-in program answers with "double-width": each row twice.
std::vector<uint8_t> rowsTwice(const simulatedHost::Document& document);

std::vector<std::string> fileLines(const std::string& path);
bool fileExists(const std::string& path);
// The plug-in log folder of the product in the user's documents, made when missing.
std::string createLogFolder();
