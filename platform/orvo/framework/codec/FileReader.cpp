/*
 * Opens a regular file once and serves bounded reads of it through pread on that one descriptor,
 * so concurrent readers share no file position. No read goes past the size recorded at opening. A
 * read error or an early end is recorded under a mutex, and only the first one is kept. readsHeld
 * combines that recorded failure with a size and modification-time comparison against the stat
 * taken at opening, so a caller learns whether the bytes it read all came from one unchanged file.
 */
#include "codec/FileReader.h"

#include "Orvo/Status.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace Orvo {

std::shared_ptr<FileReader> FileReader::open(const std::string& path, StatusTemplate* status)
{
    // O_CLOEXEC keeps the descriptor out of any child process started meanwhile.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        // ENOENT and ENOTDIR count as not found; every other open error counts as a read error.
        const int code = errno == ENOENT || errno == ENOTDIR ? kStatusFileNotFound : kStatusReadError;
        SetStatus(status, code, "cannot open " + path + ": " + std::strerror(errno));
        return nullptr;
    }
    struct stat opened;
    // Directories, devices and pipes can be opened but are refused here, and reported as not
    // found.
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(descriptor);
        SetStatus(status, kStatusFileNotFound, "no such file: " + path);
        return nullptr;
    }
    return std::shared_ptr<FileReader>(new FileReader(descriptor, path, opened));
}

FileReader::FileReader(int descriptor, std::string path, const struct stat& opened)
    : m_descriptor(descriptor), m_path(std::move(path)), m_size(std::uint64_t(opened.st_size)), m_opened(opened)
{
}

FileReader::~FileReader()
{
    ::close(m_descriptor);
}

std::uint64_t FileReader::sizeNow() const
{
    struct stat now;
    if (::fstat(m_descriptor, &now) != 0)
        return 0;
    // A file that shrank reports its smaller size; one that grew still reports its size at
    // opening.
    return std::min(std::uint64_t(now.st_size), m_size);
}

long long FileReader::read(std::uint64_t offset, std::size_t count, void* buffer) const
{
    // held is what readSome should deliver: at offset 90 of a 100-byte file, a request for 20
    // bytes holds 10, so any other count means a failure.
    const std::uint64_t held = offset < m_size ? std::min<std::uint64_t>(count, m_size - offset) : 0;
    const std::size_t done = readSome(offset, count, buffer);
    return done == held ? static_cast<long long>(done) : -1;
}

std::size_t FileReader::readSome(std::uint64_t offset, std::size_t count, void* buffer) const
{
    if (offset >= m_size)
        return 0;
    const std::size_t wanted = std::size_t(std::min<std::uint64_t>(count, m_size - offset));
    std::size_t done = 0;
    while (done < wanted) {
        const ssize_t got =
            ::pread(m_descriptor, static_cast<char*>(buffer) + done, wanted - done, off_t(offset + done));
        // A signal that interrupts pread is retried, not treated as a failure.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            fail(std::strerror(errno));
            return done;
        }
        if (got == 0) {
            fail("the file ends at " + std::to_string(offset + done) + " bytes, not at " + std::to_string(m_size));
            return done;
        }
        done += std::size_t(got);
    }
    return done;
}

bool FileReader::readExactly(std::uint64_t offset, std::size_t count, void* buffer) const
{
    return read(offset, count, buffer) == static_cast<long long>(count);
}

std::string FileReader::failure() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failure;
}

bool FileReader::unchanged() const
{
    struct stat now;
    return ::fstat(m_descriptor, &now) == 0 && now.st_size == m_opened.st_size &&
           now.st_mtim.tv_sec == m_opened.st_mtim.tv_sec && now.st_mtim.tv_nsec == m_opened.st_mtim.tv_nsec;
}

bool FileReader::readsHeld(StatusTemplate* status) const
{
    std::string why = failure();
    if (why.empty() && !unchanged())
        why = "the file was written to while it was read";
    if (why.empty())
        return true;
    SetStatus(status, kStatusReadError, "cannot read " + m_path + ": " + why);
    return false;
}

void FileReader::fail(const std::string& why) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the first failure is kept, so later reads cannot overwrite its cause.
    if (m_failure.empty())
        m_failure = why;
}

} // namespace Orvo
