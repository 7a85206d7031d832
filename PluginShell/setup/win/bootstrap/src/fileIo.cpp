/*
 * Wraps POSIX descriptors. FileDescriptor owns one descriptor and closes it once, and the read and
 * write loops repeat interrupted calls unless a cancel was requested through the interrupt
 * handler. readExactly builds on readUpTo, and fileSize accepts only regular files.
 */
#include "fileIo.h"

#include "cancellation.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bootstrap {

namespace {

// An interrupted call is repeated unless the interruption asked to cancel.
bool shouldRetry()
{
    // Must run right after the failing call, before anything else can change errno.
    return errno == EINTR && !cancelRequested();
}

} // namespace

FileDescriptor::~FileDescriptor()
{
    close();
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : m_descriptor(other.m_descriptor)
{
    // The source gives up its descriptor, so only one object closes it.
    other.m_descriptor = -1;
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        close();
        m_descriptor = other.m_descriptor;
        other.m_descriptor = -1;
    }
    return *this;
}

void FileDescriptor::close()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    // Resetting to -1 makes a second close, or the destructor after close, do nothing.
    m_descriptor = -1;
}

FileDescriptor openForReading(const std::string& path)
{
    return FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

bool readExactly(int descriptor, void* buffer, std::size_t size)
{
    const std::optional<std::size_t> count = readUpTo(descriptor, buffer, size);
    return count && *count == size;
}

bool writeExactly(int descriptor, const void* buffer, std::size_t size)
{
    auto* bytes = static_cast<const unsigned char*>(buffer);
    std::size_t written = 0;
    while (written < size) {
        if (cancelRequested())
            return false;
        const ssize_t result = ::write(descriptor, bytes + written, size - written);
        if (result < 0 && shouldRetry())
            continue;
        // A write of zero bytes counts as failure, so the loop cannot spin forever.
        if (result <= 0)
            return false;
        written += static_cast<std::size_t>(result);
    }
    return true;
}

std::optional<std::size_t> readUpTo(int descriptor, void* buffer, std::size_t size)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t total = 0;
    while (total < size) {
        const ssize_t result = ::read(descriptor, bytes + total, size - total);
        if (result < 0 && shouldRetry())
            continue;
        if (result < 0)
            return std::nullopt;
        // End of file ends the loop early, and the caller compares the count with what it asked
        // for.
        if (result == 0)
            break;
        total += static_cast<std::size_t>(result);
    }
    return total;
}

std::optional<std::uint64_t> fileSize(int descriptor)
{
    struct stat status {};
    // Pipes and other files that are not regular give no size, so the callers refuse them.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

} // namespace bootstrap
