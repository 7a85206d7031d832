// The plug-in library's dynamic symbol table: the sixteen plain-named functions.

#include "photoshopPlugin/photoshopPluginExports.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

// Lists the library's defined dynamic symbols with nm and keeps the global code symbols, type T,
// whose names don't begin with an underscore. The set must equal the sixteen names exactly, so a
// missing or an extra plain export fails the test.
TEST(PluginLibraryExports, SixteenPlainFunctions)
{
    const std::string command = std::string("nm -D --defined-only '") + LMRV_BIN_DIR + '/' +
                                kPhotoshopPluginLibraryFileName + "'";
    FILE* listing = popen(command.c_str(), "r");
    ASSERT_NE(listing, nullptr);
    std::set<std::string> functions;
    char line[1024];
    while (fgets(line, sizeof line, listing)) {
        std::istringstream fields(line);
        std::string address, type, name;
        fields >> address >> type >> name;
        // Plain names only: C++ names come mangled ("_Z...").
        if (type == "T" && name.compare(0, 1, "_") != 0)
            functions.insert(name);
    }
    // pclose returns nm's exit status; zero means nm found the library and finished its listing.
    EXPECT_EQ(pclose(listing), 0);
    EXPECT_EQ(functions,
              (std::set<std::string>{"createPhotoshopPluginApplication", "getPhotoshopPluginApplication",
                                     "deletePhotoshopPluginApplication", "doStart", "doAbout", "getImageData",
                                     "getSize", "getPluginData", "deleteImageData", "deleteICCProfileData",
                                     "isAutomationStarted", "setAutomationStarted", "canFilterStart",
                                     "setCanFilterStart", "logDebugStr", "showWarningMessageBox"}));
}
