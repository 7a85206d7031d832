// The main window's part of the online services and diagnostics: the update
// check it owns (Help's command and the automatic check after the first
// show) and what the performance logger learns of an opened picture.

#include "mainWindow.h"

#include "ui_mainWindow.h"

#include "checkForUpdate/checkForUpdateManager.h"
#include "performanceLogger/performanceLogger.h"

#include <QTimer>

namespace {

// Start-up finishes its own work first; the daily check is no reason to hold it up.
const int kAutomaticUpdateCheckDelayMs = 2000;

} // namespace

void CMainWindow::initUpdateCheck()
{
    m_updateManager.reset(new CCheckForUpdateManager(this));
    connect(m_ui->actionCheck_for_updates, &QAction::triggered, m_updateManager.data(),
            &CCheckForUpdateManager::onForceCheckForUpdate);
}

void CMainWindow::scheduleAutomaticUpdateCheck()
{
    QTimer::singleShot(kAutomaticUpdateCheckDelayMs, m_updateManager.data(),
                       &CCheckForUpdateManager::onCheckForUpdate);
}

void CMainWindow::describePictureToPerformanceLogger(const QString& path, const QSize& size)
{
    const QSharedPointer<ORVO_lmrv2::CPerformanceLogger> logger = ORVO_lmrv2::CPerformanceLogger::getInstance();
    logger->setPictureName(path);
    logger->setPictureSize(size);
}
