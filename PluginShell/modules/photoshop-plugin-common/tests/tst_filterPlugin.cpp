// The filter plug-in in the simulated host: where it finds the plug-in
// library and what its log says, the direct run, the replay, the About box,
// and the wait dialog over the host's window.

#include "hostPluginTestSupport.h"

#include "photoshopPlugin/photoshopPluginExports.h"
#include "photoshopPluginCommon/pluginSettings.h"
#include "photoshopPluginCommon/replayVocabulary.h"
#include "support/stubProgramPlan.h"
#include "x11TestClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

using simulatedHost::Document;
using simulatedHost::Host;

namespace {

// Result code the replay cases expect when the filter refuses a replay: the marker value is not
// the expected one, or the held picture's size differs from the document's.
const int16_t kFilterFailure = 24946;

// Every logging check reads this one file, so its name has to match the log the filter writes
// inside the log folder.
std::string filterLogPath()
{
    return createLogFolder() + "/PhotoshopPluginLog-Filter.log";
}

// Matches line endings rather than substrings, because each log line starts with a number and ':
// '. The searched texts therefore begin at the colon, so ': Try to load plug-in from /x' matches
// '12: Try to load plug-in from /x'. An empty list gives false.
bool contains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines) {
        if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0)
            return true;
    }
    return false;
}

} // namespace

TEST(FilterPlugin, DirectRunWithTheLibraryFolderSetting)
{
    PluginInstallation& installation = PluginInstallation::instance();
    const std::string log = filterLogPath();
    // Both settings last until the test ends. The folder is given with a trailing slash, yet the
    // log check below still expects exactly installation.libraryPath().
    const EnvironmentSetting logOn(PluginSettings::kLogSwitchName, "1");
    const EnvironmentSetting folder(PluginSettings::kLibraryFolderName, installation.pluginFolder() + '/');
    const StubProgramPlan plan("double-width");
    Host host;
    ASSERT_TRUE(host.loadFilter(installation.filterPath()));
    const Document document = patternDocument(5, 3);
    host.openDocument(document);

    EXPECT_EQ(host.runFilter(), 0);
    // The filter writes nothing into the document; the library keeps the answer.
    EXPECT_EQ(host.document().pixels, document.pixels);
    // After the run, the profile handle is back in the lock state it had, and every suite and
    // handle the filter took has been released.
    EXPECT_FALSE(host.profileLeftLocked());
    EXPECT_EQ(host.outstandingSuites(), 0);
    EXPECT_EQ(host.outstandingHandles(), 0);
    EXPECT_TRUE(installation.libraryLoaded());

    const QMap<QString, QString> request = plan.report();
    // This is the request as the stub recorded it. size is width x height x depth: 5 x 3 from the
    // document, at 8 bits per channel. hostAppVersion is the host's packed version split into
    // major, minor and fix. showUI 1 matches the true that the direct run passes.
    EXPECT_EQ(request.value("size").toStdString(), "5x3x8");
    EXPECT_EQ(request.value("exif").toStdString(), "<x:xmpmeta/>");
    EXPECT_EQ(request.value("iccProfile").toStdString(), "49434350");
    EXPECT_EQ(request.value("imageFileName").toStdString(), "/pictures/Tower.psd");
    EXPECT_EQ(request.value("hostAppVersion").toStdString(), "13.0.1");
    EXPECT_EQ(request.value("showUI").toStdString(), "1");

    const std::vector<std::string> lines = fileLines(log);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(^\d+: ---Photoshop Filter Logger started---$)"))) << lines[0];
    EXPECT_TRUE(contains(lines, ": Try to load plug-in from " + installation.libraryPath()));
    EXPECT_TRUE(contains(lines, ": Photoshop filter plug-in started successfully."));
    EXPECT_FALSE(contains(lines, "key not set in registry"));
}

// No environment settings are used here. The settings file switches logging on, and with no
// library folder set, the loader tries the library file in installation.pluginFolder(), beside the
// automation plug-in.
TEST(FilterPlugin, LibraryFoundBesideTheAutomationPluginAndSettingsFromTheFile)
{
    PluginInstallation& installation = PluginInstallation::instance();
    const std::string log = filterLogPath();
    std::filesystem::create_directories(PluginSettings::configFolder() + "/Orvo Labs");
    {
        std::ofstream settings(PluginSettings::configFolder() + "/Orvo Labs/Orvo Lumaro 2.conf");
        settings << "[General]\nOrvoPSPlugInLogEnabled=1\n";
    }
    const StubProgramPlan plan("no-answer");
    Host host;
    ASSERT_TRUE(installation.startHostWith(host, patternDocument(2, 2)));

    // The program ended without answering: the run counts as cancelled.
    EXPECT_EQ(host.runFilter(), -128);
    EXPECT_TRUE(plan.programRan());
    EXPECT_EQ(host.history().size(), 1u);
    const std::vector<std::string> lines = fileLines(log);
    EXPECT_TRUE(contains(lines, ": OrvoPSQtPlugInDllDir key not set in registry"));
    EXPECT_TRUE(contains(lines, ": Try to load plug-in from " + installation.pluginFolder() + '/' +
                                    kPhotoshopPluginLibraryFileName));
    EXPECT_TRUE(contains(lines, ": Photoshop filter plug-in started successfully."));
}

// With neither a folder setting nor a settings file, the library is not found. The run still
// returns zero and leaves the pixels alone. The log holds exactly three lines: the start marker,
// the missing key and the load error.
TEST(FilterPlugin, WithoutLibraryFolderTheRunEndsQuietly)
{
    const std::string log = filterLogPath();
    const EnvironmentSetting logOn(PluginSettings::kLogSwitchName, "1");
    Host host;
    ASSERT_TRUE(host.loadFilter(PluginInstallation::instance().filterPath()));
    const Document document = patternDocument(2, 2);
    host.openDocument(document);

    EXPECT_EQ(host.runFilter(), 0);
    EXPECT_EQ(host.document().pixels, document.pixels);
    EXPECT_FALSE(PluginInstallation::instance().libraryLoaded());
    const std::vector<std::string> lines = fileLines(log);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(^\d+: OrvoPSQtPlugInDllDir key not set in registry$)")));
    EXPECT_TRUE(std::regex_match(
        lines[2],
        std::regex(R"(^\d+: Error in Photoshop filter plug-in: Couldn't load Orvo Lumaro 2 photoshop filter plug-in$)")));
}

// Logging needs the switch to equal '1' exactly, so each value here, the empty one included, must
// leave no log file. The run's result is not checked; only whether the log appears.
TEST(FilterPlugin, LogSwitchIsExactlyOne)
{
    const std::string log = filterLogPath();
    for (const char* value : {"true", " 1", "", "01"}) {
        const EnvironmentSetting logSwitch(PluginSettings::kLogSwitchName, value);
        Host host;
        ASSERT_TRUE(host.loadFilter(PluginInstallation::instance().filterPath()));
        host.openDocument(patternDocument(1, 1));
        host.runFilter();
        EXPECT_FALSE(fileExists(log)) << "switch \"" << value << "\"";
    }
}

// Where the program lies, and whether others may write to it, decide whether it runs. No program,
// or one in the parent folder that others can write to, gives -128 and no run. A program beside
// the library, or in a parent folder others cannot write to, gives 0 and a run.
TEST(FilterPlugin, ProgramPlaces)
{
    PluginInstallation& installation = PluginInstallation::instance();
    const EnvironmentSetting folder(PluginSettings::kLibraryFolderName, installation.pluginFolder());
    struct Case
    {
        PluginInstallation::ProgramPlace place;
        bool writableByOthers;
        int16_t result;
        bool programRuns;
    };
    for (const Case& place : {Case{PluginInstallation::NoProgram, false, -128, false},
                              Case{PluginInstallation::ProgramInParentFolder, true, -128, false},
                              Case{PluginInstallation::ProgramBesideLibrary, false, 0, true},
                              Case{PluginInstallation::ProgramInParentFolder, false, 0, true}}) {
        installation.placeProgram(place.place, place.writableByOthers);
        const StubProgramPlan plan("double-width");
        Host host;
        ASSERT_TRUE(host.loadFilter(installation.filterPath()));
        host.openDocument(patternDocument(3, 2));
        EXPECT_EQ(host.runFilter(), place.result) << "place " << place.place;
        EXPECT_EQ(plan.programRan(), place.programRuns) << "place " << place.place;
    }
}

// Replays the filter with a marker while the library holds a picture of its own. That picture is
// created here directly through the library's exports, in place of a direct run.
TEST(FilterPlugin, Replay)
{
    PluginInstallation& installation = PluginInstallation::instance();
    const EnvironmentSetting folder(PluginSettings::kLibraryFolderName, installation.pluginFolder());
    const LoadedLibraryExports library;
    struct Case
    {
        const char* name;
        bool filterMayStart;
        imageHost::TypeId type;
        imageHost::TypeId value;
        int32_t rowPadding;
        int32_t heldHeight;
        int16_t result;
        bool copied;
    };
    const imageHost::TypeId marker = ReplayVocabulary::kMarkerType;
    const imageHost::TypeId setImage = ReplayVocabulary::kSetImage;
    for (const Case& replay : {
             // A copy happens only with the expected marker type and value, with filter start
             // allowed and with a held picture of the document's size. Another marker type or a
             // refused start gives 0 and leaves the document untouched. Another marker value or
             // size gives kFilterFailure.
             Case{"copies the held picture", true, marker, setImage, 0, 2, 0, true},
             Case{"follows the host's row stride", true, marker, setImage, 5, 2, 0, true},
             Case{"while the document is resized", false, marker, setImage, 0, 2, 0, false},
             Case{"another marker type", true, imageHost::fourCharCode("Othr"), setImage, 0, 2, 0, false},
             Case{"another marker value", true, marker, imageHost::fourCharCode("GetI"), 0, 2, kFilterFailure, false},
             Case{"held picture of another size", true, marker, setImage, 0, 3, kFilterFailure, false},
         }) {
        simulatedHost::Options options;
        // A padding of 5 makes the host's rows longer than the picture's rows, so the copy has to
        // follow the host's stride.
        options.rowPadding = replay.rowPadding;
        Host host(options);
        ASSERT_TRUE(host.loadFilter(installation.filterPath()));
        const Document document = patternDocument(4, 2);
        host.openDocument(document);
        const Document held = patternDocument(4, replay.heldHeight, 8);
        // The held picture is the pattern with every byte inverted. Since x and ~x never match, a
        // copy shows at every byte.
        std::vector<uint8_t> heldPixels(held.pixels.size());
        for (size_t i = 0; i < heldPixels.size(); ++i)
            heldPixels[i] = uint8_t(~held.pixels[i]);
        // Arguments follow the direct run's order: width 4, the held height, depth 8 and the held
        // pixels. Then come a zero size with a null profile, empty XMP, a null pointer and zero,
        // true, and empty path and version strings.
        library.get<CreatePhotoshopPluginApplicationFunction>("createPhotoshopPluginApplication")(
            4, replay.heldHeight, 8, heldPixels.data(), 0, nullptr, std::string(), nullptr, 0, true, std::string(),
            std::string());
        library.get<SetAutomationStartedFunction>("setAutomationStarted")(true);
        library.get<SetCanFilterStartFunction>("setCanFilterStart")(replay.filterMayStart);

        EXPECT_EQ(host.playFilterWithMarker(replay.type, replay.value), replay.result) << replay.name;
        EXPECT_EQ(host.document().pixels == heldPixels, replay.copied) << replay.name;
        if (!replay.copied) {
            EXPECT_EQ(host.document().pixels, document.pixels) << replay.name;
        }
        // Suites and descriptors taken during the replay must all be given back, whether or not
        // the picture was copied.
        EXPECT_EQ(host.outstandingSuites(), 0) << replay.name;
        EXPECT_EQ(host.outstandingDescriptors(), 0) << replay.name;
        // Automation is switched off after each case, so the next case starts from the same
        // library state.
        library.get<SetAutomationStartedFunction>("setAutomationStarted")(false);
    }
}

// The About call returns zero and shows exactly one window, named aboutDlg. The library is not
// loaded before the call and stays unloaded after it.
TEST(FilterPlugin, AboutShowsTheAboutBoxAndUnloadsTheLibrary)
{
    PluginInstallation& installation = PluginInstallation::instance();
    const EnvironmentSetting folder(PluginSettings::kLibraryFolderName, installation.pluginFolder());
    HostUser& user = HostUser::instance();
    Host host;
    ASSERT_TRUE(host.loadFilter(installation.filterPath()));
    ASSERT_FALSE(installation.libraryLoaded());

    EXPECT_EQ(host.aboutFilter(), 0);
    const std::vector<SeenWindow> seen = user.takeSeenWindows();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].objectName, "aboutDlg");
    EXPECT_EQ(seen[0].text, "About Orvo Lumaro 2");
    EXPECT_FALSE(installation.libraryLoaded());
}

// On an X11 desktop the wait dialog belongs to the window that the desktop
// names active: the host's. No window manager runs here, so the test names
// the host's window active itself, as a manager would.
TEST(FilterPlugin, WaitDialogBelongsToTheActiveHostWindow)
{
    X11TestClient desktop;
    ASSERT_TRUE(desktop.connected());
    PluginInstallation& installation = PluginInstallation::instance();
    const EnvironmentSetting folder(PluginSettings::kLibraryFolderName, installation.pluginFolder());
    HostUser& user = HostUser::instance();
    const StubProgramPlan plan("double-width", true);
    Host host;
    ASSERT_TRUE(host.loadFilter(installation.filterPath()));
    host.openDocument(patternDocument(5, 3));
    // This window is meant to own the dialog, at x 40, y 30, 800 by 300. The root's
    // _NET_ACTIVE_WINDOW then names it, with one 32-bit window item.
    const xcb_window_t hostWindow = desktop.createWindow(40, 30, 800, 300);
    desktop.setProperty(desktop.root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, 32, &hostWindow, 1);

    xcb_window_t transientFor = 0;
    QRect dialogPlace;
    // Runs when the dialog is shown. It reads the dialog's WM_TRANSIENT_FOR owner and its
    // geometry, and only then opens the gate of the plan, which was made with true as its second
    // argument.
    user.whenShown("PhotoshopDialog", [&](QWidget& dialog) {
        transientFor = desktop.propertyItem(xcb_window_t(dialog.winId()), "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW);
        dialogPlace = dialog.geometry();
        plan.openGate();
    });
    EXPECT_EQ(host.runFilter(), 0);

    EXPECT_TRUE(plan.programRan());
    EXPECT_EQ(transientFor, hostWindow);
    // Over the host window, which leaves the middle of the screen free.
    EXPECT_TRUE(QRect(40, 30, 800, 300).contains(dialogPlace))
        << dialogPlace.x() << ", " << dialogPlace.y() << ", " << dialogPlace.width() << " x " << dialogPlace.height();
}
