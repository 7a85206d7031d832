#pragma once

// The head of a line of the log: "<UTC time> [<thread>] <level letter> ", as
// in "2026-12-15T20:26:17.042Z [00007f3a5c1fe640] E ". Made with system calls
// only, so that a crash handler writing the queued lines may make one too.

#include "signalSafeText.h"

namespace ORVO_lmrv2 {

// The time now, the calling thread and `level`; the line goes on after it.
SignalSafeText lineHead(char level);

} // namespace ORVO_lmrv2
