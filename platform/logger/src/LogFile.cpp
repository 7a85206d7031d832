#include "LogFile.h"

#include "ILoggerInterface.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace ORVO_lmrv2 {

namespace {

// With system calls only: writes the pieces whole, going on after a partial
// write or an interruption; stops at the first error. Returns the bytes written.
long writeWhole(int descriptor, iovec* pieces, int count)
{
    long written = 0;
    while (count > 0) {
        const ssize_t result = ::writev(descriptor, pieces, count);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            break;
        written += result;
        size_t left = static_cast<size_t>(result);
        while (count > 0 && left >= pieces->iov_len) {
            left -= pieces->iov_len;
            ++pieces;
            --count;
        }
        if (count > 0) {
            pieces->iov_base = static_cast<char*>(pieces->iov_base) + left;
            pieces->iov_len -= left;
        }
    }
    return written;
}

} // namespace

LogFile::~LogFile()
{
    if (m_descriptor.load() >= 0)
        ::close(m_descriptor.load());
}

bool LogFile::open(const std::string& path)
{
    m_path = path;
    m_keptPath = path + ".1";
    const int descriptor = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (descriptor < 0)
        return false;
    struct stat status {};
    m_size = ::fstat(descriptor, &status) == 0 ? static_cast<long>(status.st_size) : 0;
    m_descriptor.store(descriptor);
    return true;
}

void LogFile::append(const std::string* const lines[], size_t count)
{
    size_t next = 0;
    while (next < count) {
        iovec pieces[kMostLinesPerAppend];
        int used = 0;
        long bytes = 0;
        while (next < count && used < static_cast<int>(kMostLinesPerAppend)) {
            const std::string& line = *lines[next++];
            pieces[used++] = {const_cast<char*>(line.data()), line.size()};
            bytes += static_cast<long>(line.size());
            if (m_size + bytes >= kLogFileRotationBytes)
                break;
        }
        m_size += writeWhole(m_descriptor.load(), pieces, used);
        if (m_size >= kLogFileRotationBytes)
            startOver();
    }
}

void LogFile::startOver()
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
