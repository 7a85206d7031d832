/*
 * Builds a temporary plug-in installation and the helpers the tests use around it. The
 * installation singleton makes its folder once per process. It links the built library, filter and
 * automation files into a plugins subfolder, preloads the shared utility library globally, and
 * puts the program in the parent folder; later placeProgram or placeProgramScript calls replace
 * that program. HostUser registers a pre-routine that installs it as an application-wide event
 * filter once a Qt application is constructed. It records each shown top-level window, closes
 * message and about boxes, and runs one awaited action. The remaining functions build pattern
 * documents and read files.
 */
#include "hostPluginTestSupport.h"

#include "photoshopPlugin/photoshopPluginExports.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QWidget>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;

namespace {

const char kFilterFileName[] = "PhotoshopPlugin-filterlmrv2.8bf";
const char kAutomationFileName[] = "PhotoshopPlugin-automationlmrv2.8li";
const char kUtilsLibraryFileName[] = "libUtilsDlllmrv2.so";

} // namespace

PluginInstallation& PluginInstallation::instance()
{
    // A function-local static, so the folder is made on first use and kept for the rest of the
    // process; nothing in this code removes it.
    static PluginInstallation installation;
    return installation;
}

PluginInstallation::PluginInstallation()
{
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary ? temporary : "/tmp") + "/host-plugins-XXXXXX";
    // mkdtemp rewrites the trailing XXXXXX in place, so afterwards pattern holds the created
    // folder's real name; it needs a writable buffer, hence &pattern[0].
    if (!mkdtemp(&pattern[0]))
        throw std::runtime_error("no folder for the installation");
    m_root = pattern;
    fs::create_directory(pluginFolder());
    const std::string built = LMRV_BIN_DIR;
    // Links rather than copies, so the tests always use the current build; create_symlink throws
    // if the link exists, which a freshly made folder rules out.
    for (const char* file : {kPhotoshopPluginLibraryFileName, kFilterFileName, kAutomationFileName})
        fs::create_symlink(built + '/' + file, pluginFolder() + '/' + file);
    // The plug-in library finds the shared library beside its built file; a
    // link in another folder does not, so it is loaded here first.
    if (!dlopen((built + '/' + kUtilsLibraryFileName).c_str(), RTLD_NOW | RTLD_GLOBAL))
        throw std::runtime_error(dlerror());
    // Every test starts from the program in the parent folder unless it places it elsewhere.
    placeProgram(ProgramInParentFolder);
}

std::string PluginInstallation::libraryPath() const
{
    return pluginFolder() + '/' + kPhotoshopPluginLibraryFileName;
}

std::string PluginInstallation::filterPath() const
{
    return pluginFolder() + '/' + kFilterFileName;
}

std::string PluginInstallation::automationPath() const
{
    return pluginFolder() + '/' + kAutomationFileName;
}

void PluginInstallation::placeProgram(ProgramPlace place, bool writableByOthers)
{
    const std::string inParent = m_root + '/' + kPhotoshopPluginProgramFileName;
    const std::string beside = pluginFolder() + '/' + kPhotoshopPluginProgramFileName;
    // Both places are cleared first so at most one program exists; fs::remove on a missing file
    // just returns false.
    fs::remove(inParent);
    fs::remove(beside);
    if (place == NoProgram)
        return;
    const std::string target = place == ProgramInParentFolder ? inParent : beside;
    // chmod follows a symlink and would change the built program itself, so a program writable by
    // others must be a real copy.
    if (!writableByOthers) {
        fs::create_symlink(LMRV_PROGRAM_STUB, target);
        return;
    }
    fs::copy_file(LMRV_PROGRAM_STUB, target);
    chmod(target.c_str(), 0777);
}

void PluginInstallation::placeProgramScript(const std::string& text)
{
    // Clearing both places leaves the script as the only program, in the parent folder.
    placeProgram(NoProgram);
    const std::string path = m_root + '/' + kPhotoshopPluginProgramFileName;
    // The temporary stream flushes and closes at the end of this statement, before the permissions
    // (0755) are set.
    std::ofstream(path) << "#!/bin/sh\n" << text;
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

bool PluginInstallation::startHostWith(simulatedHost::Host& host, const simulatedHost::Document& document) const
{
    // Automation is loaded before the filter; if it fails, the filter is not loaded and no
    // document is opened.
    if (!host.loadAutomation(automationPath()) || !host.loadFilter(filterPath()))
        return false;
    host.openDocument(document);
    return true;
}

bool PluginInstallation::libraryLoaded() const
{
    // RTLD_NOLOAD returns a handle only if the library is already resident, without loading it;
    // the reference it adds is dropped at once so the check itself keeps nothing loaded.
    void* library = dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library)
        dlclose(library);
    return library != nullptr;
}

// Each instance adds one reference to the library, with its symbols kept local, and the destructor
// drops it; the constructor throws if the library can't be opened.
LoadedLibraryExports::LoadedLibraryExports()
    : m_library(dlopen(PluginInstallation::instance().libraryPath().c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (!m_library)
        throw std::runtime_error(dlerror());
}

LoadedLibraryExports::~LoadedLibraryExports()
{
    dlclose(m_library);
}

void* LoadedLibraryExports::function(const char* name) const
{
    void* found = dlsym(m_library, name);
    if (!found)
        throw std::runtime_error(std::string("no export ") + name);
    return found;
}

HostUser& HostUser::instance()
{
    // Created once and never deleted, so the filter object outlives every application; the
    // pre-routine is registered inside the same initialiser and therefore only once.
    static HostUser* user = [] {
        qAddPreRoutine(&HostUser::watchApplication);
        return new HostUser;
    }();
    return *user;
}

void HostUser::watchApplication()
{
    QCoreApplication::instance()->installEventFilter(&instance());
}

std::vector<SeenWindow> HostUser::takeSeenWindows()
{
    std::vector<SeenWindow> seen;
    // Swapping hands back everything seen so far and leaves the list empty for the next caller.
    seen.swap(m_seen);
    return seen;
}

bool HostUser::eventFilter(QObject* watched, QEvent* event)
{
    // Only Show events of top-level widgets count; returning false everywhere lets every event
    // reach its target unchanged.
    if (event->type() != QEvent::Show || !watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        m_seen.push_back({"QMessageBox", box->text().toStdString()});
        // Queued so that accept runs from the event loop after the show has been handled, which
        // also ends the box's own exec.
        QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
    } else if (window->objectName() == QLatin1String("aboutDlg")) {
        m_seen.push_back({"aboutDlg", window->windowTitle().toStdString()});
        QMetaObject::invokeMethod(window, "reject", Qt::QueuedConnection);
    } else {
        // Other windows are only recorded, by object name and title, and stay open.
        m_seen.push_back({window->objectName().toStdString(), window->windowTitle().toStdString()});
    }
    // std::exchange clears the awaited action before it runs, so it fires once, even if the action
    // shows another window with the same name.
    if (m_awaitedAction && window->objectName().toStdString() == m_awaitedName) {
        // The show event comes before the window system shows the window.
        QMetaObject::invokeMethod(
            window,
            [action = std::exchange(m_awaitedAction, nullptr), window] {
                // Flushes pending window-system requests so the window is really on screen before
                // the action acts on it.
                QGuiApplication::sync();
                action(*window);
            },
            Qt::QueuedConnection);
    }
    return false;
}

void HostUser::whenShown(const std::string& objectName, WindowAction action)
{
    m_awaitedName = objectName;
    m_awaitedAction = std::move(action);
}

EnvironmentSetting::EnvironmentSetting(const char* name, const std::string& value) : m_name(name)
{
    // The last argument 1 overwrites any value already set.
    setenv(name, value.c_str(), 1);
}

EnvironmentSetting::~EnvironmentSetting()
{
    // The variable is unset, not restored to a value it may have had before.
    unsetenv(m_name.c_str());
}

simulatedHost::Document patternDocument(int32_t width, int32_t height, int32_t depth)
{
    simulatedHost::Document document;
    document.width = width;
    document.height = height;
    document.depth = depth;
    // For 5x3 at 8 bits a row is 15 bytes and the document 45; at 16 bits, 30 and 90.
    document.pixels.resize(document.rowBytes() * size_t(height));
    for (size_t i = 0; i < document.pixels.size(); ++i)
        document.pixels[i] = uint8_t((i * 7 + 3) % 251);
    document.xmp = "<x:xmpmeta/>";
    // Non-empty metadata, profile and path, so tests can see whether they are passed on.
    document.iccProfile = {'I', 'C', 'C', 'P'};
    document.path = "/pictures/Tower.psd";
    return document;
}

std::vector<uint8_t> rowsTwice(const simulatedHost::Document& document)
{
    std::vector<uint8_t> doubled;
    for (int32_t y = 0; y < document.height; ++y) {
        // Each source row is appended twice in a row; for 5x3 at 8 bits the 90 bytes, read as 10
        // pixels wide, give three rows that are each an old row followed by itself.
        const auto row = document.pixels.begin() + std::ptrdiff_t(size_t(y) * document.rowBytes());
        doubled.insert(doubled.end(), row, row + std::ptrdiff_t(document.rowBytes()));
        doubled.insert(doubled.end(), row, row + std::ptrdiff_t(document.rowBytes()));
    }
    return doubled;
}

std::vector<std::string> fileLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    // A missing or unreadable file gives an empty vector.
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

bool fileExists(const std::string& path)
{
    return fs::exists(path);
}

std::string createLogFolder()
{
    const std::string folder = std::string(std::getenv("HOME")) + "/Documents/Orvo Lumaro 2/log";
    // create_directories makes every missing level and does nothing if the folder already exists.
    fs::create_directories(folder);
    return folder;
}
