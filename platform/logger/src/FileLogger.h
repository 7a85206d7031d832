#pragma once

#include "ILoggerInterface.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace ORVO_lmrv2 {

// Writes one line per message into "<log folder>/<application name>.log":
// UTC time, thread, level letter and text. Messages below the configured
// level are dropped (D < I < E < F). The file starts over at
// kLogFileRotationBytes, keeping the earlier one. Safe to call from any thread.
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
    // With the lock held: the file moves aside and the log goes on in a new
    // one, under the same descriptor.
    void startOver();

    std::mutex m_mutex;
    std::FILE* m_file = nullptr;
    std::string m_path;
    long m_size = 0;
    int m_minimumRank = 0;
};

} // namespace ORVO_lmrv2
