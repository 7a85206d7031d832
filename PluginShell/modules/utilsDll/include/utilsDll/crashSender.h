#pragma once

#include "utilsDll/utilsDllExport.h"

#include <QString>

namespace ORVO_lmrv2 {

// File name of the crash-report program in the program's folder.
inline constexpr const char kCrashSenderName[] = "CrashSender";

// The crash-report program's full path in the program's folder. It is run by
// this path, without a shell and without a program search, so no other
// program of that name can stand in for it.
UTILSDLL_EXPORT QString crashSenderPath();

// Marks the crash flag `crashFlagKey` (when given) as "crashed" and counts the
// crash for the launch mode `modeName`; both are on disk when it returns.
UTILSDLL_EXPORT void recordCrash(const QString& modeName, const QString& crashFlagKey);

// After a crash dump was written: marks the crash flag `crashFlagKey` (when
// given) as "crashed", counts the crash of the last launch mode, starts the
// crash-report program from the program's folder and ends the process at
// once with exit code 1. Never returns.
[[noreturn]] UTILSDLL_EXPORT void startCrashSenderAndTerminate(const QString& crashFlagKey);

// Runs the crash-report program from the program's folder and waits for it.
UTILSDLL_EXPORT void startCrashSender();

} // namespace ORVO_lmrv2
