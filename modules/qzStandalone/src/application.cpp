#include "application.h"

#include "mixpanelStatisticSender/mixpanelStatisticHandler.h"

#include "mainWindow.h"

#include "processEngine/processEngine.h"

#include "utilsDll/appLook.h"
#include "utilsDll/logging.h"
#include "utilsDll/scripting.h"
#include "utilsDll/settings.h"

#include <QFile>

CApplication::CApplication(int& argc, char** argv)
    : CBaseApplication(argc, argv)
{
    ORVO_lmrv2::loadFonts();
}

CApplication::~CApplication()
{
    delete m_processEngine;
    m_processEngine = nullptr;
}

IProcessEngine* CApplication::getProcessEngine()
{
    if (!m_processEngine)
        m_processEngine = new CProcessEngine;
    return m_processEngine;
}

QByteArray CApplication::saveApplicationState()
{
    LOG_ERROR("The undo controller is not available in this build: no state captured");
    return QByteArray();
}

void CApplication::restoreApplicationState(const QByteArray&)
{
    LOG_ERROR("The undo controller is not available in this build: no state restored");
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

void CApplication::setOpenedPluginImage(OrvoImagePtr)
{
}

CBaseMainWindow* CApplication::createMainWindow()
{
    auto* window = new CMainWindow(this);
    window->setupControlsState(false);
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
    return forced.isValid() && forced.toString() == QLatin1String("true");
}

void CApplication::handleApplicationOptions(const CommandLineOptions& options)
{
    const QString script = options.value(QStringLiteral("script"));
    if (!script.isEmpty() && QFile::exists(script))
        ORVO_lmrv2::CScripting::getInstance()->setPathToScript(script);
    if (options.value(QStringLiteral("mkcrm")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        m_makeCrash = true;
}
