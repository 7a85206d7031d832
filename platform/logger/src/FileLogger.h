#pragma once

#include "ILoggerInterface.h"

#include <cstdio>
#include <mutex>

namespace ORVO_lmrv2 {

// Writes one line per message into "<log folder>/<application name>.log":
// UTC time, thread, level letter and text. Messages below the configured
// level are dropped (D < I < E < F). Safe to call from any thread.
class FileLogger final : public ILoggerInterface
{
public:
    FileLogger() = default;
    ~FileLogger() override;

    void initialize(const std::string& logDir, const std::string& appName, char level) override;
    void writeMessage(char level, const char* text) override;
    TraceScopeHandle createTraceScope(const char* function, const char* file, int line) override;
    int logFileDescriptor() override;

private:
    std::mutex m_mutex;
    std::FILE* m_file = nullptr;
    int m_minimumRank = 0;
};

} // namespace ORVO_lmrv2
