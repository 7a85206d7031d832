#pragma once

#include "utilsDll/utilsDllExport.h"

#include <QString>

namespace ORVO_lmrv2 {

// File name of the crash-report program in the program's folder.
inline constexpr const char kCrashSenderName[] = "CrashSender";

// After a crash dump was written: marks the crash flag `crashFlagKey` (when
// given) as "crashed", counts the crash of the last launch mode, starts the
// crash-report program from the program's folder and ends the process at
// once with exit code 1. Never returns.
[[noreturn]] UTILSDLL_EXPORT void startCrashSenderAndTerminate(const QString& crashFlagKey);

// Runs the crash-report program from the program's folder and waits for it.
UTILSDLL_EXPORT void startCrashSender();

} // namespace ORVO_lmrv2
