// The plug-in library's code in process: starting the program on an
// exchange, the wait dialog, the exported functions and the host window adapter.

#include "support/pluginTestLogger.h"
#include "utilsDll/logging.h"

#include <QApplication>
#include <QtTest>

#include <memory>

std::unique_ptr<QObject> makePluginStartTests();
std::unique_ptr<QObject> makeWaitDialogTests();
std::unique_ptr<QObject> makeLibraryExportsTests();
std::unique_ptr<QObject> makeHostWindowAdapterTests();

RecordingLogger& pluginTestLogger()
{
    static RecordingLogger logger;
    return logger;
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    g_logger = &pluginTestLogger();
    int failures = 0;
    for (auto make : {makePluginStartTests, makeWaitDialogTests, makeLibraryExportsTests, makeHostWindowAdapterTests}) {
        const std::unique_ptr<QObject> tests = make();
        failures += QTest::qExec(tests.get(), argc, argv);
    }
    return failures;
}
