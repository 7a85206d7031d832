#include "application.h"

#include "processEngine/processEngine.h"

#include "utilsDll/appLook.h"
#include "utilsDll/logging.h"
#include "utilsDll/scripting.h"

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
    LOG_ERROR("The main window is not available in this build");
    showWarning(tr("The main window is not available in this build."));
    return nullptr;
}

void CApplication::handleApplicationOptions(const CommandLineOptions& options)
{
    const QString script = options.value(QStringLiteral("script"));
    if (!script.isEmpty() && QFile::exists(script))
        ORVO_lmrv2::CScripting::getInstance()->setPathToScript(script);
}
