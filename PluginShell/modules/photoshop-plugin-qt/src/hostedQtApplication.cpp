/*
 * Makes a QApplication only when the process has none. It gets a one-entry argument vector that
 * points into the object's own copy of the program name, and the object owns it, so it ends with
 * the object.
 */
#include "hostedQtApplication.h"

#include "utilsDll/appFolders.h"

#include <QApplication>

CHostedQtApplication::CHostedQtApplication(const char* programName) : m_programName(programName)
{
    if (QCoreApplication::instance())
        return;
    m_arguments[0] = &m_programName[0];
    m_application = std::make_unique<QApplication>(m_argumentCount, m_arguments);
}

CHostedQtApplication::~CHostedQtApplication() = default;

void CHostedQtApplication::addHostedPluginFolder()
{
    const QString folder = ORVO_lmrv2::getQtPluginsDir(true);
    if (!folder.isEmpty())
        QCoreApplication::addLibraryPath(folder);
}
