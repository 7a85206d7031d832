#include "baseMainWindow.h"

#include "baseApplication.h"

#include "baseStandaloneApplication/globalStrings.h"
#include "utilsDll/appFolders.h"
#include "utilsDll/appLook.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"
#include "utilsDll/windowHelpers.h"

#include <QFileInfo>

namespace {

const char kRecentFolderKey[] = "mw.recentFolder";
const int kControlsEnableDelayMs = 500;

} // namespace

CBaseMainWindow::CBaseMainWindow(CBaseApplication* application, QWidget* parent)
    : IMainWindowInterface(parent)
    , m_application(application)
{
    m_controlTimer.setSingleShot(true);
    m_controlTimer.setInterval(kControlsEnableDelayMs);
    connect(&m_controlTimer, &QTimer::timeout, this, &CBaseMainWindow::onControlsEnabledTimer);
    m_lastUsedPictureDir =
        ORVO_lmrv2::getSettingsValue(kRecentFolderKey, ORVO_lmrv2::getSamplePicturesLocation()).toString();
    ORVO_lmrv2::setCustomStyleSheet(this, false, QString());
}

CBaseMainWindow::~CBaseMainWindow()
{
    ORVO_lmrv2::setSettingsValue(kRecentFolderKey, m_lastUsedPictureDir);
}

bool CBaseMainWindow::openFile(const QString& path, const QString& saveTargetPath)
{
    doResetBeforeOpen();
    if (!doOpenFile(path))
        return false;
    m_openedFilePath = path;
    m_saveTargetPath = saveTargetPath;
    const QFileInfo file(path);
    LOG_DEBUG("Opened image file size: " << file.size());
    changeCaption(g_appTitle + QStringLiteral(" - ") + file.fileName());
    setupControlsState(true);
    return true;
}

bool CBaseMainWindow::openFilesInBatchMode(const QStringList& files)
{
    return doOpenFilesInBatchMode(files);
}

void CBaseMainWindow::enableCloseButton(bool enable)
{
    ORVO_lmrv2::enableWindowCloseButton(winId(), enable);
}

QMap<QString, QVariant> CBaseMainWindow::getWindowState()
{
    return doGetWindowState();
}

void CBaseMainWindow::setControlsEnabled(bool allControls, bool enable)
{
    m_pendingAllControls = m_pendingAllControls || allControls;
    m_controlCounter += enable ? 1 : -1;
    if (m_controlCounter < 0)
        doSetControlsEnabled(m_pendingAllControls, false);
    else
        m_controlTimer.start();
}

void CBaseMainWindow::onControlsEnabledTimer()
{
    doSetControlsEnabled(m_pendingAllControls, m_controlCounter >= 0);
    m_pendingAllControls = false;
}
