/*
 * Routes log messages either to an installed ILogger or, when none is set, to stderr. Log and
 * LogTrace both forward to write. write checks the level against the installed logger's own
 * minimum, or else against a process-wide default that starts at kLogLevelWarning. The current
 * logger and the default level live in atomics, so either can be changed from any thread while
 * others log.
 */
#include "Orvo/Logging.h"

#include <atomic>
#include <cstdio>

namespace Orvo {

namespace {

const char* levelName(LogLevel level)
{
    switch (level) {
    case kLogLevelAll:
        return "trace";
    case kLogLevelDebug:
        return "debug";
    case kLogLevelInfo:
        return "info";
    case kLogLevelWarning:
        return "warning";
    case kLogLevelError:
        return "error";
    }
    // A level outside the switch prints as "?" instead of failing.
    return "?";
}

std::atomic<ILogger*> g_currentLogger{nullptr};
std::atomic<int> g_defaultMinimumLevel{kLogLevelWarning};

void write(LogLevel level, const char* category, bool trace, const char* format, va_list args)
{
    // This acquire load pairs with the release store in SetCurrentLogger, so a logger set up
    // before it was installed is seen complete by the logging thread.
    if (ILogger* logger = g_currentLogger.load(std::memory_order_acquire)) {
        if (level < logger->GetMinimumLevel())
            return;
        if (trace)
            logger->LogTrace(category, level, format, args);
        else
            logger->Log(category, level, format, args);
        return;
    }
    if (level < g_defaultMinimumLevel.load(std::memory_order_relaxed))
        return;
    // Lines look like "[orvo warning] Files: ..." followed by a newline; a null category prints as
    // empty.
    std::fprintf(stderr, "[orvo %s] %s: ", levelName(level), category ? category : "");
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
}

} // namespace

ILogger::~ILogger() = default;

void SetCurrentLogger(ILogger* logger)
{
    // Only the pointer is stored; nothing here deletes the logger or waits for calls already
    // running in it.
    g_currentLogger.store(logger, std::memory_order_release);
}

void SetDefaultLoggerMinimumLevel(LogLevel level)
{
    g_defaultMinimumLevel.store(level, std::memory_order_relaxed);
}

void Log(LogLevel level, const char* category, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write(level, category, false, format, args);
    va_end(args);
}

void LogTrace(const char* category, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write(kLogLevelAll, category, true, format, args);
    va_end(args);
}

} // namespace Orvo
