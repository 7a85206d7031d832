/*
 * Test logger that turns each message into "category:message" text and keeps it: LogTrace calls go
 * to `traces` and Log calls to `messages`, each in arrival order. The level passed with each call
 * is dropped; only the minimum given at construction is reported.
 */
#pragma once

#include "Orvo/Logging.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace OrvoTest {

// A logger that keeps what it is given, as "category:message"; install it with
// Orvo::SetCurrentLogger.
class RecordingLogger : public Orvo::ILogger {
public:
    explicit RecordingLogger(Orvo::LogLevel minimum) : m_minimum(minimum) {}
    Orvo::LogLevel GetMinimumLevel() const override { return m_minimum; }
    void LogTrace(const char* category, Orvo::LogLevel, const char* format, va_list args) override
    {
        traces.push_back(std::string(category) + ":" + format_(format, args));
    }
    void Log(const char* category, Orvo::LogLevel, const char* format, va_list args) override
    {
        messages.push_back(std::string(category) + ":" + format_(format, args));
    }
    std::vector<std::string> messages;
    std::vector<std::string> traces;

private:
    static std::string format_(const char* format, va_list args)
    {
        char text[1024];
        // vsnprintf stops at 1,023 characters plus the terminating zero, so a longer message is
        // recorded cut short.
        std::vsnprintf(text, sizeof text, format, args);
        return text;
    }
    Orvo::LogLevel m_minimum;
};

} // namespace OrvoTest
