// The crash-report program. A crash handler starts it, with nothing on its
// command line, after it has written the crash dump: it records the crash in
// the settings store (the crash flag of the launch mode and its crash counter)
// and tells where the dump is kept for the user. It sends nothing anywhere.

#include "crashDumpPath.h"
#include "crashRecord.h"

#include <QFile>
#include <QTextStream>

int main()
{
    QTextStream out(stdout);
    const int recorded = ORVO_lmrv2::recordPendingCrashes();
    out << "CrashSender: crashes recorded: " << recorded << '\n';
    const QString dump = ORVO_lmrv2::getCrashFilePath();
    if (!dump.isEmpty() && QFile::exists(dump))
        out << "CrashSender: crash dump kept in " << dump << '\n';
    return 0;
}
