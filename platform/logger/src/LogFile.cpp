#include "LogFile.h"

#include "ILoggerInterface.h"
#include "LineHead.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace ORVO_lmrv2 {

namespace {

struct Written
{
    long bytes = 0;
    int wholePieces = 0;
    // The piece after the whole ones was written in part.
    bool cut = false;
};

// With system calls only: writes the pieces whole, going on after a partial
// write or an interruption; stops at the first error.
Written writeWhole(int descriptor, iovec* pieces, int count)
{
    Written written;
    while (written.wholePieces < count) {
        const ssize_t result = ::writev(descriptor, pieces + written.wholePieces, count - written.wholePieces);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            break;
        written.bytes += result;
        size_t left = static_cast<size_t>(result);
        while (written.wholePieces < count && left >= pieces[written.wholePieces].iov_len)
            left -= pieces[written.wholePieces++].iov_len;
        written.cut = left > 0;
        if (written.cut) {
            iovec& piece = pieces[written.wholePieces];
            piece.iov_base = static_cast<char*>(piece.iov_base) + left;
            piece.iov_len -= left;
        }
    }
    return written;
}

// With system calls only: the line saying that `count` lines were left out.
SignalSafeText leftOutLine(std::uint64_t count)
{
    SignalSafeText line = lineHead('E');
    line.paddedDecimal(count, 1).text(" lines left out: the log file did not take them\n");
    return line;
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
    do {
        iovec pieces[2 + kMostLinesPerAppend];
        int used = 0;
        long bytes = 0;
        char lineFeed[] = "\n";
        if (m_lineCut)
            pieces[used++] = {lineFeed, 1};
        const std::uint64_t leftOut = m_linesLeftOut;
        SignalSafeText countLine;
        if (leftOut > 0) {
            countLine = leftOutLine(leftOut);
            pieces[used++] = {const_cast<char*>(countLine.c_str()), countLine.size()};
        }
        const int firstLine = used;
        for (int piece = 0; piece < used; ++piece)
            bytes += static_cast<long>(pieces[piece].iov_len);
        while (next < count && used < firstLine + static_cast<int>(kMostLinesPerAppend)) {
            const std::string& line = *lines[next++];
            pieces[used++] = {const_cast<char*>(line.data()), line.size()};
            bytes += static_cast<long>(line.size());
            if (m_size + bytes >= kLogFileRotationBytes)
                break;
        }
        if (used == 0)
            return;
        const Written written = writeWhole(m_descriptor.load(), pieces, used);
        m_size += written.bytes;
        // Every piece ends with a line feed.
        if (written.bytes > 0)
            m_lineCut = written.cut;
        const bool countLineWritten = leftOut == 0 || written.wholePieces >= firstLine;
        m_linesLeftOut = (countLineWritten ? 0 : leftOut)
                         + static_cast<std::uint64_t>(used - std::max(firstLine, written.wholePieces));
        if (m_size >= kLogFileRotationBytes)
            startOver();
    } while (next < count);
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
    m_lineCut = false;
}

} // namespace ORVO_lmrv2
