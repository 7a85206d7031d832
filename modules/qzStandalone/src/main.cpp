/*
 * Program entry: it starts crash watching and logging, ends early without a reachable display, and
 * runs the application inside handlers for any exception. Afterwards it tears down the correction
 * modules and the engine, then writes whichever result files the application named.
 */
#include "application.h"
#include "crashWatcher.h"
#include "desktopDisplay.h"
#include "exitFiles.h"

#include "caf/cafModulesManager.h"
#include "qzCafDialog/cafDialogChooser.h"
#include "engineHelpers/CELogger.h"
#include "utilsDll/debugOutput.h"
#include "utilsDll/errStrings.h"
#include "utilsDll/logging.h"

#include <cstdio>
#include <new>

namespace {

const char kLoggerApplicationName[] = "OrvoLogger";

// Built before anything can fail, so the fatal-error boxes need no new text.
ORVO_lmrv2::CErrStrings g_errStrings;

// Returns -1 for a failed initialisation and 5 for a requested termination; otherwise it returns
// run()'s own code.
int exitCodeOf(AppInitCode code, CBaseApplication& application)
{
    switch (code) {
    case AppInitFailed: return -1;
    case AppInitTerminate: return 5;
    default: return application.run();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Created first so that crash watching covers everything below; initialize receives it later.
    CCrashWatcherHolder crashWatchHolder;

    ORVO_lmrv2::initLoggerForUtilsDll(initLogger(nullptr, kLoggerApplicationName), kLoggerApplicationName);
    ORVO_lmrv2::routeQtDebugOutputToLog();
    TRACE_SCOPE;
    installEngineLogger();

    // Without a display the windowing system would end the process as a crash.
    const QString noDisplay = missingDisplay(argc, argv);
    // Exits with -1 before any application object exists, telling the user on stderr as well as in
    // the log.
    if (!noDisplay.isEmpty()) {
        LOG_ERROR(noDisplay);
        std::fprintf(stderr, "%s\n", qPrintable(noDisplay));
        return -1;
    }

    QString exitCodeFilePath;
    QString resultXmlFilePath;
    int result = -1;
    // Declared outside the try so it outlives the application until it is unregistered below.
    CCafDialogChooser calibrationChooser;
    try {
        CApplication application(argc, argv);
        g_errStrings.Retranslate();
        CBaseApplication::initializeEngine();
        CAFModulesManager::initializeInBackground();
        CAFModulesManager::instance()->setProcessEngine(application.getProcessEngine());
        CAFModulesManager::instance()->setChooser(&calibrationChooser);
        const AppInitCode initCode = application.initialize(&crashWatchHolder);
        LOG_INFO("CApplication::AppInitCode=" << static_cast<int>(initCode));
        // The exit-code path is read before run and the XML path after it. If run throws, result
        // stays -1 and only the exit-code file is written, holding -1.
        exitCodeFilePath = application.getExitCodeFilePath();
        result = exitCodeOf(initCode, application);
        application.deliverPendingStatistics();
        resultXmlFilePath = application.getResultXmlFilePath();
    } catch (const std::bad_alloc&) {
        LOG_ERROR("Out of memory");
        g_errStrings.ShowOutOfMemoryDialog();
        // Out of memory returns at once, skipping the teardown and the result files below.
        return -1;
    } catch (...) {
        LOG_ERROR("Unhandled exception");
        g_errStrings.ShowUnhandledExceptionDialog();
        result = -1;
    }

    // The process engine went with the application.
    CAFModulesManager::instance()->setProcessEngine(nullptr);
    // Unregistering before finalize leaves the manager holding no pointer to the chooser, which
    // lives only until main returns.
    CAFModulesManager::instance()->setChooser(nullptr);
    CAFModulesManager::finalize();
    CBaseApplication::releaseEngine();
    // An empty path means the application never named the file, as happens when it threw before
    // that point.
    if (!resultXmlFilePath.isEmpty())
        writeResultXmlFile(resultXmlFilePath, result);
    if (!exitCodeFilePath.isEmpty())
        writeExitCodeFile(exitCodeFilePath, result);
    LOG_DEBUG("Exit with result code: " << result);
    return result;
}
