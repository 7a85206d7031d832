#include "save/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvo {

namespace {

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string systemError(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

bool isLink(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The file a symbolic link leads to (empty when it leads to none); the path itself otherwise.
std::string resolvedTarget(const std::string& path)
{
    if (!isLink(path))
        return path;
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return std::string();
    return resolved;
}

bool syncFolder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

} // namespace

AtomicFile::AtomicFile(const std::string& targetPath) : m_targetPath(resolvedTarget(targetPath))
{
    if (m_targetPath.empty()) {
        m_targetPath = targetPath;
        m_danglingLink = true;
    }
}

AtomicFile::~AtomicFile()
{
    CloseDescriptor();
    if (!m_committed && !m_temporaryPath.empty())
        ::unlink(m_temporaryPath.c_str());
}

bool AtomicFile::Create(StatusTemplate* status)
{
    // Writing through the link would make a file where it points, replacing the link would
    // lose it: neither is what saving over a file means.
    if (m_danglingLink) {
        SetStatus(status, kStatusWriteError, "the link leads to no file: " + m_targetPath);
        return false;
    }
    if (nameOf(m_targetPath).empty()) {
        SetStatus(status, kStatusInvalidArgument, "not a file path: " + m_targetPath);
        return false;
    }
    // The temporary file opens to others no wider than the target: its content is the
    // target's. Its writers read it back, so its owner may always read and write it.
    mode_t mode = 0666;
    struct stat info;
    if (::stat(m_targetPath.c_str(), &info) == 0) {
        mode = (info.st_mode & 0066) | 0600;
        if (!S_ISREG(info.st_mode)) {
            SetStatus(status, kStatusWriteError, "not a regular file: " + m_targetPath);
            return false;
        }
        // Renaming would replace a file its owner made read-only; writing to it would not.
        if (::access(m_targetPath.c_str(), W_OK) != 0) {
            SetStatus(status, kStatusWriteError, systemError("cannot write", m_targetPath));
            return false;
        }
    }
    // The temporary name is short whatever the target's: a name built from a long target name
    // would pass the file system's limit on names, and no save over that target could succeed.
    std::random_device random;
    const std::string base = folderOf(m_targetPath) + "/.saving-";
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string candidate = base + std::to_string(random()) + ".tmp";
        const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0) {
            m_descriptor = descriptor;
            m_temporaryPath = candidate;
            return true;
        }
        if (errno != EEXIST) {
            SetStatus(status, kStatusWriteError, systemError("cannot write in the folder of", m_targetPath));
            return false;
        }
    }
    SetStatus(status, kStatusWriteError, "no free temporary name beside " + m_targetPath);
    return false;
}

bool AtomicFile::CloseDescriptor()
{
    if (m_descriptor < 0)
        return true;
    const bool closed = ::close(m_descriptor) == 0;
    m_descriptor = -1;
    return closed;
}

bool AtomicFile::Commit(StatusTemplate* status)
{
    if (m_temporaryPath.empty() || !CloseDescriptor()) {
        SetStatus(status, kStatusWriteError, systemError("cannot finish writing", m_targetPath));
        return false;
    }
    const int descriptor = ::open(m_temporaryPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        SetStatus(status, kStatusWriteError, systemError("cannot reopen", m_temporaryPath));
        return false;
    }
    struct stat original;
    bool ok = true;
    if (::stat(m_targetPath.c_str(), &original) == 0) {
        // Only a privileged process may give a file to another owner; a failure keeps ours.
        // The owner goes first: a change of owner clears the set-id bits.
        if (::fchown(descriptor, original.st_uid, original.st_gid) != 0)
            static_cast<void>(::fchown(descriptor, -1, original.st_gid));
        ok = ::fchmod(descriptor, original.st_mode & 07777) == 0;
    }
    ok = ok && ::fsync(descriptor) == 0;
    ::close(descriptor);
    if (!ok) {
        SetStatus(status, kStatusWriteError, systemError("cannot flush", m_temporaryPath));
        return false;
    }
    if (::rename(m_temporaryPath.c_str(), m_targetPath.c_str()) != 0) {
        SetStatus(status, kStatusWriteError, systemError("cannot replace", m_targetPath));
        return false;
    }
    m_committed = true;
    syncFolder(folderOf(m_targetPath));
    return true;
}

} // namespace Orvo
