// The plug-ins in the simulated host with the real program behind the plug-in
// library. Where the library looks for the program, a wrapper notes the
// arguments it was given and starts the real program with them plus a test
// script, which plays the user in front of the program's window.

#include "hostPluginTestSupport.h"

#include "photoshopPluginCommon/pluginSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // The report the program wrote for the script, without its CR LF line ends.
    std::vector<std::string> scriptReport() const
    {
        std::vector<std::string> lines = fileLines(m_folder + "/hostSessionReport.txt");
        for (std::string& line : lines)
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
        return lines;
    }

private:
    std::string m_folder;
    std::string m_scriptPath;
    std::string m_argumentsPath;
};

// A document whose every pixel differs from its neighbours, so that a picture
// shifted by one pixel shows.
Document neighbourPatternDocument(int32_t width, int32_t height)
{
    Document document = patternDocument(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                document.pixels[(size_t(y) * width + x) * 3 + channel] = uint8_t((x * 7 + y * 13 + channel * 50) % 256);
    return document;
}

// The rows of the region of an 8-bit document.
std::vector<uint8_t> regionOf(const Document& document, int32_t left, int32_t top, int32_t width, int32_t height)
{
    std::vector<uint8_t> region;
    for (int32_t y = top; y < top + height; ++y) {
        const auto row = document.pixels.begin() + std::ptrdiff_t((size_t(y) * document.width + left) * 3);
        region.insert(region.end(), row, row + std::ptrdiff_t(width) * 3);
    }
    return region;
}

// The user in front of the program's window in Photoshop mode: the crop
// command opens the crop tool, the frame's corners go a quarter in from each
// side, the command again applies the crop and Save hands the picture back.
const char kCropAndSaveScript[] = R"(
function waitUntilIdle() {
    for (var waited = 0; processEngine.isProcessingActive() || processEngine.hasTasksForProcessing()
             || !scripting.isItemEnabled(mainWindow, "toolBar"); waited += 50) {
        if (waited > 60000)
            scripting.fail("timed out waiting for the renders");
        scripting.wait(50);
    }
}
scripting.startTest.connect(function () {
    waitUntilIdle();
    scripting.triggerAction(mainWindow, "actionCrop");
    waitUntilIdle();
    var corner = mainWindow.getPointPosition("CropRightBottom");
    scripting.log("whole picture " + corner.x + " x " + corner.y);
    if (!mainWindow.movePoint("CropLeftTop", corner.x / 4, corner.y / 4)
            || !mainWindow.movePoint("CropRightBottom", corner.x * 3 / 4, corner.y * 3 / 4))
        scripting.fail("the crop frame's corners are missing");
    scripting.triggerAction(mainWindow, "actionCrop");
    waitUntilIdle();
    scripting.log("cropped to " + processEngine.getCropWidth() + " x " + processEngine.getCropHeight());
    scripting.clickButton(mainWindow, "saveButton");
});
)";

} // namespace

// The user crops the picture to its middle and saves: the host's document
// holds that region of its pixels, at the region's size.
TEST(HostWithTheRealProgram, CroppedAndSavedPictureComesBack)
{
    PluginInstallation& installation = PluginInstallation::instance();
    const EnvironmentSetting folder(PluginSettings::kLibraryFolderName, installation.pluginFolder());
    const RealProgramSession session(kCropAndSaveScript);
    Host host;
    const Document document = neighbourPatternDocument(400, 300);
    ASSERT_TRUE(installation.startHostWith(host, document));

    const int16_t result = host.runFilter();
    std::string report;
    for (const std::string& line : session.scriptReport())
        report += line + '\n';
    ASSERT_EQ(result, 0) << report;
    const Document& cropped = host.document();
    ASSERT_EQ(cropped.width, 200);
    ASSERT_EQ(cropped.height, 150);
    EXPECT_EQ(cropped.pixels, regionOf(document, 100, 75, 200, 150));
    EXPECT_EQ(host.outstandingSuites(), 0);
    EXPECT_EQ(host.outstandingHandles(), 0);
}

// The user leaves the program without saving: the document keeps its pixels
// and no exchange file stays behind.
TEST(HostWithTheRealProgram, SessionLeftWithoutSavingChangesNothing)
{
    PluginInstallation& installation = PluginInstallation::instance();
    const EnvironmentSetting folder(PluginSettings::kLibraryFolderName, installation.pluginFolder());
    const RealProgramSession session("scripting.startTest.connect(function () { mainWindow.close(); });\n");
    Host host;
    // Large enough for the program, which refuses pictures below 32 pixels
    // before its window shows: the script would never run.
    const Document document = patternDocument(40, 32);
    ASSERT_TRUE(installation.startHostWith(host, document));

    EXPECT_EQ(host.runFilter(), -128);

    const std::vector<std::string> arguments = session.programArguments();
    ASSERT_EQ(arguments.size(), 4u);
    EXPECT_EQ(arguments[0], "--plugin-name");
    EXPECT_EQ(arguments[1], "photoshop");
    EXPECT_EQ(arguments[2], "--process-image");
    EXPECT_FALSE(fileExists(arguments[3]));
    EXPECT_FALSE(fileExists(arguments[3] + "-image"));
    // The program itself read the command line: it opened the script's
    // report, showed its window and ran the script to its end.
    const std::vector<std::string> report = session.scriptReport();
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0].rfind("Build number: ", 0), 0u) << report[0];
    EXPECT_NE(std::find(report.begin(), report.end(), "[startTest] start of execute"), report.end());
    EXPECT_EQ(report.back(), "PASS");

    EXPECT_EQ(host.document().pixels, document.pixels);
    EXPECT_EQ(host.history().size(), 1u);
    EXPECT_TRUE(host.playedEvents().empty());
    EXPECT_EQ(host.outstandingSuites(), 0);
    EXPECT_EQ(host.outstandingHandles(), 0);
}
