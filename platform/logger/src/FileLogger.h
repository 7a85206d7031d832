#pragma once

#include "ConditionWake.h"
#include "ILoggerInterface.h"
#include "LineQueue.h"
#include "LogFile.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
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
// waits until the writer has made room, so memory stays bounded however fast
// threads log, and no line is lost while the file takes lines. A write may
// also never return (a stalled network folder, a pipe nobody reads): once the
// writer has taken no line for about a second, a caller that finds the queue
// full leaves its line out at once, until the writer takes lines again; the
// first line queued after that says how many were left out.
//
// When the process ends (finishWriting), the writer writes what was queued
// when the end began and ends, unless it takes no line for about a second:
// then the end goes on without it. From then on each thread writes the lines
// it logs itself, each call up to what was queued when it began, so threads
// that go on logging cannot hold the end back.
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
    // What the writer thread works with. The writer holds it too, so that a
    // writer the end went on without, whose write may yet return, never
    // touches freed memory.
    struct Writing
    {
        LogFile file; // appended to with the consumer role
        LineQueue queue;
        ConditionWake lineQueued; // the writer sleeps on it
        // Callers that found the queue full, and the end, wait on it.
        ConditionWake roomMade;
        // The writer ends once it has taken this many lines.
        std::atomic<std::uint64_t> writerEnd{std::numeric_limits<std::uint64_t>::max()};
        std::atomic<bool> writerReturned{false};
    };

    static void runWriter(Writing& writing);
    // With the consumer role, with system calls only: writes the oldest lines
    // ready, one append's worth, none past the `limit`-th line queued since
    // the start. Returns how many.
    static size_t writeBatch(Writing& writing, std::uint64_t limit);

    // False when the writer takes no line for about a second.
    bool waitForRoom();
    void queueLeftOutCount();
    void writeLinesLoggedAfterTheWriter();
    // With system calls only: whether no line has been taken for about a
    // second since `progress` began to watch; the writer then counts as stuck
    // until it takes a line.
    class StallWatch;
    bool takesNoLines(StallWatch& progress);
    bool writerStuck() const;
    // With system calls only: takes the consumer role, unless the lines up to
    // `limit` are written meanwhile or no line is written for a while.
    bool acquireConsumerFor(std::uint64_t limit);
    // With the consumer role, with system calls only: writes the lines up to
    // `limit`, unless none is written for a while.
    void writeLinesUpTo(std::uint64_t limit);

    std::mutex m_initializeMutex;
    std::atomic<int> m_minimumRank{0};

    const std::shared_ptr<Writing> m_writing = std::make_shared<Writing>();
    LogFile& m_file = m_writing->file;
    LineQueue& m_queue = m_writing->queue;
    std::thread m_writer;
    std::atomic<bool> m_writerEnded{false};
    // The lines taken when the writer was last found taking none for about a
    // second: while none more is taken, it is stuck, and callers do not wait
    // for it.
    std::atomic<std::uint64_t> m_stuckAt{std::numeric_limits<std::uint64_t>::max()};
    // Lines that callers left out since the last one queued.
    std::atomic<std::uint64_t> m_linesLeftOut{0};
};

} // namespace ORVO_lmrv2
