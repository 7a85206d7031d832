#pragma once

// Interrupt and termination requests (a logout, a shut-down, `kill`) end the
// run the normal way: the signal handler only writes a byte to a pipe, and a
// notifier on the application's thread quits the event loop when it arrives,
// so everything after the loop in main (the "finished" crash flag included)
// still runs.

#include <csignal>

namespace ORVO_lmrv2 {

// Creates the pipe once and has the notifier made with every application
// object (at once when one exists). GUI thread.
void prepareShutdownSignalPipe();

// The signal action for SIGINT and SIGTERM. Signal-safe.
void shutdownSignalHandler(int signal, siginfo_t* info, void* context);

} // namespace ORVO_lmrv2
