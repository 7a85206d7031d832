#pragma once

#include "utilsDll/utilsDllExport.h"

#include <QLoggingCategory>

namespace ORVO_lmrv2 {

// Our own developer output: written with qCDebug(developerOutput) or
// qCInfo(developerOutput). Once routeQtDebugOutputToLog has run, its debug
// and information messages are enabled only while they go somewhere (the log
// writes level 'T', or "loggerDebugOutput" asks for the standard error), so
// that nothing is formatted for nobody. Where that call is not made (the
// plug-in library) the category keeps Qt's default: enabled.
UTILSDLL_EXPORT Q_DECLARE_LOGGING_CATEGORY(developerOutput)

// Qt's debug and information messages are for the developer: they become
// lines of the log at its finest level, 'T' (written only at level T), and
// reach the standard error only when the setting "loggerDebugOutput" asks
// for them. Warnings and errors keep Qt's own way to the standard error.
// For the program's start, once its logger is set up; later calls change
// nothing.
UTILSDLL_EXPORT void routeQtDebugOutputToLog();

} // namespace ORVO_lmrv2
