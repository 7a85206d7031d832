/*
 * Application object for this product: it owns the process engine, which it builds on first
 * request, builds the main window, and wires the window's first-show and image-saved signals to
 * the usage-statistics handler when one exists. Application state is saved and restored by running
 * a throwaway undo command through the undo controller and streaming its state map with a fixed
 * QDataStream version. Batch launches are refused with a warning. The command-line options
 * "script" and "mkcrm", read before any window exists, set up the test script and the crash-test
 * menu action.
 */
#include "application.h"

#include "mixpanelStatisticSender/mixpanelStatisticHandler.h"

#include "mainWindow.h"

#include "processEngine/processEngine.h"
#include "undo/undoController.h"

#include "utilsDll/appLook.h"
#include "utilsDll/logging.h"
#include "utilsDll/scripting.h"
#include "utilsDll/settings.h"

#include <QDataStream>
#include <QFile>

CApplication::CApplication(int& argc, char** argv)
    : CBaseApplication(argc, argv)
{
    ORVO_lmrv2::loadFonts();
}

// This runs before the base destructor, so the engine is deleted before the base deletes the main
// window.
CApplication::~CApplication()
{
    delete m_processEngine;
    m_processEngine = nullptr;
}

IProcessEngine* CApplication::getProcessEngine()
{
    // Lazy creation: the base's initialize asks for the engine when it builds the statistics
    // handler, so that call is usually the one that creates it.
    if (!m_processEngine)
        m_processEngine = new CProcessEngine;
    return m_processEngine;
}

// The state of every object the undo controller captures, as one blob.
QByteArray CApplication::saveApplicationState()
{
    CUndoCommand capture(QStringLiteral("Fake command"));
    // An empty map asks the controller to capture every object it knows of; the captured states
    // end up as the command's after-state.
    CUndoController::instance()->initializeCommand(&capture, UndoStateMap());
    QByteArray state;
    QDataStream stream(&state, QIODevice::WriteOnly);
    // Must stay the same as the version restoreApplicationState reads with, or the saved blob will
    // not stream back.
    stream.setVersion(QDataStream::Qt_4_8);
    stream << capture.afterState();
    return state;
}

// Every captured object that has an entry in the blob takes its state back.
void CApplication::restoreApplicationState(const QByteArray& state)
{
    UndoStateMap objects;
    QDataStream stream(state);
    stream.setVersion(QDataStream::Qt_4_8);
    stream >> objects;
    CUndoCommand apply(QStringLiteral("Fake command"));
    // The command is primed with the decoded states, and undo() is what applies them to the
    // objects.
    CUndoController::instance()->initializeCommandWithState(&apply, objects);
    apply.undo();
    emit appStateWasRestored();
}

AppInitCode CApplication::startBatchWithPresetSelection(const QString&)
{
    showWarning(multipleImagesRefusal());
    return AppInitFailed;
}

AppInitCode CApplication::startBatch(const QStringList&, const QString&)
{
    showWarning(multipleImagesRefusal());
    return AppInitFailed;
}

AppInitCode CApplication::initLRwithMultipleSelection(const QStringList& files)
{
    // Session Started is reported even though the launch is refused right after.
    if (MixpanelStatisticHandler* statistics = statisticHandler())
        statistics->sendSessionStartedStatistics();
    return CBaseApplication::initLRwithMultipleSelection(files);
}

void CApplication::setOpenedPluginImage(OrvoImagePtr)
{
}

CBaseMainWindow* CApplication::createMainWindow()
{
    auto* window = new CMainWindow(this);
    // The window starts with its controls in the false state.
    window->setupControlsState(false);
    // The handler exists only once the base's initialize has passed the point where it creates it;
    // before that, no statistics are wired up.
    if (MixpanelStatisticHandler* statistics = statisticHandler()) {
        connect(window, &CMainWindow::firstTimeShowed, statistics, &MixpanelStatisticHandler::sendSessionStartedStatistics);
        connect(window, &CMainWindow::imageSaved, statistics, &MixpanelStatisticHandler::sendImageSavedStatistics);
    }
    if (isMakeCrashEnabled())
        window->addMakeCrashAction();
    return window;
}

bool CApplication::isMakeCrashEnabled() const
{
    if (m_makeCrash)
        return true;
    const QVariant forced = ORVO_lmrv2::getSettingsValue(QStringLiteral("crashForceRegisterKey"));
    // Unlike the "mkcrm" option, this value must be exactly "true", letter case included.
    return forced.isValid() && forced.toString() == QLatin1String("true");
}

void CApplication::handleApplicationOptions(const CommandLineOptions& options)
{
    const QString script = options.value(QStringLiteral("script"));
    // A name whose file does not exist is ignored silently.
    if (!script.isEmpty() && QFile::exists(script))
        ORVO_lmrv2::CScripting::getInstance()->setPathToScript(script);
    if (options.value(QStringLiteral("mkcrm")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        m_makeCrash = true;
}
