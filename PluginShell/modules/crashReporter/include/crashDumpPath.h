#pragma once

// Where a crash leaves its dump. Every crash writes the same file, replacing
// the dump of the one before.

#include <QString>

namespace ORVO_lmrv2 {

// "<documents>/Orvo Lumaro 2/CrashReports"; empty (after an assertion line)
// when there is no documents folder. Nothing is created here: the crash
// handler creates the folders when it writes a dump.
QString getCrashFolder();

// getCrashFolder() + "/Temp/Orvo Lumaro 2.dmp"; empty when that is.
QString getCrashFilePath();

} // namespace ORVO_lmrv2
