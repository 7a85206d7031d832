// The plug-ins in the simulated host with the real program behind the plug-in
// library. Where the library looks for the program, a wrapper notes the
// arguments it was given and starts the real program with them plus a test
// script, which plays the user in front of the program's window.

#include "hostPluginTestSupport.h"

#include "photoshopPluginCommon/pluginSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using simulatedHost::Document;
using simulatedHost::Host;

namespace {

// The text in single quotes for the shell.
std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A session of the real program behind the plug-in library, run from the
// script text given.
class RealProgramSession
{
public:
    explicit RealProgramSession(const std::string& script)
        : m_folder(PluginInstallation::instance().root() + "/session"),
          m_scriptPath(m_folder + "/hostSession.js"),
          m_argumentsPath(m_folder + "/arguments")
    {
        std::filesystem::create_directories(m_folder);
        std::ofstream(m_scriptPath) << script;
        PluginInstallation::instance().placeProgramScript(
            "printf '%s\\n' \"$@\" > " + shellQuoted(m_argumentsPath) + "\n" + "exec " +
            shellQuoted(std::string(LMRV_BIN_DIR) + "/lmrv2") + " \"$@\" --script " + shellQuoted(m_scriptPath) +
            "\n");
    }
    ~RealProgramSession() { PluginInstallation::instance().placeProgram(PluginInstallation::ProgramInParentFolder); }

    RealProgramSession(const RealProgramSession&) = delete;
    RealProgramSession& operator=(const RealProgramSession&) = delete;

    // The arguments the plug-in library gave the program.
    std::vector<std::string> programArguments() const { return fileLines(m_argumentsPath); }
    // The report the program wrote for the script.
    std::vector<std::string> scriptReport() const { return fileLines(m_folder + "/hostSessionReport.txt"); }

private:
    std::string m_folder;
    std::string m_scriptPath;
    std::string m_argumentsPath;
};

} // namespace

// The user leaves the program without saving: the document keeps its pixels
// and no exchange file stays behind.
TEST(HostWithTheRealProgram, SessionLeftWithoutSavingChangesNothing)
{
    PluginInstallation& installation = PluginInstallation::instance();
    const EnvironmentSetting folder(PluginSettings::kLibraryFolderName, installation.pluginFolder());
    const RealProgramSession session("scripting.startTest.connect(function () { mainWindow.close(); });\n");
    Host host;
    const Document document = patternDocument(40, 30);
    ASSERT_TRUE(installation.startHostWith(host, document));

    EXPECT_EQ(host.runFilter(), -128);

    const std::vector<std::string> arguments = session.programArguments();
    ASSERT_EQ(arguments.size(), 4u);
    EXPECT_EQ(arguments[0], "--plugin-name");
    EXPECT_EQ(arguments[1], "photoshop");
    EXPECT_EQ(arguments[2], "--process-image");
    EXPECT_FALSE(fileExists(arguments[3]));
    EXPECT_FALSE(fileExists(arguments[3] + "-image"));
    // The program itself read the command line: it opened the script's report.
    const std::vector<std::string> report = session.scriptReport();
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0].rfind("Build number: ", 0), 0u) << report[0];

    EXPECT_EQ(host.document().pixels, document.pixels);
    EXPECT_EQ(host.history().size(), 1u);
    EXPECT_TRUE(host.playedEvents().empty());
    EXPECT_EQ(host.outstandingSuites(), 0);
    EXPECT_EQ(host.outstandingHandles(), 0);
}
