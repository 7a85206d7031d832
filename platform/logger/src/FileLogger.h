#pragma once

#include "ILoggerInterface.h"
#include "LineQueue.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace ORVO_lmrv2 {

// Writes one line per message into "<log folder>/<application name>.log":
// UTC time, thread, level letter and text. Messages below the configured
// level are dropped (T < D < I < E < F); a trace scope writes its entry and
// exit lines, at 'T', only at level T. A message goes into a queue that a
// thread of the logger writes to the file: logging costs the caller no file
// write. The file starts over at kLogFileRotationBytes, keeping the earlier
// one. Safe to call from any thread.
class FileLogger final : public ILoggerInterface
{
public:
    FileLogger() = default;
    ~FileLogger() override;

    void initialize(const std::string& logDir, const std::string& appName, char level) override;
    void writeMessage(char level, const char* text) override;
    TraceScopeHandle createTraceScope(const char* function, const char* file, int line) override;
    int logFileDescriptor() override;
    void writeQueuedLines() override;
    bool writesLevel(char level) override;

    // For the end of the process: the writer thread writes what is queued
    // and ends; from then on each message is written by the thread that logs it.
    void finishWriting();

private:
    void runWriter();
    // With the queue's consumer role, outside a signal handler: writes the
    // lines that are ready and frees them.
    void writeReadyLines();
    void writeLinesLoggedAfterTheWriter();
    // With the consumer role, with system calls only.
    void writeLine(const std::string& line);
    // With the consumer role, with system calls only: the file moves aside
    // and the log goes on in a new one, under the same descriptor.
    void startOver();

    std::mutex m_initializeMutex;
    std::atomic<int> m_descriptor{-1};
    std::atomic<int> m_minimumRank{0};
    std::string m_path;
    std::string m_keptPath;
    long m_size = 0; // with the consumer role

    LineQueue m_queue;
    std::thread m_writer;
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    std::atomic<bool> m_writerAsleep{false};
    bool m_stopping = false; // under m_wakeMutex
    std::atomic<bool> m_writerEnded{false};
    std::mutex m_afterWriterMutex;
};

} // namespace ORVO_lmrv2
