#include "utilsDll/crashSender.h"

#include "utilsDll/appFolders.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QProcess>

#include <unistd.h>

namespace ORVO_lmrv2 {

namespace {

// The program is run by its full path, without a shell and without a
// program search, so no other program of that name can stand in for it.
QString crashSenderPath()
{
    return getOrvoDataDir() + kCrashSenderName;
}

} // namespace

void startCrashSenderAndTerminate(const QString& crashFlagKey)
{
    if (!crashFlagKey.isEmpty()) {
        CSettings settings;
        settings.setValue(crashFlagKey, kCrashFlagCrashed);
        settings.sync();
    }
    incrementCrashCounter(); // written through at once: its settings object ends here
    QProcess::startDetached(crashSenderPath(), QStringList());
    _exit(1);
}

void startCrashSender()
{
    QProcess sender;
    sender.start(crashSenderPath(), QStringList());
    sender.waitForFinished(-1);
}

} // namespace ORVO_lmrv2
