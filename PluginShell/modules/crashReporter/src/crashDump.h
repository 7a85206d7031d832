#pragma once

// The crash dump and the crash lines of the log, written from inside a crash
// handler with system calls only.

#include <csignal>
#include <ucontext.h>

namespace ORVO_lmrv2 {

struct CrashContext;
class SignalSafeText;

// One fatal failure as its handler sees it.
struct CrashEvent
{
    const char* kindLine;         // "SIGSEGV", "SIGFPEsubcode1", "PURE_CALL", ...
    const siginfo_t* signalInfo;  // null for a failure that is not a signal
    const ucontext_t* registers;  // at the fault, or where the failure was reported
};

// Appends one line to the log in the logger's own form (UTC time, thread,
// level letter, text). Does nothing while logging is off or when the log
// does not take the level.
void writeCrashLogLine(const CrashContext& context, char level, const char* text);

// Writes the dump file, replacing the dump of an earlier crash: the kind, the
// signal with its code and address, the process and thread, the registers and
// the call stack. Creates the crash folders one level at a time, owner-only,
// so without the product folder no dump is written. True when one was.
bool createMiniDump(const CrashContext& context, const CrashEvent& event);

} // namespace ORVO_lmrv2
