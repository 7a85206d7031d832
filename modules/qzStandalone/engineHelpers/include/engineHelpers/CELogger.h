#pragma once

#include "Orvo/Logging.h"

#include <QString>

// Forwards the engine's own messages into the program's debug log and to our
// developer output (utilsDll/debugOutput.h), at the minimum level the
// log-level setting names; a message that neither takes is not formatted.
class CELogger : public Orvo::ILogger
{
public:
    Orvo::LogLevel GetMinimumLevel() const override;
    // Inner-loop traces are not forwarded.
    void LogTrace(const char* category, Orvo::LogLevel level, const char* format, va_list args) override;
    void Log(const char* category, Orvo::LogLevel level, const char* format, va_list args) override;

    // The engine level of a log-level text: by its first character, in either case.
    static Orvo::LogLevel levelOfText(const QString& levelText);
};

// Installs the one engine logger when logging is enabled; installing again
// re-reads the level setting.
void installEngineLogger();
