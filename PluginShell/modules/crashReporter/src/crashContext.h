#pragma once

// What the crash handlers need, prepared on the GUI thread before any crash:
// a handler may only make system calls, so every path, text and descriptor it
// uses is ready here and never changes once published.

#include "ILoggerInterface.h"

#include <QString>

#include <memory>
#include <string>

namespace ORVO_lmrv2 {

struct CrashContext
{
    // The logger, whose queued lines go to the file before the crash lines,
    // and its file; null and -1 while logging is off.
    ILoggerInterface* logger = nullptr;
    int logDescriptor = -1;
    bool logTakesDebugLines = false;
    std::string crashFolder;    // "<documents>/Orvo Lumaro 2/CrashReports"; empty without documents
    std::string dumpFolder;     // its "Temp" folder
    std::string dumpPath;       // "Temp/Orvo Lumaro 2.dmp"
    std::string recordPath;     // the pending-crash record (see crashRecord.h)
    std::string recordLine;     // this run's line of it
    std::string senderPath;     // the crash-report program, by full path
};

std::unique_ptr<CrashContext> prepareCrashContext(const QString& crashFlagKey);

} // namespace ORVO_lmrv2
