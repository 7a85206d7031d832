#pragma once

// The handlers the crash reporter installs. Each one logs the kind of failure,
// writes the dump, appends the pending-crash record, starts the crash-report
// program and ends the process with exit code 1; none returns.

#include <csignal>

namespace ORVO_lmrv2 {

struct CrashContext;

// The context every later crash uses; it must stay alive for the rest of the run.
void publishCrashContext(const CrashContext* context);
bool hasCrashContext();

// The action of SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT.
void fatalSignalHandler(int signal, siginfo_t* info, void* context);

// The handler of std::terminate.
[[noreturn]] void terminateHandler();

// Whether a pure virtual call is reported as a crash ("PURE_CALL") or goes
// the run time's usual way (a message and std::terminate).
void setPureCallReported(bool reported);

// The first stack walk loads the unwinder, which allocates: done here, ahead
// of any crash, so the walk in a handler does not.
void loadStackWalker();

} // namespace ORVO_lmrv2
