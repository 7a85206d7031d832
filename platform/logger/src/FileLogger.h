#pragma once

#include "ConditionWake.h"
#include "ILoggerInterface.h"
#include "LineQueue.h"
#include "LogFile.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <thread>

namespace ORVO_lmrv2 {

// Writes one line per message into "<log folder>/<application name>.log":
// UTC time, thread, level letter and text. Messages below the configured
// level are dropped (T < D < I < E < F); a trace scope writes its entry and
// exit lines, at 'T', only at level T. Safe to call from any thread.
//
// A message goes into a queue that a thread of the logger writes to the
// file, many lines to a system call: while that thread runs, logging costs
// the caller no file write.
// The queue holds a few MiB of lines waiting: a caller that finds it fuller
// waits until the writer has made room, so no line is lost and memory stays
// bounded however fast threads log.
//
// When the process ends (finishWriting), the writer writes what was queued
// when the end began and ends; from then on each thread writes the lines it
// logs itself, each call up to what was queued when it began, so threads that
// go on logging cannot hold the end back.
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

    // For the end of the process: returns once every line queued before the
    // call is in the file.
    void finishWriting();

private:
    void runWriter();
    void waitForRoom();
    void writeLinesLoggedAfterTheWriter();
    // With the consumer role, with system calls only: writes the oldest lines
    // ready, one append's worth, none past the `limit`-th line queued since
    // the start. Returns how many.
    size_t writeBatch(std::uint64_t limit);
    // With system calls only: takes the consumer role, unless the lines up to
    // `limit` are written meanwhile or no line is written for a while.
    bool acquireConsumerFor(std::uint64_t limit);
    // With the consumer role, with system calls only: writes the lines up to
    // `limit`, unless none is written for a while.
    void writeLinesUpTo(std::uint64_t limit);

    std::mutex m_initializeMutex;
    std::atomic<int> m_minimumRank{0};
    LogFile m_file; // appended to with the consumer role

    LineQueue m_queue;
    std::thread m_writer;
    ConditionWake m_lineQueued; // the writer sleeps on it
    ConditionWake m_roomMade;   // callers that found the queue full wait on it
    // The writer ends once it has taken this many lines.
    std::atomic<std::uint64_t> m_writerEnd{std::numeric_limits<std::uint64_t>::max()};
    std::atomic<bool> m_writerEnded{false};
    std::mutex m_afterWriterMutex;
};

} // namespace ORVO_lmrv2
