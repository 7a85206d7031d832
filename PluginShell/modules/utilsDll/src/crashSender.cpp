/*
 * Records a crash in the settings and starts the separate crash-sender program from the
 * executable's folder. Either it is started detached and this process ends at once, or this
 * process waits until it finishes.
 */
#include "utilsDll/crashSender.h"

#include "utilsDll/appFolders.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QProcess>

#include <unistd.h>

namespace ORVO_lmrv2 {

QString crashSenderPath()
{
    return getOrvoDataDir() + kCrashSenderName;
}

void recordCrash(const QString& modeName, const QString& crashFlagKey)
{
    CSettings settings;
    if (!crashFlagKey.isEmpty())
        settings.setValue(crashFlagKey, kCrashFlagCrashed);
    const QString counterKey = crashCounterKey(modeName);
    // The counter is read with a default of 0, so the first crash stores 1. sync writes the values
    // out before the process ends.
    settings.setValue(counterKey, settings.value(counterKey, 0).toInt() + 1);
    settings.sync();
}

void startCrashSenderAndTerminate(const QString& crashFlagKey)
{
    recordCrash(getLastLaunchMode(), crashFlagKey);
    QProcess::startDetached(crashSenderPath(), QStringList());
    // No exit handler runs: the log is written out here.
    if (g_logger)
        g_logger->writeQueuedLines();
    // _exit runs no destructors or exit handlers; the process ends at once with status 1.
    _exit(1);
}

void startCrashSender()
{
    QProcess sender;
    sender.start(crashSenderPath(), QStringList());
    sender.waitForFinished(-1);
}

} // namespace ORVO_lmrv2
