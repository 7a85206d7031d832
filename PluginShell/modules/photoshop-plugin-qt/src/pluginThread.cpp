/*
 * Runs the program on one exchange path off the host's thread. `run` builds the arguments, locates
 * the program and blocks in `QProcess::execute` until it exits; exceptions are logged and
 * swallowed, so the thread always finishes.
 */
#include "pluginThread.h"

#include "pluginProgram.h"
#include "utilsDll/logging.h"

#include <QProcess>
#include <QStringList>

PluginThread::PluginThread(const QString& exchangePath, QObject* parent)
    : QThread(parent), m_exchangePath(exchangePath)
{
}

void PluginThread::run()
{
    TRACE_SCOPE;
    try {
        QStringList arguments{QStringLiteral("--plugin-name"), QStringLiteral("photoshop")};
        // With an empty path only the plug-in name is passed.
        if (!m_exchangePath.isEmpty())
            arguments << QStringLiteral("--process-image") << m_exchangePath;
        const QString program = locatePluginProgram();
        // The answer travels in the exchange files, not in the exit status.
        if (!program.isEmpty())
            QProcess::execute(program, arguments);
    } catch (...) {
        LOG_DEBUG("void PluginThread::run()");
    }
}
