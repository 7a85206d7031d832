#pragma once

#include "utilsDll/utilsDllExport.h"

namespace ORVO_lmrv2 {

// Qt's debug and information messages are for the developer: they become
// lines of the log at its finest level, 'T' (written only at level T), and
// reach the standard error only when the setting "loggerDebugOutput" asks
// for them. Warnings and errors keep Qt's own way to the standard error.
// For the program's start, once its logger is set up; later calls change
// nothing.
UTILSDLL_EXPORT void routeQtDebugOutputToLog();

} // namespace ORVO_lmrv2
