#include "FileLogger.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ORVO_lmrv2 {

namespace {

// How long a thread that writes the queued lines itself waits for the one
// writing them now, or for a line still being queued, before it gives up:
// a crash handler must not hang on a writer that cannot write.
constexpr long kWaitStepNanoseconds = 100 * 1000;
constexpr int kMostWaitSteps = 20000;

std::string utcTimestamp()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[40];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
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

// With system calls only; a line the file does not take is lost.
long writeWhole(int descriptor, const std::string& line)
{
    size_t written = 0;
    while (written < line.size()) {
        const ssize_t result = ::write(descriptor, line.data() + written, line.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            break;
        written += static_cast<size_t>(result);
    }
    return static_cast<long>(written);
}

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
    if (m_descriptor.load() >= 0)
        ::close(m_descriptor.load());
}

void FileLogger::initialize(const std::string& logDir, const std::string& appName, char level)
{
    std::lock_guard<std::mutex> lock(m_initializeMutex);
    if (m_descriptor.load() >= 0)
        return;
    m_minimumRank.store(levelRank(level));
    std::error_code error;
    std::filesystem::create_directories(logDir, error);
    const std::string name = appName.empty() ? std::string("log") : appName;
    m_path = (std::filesystem::path(logDir) / (name + ".log")).string();
    m_keptPath = m_path + ".1";
    // The program appends to the log an earlier run left.
    const int descriptor = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (descriptor < 0)
        return;
    struct stat status {};
    m_size = ::fstat(descriptor, &status) == 0 ? static_cast<long>(status.st_size) : 0;
    m_descriptor.store(descriptor);
    m_writer = std::thread(&FileLogger::runWriter, this);
}

bool FileLogger::writesLevel(char level)
{
    return levelRank(level) >= m_minimumRank.load() && m_descriptor.load() >= 0;
}

void FileLogger::writeMessage(char level, const char* text)
{
    if (!writesLevel(level))
        return;
    const size_t thread = std::hash<std::thread::id>()(std::this_thread::get_id());
    char head[80];
    std::snprintf(head, sizeof head, "%s [%016zx] %c ", utcTimestamp().c_str(), thread, level);
    std::string line = head;
    line += text ? text : "";
    // The line ends here in any case: a text's own last line feed is not doubled.
    if (line.back() != '\n')
        line += '\n';
    m_queue.push(std::move(line));

    if (m_writerEnded.load()) {
        writeLinesLoggedAfterTheWriter();
    } else if (m_writerAsleep.load()) {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_wake.notify_one();
    }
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
    return m_descriptor.load();
}

void FileLogger::runWriter()
{
    const pid_t self = ::gettid();
    for (;;) {
        bool stopping = false;
        {
            std::unique_lock<std::mutex> lock(m_wakeMutex);
            // A message queued after this store finds the writer asleep and wakes it.
            m_writerAsleep.store(true);
            m_wake.wait(lock, [this] { return m_stopping || m_queue.queuedCount() != m_queue.takenCount(); });
            m_writerAsleep.store(false);
            stopping = m_stopping;
        }
        // Another thread writing the queue out itself holds the role for a moment.
        while (!m_queue.acquireConsumer(self))
            waitStep();
        const std::uint64_t takenBefore = m_queue.takenCount();
        writeReadyLines();
        m_queue.releaseConsumer();
        if (stopping)
            return;
        // A line whose thread has not finished queueing it yet.
        if (m_queue.takenCount() == takenBefore)
            std::this_thread::yield();
    }
}

void FileLogger::writeReadyLines()
{
    while (const std::string* line = m_queue.oldest()) {
        writeLine(*line);
        m_queue.takeOldest();
    }
    m_queue.freeTaken();
}

void FileLogger::writeLine(const std::string& line)
{
    m_size += writeWhole(m_descriptor.load(), line);
    if (m_size >= kLogFileRotationBytes)
        startOver();
}

void FileLogger::writeQueuedLines()
{
    if (m_descriptor.load() < 0)
        return;
    // Once as many lines are taken as were queued now, every line logged
    // before this call is written (see LineQueue::queuedCount).
    const std::uint64_t queued = m_queue.queuedCount();
    const pid_t self = ::gettid();
    // A thread interrupted while it wrote lines (a crash in the writer
    // thread) goes on in its own place.
    const bool alreadyConsumer = m_queue.consumer() == self;
    int waits = 0;
    while (!alreadyConsumer && !m_queue.acquireConsumer(self)) {
        // The writer thread wrote them meanwhile.
        if (m_queue.takenCount() >= queued || ++waits > kMostWaitSteps)
            return;
        waitStep();
    }
    while (m_queue.takenCount() < queued && waits <= kMostWaitSteps) {
        const std::string* line = m_queue.oldest();
        if (!line) {
            ++waits;
            waitStep();
            continue;
        }
        writeLine(*line);
        m_queue.takeOldest();
    }
    if (!alreadyConsumer)
        m_queue.releaseConsumer();
}

void FileLogger::finishWriting()
{
    if (!m_writer.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_writer.join();
    m_writerEnded.store(true);
    // Lines queued while the writer wrote its last ones.
    writeLinesLoggedAfterTheWriter();
}

void FileLogger::writeLinesLoggedAfterTheWriter()
{
    std::lock_guard<std::mutex> lock(m_afterWriterMutex);
    while (!m_queue.acquireConsumer(::gettid()))
        waitStep();
    writeReadyLines();
    m_queue.releaseConsumer();
}

void FileLogger::startOver()
{
    // Whatever happens, the next attempt comes only after another full file.
    m_size = 0;
    if (::rename(m_path.c_str(), m_keptPath.c_str()) != 0)
        return;
    const int fresh = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (fresh < 0) {
        ::rename(m_keptPath.c_str(), m_path.c_str());
        return;
    }
    // The descriptor others hold (logFileDescriptor) now writes into the new file too.
    ::dup2(fresh, m_descriptor.load());
    ::close(fresh);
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
