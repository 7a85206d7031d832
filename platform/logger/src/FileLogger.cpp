#include "FileLogger.h"

#include "LineHead.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include <time.h>
#include <unistd.h>

namespace ORVO_lmrv2 {

namespace {

// Lines waiting in the queue, in bytes, past which a caller waits for room.
constexpr std::uint64_t kMostWaitingBytes = kMostWaitingLogBytes;
// How often a caller waiting for room, or the end waiting for the writer,
// looks again without being woken: a crash handler that takes lines cannot
// wake anybody.
constexpr std::chrono::milliseconds kRoomRecheck(10);

// How long a thread goes on waiting for lines to be written while none is:
// for the thread writing them now, whose write may never return (a stalled
// network folder, a pipe nobody reads), or for a line still being queued.
// Nobody hangs on the log, but as long as lines are written, all wait.
constexpr long long kMostStallNanoseconds = 1000LL * 1000 * 1000;
constexpr long kWaitStepNanoseconds = 100 * 1000;

// The line's head and `text`, ending with one line feed: a text's own last
// line feed is not doubled.
std::string logLine(char level, const char* text)
{
    std::string line = lineHead(level).c_str();
    line += text ? text : "";
    if (line.back() != '\n')
        line += '\n';
    return line;
}

// Order of the level letters: T < D < I < E < F; any other letter counts as D.
int levelRank(char level)
{
    switch (level) {
    case 'T': return -1;
    case 'I': return 1;
    case 'E': return 2;
    case 'F': return 3;
    default: return 0;
    }
}

// With system calls only.
void waitStep()
{
    const timespec step{0, kWaitStepNanoseconds};
    ::nanosleep(&step, nullptr);
}

// With system calls only.
long long monotonicNanoseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 * 1000 * 1000 + now.tv_nsec;
}

} // namespace

// With system calls only: tells when a count has not moved for kMostStallNanoseconds.
class FileLogger::StallWatch
{
public:
    explicit StallWatch(std::uint64_t count) : m_count(count), m_since(monotonicNanoseconds()) {}

    bool stalled(std::uint64_t count)
    {
        const long long now = monotonicNanoseconds();
        if (count != m_count) {
            m_count = count;
            m_since = now;
        }
        return now - m_since >= kMostStallNanoseconds;
    }

private:
    std::uint64_t m_count;
    long long m_since;
};

namespace {

class TraceScope final : public ITraceScope
{
public:
    TraceScope(FileLogger& logger, std::string function)
        : m_logger(logger), m_function(std::move(function))
    {
        m_logger.writeMessage('T', ("enter " + m_function).c_str());
    }
    ~TraceScope() override { m_logger.writeMessage('T', ("leave " + m_function).c_str()); }

private:
    FileLogger& m_logger;
    std::string m_function;
};

} // namespace

FileLogger::~FileLogger()
{
    finishWriting();
}

void FileLogger::initialize(const std::string& logDir, const std::string& appName, char level)
{
    std::lock_guard<std::mutex> lock(m_initializeMutex);
    if (m_file.descriptor() >= 0)
        return;
    m_minimumRank.store(levelRank(level));
    std::error_code error;
    std::filesystem::create_directories(logDir, error);
    const std::string name = appName.empty() ? std::string("log") : appName;
    if (!m_file.open((std::filesystem::path(logDir) / (name + ".log")).string()))
        return;
    m_writer = std::thread([writing = m_writing] { runWriter(*writing); });
}

bool FileLogger::writesLevel(char level)
{
    return levelRank(level) >= m_minimumRank.load() && m_file.descriptor() >= 0;
}

void FileLogger::writeMessage(char level, const char* text)
{
    if (!writesLevel(level))
        return;
    std::string line = logLine(level, text);
    if (m_queue.waitingBytes() >= kMostWaitingBytes && !waitForRoom()) {
        m_linesLeftOut.fetch_add(1);
        return;
    }
    queueLeftOutCount();
    m_queue.push(std::move(line));
    if (m_writerEnded.load())
        writeLinesLoggedAfterTheWriter();
    else
        m_writing->lineQueued.notifyAll();
}

TraceScopeHandle FileLogger::createTraceScope(const char* function, const char* file, int line)
{
    if (!writesLevel('T'))
        return TraceScopeHandle();
    std::string where = function ? function : "";
    where += " (";
    where += file ? file : "";
    where += ':' + std::to_string(line) + ')';
    return std::make_shared<TraceScope>(*this, std::move(where));
}

int FileLogger::logFileDescriptor()
{
    return m_file.descriptor();
}

bool FileLogger::waitForRoom()
{
    if (writerStuck())
        return false;
    StallWatch progress(m_queue.takenCount());
    bool stuck = false;
    m_writing->roomMade.waitUntil(
        [&] {
            if (m_queue.waitingBytes() < kMostWaitingBytes || m_writerEnded.load())
                return true;
            stuck = writerStuck() || takesNoLines(progress);
            return stuck;
        },
        kRoomRecheck);
    return !stuck;
}

// The lines left out go unnoticed no more once lines are queued again.
void FileLogger::queueLeftOutCount()
{
    if (m_linesLeftOut.load() == 0)
        return;
    const std::uint64_t leftOut = m_linesLeftOut.exchange(0);
    if (leftOut > 0) {
        const std::string text = std::to_string(leftOut) + " lines left out: the log file took none for a while";
        m_queue.push(logLine('E', text.c_str()));
    }
}

void FileLogger::runWriter(Writing& writing)
{
    LineQueue& queue = writing.queue;
    const pid_t self = ::gettid();
    for (;;) {
        writing.lineQueued.waitUntil([&] {
            const std::uint64_t taken = queue.takenCount();
            return queue.queuedCount() != taken || taken >= writing.writerEnd.load();
        });
        const std::uint64_t end = writing.writerEnd.load();
        if (queue.takenCount() >= end)
            break;
        // Another thread writing the queue out itself holds the role for a moment.
        while (!queue.acquireConsumer(self))
            waitStep();
        const size_t written = writeBatch(writing, end);
        queue.freeTaken();
        // Free between batches, for a crash handler to take over.
        queue.releaseConsumer();
        writing.roomMade.notifyAll();
        // A line whose thread has not finished queueing it yet.
        if (written == 0)
            std::this_thread::yield();
    }
    writing.writerReturned.store(true);
    writing.roomMade.notifyAll();
}

size_t FileLogger::writeBatch(Writing& writing, std::uint64_t limit)
{
    const std::uint64_t taken = writing.queue.takenCount();
    if (taken >= limit)
        return 0;
    const std::string* lines[LogFile::kMostLinesPerAppend];
    const std::uint64_t most = std::min<std::uint64_t>(LogFile::kMostLinesPerAppend, limit - taken);
    const size_t count = writing.queue.peekOldest(lines, static_cast<size_t>(most));
    writing.file.append(lines, count);
    writing.queue.take(count);
    return count;
}

bool FileLogger::takesNoLines(StallWatch& progress)
{
    const std::uint64_t taken = m_queue.takenCount();
    if (!progress.stalled(taken))
        return false;
    m_stuckAt.store(taken);
    return true;
}

bool FileLogger::writerStuck() const
{
    return m_queue.takenCount() == m_stuckAt.load();
}

bool FileLogger::acquireConsumerFor(std::uint64_t limit)
{
    const pid_t self = ::gettid();
    StallWatch progress(m_queue.takenCount());
    while (!m_queue.acquireConsumer(self)) {
        // The thread holding the role wrote them meanwhile.
        if (m_queue.takenCount() >= limit || takesNoLines(progress))
            return false;
        waitStep();
    }
    return true;
}

void FileLogger::writeLinesUpTo(std::uint64_t limit)
{
    StallWatch progress(m_queue.takenCount());
    for (;;) {
        if (m_queue.takenCount() >= limit || takesNoLines(progress))
            return;
        // None ready: the next line is still being queued.
        if (writeBatch(*m_writing, limit) == 0)
            waitStep();
    }
}

void FileLogger::writeQueuedLines()
{
    if (m_file.descriptor() < 0)
        return;
    // Once as many lines are taken as were queued now, every line logged
    // before this call is written (see LineQueue::queuedCount).
    const std::uint64_t queued = m_queue.queuedCount();
    // A thread interrupted while it wrote lines (a crash in the writer
    // thread) goes on in its own place.
    const bool alreadyConsumer = m_queue.consumer() == ::gettid();
    if (!alreadyConsumer && !acquireConsumerFor(queued))
        return;
    writeLinesUpTo(queued);
    // A line the file took in part is ended, and the lines it left out are
    // told, before the caller's own lines.
    m_file.append(nullptr, 0);
    if (!alreadyConsumer)
        m_queue.releaseConsumer();
}

void FileLogger::finishWriting()
{
    if (!m_writer.joinable())
        return;
    m_writing->writerEnd.store(m_queue.queuedCount());
    m_writing->lineQueued.notifyAll();
    StallWatch progress(m_queue.takenCount());
    m_writing->roomMade.waitUntil(
        [&] { return m_writing->writerReturned.load() || takesNoLines(progress); }, kRoomRecheck);
    // A writer stuck in a write goes on alone, with what it holds of the
    // logger: the end does not wait for a write that may never return.
    if (m_writing->writerReturned.load())
        m_writer.join();
    else
        m_writer.detach();
    m_writerEnded.store(true);
    // Callers waiting for room write their lines themselves from now on.
    m_writing->roomMade.notifyAll();
    // Lines queued while the writer wrote its last ones.
    writeLinesLoggedAfterTheWriter();
}

void FileLogger::writeLinesLoggedAfterTheWriter()
{
    const std::uint64_t queued = m_queue.queuedCount();
    if (writerStuck() || !acquireConsumerFor(queued))
        return;
    writeLinesUpTo(queued);
    m_queue.freeTaken();
    m_queue.releaseConsumer();
}

} // namespace ORVO_lmrv2

extern "C" __attribute__((visibility("default"))) ORVO_lmrv2::ILoggerInterface* loggerInstance()
{
    // Never destroyed: threads may log until the very end of the process. Its
    // queue is written out when the process ends normally.
    static ORVO_lmrv2::FileLogger* const logger = [] {
        auto* created = new ORVO_lmrv2::FileLogger;
        std::atexit([] { static_cast<ORVO_lmrv2::FileLogger*>(loggerInstance())->finishWriting(); });
        return created;
    }();
    return logger;
}
