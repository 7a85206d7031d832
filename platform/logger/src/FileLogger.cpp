#include "FileLogger.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace ORVO_lmrv2 {

namespace {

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

// Order of the level letters: D < I < E < F.
int levelRank(char level)
{
    switch (level) {
    case 'I': return 1;
    case 'E': return 2;
    case 'F': return 3;
    default: return 0;
    }
}

class TraceScope final : public ITraceScope
{
public:
    TraceScope(FileLogger& logger, std::string function)
        : m_logger(logger), m_function(std::move(function))
    {
        m_logger.writeMessage('D', ("enter " + m_function).c_str());
    }
    ~TraceScope() override { m_logger.writeMessage('D', ("leave " + m_function).c_str()); }

private:
    FileLogger& m_logger;
    std::string m_function;
};

} // namespace

FileLogger::~FileLogger()
{
    if (m_file)
        std::fclose(m_file);
}

void FileLogger::initialize(const std::string& logDir, const std::string& appName, char level)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file)
        return;
    m_minimumRank = levelRank(level);
    std::error_code error;
    std::filesystem::create_directories(logDir, error);
    const std::string name = appName.empty() ? std::string("log") : appName;
    m_path = (std::filesystem::path(logDir) / (name + ".log")).string();
    m_file = std::fopen(m_path.c_str(), "a");
    // The program appends to the log an earlier run left.
    const auto size = std::filesystem::file_size(m_path, error);
    m_size = error ? 0 : static_cast<long>(size);
}

void FileLogger::writeMessage(char level, const char* text)
{
    if (levelRank(level) < m_minimumRank)
        return;
    const std::string stamp = utcTimestamp();
    const size_t thread = std::hash<std::thread::id>()(std::this_thread::get_id());
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_file)
        return;
    const int written = std::fprintf(m_file, "%s [%016zx] %c %s\n", stamp.c_str(), thread, level, text ? text : "");
    std::fflush(m_file);
    m_size += std::max(written, 0);
    if (m_size >= kLogFileRotationBytes)
        startOver();
}

void FileLogger::startOver()
{
    // Whatever happens, the next attempt comes only after another full file.
    m_size = 0;
    std::error_code error;
    std::filesystem::rename(m_path, m_path + ".1", error);
    if (error)
        return;
    const int fresh = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (fresh < 0) {
        std::filesystem::rename(m_path + ".1", m_path, error);
        return;
    }
    // The descriptor others hold (logFileDescriptor) now writes into the new file too.
    ::dup2(fresh, fileno(m_file));
    ::close(fresh);
}

TraceScopeHandle FileLogger::createTraceScope(const char* function, const char* file, int line)
{
    std::string where = function ? function : "";
    where += " (";
    where += file ? file : "";
    where += ':' + std::to_string(line) + ')';
    return std::make_shared<TraceScope>(*this, std::move(where));
}

int FileLogger::logFileDescriptor()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_file ? fileno(m_file) : -1;
}

} // namespace ORVO_lmrv2

extern "C" __attribute__((visibility("default"))) ORVO_lmrv2::ILoggerInterface* loggerInstance()
{
    static ORVO_lmrv2::FileLogger logger;
    return &logger;
}
