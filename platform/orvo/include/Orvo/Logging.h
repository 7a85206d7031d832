#pragma once

#include "Orvo/Export.h"

#include <cstdarg>

namespace Orvo {

// Message levels, from the most verbose.
enum LogLevel {
    kLogLevelAll = 0,
    kLogLevelDebug = 1,
    kLogLevelInfo = 2,
    kLogLevelWarning = 3,
    kLogLevelError = 4,
};

// A logger the program installs to receive the engine's messages.
class ORVO_FRAMEWORK_API ILogger {
public:
    virtual ~ILogger();
    // Messages below this level are not formatted at all.
    virtual LogLevel GetMinimumLevel() const = 0;
    // Fine-grained trace messages of inner loops (level kLogLevelAll only);
    // a logger may drop them.
    virtual void LogTrace(const char* category, LogLevel level, const char* format, va_list args) = 0;
    virtual void Log(const char* category, LogLevel level, const char* format, va_list args) = 0;
};

// Installs the logger that receives every message from now on; null restores
// the default logger (standard error). The logger is not owned and must stay
// alive until it is replaced.
ORVO_FRAMEWORK_API void SetCurrentLogger(ILogger* logger);
// Minimum level of the default logger (kLogLevelWarning at start).
ORVO_FRAMEWORK_API void SetDefaultLoggerMinimumLevel(LogLevel level);

// Writes one message through the current logger.
ORVO_FRAMEWORK_API void Log(LogLevel level, const char* category, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
ORVO_FRAMEWORK_API void LogTrace(const char* category, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

} // namespace Orvo
